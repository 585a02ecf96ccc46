#pragma once
// The campaign's records as the server sends them, copied into string
// dictionaries (RecordDict: integers as decimal text, a missing or
// wrong-typed key as "0" or ""), and the carousel cell a stage list opens on.
//
// A stage list (reply 20003) is the stage records of "m"."armys" followed by
// one reward record built from "m"."reward"; it is never empty. A stage
// record also holds "items" (an array of dictionaries "name", "pic",
// "quality"), the reward record "rewards" (dictionaries "count", "id",
// "name", "intro", "image", "quality", "type", "starLv").

#include <json/json.h>

namespace engine {
class Array;
class Dictionary;
}

class StageRecords {
public:
    // Carousel cells around a stage list of n elements: two empty cells, the
    // chapter card, the stages, the reward card, two empty cells.
    static constexpr int kCellsBeforeList = 3;
    static constexpr int kCellsAroundList = 5;

    // One entry of "powerList" (20002).
    static engine::Dictionary* powerRecord(const Json::Value& entry);
    // The power records of a 20002 message, in reply order.
    static engine::Array* powerList(const Json::Value& message);

    // One entry of "armys" with "chapter" and "powerName" of m.
    static engine::Dictionary* stageRecord(const Json::Value& m, const Json::Value& army);
    static engine::Dictionary* rewardRecord(const Json::Value& reward);
    // The stage records of a 20003 message and its reward record last.
    static engine::Array* stageList(const Json::Value& message);
    // "chapter" and "powerName" of the reply's "m": the chapter card's record.
    static engine::Dictionary* chapterRecord(const Json::Value& message);

    // An opponent of the extra challenge (an entry of "datas", 20016) and an
    // opponent's card ("m"."data", 20017); "gmId" is written unsigned.
    static engine::Dictionary* opponentRecord(const Json::Value& entry);
    static engine::Dictionary* opponentCard(const Json::Value& data);

    // The cell the carousel opens on, from the last stage (list element
    // n - 2) and the remembered cell (-1, or a cell outside 0..n + 4: none).
    // Always a cell of 0..n + 4; the reward card when there is no stage.
    static int middleCell(const engine::Array* list, int remembered);

    // The element of the list a cell shows: cell - kCellsBeforeList, or null.
    static engine::Dictionary* elementOfCell(const engine::Array* list, int cell);
    // A stage record carries the keys that build the award row; the reward
    // record does not.
    static bool isStage(const engine::Dictionary* record);
};
