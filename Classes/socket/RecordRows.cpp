/*
 * Maps row numbers to record indices of one JSON array and builds the row dictionaries on demand.
 * m_order and m_rows have equal length, and the array pointer is valid only while the reply is
 * held, so all of them change together in reset and clear.
 */
#include "socket/RecordRows.h"

namespace {
bool keepAll(const Json::Value&, int) { return true; }
} // namespace

void RecordRows::reset(InputMessage* reply, JsonPath path, bool reversed) { reset(reply, path, reversed, &keepAll, 0); }

void RecordRows::reset(InputMessage* reply, JsonPath path, bool reversed, Keep keep, int arg) {
    m_rows.clear();
    m_order.clear();
    m_reply = reply;
    m_items = reply ? &jsonArray(reply->value, path) : nullptr;
    const Json::ArrayIndex n = m_items ? m_items->size() : 0;
    m_order.reserve(n);
    for (Json::ArrayIndex k = 0; k < n; ++k) {
        // Reversed with three records, k = 0, 1, 2 visits records 2, 1, 0; the filter runs in that
        // order.
        const Json::ArrayIndex at = reversed ? n - 1 - k : k;
        if (!keep || keep((*m_items)[at], arg)) m_order.push_back(at);
    }
    m_rows.resize(m_order.size());
}

void RecordRows::clear() {
    m_rows.clear();
    m_order.clear();
    m_items = nullptr;
    m_reply = nullptr;
}

const Json::Value& RecordRows::record(int i) const {
    if (!m_items || i < 0 || i >= count()) return Json::Value::nullSingleton();
    return (*m_items)[m_order[static_cast<std::size_t>(i)]];
}

std::vector<int> RecordRows::ints(const char* key) const {
    std::vector<int> out;
    out.reserve(m_order.size());
    for (int i = 0; i < count(); ++i) out.push_back(jsonInt(record(i), key));
    return out;
}

engine::Dictionary* RecordRows::at(int i) {
    if (i < 0 || i >= count()) return nullptr;
    engine::RefPtr<engine::Dictionary>& row = m_rows[static_cast<std::size_t>(i)];
    // The builder runs again on a later call if it returned null, since only a real row fills the
    // slot.
    if (!row) row = m_builder(record(i));
    return row;
}
