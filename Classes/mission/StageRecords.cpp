/*
 * Turns parsed campaign and challenge replies into dictionaries, then answers layout questions
 * about the resulting stage list. The builders pass field tables to RecordDict, so a key missing
 * from its table never reaches the record. The list from stageList keeps its reward record last,
 * and middleCell and elementOfCell depend on that order when they convert between list elements
 * and carousel cells. The class holds no state, so the caller supplies the list and the remembered
 * cell on each call.
 */
#include "mission/StageRecords.h"

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"

namespace {

using K = RecordDict::Kind;

// Builds one dictionary per array entry with the same field table, in the order of the JSON. An
// empty array gives an empty Array rather than null, so the "items" and "rewards" keys are set
// even when there is nothing to show.
engine::Array* dictionaries(const Json::Value& list, std::initializer_list<RecordDict::Field> fields) {
    engine::Array* out = engine::Array::create();
    for (const Json::Value& entry : list) out->addObject(RecordDict::build(entry, fields));
    return out;
}

} // namespace

engine::Dictionary* StageRecords::powerRecord(const Json::Value& entry) {
    return RecordDict::build(entry, {{"evaluate", K::Int, nullptr},
                                     {"gotReward", K::Int, nullptr},
                                     {"powerId", K::Int, nullptr},
                                     {"powerName", K::Text, nullptr},
                                     {"powerState", K::Int, nullptr},
                                     {"image", K::Text, nullptr}});
}

engine::Array* StageRecords::powerList(const Json::Value& message) {
    engine::Array* out = engine::Array::create();
    for (const Json::Value& entry : jsonArray(message, {"m", "powerList"})) out->addObject(powerRecord(entry));
    return out;
}

// Merges two sources into one flat record: the chapter fields that all stages of the reply share,
// then the army's own fields. The two field tables have no key in common, so neither fill
// overwrites the other.
engine::Dictionary* StageRecords::stageRecord(const Json::Value& m, const Json::Value& army) {
    engine::Dictionary* record = engine::Dictionary::create();
    RecordDict::fill(record, m, {{"chapter", K::Int, nullptr}, {"powerName", K::Text, nullptr}});
    RecordDict::fill(record, army,
                     {{"armyid", K::Int, nullptr},      {"armylevel", K::Int, nullptr},
                      {"armymaxnum", K::Int, nullptr},  {"armynum", K::Int, nullptr},
                      {"armyname", K::Text, nullptr},   {"attackable", K::Int, nullptr},
                      {"copper", K::Int, nullptr},      {"evaluate", K::Int, nullptr},
                      {"exp", K::Int, nullptr},         {"exploit", K::Int, nullptr},
                      {"intro", K::Text, nullptr},      {"itemname", K::Text, nullptr},
                      {"showResult", K::Int, nullptr},  {"strength", K::Int, nullptr},
                      {"type", K::Int, nullptr},        {"itemQuality", K::Int, nullptr},
                      {"image", K::Text, nullptr},      {"tjsbButton", K::Int, nullptr},
                      {"saodangButton", K::Int, nullptr}});
    // Set even for an empty list, because isStage looks for the "items" key to recognise a stage.
    record->setObject(dictionaries(jsonArray(army, "items"),
                                   {{"name", K::Text, nullptr}, {"pic", K::Text, nullptr}, {"quality", K::Int, nullptr}}),
                      "items");
    return record;
}

engine::Dictionary* StageRecords::rewardRecord(const Json::Value& reward) {
    engine::Dictionary* record = RecordDict::build(reward, {{"evaluate", K::Int, nullptr},
                                                            {"gotReward", K::Int, nullptr},
                                                            {"image", K::Text, nullptr},
                                                            {"powerId", K::Int, nullptr},
                                                            {"powerName", K::Text, nullptr},
                                                            {"powerState", K::Int, nullptr},
                                                            {"rewardType", K::Int, nullptr}});
    record->setObject(dictionaries(jsonArray(reward, "rewards"),
                                   {{"count", K::Int, nullptr},
                                    {"id", K::Int, nullptr},
                                    {"name", K::Text, nullptr},
                                    {"intro", K::Text, nullptr},
                                    {"image", K::Text, nullptr},
                                    {"quality", K::Int, nullptr},
                                    {"type", K::Text, nullptr},
                                    {"starLv", K::Int, nullptr}}),
                      "rewards");
    return record;
}

engine::Dictionary* StageRecords::chapterRecord(const Json::Value& message) {
    return RecordDict::build(jsonObject(message, "m"), {{"chapter", K::Int, nullptr}, {"powerName", K::Text, nullptr}});
}

// The reward record is added after the loop and without a condition, so a reply with no armies
// still gives a list of one. With five armies the list has six elements: stages 0 to 4 and the
// reward at 5.
engine::Array* StageRecords::stageList(const Json::Value& message) {
    const Json::Value& m = jsonObject(message, "m");
    engine::Array* out = engine::Array::create();
    for (const Json::Value& army : jsonArray(m, "armys")) out->addObject(stageRecord(m, army));
    out->addObject(rewardRecord(jsonObject(m, "reward")));
    return out;
}

namespace {
// Writes the number through a cast to unsigned, so a value that reads as a negative int comes out
// as its large positive counterpart: -1 becomes 4294967295 with a 32-bit int.
void putUnsigned(engine::Dictionary* out, const Json::Value& record, const char* key) {
    RecordDict::put(out, key, std::to_string(static_cast<unsigned>(jsonInt(record, key))));
}
} // namespace

engine::Dictionary* StageRecords::opponentRecord(const Json::Value& entry) {
    engine::Dictionary* record = engine::Dictionary::create();
    putUnsigned(record, entry, "gmId");
    RecordDict::fill(record, entry,
                     {{"headImage", K::Text, nullptr}, {"level", K::Int, nullptr}, {"nameImage", K::Text, nullptr}});
    return record;
}

engine::Dictionary* StageRecords::opponentCard(const Json::Value& data) {
    engine::Dictionary* card = engine::Dictionary::create();
    for (const char* key : {"gmId", "tong", "yong", "zhi", "type"}) putUnsigned(card, data, key);
    RecordDict::fill(card, data,
                     {{"image", K::Text, nullptr},
                      {"level", K::Int, nullptr},
                      {"nameImage", K::Text, nullptr},
                      {"trait", K::Text, nullptr}});
    return card;
}

// Chooses by the state of the last stage. With n = 6 (five stages and the reward) the last stage
// is element 4 in cell 7, which is n + 1, and the reward is in cell 8, which is n + 2. A null list
// counts as n = 0.
int StageRecords::middleCell(const engine::Array* list, int remembered) {
    const int n = list ? static_cast<int>(list->count()) : 0;
    const int rewardCell = n + kCellsBeforeList - 1;
    // Without a stage there is only the reward card to open on.
    auto* last = n >= 2 ? list->objectAt<engine::Dictionary>(static_cast<std::size_t>(n - 2)) : nullptr;
    if (!last) return rewardCell;
    const bool none = remembered < 0 || remembered > n + kCellsAroundList - 1;
    // The last stage cannot be attacked yet, so the carousel opens one cell before it: cell 6 for
    // n = 6. With a single stage (n = 2) that is cell 2, the chapter card.
    if (RecordDict::number(last, "attackable") == 0) return n;
    // The last stage already has an evaluation, and only here does the remembered cell count. For
    // n = 6, 0 to 10 is kept, while -1 or 11 falls back to the reward card.
    if (RecordDict::number(last, "evaluate") > 0) return none ? rewardCell : remembered;
    // Attackable but not yet evaluated: open on the last stage itself.
    return n + 1;
}

engine::Dictionary* StageRecords::elementOfCell(const engine::Array* list, int cell) {
    // Cells 0 to 2 give a negative index and cells past the reward card reach the count, so both
    // ends return null. For six elements, cell 3 is element 0, cell 8 is element 5 and cell 9 is
    // null.
    const long k = static_cast<long>(cell) - kCellsBeforeList;
    if (!list || k < 0 || k >= static_cast<long>(list->count())) return nullptr;
    return list->objectAt<engine::Dictionary>(static_cast<std::size_t>(k));
}

// Tests that the keys are present, not what they hold: "attackable" stored as "0" still counts. If
// stageRecord stopped filling one of these four keys, its records would no longer pass as stages.
bool StageRecords::isStage(const engine::Dictionary* record) {
    if (!record) return false;
    for (const char* key : {"items", "armyid", "attackable", "tjsbButton"}) {
        if (!record->objectForKey(key)) return false;
    }
    return true;
}
