#pragma once
// The rows of a bag list: one string dictionary per record of a kept reply,
// in reply order (or from the last record to the first). A row is copied
// from its record the first time it is asked for, so a list of a thousand
// items costs only the rows in view; each row is then kept until the next
// reply.

#include <vector>

#include <json/json.h>

#include "base/JsonRead.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "socket/InputMessage.h"

class RecordRows {
public:
    using Builder = engine::Dictionary* (*)(const Json::Value& record);

    explicit RecordRows(Builder builder) : m_builder(builder) {}

    // The records of reply's array at path (an empty list for anything else);
    // the reply is kept.
    void reset(InputMessage* reply, JsonPath path, bool reversed = false);
    void clear();

    int count() const { return static_cast<int>(m_rows.size()); }
    // Row i, null out of range.
    engine::Dictionary* at(int i);
    // The record of row i, a null value out of range.
    const Json::Value& record(int i) const;

private:
    Builder m_builder;
    engine::RefPtr<InputMessage> m_reply;
    const Json::Value* m_items = nullptr;  // inside m_reply
    bool m_reversed = false;
    std::vector<engine::RefPtr<engine::Dictionary>> m_rows;
};
