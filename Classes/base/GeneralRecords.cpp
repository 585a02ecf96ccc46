/*
 * Turns server JSON about generals into captions, picture paths and flat string rows for the
 * screens. The row builders copy fields by table through RecordDict, and the later readers work on
 * such a row or on the raw detail object. Pictures all go through ServerImage with one of two
 * formats, portrait or card. No state is kept between calls; the tables are constant.
 */
#include "base/GeneralRecords.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/base/Values.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"

namespace {

using Field = RecordDict::Field;
constexpr RecordDict::Kind Int = RecordDict::Int;
constexpr RecordDict::Kind Text = RecordDict::Text;

// The keys every general row carries, stored under their own names unless
// the table says otherwise.
const std::initializer_list<Field> kGeneralRowFields = {
    {"generalid", Int, nullptr},       {"generalname", Text, nullptr}, {"generallevel", Int, nullptr},
    {"quality", Int, nullptr},         {"starLv", Int, nullptr},       {"bingli", Int, nullptr},
    {"tong", Int, nullptr},            {"yong", Int, nullptr},         {"zhi", Int, nullptr},
    {"onformation", Int, nullptr},     {"pic", Text, nullptr},         {"growthValueType", Int, "growth"},
    {"troopname", Text, "soldierName"}, {"troopintro", Text, "soldierType"}, {"skillname", Text, "skillName"},
    {"skillintro", Text, "skillInfo"},
};

// The entry of a comma list for slot 1-8; the last entry stands for every
// later slot.
bool slotEntry(const Json::Value& detail, const char* key, int slot, std::string* out) {
    // Refusing slot 0 and below here also keeps the unsigned index from wrapping round.
    if (slot < 1 || slot > GeneralRecords::kSlotCount) return false;
    const std::vector<std::string> entries = StrExt::split(jsonString(detail, key), ",");
    // An empty list has no last entry, and back() below needs one.
    if (entries.empty()) return false;
    // Slots count from 1, entries from 0. With "1,1,0", slot 2 reads index 1, "1"; slot 5 gives
    // index 4, past the three entries, and takes the last, "0".
    const std::size_t index = static_cast<std::size_t>(slot - 1);
    *out = index < entries.size() ? entries[index] : entries.back();
    return true;
}

} // namespace

std::string GeneralRecords::attackTypeName(int type) {
    switch (type) {
    case 2: return "技能";
    case 3: return "法术";
    case 4: return "辅助";
    // Type 1 has no case of its own and shares this caption with unknown values.
    default: return "普攻";
    }
}

std::string GeneralRecords::attackTypeIcon(int type) {
    switch (type) {
    case 1: return "0000_0218.png";
    // The frame numbers do not follow the type: 2 takes 0220 and 3 takes 0219, so the name cannot
    // be computed from it.
    case 2: return "0000_0220.png";
    case 3: return "0000_0219.png";
    case 4: return "0000_0221.png";
    // Unlike the caption, the icon of an unknown type differs from that of type 1.
    default: return "0008_0005.png";
    }
}

std::string GeneralRecords::growthName(int growth) {
    switch (growth) {
    case 1: return "良品";
    case 2: return "优品";
    case 3: return "极品";
    default: return std::string();
    }
}

std::string GeneralRecords::attributeName(const std::string& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"hp", "生命值"},    {"noAgg", "普通攻击"}, {"noDef", "普通防御"}, {"zfAgg", "技能攻击"},
        {"zfDef", "技能防御"}, {"jcAgg", "法术攻击"}, {"jcDef", "法术防御"},
    };
    // A linear search over seven pairs; codes match exactly, including case.
    for (const auto& [key, name] : kNames) {
        if (code == key) return name;
    }
    return std::string();
}

std::string GeneralRecords::portraitPath(const std::string& pic) { return ServerImage::path(kPortraitFormat, pic); }
std::string GeneralRecords::cardPath(const std::string& bigPic) { return ServerImage::path(kCardFormat, bigPic); }
// Differs from portraitPath only for a refused name: a button gets the path of the missing picture
// instead of an empty one.
std::string GeneralRecords::portraitButtonImage(const std::string& pic) {
    return ServerImage::pathOrMissing(kPortraitFormat, pic);
}
engine::Sprite* GeneralRecords::portraitSprite(const std::string& pic) {
    return ServerImage::sprite(kPortraitFormat, pic);
}
engine::Sprite* GeneralRecords::cardSprite(const std::string& bigPic) {
    return ServerImage::sprite(kCardFormat, bigPic);
}

// Builds the shared fields first, then adds what depends on the source. A Sale row ends up with
// "lock", the type's caption and "coin"; a Picker row with the type's number and "expCard"; a List
// row with "lock" and the caption alone.
engine::Dictionary* GeneralRecords::generalRow(const Json::Value& general, Source source) {
    engine::Dictionary* row = RecordDict::build(general, kGeneralRowFields);
    if (source != Source::Picker) RecordDict::fill(row, general, {{"lock", Int, nullptr}});
    const int type = jsonInt(general, "type");
    // For type 2 the picker stores "2" and the lists store "技能", so code reading a row must know
    // its source before treating "type" as a number.
    RecordDict::put(row, "type", source == Source::Picker ? std::to_string(type) : attackTypeName(type));
    if (source == Source::Picker) RecordDict::fill(row, general, {{"expCard", Int, nullptr}});
    if (source == Source::Sale) RecordDict::fill(row, general, {{"coin", Int, nullptr}});
    return row;
}

// The keys keep their server names; warSoulTotal and canRecruit read "chips" and "needNum" back
// from this row.
engine::Dictionary* GeneralRecords::warSoulRow(const Json::Value& soul) {
    return RecordDict::build(soul, {{"chips", Int, nullptr},
                                    {"generalid", Int, nullptr},
                                    {"generalname", Text, nullptr},
                                    {"needNum", Int, nullptr},
                                    {"pic", Text, nullptr},
                                    {"quality", Int, nullptr},
                                    {"starLv", Int, nullptr}});
}

int GeneralRecords::warSoulTotal(const engine::Dictionary* soulRow) {
    // Both come from %d of an int; the sum of two ints fits a long long.
    const long long total =
        static_cast<long long>(RecordDict::number(soulRow, "chips")) + RecordDict::number(soulRow, "needNum");
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

bool GeneralRecords::canRecruit(const engine::Dictionary* soulRow) {
    return RecordDict::number(soulRow, "needNum") <= 0;
}

bool GeneralRecords::slotOpen(const Json::Value& detail, int slot) {
    std::string entry;
    if (!slotEntry(detail, "expression", slot, &entry)) return false;
    // The entry is wrapped as a JSON string so that jsonToInt parses it: " 1 " opens the slot,
    // while "0", "" and "x" all give 0 and leave it locked.
    return jsonToInt(Json::Value(entry)) != 0;
}

std::string GeneralRecords::slotOpenLevel(const Json::Value& detail, int slot) {
    std::string entry;
    // The text is returned as the list holds it, without a check that it is a number.
    return slotEntry(detail, "levelLimit", slot, &entry) ? entry : std::string();
}

int GeneralRecords::attribute(const Json::Value& detail, const char* which, const char* code) {
    // Follows the two keys in turn, for example "current" then "hp"; a gap at either step gives 0.
    return jsonInt(detail, {which, code});
}
