// Formation replies on arbitrary bytes: the readers of the list (20010) and
// of the grid (20011) never crash, a list record has at most nine usable
// places, and a placed general lands on place 1-9 or on none.
//
// Input: byte 0 picks the formation id the grid looks up; the rest is the
// reply body, read once as a list and once as a grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <json/json.h>

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "fight/FormationRecords.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

int count(const FormationRecords::Places& places) {
    int n = 0;
    for (bool p : places) n += p;
    return n;
}

void readList(const Json::Value& body) {
    for (const Json::Value& f : jsonArray(body, {"m", "formations"})) {
        const std::string params = jsonString(f, "params");
        const int usable = count(FormationRecords::paramsPlaces(params));
        check(usable >= 0 && usable <= FormationRecords::kPlaceCount);
        // A place needs a digit of its own at character 2i.
        check(usable <= static_cast<int>((params.size() + 1) / 2));
        check(FormationRecords::namePicture(jsonInt(f, "formationId")) != nullptr);
    }
}

void readGrid(const Json::Value& body, int formationId) {
    const Json::Value& m = jsonObject(body, "m");
    const Json::Value& dto = jsonArray(m, "formationdto");
    if (const Json::Value* shown = FormationRecords::findFormation(dto, formationId)) {
        check(jsonInt(*shown, "formationid") == formationId);
        check(count(FormationRecords::usablePlaces(*shown)) <= FormationRecords::kPlaceCount);
    }
    for (const Json::Value& entry : dto) (void)FormationRecords::usablePlaces(entry);
    for (const Json::Value& g : jsonArray(jsonObject(m, "formation"), "generals")) {
        const int place = FormationRecords::portraitPlace(g);
        check(place == 0 || (place >= 1 && place <= FormationRecords::kPlaceCount));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const int formationId = static_cast<int>(data[0]) - 8;
    Json::Value body;
    if (!jsonParse(std::string(reinterpret_cast<const char*>(data + 1), size - 1), body)) return 0;
    readList(body);
    readGrid(body, formationId);
    return 0;
}
