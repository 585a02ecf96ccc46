/*
 * Turns a JSON array into list rows on demand: reset holds the reply and sizes one empty slot per
 * record, and at runs the builder the first time a slot is asked for, then returns that same row.
 */
#include "pack/RecordRows.h"

void RecordRows::reset(InputMessage* reply, JsonPath path, bool reversed) {
    m_rows.clear();
    m_reply = reply;
    m_reversed = reversed;
    m_items = reply ? &jsonArray(reply->value, path) : nullptr;
    m_rows.resize(m_items ? m_items->size() : 0);
}

void RecordRows::clear() {
    m_rows.clear();
    m_items = nullptr;
    m_reply = nullptr;
}

const Json::Value& RecordRows::record(int i) const {
    if (!m_items || i < 0 || i >= count()) return Json::Value::nullSingleton();
    // With 5 records reversed, row 0 reads record 4 and row 4 reads record 0.
    const int at = m_reversed ? count() - 1 - i : i;
    return (*m_items)[static_cast<Json::ArrayIndex>(at)];
}

engine::Dictionary* RecordRows::at(int i) {
    if (i < 0 || i >= count()) return nullptr;
    engine::RefPtr<engine::Dictionary>& row = m_rows[static_cast<std::size_t>(i)];
    if (!row) row = m_builder(record(i));
    return row;
}
