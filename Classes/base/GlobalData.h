#pragma once
// The logged-in player's state and the tutorial's flags, shared by every
// screen. A plain holder: no logic, no persistence, no change notices.

#include <cstddef>
#include <string>
#include <vector>

#include <json/json.h>

#include "engine/base/Ref.h"
#include "engine/base/Values.h"

// One field with its virtual get/set pair, declared in place so that fields
// and accessors keep the same order.
#define GLOBAL_DATA_FIELD(T, name, initial)                    \
protected:                                                     \
    T m_##name = initial;                                      \
public:                                                        \
    virtual T get##name() const { return m_##name; }           \
    virtual void set##name(T value) { m_##name = value; }

#define GLOBAL_DATA_FIELD_REF(T, name)                         \
protected:                                                     \
    T m_##name;                                                \
public:                                                        \
    virtual T get##name() const { return m_##name; }           \
    virtual void set##name(const T& value) { m_##name = value; }

class GlobalData : public engine::Ref {
public:
    static GlobalData* Instance();

    // Chat histories and marquee texts keep this many newest entries.
    static constexpr std::size_t kHistoryLimit = 100;
    // A pushed line whose kept text is longer is not kept at all: a hundred
    // entries must not hold a hundred times the largest message.
    static constexpr std::size_t kHistoryEntryBytes = 16 * 1024;

    GLOBAL_DATA_FIELD(float, strength, 0.0f)
    GLOBAL_DATA_FIELD(float, maxStrength, 0.0f)
    GLOBAL_DATA_FIELD(float, exp, 0.0f)
    GLOBAL_DATA_FIELD(float, maxExp, 0.0f)
    GLOBAL_DATA_FIELD(float, energy, 0.0f)
    GLOBAL_DATA_FIELD(float, maxEnergy, 0.0f)
    GLOBAL_DATA_FIELD(int, vipRank, 0)
    GLOBAL_DATA_FIELD(int, level, 0)
    GLOBAL_DATA_FIELD_REF(std::string, name)
    GLOBAL_DATA_FIELD(int, guideStep, 0)
    GLOBAL_DATA_FIELD(int, passStep, 0)
    GLOBAL_DATA_FIELD(int, IsAppearChatBar, 0)
    GLOBAL_DATA_FIELD(int, IsFlowerGuide, 0)
    GLOBAL_DATA_FIELD(int, IsWeaveGuide, 0)
    GLOBAL_DATA_FIELD(bool, IsBatching, false)
    GLOBAL_DATA_FIELD(int, IsHardModel, 0)
    GLOBAL_DATA_FIELD(int, IsTJSBGuide, 0)
    GLOBAL_DATA_FIELD(int, isExistWeaveTeam, 0)
    GLOBAL_DATA_FIELD(int, IsNewGuide, 0)
    GLOBAL_DATA_FIELD(int, IsCopyGuide, 0)
    GLOBAL_DATA_FIELD(int, CurFormationID, 0)
    GLOBAL_DATA_FIELD(int, activityCharge, 0)
    GLOBAL_DATA_FIELD(int, activitycost, 0)
    GLOBAL_DATA_FIELD(int, activityGambel, 0)
    GLOBAL_DATA_FIELD(float, IsChat, 0.0f)
    // Returns a copy; changing it leaves the stored list alone.
    GLOBAL_DATA_FIELD_REF(std::vector<std::string>, TaskVectort)
    GLOBAL_DATA_FIELD(bool, showTeamBtn, true)
    GLOBAL_DATA_FIELD(bool, isBossListOrTeam, false)
    GLOBAL_DATA_FIELD(bool, showTeamBtnAnimation, false)
    GLOBAL_DATA_FIELD(bool, MainPage, true)
    GLOBAL_DATA_FIELD(bool, TeamShowFaultResult, true)
    GLOBAL_DATA_FIELD(int, GuideFlag, 0)
    GLOBAL_DATA_FIELD(bool, IsbowGuide, false)
    GLOBAL_DATA_FIELD(bool, IsUnForceGuide, false)
    GLOBAL_DATA_FIELD(bool, IsMakeGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsTaofaGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsWeiwangGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsTupoGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsDifficultyGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsFormatGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsLoginGiftGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsUpgradeGiftGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsChangeFormatGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsCopyGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsWeaveGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsFlowerGuideLayer, false)
    GLOBAL_DATA_FIELD(bool, IsStoryGuideLayer, false)
    GLOBAL_DATA_FIELD(int, PlaceGuideFlag, 0)
    GLOBAL_DATA_FIELD(bool, IsFightLayer, false)

public:
    // The whole "m" object of the last player-data reply (11102).
    Json::Value playerData;
    // Marquee lines (string objects).
    engine::Array* marqueeTexts = nullptr;
    // Player chat lines (every category but 3), oldest first; emptied at logout.
    engine::Array* playerChat = nullptr;
    // Edict (category 5) lines; the roll bar consumes them from the front.
    engine::Array* edictChat = nullptr;
    // System (category 3) chat lines.
    engine::Array* systemChat = nullptr;
    // The "general" array of the player data: the formation on the home screen.
    Json::Value generals;
    // The latest team invitation (string values).
    engine::Dictionary* teamInviteInfo = nullptr;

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

    static std::string g_userId;
    static int g_userGold;
    static int g_userCopper;

    ~GlobalData() override;

protected:
    GlobalData();
};

#undef GLOBAL_DATA_FIELD
#undef GLOBAL_DATA_FIELD_REF
