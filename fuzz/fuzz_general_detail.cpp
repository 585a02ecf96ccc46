// A general detail reply (23004) on arbitrary bytes, through the readers of
// its slots: which slot is open ("expression"), the level it opens at
// ("levelLimit"), the worn items filed by "equiptype" and the item each
// slot shows, and the attribute lines. Nothing throws, only slots 1-8 are
// ever open or filled, and a filled slot holds an item of its own type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <json/json.h>

#include "base/EquipRecords.h"
#include "base/GeneralRecords.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/StrExt.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void readSlots(const Json::Value& m) {
    const std::vector<std::string> levels = StrExt::split(jsonString(m, "levelLimit"), ",");
    for (int slot = -1; slot <= GeneralRecords::kSlotCount + 6; ++slot) {
        const bool inRange = slot >= 1 && slot <= GeneralRecords::kSlotCount;
        const bool open = GeneralRecords::slotOpen(m, slot);
        check(!open || inRange);
        const std::string level = GeneralRecords::slotOpenLevel(m, slot);
        if (!inRange || levels.empty()) {
            check(level.empty());
        } else {
            const std::size_t at = static_cast<std::size_t>(slot - 1);
            check(level == (at < levels.size() ? levels[at] : levels.back()));
        }
    }
    engine::Dictionary* byType = EquipRecords::wornEquipByType(m);
    check(byType != nullptr);
    for (int slot = -1; slot <= GeneralRecords::kSlotCount + 6; ++slot) {
        engine::Dictionary* worn = EquipRecords::wornEquipInSlot(byType, slot);
        if (!worn) continue;
        check(slot >= 1 && slot <= GeneralRecords::kSlotCount);
        check(EquipRecords::slotOfType(RecordDict::number(worn, "equiptype")) == slot);
    }
    for (const char* code : {"hp", "noAgg", "noDef", "zfAgg", "zfDef", "jcAgg", "jcDef"}) {
        (void)GeneralRecords::attribute(m, "init", code);
        (void)GeneralRecords::attribute(m, "current", code);
    }
    (void)GeneralRecords::attackTypeIcon(jsonInt(m, {"general", "type"}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    Json::Value body;
    if (!jsonParse(std::string(reinterpret_cast<const char*>(data), size), body)) return 0;
    readSlots(jsonObject(body, "m"));
    // The rows are auto-released.
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
