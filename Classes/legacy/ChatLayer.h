#pragma once
// The older chat panel: the player chat history (and every new line while
// open), a channel chooser with "势力" (the default) and "全服" (one
// speaker item a line), an input box, "发送" and the player's speaker
// count (10105). A "全服" line without a speaker offers to buy speakers.
// No screen constructs it: there is no create function. While in the scene
// GlobalData's IsChat is 1.0.

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/ScrollView.h"
#include "store/BuyDialog.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"

class InputMessage;
class MessageRoutes;

class ChatLayer : public GameBackLayer {
public:
    static constexpr int kSayMsg = 10103;
    static constexpr int kSpeakerMsg = 10105;
    static constexpr int kRealm = 1;
    static constexpr int kWholeServer = 2;
    // As the live chat takes.
    static constexpr int kMaxInputChars = 60;
    static constexpr float kListWidth = 320;
    static constexpr float kListHeight = 280;
    static constexpr float kLineWidth = 200;
    static constexpr float kSendCoolingSeconds = 3;
    static constexpr int kSpeakerBuyMax = 20;
    static constexpr const char* kPlayerChatMsg = "ChAT_PLAYER";

    ChatLayer();
    ~ChatLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Chooses a channel when the touch ends on a shown option.
    void onTouchEnded(engine::Touch* touch) override;

    void send(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sendMsgSuona(engine::Ref* sender = nullptr, unsigned int event = 0);
    void getSounaCount(InputMessage* msg);       // 10105
    void reflushCharHistory(InputMessage* msg);  // 10103: nothing
    void getCharMsg(engine::Ref* object = nullptr);
    // One stored chat line (a string object of the styled JSON of a push).
    void insetMsgLable(engine::Ref* entry);
    void selectCallback(int channel);
    void setIsVisible();
    engine::Rect getRect(const engine::Node* node) const;
    void sendMsgBUy(engine::Ref* sender, unsigned int event);
    void getMsgBuy(InputMessage* msg);
    void countDown(float dt);
    int ChatHistoryLayer(InputMessage* msg) { return 0; }

    int getChannel() const { return m_channel; }
    int getSpeakers() const { return m_speakers; }
    int getSpeakerItemId() const { return m_itemId; }
    float getSpeakerPrice() const { return m_price; }
    bool isChooserShown() const { return m_chooserShown; }
    bool isHistoryLoaded() const { return m_historyLoaded; }
    float getListHeight() const { return m_listHeight; }
    engine::Node* getListContainer() const { return m_container; }
    engine::ScrollView* getListView() const { return m_list; }
    engine::LabelTTF* getChannelLabel() const { return m_channelLabel; }
    engine::LabelTTF* getOption(int channel) const { return channel == kWholeServer ? m_wholeOption : m_realmOption; }
    engine::LabelTTF* getSpeakerLabel() const { return m_speakerLabel; }
    GameEditBox* getInputBox() const { return m_input; }
    BaseButton* getSendButton() const { return m_sendBtn; }
    BuyDialog* getBuyDialog() const { return m_buyDialog; }

    std::string typeName() const override { return "ChatLayer"; }

private:
    static const MessageRoutes& routes();
    void addLine(const Json::Value& line);

    int m_channel = kRealm;
    int m_speakers = 0;
    int m_itemId = 0;
    float m_price = 0;
    engine::RefPtr<engine::Layer> m_controls;
    engine::RefPtr<engine::Scale9Sprite> m_channelBox;
    engine::RefPtr<engine::LabelTTF> m_channelLabel;
    engine::RefPtr<engine::Scale9Sprite> m_chooser;
    engine::RefPtr<engine::LabelTTF> m_wholeOption;
    engine::RefPtr<engine::LabelTTF> m_realmOption;
    engine::RefPtr<engine::LabelTTF> m_systemOption;
    engine::RefPtr<engine::LabelTTF> m_noticeOption;
    engine::RefPtr<GameEditBox> m_input;
    engine::RefPtr<BaseButton> m_sendBtn;
    engine::RefPtr<engine::LabelTTF> m_speakerLabel;
    bool m_chooserShown = true;
    bool m_historyLoaded = false;
    engine::RefPtr<engine::Node> m_container;
    engine::RefPtr<engine::ScrollView> m_list;
    float m_listHeight = 0;
    engine::RefPtr<BuyDialog> m_buyDialog;
};
