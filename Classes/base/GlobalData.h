#pragma once
// The logged-in player's state and the tutorial's flags, shared by every
// screen. A plain holder: no logic, no persistence. Whoever applies a reply
// that changes the player's values posts kPlayerDataChangedMsg once.

#include <cstddef>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

// Every piece of state, in one list that both declares it and resets it, so
// a new field cannot be left out of reset(). Each use passes five macros:
//   FIELD(T, name, initial)  m_name with virtual get/set (by value)
//   FIELD_REF(T, name)       m_name with virtual get/set (by const reference), initial T()
//   MEMBER(T, name)          a public member, initial T()
//   LIST(T, name, make)      a public engine::RefPtr<T> made by T::make, emptied on reset
//   SHARED(T, name, initial) a public static
#define GLOBAL_DATA_FIELDS(FIELD, FIELD_REF, MEMBER, LIST, SHARED) \
    FIELD(float, strength, 0.0f) \
    FIELD(float, maxStrength, 0.0f) \
    FIELD(float, exp, 0.0f) \
    FIELD(float, maxExp, 0.0f) \
    FIELD(float, energy, 0.0f) \
    FIELD(float, maxEnergy, 0.0f) \
    FIELD(int, vipRank, 0) \
    FIELD(int, level, 0) \
    FIELD_REF(std::string, name) \
    FIELD(int, guideStep, 0) \
    FIELD(int, passStep, 0) \
    FIELD(int, IsAppearChatBar, 0) \
    FIELD(int, IsFlowerGuide, 0) \
    FIELD(int, IsWeaveGuide, 0) \
    FIELD(bool, IsBatching, false) \
    FIELD(int, IsHardModel, 0) \
    FIELD(int, IsTJSBGuide, 0) \
    FIELD(int, isExistWeaveTeam, 0) \
    FIELD(int, IsNewGuide, 0) \
    FIELD(int, IsCopyGuide, 0) \
    FIELD(int, CurFormationID, 0) \
    FIELD(int, activityCharge, 0) \
    FIELD(int, activitycost, 0) \
    FIELD(int, activityGambel, 0) \
    FIELD(float, IsChat, 0.0f) \
    /* Returns a copy; changing it leaves the stored list alone. */ \
    FIELD_REF(std::vector<std::string>, TaskVectort) \
    FIELD(bool, showTeamBtn, true) \
    FIELD(bool, isBossListOrTeam, false) \
    FIELD(bool, showTeamBtnAnimation, false) \
    FIELD(bool, MainPage, true) \
    FIELD(bool, TeamShowFaultResult, true) \
    FIELD(int, GuideFlag, 0) \
    FIELD(bool, IsbowGuide, false) \
    FIELD(bool, IsUnForceGuide, false) \
    FIELD(bool, IsMakeGuideLayer, false) \
    FIELD(bool, IsTaofaGuideLayer, false) \
    FIELD(bool, IsWeiwangGuideLayer, false) \
    FIELD(bool, IsTupoGuideLayer, false) \
    FIELD(bool, IsDifficultyGuideLayer, false) \
    FIELD(bool, IsFormatGuideLayer, false) \
    FIELD(bool, IsLoginGiftGuideLayer, false) \
    FIELD(bool, IsUpgradeGiftGuideLayer, false) \
    FIELD(bool, IsChangeFormatGuideLayer, false) \
    FIELD(bool, IsCopyGuideLayer, false) \
    FIELD(bool, IsWeaveGuideLayer, false) \
    FIELD(bool, IsFlowerGuideLayer, false) \
    FIELD(bool, IsStoryGuideLayer, false) \
    FIELD(int, PlaceGuideFlag, 0) \
    FIELD(bool, IsFightLayer, false) \
    /* The whole "m" object of the last player-data reply (11102). */ \
    MEMBER(Json::Value, playerData) \
    /* Marquee lines (string objects). */ \
    LIST(engine::Array, marqueeTexts, createWithCapacity(kHistoryLimit)) \
    /* Player chat lines (every category but 3), oldest first; emptied at logout. */ \
    LIST(engine::Array, playerChat, createWithCapacity(kHistoryLimit)) \
    /* Edict (category 5) lines; the roll bar consumes them from the front. */ \
    LIST(engine::Array, edictChat, createWithCapacity(kHistoryLimit)) \
    /* System (category 3) chat lines. */ \
    LIST(engine::Array, systemChat, createWithCapacity(kHistoryLimit)) \
    /* The "general" array of the player data: the formation on the home screen. */ \
    MEMBER(Json::Value, generals) \
    /* The latest team invitation (string values). */ \
    LIST(engine::Dictionary, teamInviteInfo, create()) \
    /* The player id as decimal text; the player's gold and copper. */ \
    SHARED(std::string, g_userId, std::string()) \
    SHARED(int, g_userGold, 0) \
    SHARED(int, g_userCopper, 0)

#define GLOBAL_DATA_DECLARE_FIELD(T, name, initial)            \
protected:                                                     \
    T m_##name = initial;                                      \
public:                                                        \
    virtual T get##name() const { return m_##name; }           \
    virtual void set##name(T value) { m_##name = value; }

#define GLOBAL_DATA_DECLARE_FIELD_REF(T, name)                 \
protected:                                                     \
    T m_##name;                                                \
public:                                                        \
    virtual T get##name() const { return m_##name; }           \
    virtual void set##name(const T& value) { m_##name = value; }

#define GLOBAL_DATA_DECLARE_MEMBER(T, name) \
public:                                     \
    T name;

#define GLOBAL_DATA_DECLARE_LIST(T, name, make) \
public:                                         \
    engine::RefPtr<T> name;

#define GLOBAL_DATA_DECLARE_SHARED(T, name, initial) \
public:                                              \
    static T name;

class GlobalData : public engine::Ref {
public:
    static GlobalData* Instance();

    // Posted (no object) once a reply has changed the player's gold, copper,
    // stamina, energy, experience or level here (the head bar's 11102 and
    // 11103); the screens that show them observe it and read them again.
    static constexpr const char* kPlayerDataChangedMsg = "PLAYER_DATA_CHANGED";

    // Chat histories and marquee texts keep this many newest entries.
    static constexpr std::size_t kHistoryLimit = 100;
    // A pushed line whose kept text is longer is not kept at all: a hundred
    // entries must not hold a hundred times the largest message.
    static constexpr std::size_t kHistoryEntryBytes = 16 * 1024;

    GLOBAL_DATA_FIELDS(GLOBAL_DATA_DECLARE_FIELD, GLOBAL_DATA_DECLARE_FIELD_REF, GLOBAL_DATA_DECLARE_MEMBER,
                       GLOBAL_DATA_DECLARE_LIST, GLOBAL_DATA_DECLARE_SHARED)

public:
    // Appends obj to one of the lists above, first dropping the oldest
    // entries so that at most kHistoryLimit remain. Every append to a chat
    // history or to the marquee goes through here.
    static void appendBounded(engine::Array* list, engine::Ref* obj);
    // Whether a pushed line's kept text fits kHistoryEntryBytes; one that
    // does not is logged by its size (never its content) for the caller to drop.
    static bool fitsHistory(const std::string& text);

    // The player id as decimal text ("%u"), empty before the game login.
    static std::string getUserId();
    static void setUserId(int id);
    static int getUserGold();
    static void setUserGold(int value);
    static int getUserCopper();
    static void setUserCopper(int value);

    // Every field back to its initial value, the lists emptied (the list
    // objects stay), the statics too.
    void reset();

    ~GlobalData() override;

protected:
    GlobalData();
};

#undef GLOBAL_DATA_DECLARE_FIELD
#undef GLOBAL_DATA_DECLARE_FIELD_REF
#undef GLOBAL_DATA_DECLARE_MEMBER
#undef GLOBAL_DATA_DECLARE_LIST
#undef GLOBAL_DATA_DECLARE_SHARED
