#pragma once
// The podium page of the leaderboards (22004): the three best players on a
// swipe carousel, ranks 2, 1, 3 from left to right. A lit place opens that
// player's detail page; a swipe of more than 25 points turns the three
// places by one (left or right) in one second, with a full orbit-camera
// turn; the list button opens the whole leaderboard.
//
// A turn needs a touch-down taken while the board is ready (no turn under
// way), and one touch turns the board at most once. Touches that begin in
// the top quarter of the window, or in the bottom menu's strip below the
// arena's band, are left to others.

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"

class BaseButton;
class InputMessage;
class MessageRoutes;
class TopThreeBoardPlayerSprite;

class TopThreeBoard : public engine::Layer {
public:
    static constexpr int kTopThreeMsg = 22004;
    static constexpr float kSwipe = 25;
    static constexpr float kTurnSeconds = 1;
    static constexpr float kReadyAfter = 1.1f;
    static constexpr float kSideScale = 0.9f;

    ENGINE_CREATE_FUNC(TopThreeBoard)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // 22004: the podium.
    void getAssaultTopThreeMsg(InputMessage* msg);
    // A lit place: the detail page of the place's own rank.
    void pressUserBtn(engine::Ref* sender, unsigned int event);
    // The list button: the whole leaderboard.
    void pesssRankingBtn(engine::Ref* sender, unsigned int event);

    bool isReady() const { return m_ready; }
    // The three places in screen order (left, centre, right); empty before the reply.
    engine::Array* getCarousel() const { return m_carousel; }
    // The place of a rank (1, 2, 3), or null.
    TopThreeBoardPlayerSprite* getPlace(int rank) const;
    BaseButton* getListButton() const { return m_listButton; }

    std::string typeName() const override { return "TopThreeBoard"; }
    ~TopThreeBoard() override;

private:
    static const MessageRoutes& routes();
    TopThreeBoard() = default;
    void rotate(bool left);
    void becomeReady(float dt);
    engine::Point inParent(engine::Touch* touch) const;

    engine::Size m_winSize;
    engine::RefPtr<engine::Dictionary> m_podium;
    engine::RefPtr<engine::Array> m_carousel;
    engine::Node* m_places = nullptr;        // a child: arrows and places of the reply
    BaseButton* m_listButton = nullptr;      // a child
    bool m_ready = true;
    // The touch-down was taken while ready and has not turned the board yet.
    bool m_armed = false;
    // After a left turn the array becomes [C, R, L], after a right one [R, L, C].
    bool m_turnedLeft = false;
    engine::Point m_downPoint;
    engine::Point m_lastPoint;
};
