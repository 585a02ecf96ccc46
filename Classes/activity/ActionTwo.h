#pragma once
// The campaign activity ("三国战役", tab 4 of the activity centre). The
// server offers three campaigns, each with one reward item; the player
// picks one and joins it (50102), and the server answers with the outcome
// as a text. Joining is free a number of times a day (plus VIP visits),
// then costs gold; refreshing the offer (50101) costs gold and needs a
// level. A high-quality offer (a quality above 3) asks once before it is
// thrown away.
//
// Where a campaign reply (50100, 50101) holds its data depends on the reply
// layout flag: in "m" while it is set (by the refresh button), in
// "m"."data" while it is clear (at start, and after "开始"). The counters
// are always in "m"."data".

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"

class InputMessage;
class MessageRoutes;

class ActionTwo : public GameLayer {
public:
    static constexpr int kCampaignMsg = 50100;
    static constexpr int kRefreshMsg = 50101;
    static constexpr int kJoinMsg = 50102;
    static constexpr int kCampaigns = 3;
    // Qualities above this are guarded against an accidental refresh.
    static constexpr int kHighQuality = 3;

    // Sends 50100 ["0"]. Null when the page cannot be made.
    static ActionTwo* create();
    ~ActionTwo() override;

    void onEnter() override;
    void onExit() override;

    void addMsgInLayer(InputMessage* message);     // 50100, 50101
    void getMsgJoinBattle(InputMessage* message);  // 50102

    // "开始".
    void startGame(engine::Ref* sender = nullptr, unsigned int event = 0);
    // A campaign's picture (ids 0 to 2).
    void selectBattle(engine::Ref* sender, unsigned int event = 0);
    // "刷新战役".
    void reflushBattle(engine::Ref* sender = nullptr, unsigned int event = 0);
    // "参与战役".
    void joinBattle(engine::Ref* sender = nullptr, unsigned int event = 0);
    // The reward item: its detail popup.
    void pressBtn(engine::Ref* sender, unsigned int event = 0);

    const Json::Value& getCampaignData() const { return m_data; }
    engine::Node* getContent() const { return m_content; }
    int getSelectedId() const { return m_selectedId; }
    bool getReplyLayoutFlag() const { return m_fromM; }
    bool hasHighQualityOffer() const { return m_highQuality; }
    int getRefreshPrice() const { return m_refreshPrice; }
    int getJoinPrice() const { return m_joinPrice; }
    int getFreeVisits() const { return m_freeVisits; }
    BaseButton* getPictureButton(int i) const;
    BaseButton* getRefreshButton() const { return m_refreshButton; }
    BaseButton* getJoinButton() const { return m_joinButton; }
    BaseButton* getStartButton() const { return m_startButton; }
    BaseButton* getRewardButton() const { return m_rewardButton; }
    engine::LabelTTF* getRewardText() const { return m_rewardText; }
    engine::LabelTTF* getPriceLabel() const { return m_priceLabel; }
    engine::LabelTTF* getFreeText() const { return m_freeText; }
    engine::Sprite* getSelectedPicture() const { return m_selectedPicture; }

    std::string typeName() const override { return "ActionTwo"; }

private:
    static const MessageRoutes& routes();
    ActionTwo() = default;
    bool init() override;

    const Json::Value& list() const;
    engine::Rect backgroundBox() const;
    void showStartView();
    void showOfferView(const Json::Value& counters);
    void addCampaign(int i, const Json::Value& campaign);
    void addHeader(float y);
    void addSelection();
    void applyCounters(const Json::Value& counters);
    // The selected campaign's picture and reward, in place of those shown.
    void showSelection(const Json::Value& campaign);
    // An action button with the page's images and a caption, its hit box grown.
    BaseButton* addActionButton(const char* caption, const engine::Point& at, engine::SEL_EventHandler handler,
                                float growDown, float growHeight);
    void clearViews();

    Json::Value m_data;
    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<engine::LabelTTF> m_names[kCampaigns];
    engine::RefPtr<BaseButton> m_pictures[kCampaigns];
    engine::RefPtr<engine::LabelTTF> m_refreshPriceLabel;
    engine::RefPtr<engine::Sprite> m_background;
    int m_selectedId = 0;
    engine::RefPtr<engine::Sprite> m_selectedFrame;
    engine::RefPtr<engine::Sprite> m_selectedPicture;
    engine::RefPtr<engine::Sprite> m_rewardFrame;
    engine::RefPtr<BaseButton> m_rewardButton;
    engine::RefPtr<engine::LabelTTF> m_rewardText;
    engine::RefPtr<engine::LabelTTF> m_priceLabel;
    bool m_fromM = false;
    int m_refreshPrice = 0;
    int m_joinPrice = 0;
    int m_freeVisits = 0;
    int m_minLevel = 0;
    bool m_highQuality = false;

    engine::RefPtr<engine::LabelTTF> m_freeText;
    engine::RefPtr<BaseButton> m_refreshButton;
    engine::RefPtr<BaseButton> m_joinButton;
    engine::RefPtr<BaseButton> m_startButton;
    engine::Point m_selectedAt;
    engine::Point m_rewardAt;
};
