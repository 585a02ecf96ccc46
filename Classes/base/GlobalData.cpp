/*
 * Defines, creates and resets the shared player state by expanding the one field list three times
 * with different macros. Each pass supplies a macro for the kinds it handles and an empty one for
 * the rest. The constructor makes the list objects that reset and appendBounded later work on.
 */
#include "base/GlobalData.h"

#include <cstdio>

#include "engine/base/Log.h"

// The digit is the number of arguments: 3 suits FIELD, LIST and SHARED, 2 suits FIELD_REF and
// MEMBER.
#define GLOBAL_DATA_IGNORE_3(a, b, c)
#define GLOBAL_DATA_IGNORE_2(a, b)

// The header only declares the static members; each needs exactly one definition, given here.
#define GLOBAL_DATA_DEFINE_SHARED(T, name, initial) T GlobalData::name = initial;
GLOBAL_DATA_FIELDS(GLOBAL_DATA_IGNORE_3, GLOBAL_DATA_IGNORE_2, GLOBAL_DATA_IGNORE_2, GLOBAL_DATA_IGNORE_3,
                   GLOBAL_DATA_DEFINE_SHARED)
#undef GLOBAL_DATA_DEFINE_SHARED

GlobalData* GlobalData::Instance() {
    // Lives for the whole process.
    static GlobalData* instance = new GlobalData();
    return instance;
}

GlobalData::GlobalData() {
#define GLOBAL_DATA_MAKE_LIST(T, name, make) name = T::make;
    GLOBAL_DATA_FIELDS(GLOBAL_DATA_IGNORE_3, GLOBAL_DATA_IGNORE_2, GLOBAL_DATA_IGNORE_2, GLOBAL_DATA_MAKE_LIST,
                       GLOBAL_DATA_IGNORE_3)
#undef GLOBAL_DATA_MAKE_LIST
}

GlobalData::~GlobalData() = default;

// Writes the members directly, not through the virtual setters, and posts no
// kPlayerDataChangedMsg.
void GlobalData::reset() {
#define GLOBAL_DATA_RESET_FIELD(T, name, initial) m_##name = initial;
#define GLOBAL_DATA_RESET_FIELD_REF(T, name) m_##name = T();
#define GLOBAL_DATA_RESET_MEMBER(T, name) name = T();
// Emptied in place, so pointers to the list held elsewhere stay valid.
#define GLOBAL_DATA_RESET_LIST(T, name, make) name->removeAllObjects();
#define GLOBAL_DATA_RESET_SHARED(T, name, initial) name = initial;
    GLOBAL_DATA_FIELDS(GLOBAL_DATA_RESET_FIELD, GLOBAL_DATA_RESET_FIELD_REF, GLOBAL_DATA_RESET_MEMBER,
                       GLOBAL_DATA_RESET_LIST, GLOBAL_DATA_RESET_SHARED)
#undef GLOBAL_DATA_RESET_FIELD
#undef GLOBAL_DATA_RESET_FIELD_REF
#undef GLOBAL_DATA_RESET_MEMBER
#undef GLOBAL_DATA_RESET_LIST
#undef GLOBAL_DATA_RESET_SHARED
}

void GlobalData::appendBounded(engine::Array* list, engine::Ref* obj) {
    // A null list or object is ignored, and nothing is dropped for it.
    if (!list || !obj) return;
    while (list->count() >= kHistoryLimit) list->removeObjectAtIndex(0);
    list->addObject(obj);
}

bool GlobalData::fitsHistory(const std::string& text) {
    // The limit itself still fits: 16384 bytes are kept, 16385 are not.
    if (text.size() <= kHistoryEntryBytes) return true;
    engine::log("GlobalData: a pushed line of %zu bytes is not kept", text.size());
    return false;
}

std::string GlobalData::getUserId() { return g_userId; }

void GlobalData::setUserId(int id) {
    char text[16];
    // A negative id comes out as its unsigned value: -1 gives "4294967295", ten digits, well
    // within the buffer.
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned int>(id));
    g_userId = text;
}

int GlobalData::getUserGold() { return g_userGold; }
void GlobalData::setUserGold(int value) { g_userGold = value; }
int GlobalData::getUserCopper() { return g_userCopper; }
void GlobalData::setUserCopper(int value) { g_userCopper = value; }
