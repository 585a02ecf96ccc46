/*
 * The containers own one reference per slot and refuse null, so a loop over them needs no null
 * checks. Getters return borrowed pointers without an added reference; retain one that must
 * outlast its slot. Constructors are private, which leaves the static create functions as the way
 * in for outside code.
 */
#pragma once
// Reference-counted value objects: a string, an ordered array that retains
// its elements, and a dictionary that iterates in insertion order.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Mutable and shared: setString() changes the text for every holder of the object.
class String : public Ref {
public:
    static String* create(const std::string& s);
    static String* createWithFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return m_value; }
    // Points into m_value, so it is valid only until the text changes or the object is destroyed.
    const char* getCString() const { return m_value.c_str(); }
    std::size_t length() const { return m_value.size(); }
    // Leading decimal number as atoi/atof read it; 0 when there is none.
    int intValue() const;
    double doubleValue() const;
    float floatValue() const { return static_cast<float>(doubleValue()); }
    bool boolValue() const;
    bool isEqual(const String* o) const { return o && o->m_value == m_value; }
    void setString(const std::string& s) { m_value = s; }

private:
    explicit String(std::string s) : m_value(std::move(s)) {}
    std::string m_value;
};

// The same object may be stored several times, with one reference held for each slot.
class Array : public Ref {
public:
    static Array* create();
    static Array* createWithCapacity(std::size_t n);

    std::size_t count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    // Out of range gives null, not an error.
    Ref* objectAtIndex(std::size_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
    // Null means either a bad index or an element that is not a T; the two cannot be told apart
    // here.
    template <class T> T* objectAt(std::size_t i) const { return dynamic_cast<T*>(objectAtIndex(i)); }
    Ref* lastObject() const { return m_items.empty() ? nullptr : m_items.back(); }
    bool containsObject(const Ref* o) const;
    // Index of the object, or -1.
    long indexOfObject(const Ref* o) const;

    void addObject(Ref* o);
    void insertObject(Ref* o, std::size_t index);
    void removeObject(Ref* o);   // first occurrence
    void removeObjectAtIndex(std::size_t i);
    void removeLastObject();
    void removeAllObjects();
    void exchangeObjectAtIndex(std::size_t i, std::size_t j);
    void replaceObjectAtIndex(std::size_t i, Ref* o);

    // A live view, like begin() and end(): adding or removing elements during a loop over it can
    // invalidate the iterators.
    const std::vector<Ref*>& data() const { return m_items; }
    std::vector<Ref*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<Ref*>::const_iterator end() const { return m_items.end(); }

    ~Array() override;

private:
    Array() = default;
    std::vector<Ref*> m_items;
};

// Entries sit in a vector with unique keys, so lookup time grows with the count. A key that is
// removed and set again moves to the end.
class Dictionary : public Ref {
public:
    static Dictionary* create();

    std::size_t count() const { return m_items.size(); }
    // Setting an existing key replaces its value and keeps its position.
    void setObject(Ref* o, const std::string& key);
    // Integer keys are stored as decimal text, so 7 and "7" name the same entry.
    void setObject(Ref* o, int key) { setObject(o, std::to_string(key)); }
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(int key) const { return objectForKey(std::to_string(key)); }
    template <class T> T* objectFor(const std::string& key) const { return dynamic_cast<T*>(objectForKey(key)); }
    // The text of a String value, or the fallback.
    std::string valueForKey(const std::string& key, const std::string& fallback = "") const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();
    std::vector<std::string> allKeys() const;

    using Entry = std::pair<std::string, Ref*>;
    // Refers to the dictionary's own storage; use allKeys() when entries will be added or removed
    // during the walk.
    const std::vector<Entry>& entries() const { return m_items; }

    ~Dictionary() override;

private:
    Dictionary() = default;
    std::vector<Entry> m_items;
};

} // namespace engine
