#pragma once
// The rows of a list screen: one string dictionary per record of a kept
// reply, in reply order (or from the last record to the first), optionally
// only the records a filter keeps. A row is copied from its record the
// first time it is asked for, so a list of a thousand items costs only the
// rows in view; each row is then kept until the next reply.

#include <vector>

#include <json/json.h>

#include "base/JsonRead.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "socket/InputMessage.h"

class RecordRows {
public:
    using Builder = engine::Dictionary* (*)(const Json::Value& record);
    // Whether a record gets a row; arg is the caller's.
    using Keep = bool (*)(const Json::Value& record, int arg);

    explicit RecordRows(Builder builder) : m_builder(builder) {}

    // The records of reply's array at path (an empty list for anything else);
    // the reply is kept.
    void reset(InputMessage* reply, JsonPath path, bool reversed = false);
    // As reset, keeping only the records for which keep(record, arg) holds,
    // in the same order.
    void reset(InputMessage* reply, JsonPath path, bool reversed, Keep keep, int arg);
    void clear();

    int count() const { return static_cast<int>(m_order.size()); }
    // Row i, null out of range.
    engine::Dictionary* at(int i);
    // The record of row i, a null value out of range.
    const Json::Value& record(int i) const;
    // The integer under key of every row's record, in row order.
    std::vector<int> ints(const char* key) const;

private:
    Builder m_builder;
    engine::RefPtr<InputMessage> m_reply;
    const Json::Value* m_items = nullptr;  // inside m_reply
    std::vector<Json::ArrayIndex> m_order;  // record index of each row
    std::vector<engine::RefPtr<engine::Dictionary>> m_rows;
};
