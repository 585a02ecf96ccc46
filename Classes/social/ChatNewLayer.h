#pragma once
// The chat screen: the system lines (top panel) and the player lines (the
// bigger panel below, world, edict and team) that the head bar keeps in
// GlobalData, every new line while it is open, and where the player speaks:
// ordinary speech on the world or team channel (10103), power speech with a
// speaker or an edict (10110) with the purchase of missing ones (39307), and
// on another player's line his look-up (10111), befriending (21007) or a
// private message by mail (40006).
//
// Opened on the hub with MainMenuLayer::addLayer(ChatNewLayer::create(),
// false). While it exists the floating chat button is hidden; while it is in
// the scene the edict roll bar's tap does nothing and GlobalData's IsChat
// is 1.0.
//
// Each open panel keeps the newest kPanelLineLimit lines; only the lines in
// a panel's view are drawn.

#include <deque>
#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/SharedTags.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/ScrollViewDelegate.h"
#include "social/NormalChatDialog.h"
#include "social/PowerChatDialog.h"

namespace engine {
class ScrollView;
}
class BaseButton;
class InputMessage;
class MessageRoutes;
class PowerChatPopUpDialog;

class ChatNewLayer : public GameLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kMsgSay = 10103;
    static constexpr int kMsgPowerSay = 10110;
    static constexpr int kMsgBuy = 39307;
    static constexpr int kMsgLookUp = 10111;
    static constexpr int kMsgAddFriend = 21007;
    static constexpr int kMsgPrivate = 40006;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr int kWorld = 2;
    static constexpr int kTeam = 6;
    static constexpr int kOfferTag = 1000;
    static constexpr int kSenderDialogTag = 1001;  // a child of the screen, not the roll bar
    static constexpr float kSystemPanelHeight = 85;
    static constexpr float kPlayerPanelHeight = 230;
    static constexpr std::size_t kPanelLineLimit = 100;
    static constexpr const char* kPlaceholder = "请输入聊天内容(最多60字)";

    static ChatNewLayer* create();
    ~ChatNewLayer() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Claimed above the bottom menu strip; closes an open channel list when
    // it falls outside it.
    bool onTouchBegan(engine::Touch* touch) override;

    // ---- the view -------------------------------------------------------------
    void closeBtnPressed(engine::Ref* sender, unsigned int event);
    void reloadChatHistory();
    // "CHAT_SYS" and "ChAT_PLAYER": the last stored line is added.
    void getSysChatMsg(engine::Ref* object);
    void getPlayerChatMsg(engine::Ref* object);
    // A panel moved: its lines in view are shown, the others hidden.
    void scrollViewDidScroll(engine::ScrollView* view) override;

    // ---- channels ----------------------------------------------------------------
    void popUpSelectList(engine::Ref* sender, unsigned int event);
    void createBtnLayer();
    void selectChannel(engine::Ref* sender, unsigned int event);

    // ---- speaking -----------------------------------------------------------------
    void clickSayDialog(engine::Ref* sender, unsigned int event);
    void sendChatMsg(engine::Ref* sender, unsigned int event);
    void closeChatDialog(engine::Ref* sender = nullptr, unsigned int event = 0);
    void getChatSendResult(InputMessage* msg);  // 10103, 10110
    void buyGoods(engine::Ref* sender, unsigned int event);
    void buyResult(InputMessage* msg);          // 39307

    // ---- another player's line ---------------------------------------------------------
    void sendChaterMSg(engine::Ref* sender, unsigned int event);
    void getChaterMsg(InputMessage* msg);       // 10111
    void sendMsgAddFriend(engine::Ref* sender, unsigned int event);
    void getMsgAddFriend(InputMessage* msg);    // 21007
    void sendMail(engine::Ref* sender, unsigned int event);
    void getMailMsg(InputMessage* msg);         // 40006

    // ---- the edict pop-up -------------------------------------------------------------------
    void popUpPowerChat(engine::Ref* object);
    void closePowerChat(engine::Ref* object);

    int getChannel() const { return m_channel; }
    int getSayKind() const { return m_sayKind; }
    BaseButton* getChannelButton() const { return m_channelBtn; }
    engine::Node* getChannelList() const { return m_channelList; }
    engine::ScrollView* getPlayerPanel() const { return m_playerPanel; }
    engine::ScrollView* getSystemPanel() const { return m_systemPanel; }
    float getPlayerContentHeight() const { return m_playerHeight; }
    float getSystemContentHeight() const { return m_systemHeight; }
    std::size_t playerLineCount() const { return m_playerLines.size(); }
    std::size_t systemLineCount() const { return m_systemLines.size(); }
    // A line's node in a panel, 0 the oldest shown; null out of range.
    engine::Node* playerLineAt(std::size_t i) const { return i < m_playerLines.size() ? m_playerLines[i].node : nullptr; }
    engine::Node* systemLineAt(std::size_t i) const { return i < m_systemLines.size() ? m_systemLines[i].node : nullptr; }
    NormalChatDialog* getNormalDialog() const { return m_normalDialog.get(); }
    PowerChatDialog* getPowerDialog() const { return m_powerDialog.get(); }
    PowerChatPopUpDialog* getPopUp() const { return m_popUp; }
    const std::string& getTargetNickname() const;

    // The player panel's name label text of a line: "［世界］sender:" and
    // the like.
    static std::string nameText(int category, const std::string& sender);

    std::string typeName() const override { return "ChatNewLayer"; }

private:
    static const MessageRoutes& routes();
    struct PanelLine {
        engine::Node* node;  // a child of the panel
        float height;        // what the line adds to the content height
    };

    ChatNewLayer();
    bool init() override;
    void buildFrame();
    void buildBottomRow(float y);
    void addSystemLine(const Json::Value& line);
    void addPlayerLine(const Json::Value& line);
    // Moves the panel's lines up, adds the new one at the bottom, drops the
    // oldest past the limit and sizes the content.
    void pushLine(engine::ScrollView* panel, std::deque<PanelLine>& lines, float& contentHeight, float viewHeight,
                  float gap, engine::Node* node, float height);
    void showLinesInView(engine::ScrollView* panel, const std::deque<PanelLine>& lines, float gap);
    void setChannel(int channel);
    void setRollBarTouch(bool enabled);
    void closeDialogTagged(int tag);
    static void setChatButtonVisible(bool visible);

    BaseButton* m_channelBtn = nullptr;          // a child
    engine::Node* m_channelList = nullptr;       // a child (z 1)
    engine::ScrollView* m_playerPanel = nullptr;  // a child
    engine::ScrollView* m_systemPanel = nullptr;  // a child
    engine::RefPtr<NormalChatDialog> m_normalDialog;  // while open
    engine::RefPtr<PowerChatDialog> m_powerDialog;    // while open
    engine::RefPtr<engine::LabelTTF> m_nickname;
    engine::Rect m_listRect;
    float m_systemHeight = 0;
    float m_playerHeight = 0;
    int m_sayKind = 1;
    PowerChatPopUpDialog* m_popUp = nullptr;      // a child
    int m_itemId = 0;
    int m_itemCount = 0;
    int m_senderUid = 0;
    int m_channel = kWorld;
    std::deque<PanelLine> m_playerLines;
    std::deque<PanelLine> m_systemLines;
};
