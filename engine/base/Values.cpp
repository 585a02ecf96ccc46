/*
 * Implements the string, array and dictionary objects on vectors of raw pointers, where each slot
 * owns one reference, taken on insertion and given back on removal or destruction. The create
 * functions autorelease what they return, so a caller that keeps an object past the next drain
 * must retain it. Lookups are linear scans.
 */
#include "engine/base/Values.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace engine {

String* String::create(const std::string& s) {
    auto* o = new String(s);
    o->autorelease();
    return o;
}

String* String::createWithFormat(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list ap2;
    va_copy(ap2, ap);
    // This pass only measures and uses up ap; ap2 feeds the pass that writes. A negative result (a
    // formatting error) yields an empty string.
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    va_end(ap);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, ap2);
    va_end(ap2);
    return create(out);
}

int String::intValue() const { return std::atoi(m_value.c_str()); }
double String::doubleValue() const { return std::atof(m_value.c_str()); }
bool String::boolValue() const {
    if (m_value.empty()) return false;
    if (strcasecmp(m_value.c_str(), "true") == 0 || strcasecmp(m_value.c_str(), "yes") == 0) return true;
    // Other text counts by its leading number: "0.5" and "2x" are true, while "0", "no" and
    // "false" are false because atof reads them as 0.
    return doubleValue() != 0.0;
}

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(std::size_t n) {
    Array* a = create();
    // Only reserves memory; count() is still 0.
    a->m_items.reserve(n);
    return a;
}

Array::~Array() {
    for (Ref* o : m_items) o->release();
}

bool Array::containsObject(const Ref* o) const { return indexOfObject(o) >= 0; }

long Array::indexOfObject(const Ref* o) const {
    // Compares addresses, so two String objects with equal text are different elements.
    auto it = std::find(m_items.begin(), m_items.end(), o);
    return it == m_items.end() ? -1 : static_cast<long>(it - m_items.begin());
}

void Array::addObject(Ref* o) {
    if (!o) return;
    o->retain();
    m_items.push_back(o);
}

void Array::insertObject(Ref* o, std::size_t index) {
    if (!o) return;
    o->retain();
    // An index past the end appends: 9 in an array of 3 becomes 3.
    if (index > m_items.size()) index = m_items.size();
    m_items.insert(m_items.begin() + static_cast<long>(index), o);
}

void Array::removeObject(Ref* o) {
    long i = indexOfObject(o);
    if (i >= 0) removeObjectAtIndex(static_cast<std::size_t>(i));
}

void Array::removeObjectAtIndex(std::size_t i) {
    if (i >= m_items.size()) return;
    Ref* o = m_items[i];
    // The slot goes before the release, because the release may destroy the object and run code
    // that looks at this array.
    m_items.erase(m_items.begin() + static_cast<long>(i));
    o->release();
}

void Array::removeLastObject() {
    if (!m_items.empty()) removeObjectAtIndex(m_items.size() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // Code run by the releases sees an empty array, and may add to it without disturbing the loop.
    old.swap(m_items);
    for (Ref* o : old) o->release();
}

void Array::exchangeObjectAtIndex(std::size_t i, std::size_t j) {
    // Ownership stays with the array, so no counts change; the call does nothing if either index
    // is out of range.
    if (i < m_items.size() && j < m_items.size()) std::swap(m_items[i], m_items[j]);
}

void Array::replaceObjectAtIndex(std::size_t i, Ref* o) {
    if (i >= m_items.size() || !o) return;
    // Retained before the old element is released, so replacing an object with itself cannot
    // destroy it.
    o->retain();
    m_items[i]->release();
    m_items[i] = o;
}

Dictionary* Dictionary::create() {
    auto* d = new Dictionary();
    d->autorelease();
    return d;
}

Dictionary::~Dictionary() {
    for (auto& e : m_items) e.second->release();
}

void Dictionary::setObject(Ref* o, const std::string& key) {
    if (!o) return;
    // Taken before the old value is dropped, for the case where the key already holds this object.
    o->retain();
    for (auto& e : m_items) {
        if (e.first == key) {
            e.second->release();
            e.second = o;
            return;
        }
    }
    m_items.emplace_back(key, o);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    for (const auto& e : m_items)
        if (e.first == key) return e.second;
    return nullptr;
}

std::string Dictionary::valueForKey(const std::string& key, const std::string& fallback) const {
    auto* s = dynamic_cast<String*>(objectForKey(key));
    // The cast gives null both for a missing key and for a value of another type, so both return
    // the fallback.
    return s ? s->getString() : fallback;
}

void Dictionary::removeObjectForKey(const std::string& key) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it->first == key) {
            // Saved first, since erasing invalidates the iterator.
            Ref* o = it->second;
            m_items.erase(it);
            o->release();
            return;
        }
    }
}

void Dictionary::removeAllObjects() {
    std::vector<Entry> old;
    old.swap(m_items);
    for (auto& e : old) e.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    // A copy, so the caller may change the dictionary while walking the keys.
    std::vector<std::string> keys;
    keys.reserve(m_items.size());
    for (const auto& e : m_items) keys.push_back(e.first);
    return keys;
}

} // namespace engine
