/*
 * Gathers the group names as text constants, lists them once more in an array for code that walks
 * over them all, and builds the select-by-id name from a group name. The constants are plain text,
 * so they can be passed wherever a radio button or tab bar takes its group.
 */
#pragma once
// The names of the radio groups the screens use. A group name is the
// notification its members post when pressed; group + kPlusSuffix, with an
// id as text, selects the member of that id from code.

#include <array>
#include <string>

// Holds only static members, so it is used through its name and needs no object. Buttons and bars
// take the group as a string and subscribe with it, which makes the text, not the constant's name,
// what ties a group together.
class RadioGroup {
public:
    // plus() appends this, so "GAME_VIP_MSG" becomes "GAME_VIP_MSG_Plus". No group name may itself
    // equal another one with this ending, or a press in the one would arrive as a select-by-id
    // message in the other.
    static constexpr const char* kPlusSuffix = "_Plus";

    // Each text must differ from the others. Members compare ids only and do not check which
    // screen a sender belongs to, so two groups with one name would restyle each other whenever
    // both are in the scene.
    static constexpr const char* kActivityMainLayer = "ActivityMainLayerMsg";
    static constexpr const char* kBreakOutLayer = "BREAKOUT_LAYER";
    static constexpr const char* kEquipmentListLayer = "EquipMentListLayerMsg";
    static constexpr const char* kFlowerFriend = "FLOWER_FRIEND";
    static constexpr const char* kFlowerLayer = "FLOWER_LAYER";
    static constexpr const char* kFormationSelectLayer = "FORMATION_SELECT_LAYER";
    static constexpr const char* kFriendLayer = "FRIEND_LAYER_MSG";
    static constexpr const char* kGameDictLayer = "GAME_DICTLAYER_MSG";
    static constexpr const char* kGameHelp = "GAME_HELP_MSG";
    static constexpr const char* kGameRoleInfoLayer = "GAME_ROLE_INFO_LAYER_MSG";
    static constexpr const char* kGameStore = "GAME_STORE_MSG";
    static constexpr const char* kGameVip = "GAME_VIP_MSG";
    static constexpr const char* kGeneralBreakOutLayer = "GENERAL_BREAKOUT_LAYER";
    static constexpr const char* kGeneralDic = "GENERAL_DIC_MSG";
    static constexpr const char* kGeneral = "GENERAL_MSG";
    static constexpr const char* kGeneralStoreLayer = "GENERAL_STORE_LAYER";
    static constexpr const char* kGeneralUpgradeListBar = "GeneralUpgradeListBarMSG";
    static constexpr const char* kLeaderboardLayer = "LeaderboardLayerMsg";
    static constexpr const char* kMailLayer = "Mail_Layer_MSG";
    static constexpr const char* kMissionMainLayer = "MissionMainLayer_Radio_MSG";
    static constexpr const char* kPackage = "PACKAGE_MSG";
    static constexpr const char* kPrestigeLayer = "PRESTIGE_LAYER_MSG";
    static constexpr const char* kPackMainLayer = "PackMainLayerRadioMsg";
    static constexpr const char* kSelectExpression = "SELECT_EXPRESSION";
    static constexpr const char* kSelectGoods = "SELECT_GOODS";
    static constexpr const char* kSelectGoodsType = "SELECT_GOODS_TYPE";
    static constexpr const char* kSelectGeneralStoreLayer = "SelectGeneralStoreLayerMSG";
    static constexpr const char* kServiceReadQuetionLayer = "ServiceReadQuetionLayer_Radion_Btn";
    static constexpr const char* kServiceSubmitFAQMainLayer = "ServiceSubmitFAQMainLayerMSG";
    static constexpr const char* kServiceMainLayer = "Service_MainLayer_Radio_Btn_MSG";
    static constexpr const char* kTeamAllocateBar = "TeamAllocateBar_RadioMsg";
    static constexpr const char* kTeamInviteLayer = "TeamInviteLayer_Btn_MSG";
    // Not the same group as the next one: names are matched whole, so a shared beginning does not
    // link them.
    static constexpr const char* kUserPack = "USER_PACK";
    static constexpr const char* kUserPackLayer = "USER_PACK_LAYER_MSG";
    static constexpr const char* kWarnLayerSelect = "WARNLAYER_SELECT";

    // Holds the constants above in the order of their declaration. A new group needs its constant,
    // an entry here and a higher size: too many entries do not compile, while too few leave null
    // pointers at the end.
    static constexpr std::array<const char*, 35> kAll = {
        kActivityMainLayer, kBreakOutLayer,        kEquipmentListLayer,      kFlowerFriend,
        kFlowerLayer,       kFormationSelectLayer, kFriendLayer,             kGameDictLayer,
        kGameHelp,          kGameRoleInfoLayer,    kGameStore,               kGameVip,
        kGeneralBreakOutLayer, kGeneralDic,        kGeneral,                 kGeneralStoreLayer,
        kGeneralUpgradeListBar, kLeaderboardLayer, kMailLayer,               kMissionMainLayer,
        kPackage,           kPrestigeLayer,        kPackMainLayer,           kSelectExpression,
        kSelectGoods,       kSelectGoodsType,      kSelectGeneralStoreLayer, kServiceReadQuetionLayer,
        kServiceSubmitFAQMainLayer, kServiceMainLayer, kTeamAllocateBar,     kTeamInviteLayer,
        kUserPack,          kUserPackLayer,        kWarnLayerSelect,
    };

    // The twin that selects by id.
    static std::string plus(const std::string& group) { return group + kPlusSuffix; }
};
