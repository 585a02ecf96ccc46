/*
 * Turns the text of a battle reply into board places and operations, and copies the other JSON
 * fields beside them. parse takes the "m" object, hands its report text to parseReport and then
 * adds the result record and the names. parseReport cuts the text into sections, giving the first
 * two to parseSide and the later ones to parseOperation. Both read their numbers through
 * readNumber, so a bad number becomes 0 instead of stopping the parse.
 */
#include "fight/FightReport.h"

#include <charconv>

#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/base/Log.h"

namespace {

constexpr std::size_t kSideLeadFields = 3;
constexpr std::size_t kPlaceFields = 7;

void parseSide(const std::string& section, int side, FightReport& out) {
    const std::vector<std::string> fields = StrExt::split(section, "|");
    for (int k = 0; k < FightReport::kPlacesPerSide; ++k) {
        FightPlace& place = out.places[static_cast<std::size_t>(side * FightReport::kPlacesPerSide + k)];
        place = FightPlace();
        // Place k starts at field 3 + 7 * k: place 1 uses fields 10 to 16, so the section must
        // have at least 17 fields for it to count.
        const std::size_t base = kSideLeadFields + kPlaceFields * static_cast<std::size_t>(k);
        // A place cut short is as empty as one named "0".
        if (base + kPlaceFields > fields.size() || fields[base] == "0") continue;
        place.filled = true;
        place.name = fields[base];
        place.image = fields[base + 1];
        place.level = FightReport::readNumber(fields[base + 2]);
        place.id = FightReport::readNumber(fields[base + 3]);
        place.hpMax = FightReport::readNumber(fields[base + 4]);
        place.hp = FightReport::readNumber(fields[base + 5]);
        place.quality = FightReport::readNumber(fields[base + 6]);
    }
}

// False when the section has too few fields for its type.
bool parseOperation(const std::string& section, FightOperation& op) {
    const std::vector<std::string> f = StrExt::split(section, "|");
    op.type = f[0];
    if (op.type == "FI_ZT") {
        if (f.size() < 4) return false;
        op.actor = FightReport::readNumber(f[1]);
        op.skill = f[2];
        op.value = FightReport::readNumber(f[3]);
        return true;
    }
    if (f.size() < 5) return false;
    op.actor = FightReport::readNumber(f[1]);
    op.target = FightReport::readNumber(f[2]);
    op.skill = f[3];
    op.centred = FightReport::readNumber(f[4]);
    // Triples start at field 5 and need all three fields: with 10 fields the triple at 5 is read,
    // and the loop stops at 8 because field 10 does not exist.
    for (std::size_t i = 5; i + 2 < f.size(); i += 3) {
        if (op.states.size() == FightReport::kMaxStatesPerOperation) {
            engine::log("battle report: operation %s keeps its first %zu states", op.type.c_str(), op.states.size());
            break;
        }
        FightState st;
        st.place = FightReport::readNumber(f[i]);
        st.state = f[i + 1];
        st.value = f[i + 2] == "FI_CS" ? 0 : FightReport::readNumber(f[i + 2]);
        op.states.push_back(std::move(st));
    }
    return true;
}

} // namespace

int FightReport::readNumber(const std::string& field) {
    const char* begin = field.data();
    const char* end = begin + field.size();
    // from_chars takes a lead '-' only; a '+' may stand before the digits instead.
    if (begin != end && *begin == '+') {
        ++begin;
        // Without this check "+-5" would read as -5, because from_chars accepts the minus after
        // the skipped plus.
        if (begin == end || *begin < '0' || *begin > '9') return 0;
    }
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Trailing text or a value outside int gives 0, so "12x" is 0, not 12.
    if (error != std::errc() || stop != end) return 0;
    return value;
}

int FightReport::placeIndex(int place) {
    // Place 11 gives 0, 21 gives 21 - 21 + 9 = 9 and 29 gives 17; 20 lies between the sides and
    // gives -1.
    if (place >= 11 && place <= 19) return place - 11;
    if (place >= 21 && place <= 29) return place - 21 + kPlacesPerSide;
    return -1;
}

void FightReport::parseReport(const std::string& report, FightReport& out) {
    // Cleared first, so side B is empty rather than left over when the text has only one section.
    out.places = {};
    const std::vector<std::string> sections = StrExt::split(report, ";");
    parseSide(sections[0], 0, out);
    if (sections.size() > 1) parseSide(sections[1], 1, out);
    for (std::size_t i = 2; i < sections.size(); ++i) {
        if (sections[i].empty()) continue;
        if (out.operations.size() == kMaxOperations) {
            engine::log("battle report: only the first %zu operations are played", kMaxOperations);
            break;
        }
        FightOperation op;
        if (parseOperation(sections[i], op)) out.operations.push_back(std::move(op));
    }
}

FightReport FightReport::parse(const Json::Value& body, int msgId) {
    FightReport out;
    const Json::Value& m = jsonObject(body, "m");
    parseReport(jsonString(m, {"battlereport", "report"}), out);
    out.result = FightResultData::read(m, msgId);
    out.attackerName = jsonString(m, {"attacker", "playername"});
    out.attackerLevel = jsonInt(m, {"attacker", "playerlevel"});
    out.defenderName = jsonString(m, {"defender", "playername"});
    out.defenderLevel = jsonInt(m, {"defender", "playerlevel"});
    out.isCharge = jsonInt(m, "isCharge");
    return out;
}
