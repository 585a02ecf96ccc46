// The campaign's power and stage replies on arbitrary input: the first byte
// is the remembered carousel cell (signed), the rest a reply body read as
// both a 20002 and a 20003. The records always build, the stage list ends
// with the reward record, and the carousel opens on a cell it has: 0..n + 4.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "mission/StageRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::setSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const int remembered = static_cast<int8_t>(data[0]);
    Json::Value body;
    if (!jsonParse(std::string(reinterpret_cast<const char*>(data + 1), size - 1), body)) return 0;

    engine::Array* powers = StageRecords::powerList(body);
    for (engine::Ref* p : *powers) {
        if (!dynamic_cast<engine::Dictionary*>(p)) std::abort();
    }

    engine::Array* stages = StageRecords::stageList(body);
    const int n = static_cast<int>(stages->count());
    if (n < 1 || StageRecords::isStage(stages->objectAt<engine::Dictionary>(static_cast<std::size_t>(n - 1)))) std::abort();
    for (int i = 0; i + 1 < n; ++i) {
        auto* stage = stages->objectAt<engine::Dictionary>(static_cast<std::size_t>(i));
        if (!StageRecords::isStage(stage)) std::abort();
    }
    for (int cell : {remembered, -1}) {
        const int middle = StageRecords::middleCell(stages, cell);
        if (middle < 0 || middle > n + StageRecords::kCellsAroundList - 1) std::abort();
    }
    for (int cell = -2; cell < n + StageRecords::kCellsAroundList + 2; ++cell) {
        const bool inList = cell >= StageRecords::kCellsBeforeList && cell < n + StageRecords::kCellsBeforeList;
        if ((StageRecords::elementOfCell(stages, cell) != nullptr) != inList) std::abort();
    }
    RecordDict::number(StageRecords::chapterRecord(body), "chapter");
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
