#pragma once
// The page of one ranking activity: three views over one scrolling list,
// each filled from its own reply - the daily awards (50270, shown first),
// the rank awards (50271) and the leaderboard (50272). Buttons at the
// bottom switch views; a view changes only when its reply arrives.
//
// A claim (50273 with the row's "topItemId" in the daily view, 50274 with
// the activity id alone in the rank view) remembers its button; a reply
// with status 1 marks that button claimed while it is still on the page. A
// view reply rebuilds the list and forgets it.

#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/ScrollView.h"
#include "ui/BaseButton.h"

class InputMessage;
class MessageRoutes;

class ListActivityLayer : public GameLayer {
public:
    static constexpr int kDailyMsg = 50270;
    static constexpr int kRankAwardMsg = 50271;
    static constexpr int kLeaderboardMsg = 50272;
    static constexpr int kDailyClaimMsg = 50273;
    static constexpr int kRankClaimMsg = 50274;
    enum View { kDailyView = 0, kRankAwardView = 1, kLeaderboardView = 2 };
    // The view buttons' ids.
    enum ButtonId { kToLeaderboard = 0, kToDaily = 1, kToRankAward = 2, kBack = 3 };
    static constexpr float kAwardListHeight = 215;
    static constexpr float kLeaderboardHeight = 233;
    static constexpr float kRowGap = 3;

    // Builds the page and sends 50270 [activity id]. Null when it cannot be made.
    static ListActivityLayer* create(int activityId);
    ~ListActivityLayer() override;

    void onEnter() override;
    void onExit() override;

    void everyDayAwardLayer(InputMessage* message);
    void awardListLayer(InputMessage* message);
    void playerListLayer(InputMessage* message);
    void isGetAwardSucces(InputMessage* message);

    void jumpLayer(engine::Ref* sender, unsigned int event);
    void clickGetAward(engine::Ref* sender, unsigned int event);

    int getActivityId() const { return m_activityId; }
    int getView() const { return m_view; }
    engine::ScrollView* getListView() const { return m_list; }
    engine::Layer* getHeaderLayer() const { return m_header; }
    engine::Scale9Sprite* getAwardBackground() const { return m_awardBack; }
    engine::Scale9Sprite* getRankingFrame() const { return m_rankFrame; }
    BaseButton* getClaimedButton() const { return m_claimed; }

    std::string typeName() const override { return "ListActivityLayer"; }

private:
    static const MessageRoutes& routes();
    ListActivityLayer() = default;
    bool init(int activityId);

    // What every view reply does first.
    void startView(View view);
    void fillRewards(const Json::Value& datas);
    void fillLeaderboard(const Json::Value& datas);
    // A view button, squeezed to `squeeze` of its width with its caption
    // kept at full width.
    BaseButton* addViewButton(const char* caption, int id, float squeeze, const engine::Point& at);
    engine::Rect backRect() const;

    engine::RefPtr<engine::ScrollView> m_list;
    engine::RefPtr<engine::Scale9Sprite> m_awardBack;
    engine::RefPtr<engine::Scale9Sprite> m_rankFrame;
    engine::RefPtr<engine::Layer> m_header;
    int m_activityId = 0;
    int m_view = kDailyView;
    engine::RefPtr<BaseButton> m_claimed;
};
