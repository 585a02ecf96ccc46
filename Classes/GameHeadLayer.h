#pragma once
// The bar across the top of the hub: player name and level, gold and copper,
// the experience and stamina bars, the marquee, the open screen's title and
// the touch areas of the role card and the recharge page.
//
// It is also where the player's data enters the client. Its creation asks
// for the player data (11102), registers the push token (19021) and asks for
// the notice board (10997); while it is in the scene it applies the replies
// and pushes to GlobalData: 11102 (everything), 11103 (partial updates),
// 10104 (chat lines into the bounded histories), 10998 (marquee lines),
// 23000 (the dropped-general show).
//
// A singleton: the hub adds getInstance() as its child and clean() removes
// and forgets it at logout.

#include <cstdint>
#include <string>

#include <json/json.h>

#include "base/SharedTags.h"
#include "engine/nodes/Layer.h"

namespace engine {
class LabelTTF;
class ProgressTimer;
class Sprite;
}
class BaseButton;
class InputMessage;
class MessageRoutes;
class RollTextLayer;

template <class T> struct HeldSingleton;

class GameHeadLayer : public engine::Layer {
    friend struct HeldSingleton<GameHeadLayer>;

public:
    static constexpr int kMsgPlayerData = 11102;
    static constexpr int kMsgPlayerUpdate = 11103;
    static constexpr int kMsgMarquee = 10998;
    static constexpr int kMsgChat = 10104;
    static constexpr int kMsgNotice = 10997;
    static constexpr int kMsgDropGeneral = 23000;
    static constexpr int kMsgPushToken = 19021;

    // Children of the head bar and of its parent (the hub) it manages.
    static constexpr int kChatRollBarTag = SharedTags::kChatRollBar;
    static constexpr int kCampaignPointerTag = 5300;
    // The dropped-general show's touch shield on the scene.
    static constexpr int kDropShowTag = 10086;
    // Role-card and recharge touch areas (button ids).
    static constexpr int kRoleCardId = 1;
    static constexpr int kRechargeId = 2;
    // Up to this level the campaign entry gets its pointer.
    static constexpr int kPointerMaxLevel = 14;

    static GameHeadLayer* getInstance();
    // Removes the head bar from its parent with clean-up and forgets it.
    static void clean();
    static GameHeadLayer* m_instance;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Replaces the screen title with sprite (null changes nothing).
    void setInfoFontSprite(engine::Sprite* sprite);
    // Sets the gold and/or copper text (null leaves one as it is) and keeps
    // both labels right of their icons.
    void resetGoldSilver(const char* gold, const char* copper);

    // The role-card (id 1) and recharge (id 2) areas.
    void sendRoleMsg(engine::Ref* sender, unsigned int event);
    // Notes the frame the bar comes back in (see sendRoleMsg).
    void setVisible(bool visible) override;
    // The old notice screen on the hub; nothing calls it.
    void popUpNoticeLayer();
    // The chat button.
    void openChatLayer(engine::Ref* sender, unsigned int event);

    // Server messages.
    void initUserData(InputMessage* msg);   // 11102
    void upUserData(InputMessage* msg);     // 11103
    void upMessageData(InputMessage* msg);  // 10104
    void inMarquee(InputMessage* msg);      // 10998
    void PopUpNotice(InputMessage* msg);    // 10997
    void dropG(InputMessage* msg);          // 23000
    void sendPush(InputMessage* msg);       // 19021
    // The dropped-general show, 2 s after a 23000 push.
    void dropAction(float dt);
    // Ends the show: removes the scene's child tagged kDropShowTag.
    void removeDropShow(engine::Node* node);

    // Menu badge text from a "prompts" counter: hidden below 1, the number
    // up to 9 (background at x 4), "N" above (background at x 5).
    static void showBadge(engine::LabelTTF* badge, int count);

    // Widgets the hub and the tests reach.
    BaseButton* getChatButton() const { return m_chatBtn; }
    engine::LabelTTF* getLevelLabel() const { return m_levelLabel; }
    engine::LabelTTF* getNameLabel() const { return m_nameLabel; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }
    engine::LabelTTF* getCopperLabel() const { return m_copperLabel; }
    engine::LabelTTF* getExpText() const { return m_expText; }
    engine::LabelTTF* getStrengthText() const { return m_strengthText; }
    engine::ProgressTimer* getExpBar() const { return m_expBar; }
    engine::ProgressTimer* getStrengthBar() const { return m_strengthBar; }
    engine::Sprite* getTitle() const { return m_title; }
    RollTextLayer* getMarquee() const { return m_marquee; }

    std::string typeName() const override { return "GameHeadLayer"; }
    ~GameHeadLayer() override;

private:
    static const MessageRoutes& routes();
    // The frame the bar was last shown in; none at first.
    uint64_t m_shownFrame = UINT64_MAX;
    GameHeadLayer() = default;

    void sendFirstRequests();
    // "%u/%u" text and the bar at value / limit (full at or above the limit).
    void showRatio(engine::LabelTTF* text, engine::ProgressTimer* bar, const Json::Value& value,
                   const Json::Value& limit);
    void setLevel(const Json::Value& level);
    // Task list and the hub's menu badges from the "prompts" text.
    void applyPrompts(const std::string& prompts, bool logCount);
    void addCampaignPointer();
    void removeCampaignPointer();

    engine::LabelTTF* m_levelLabel = nullptr;
    engine::LabelTTF* m_nameLabel = nullptr;
    engine::LabelTTF* m_goldLabel = nullptr;
    engine::LabelTTF* m_copperLabel = nullptr;
    engine::LabelTTF* m_expText = nullptr;
    engine::LabelTTF* m_strengthText = nullptr;
    engine::ProgressTimer* m_expBar = nullptr;
    engine::ProgressTimer* m_strengthBar = nullptr;
    engine::Sprite* m_goldIcon = nullptr;
    engine::Sprite* m_copperIcon = nullptr;
    RollTextLayer* m_marquee = nullptr;
    // The last 23000 push (retained until the show has read it).
    InputMessage* m_dropMsg = nullptr;
    engine::Sprite* m_title = nullptr;
    BaseButton* m_chatBtn = nullptr;
};
