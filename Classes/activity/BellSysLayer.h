#pragma once
// The beauty recruitment (welfare tab 3 of the activity centre): the
// beauties of the event as a carousel of portraits 80 points apart that
// follows a horizontal swipe at half speed, wraps round past its limits and
// settles with one portrait centred. The centred beauty is the current one;
// the recruit button acts on her: "button" 3 recruits (50231), 1 shows her
// details and the unmet condition, 2 (already recruited) cannot be pressed.
// Portraits fade and shrink with their distance from the centre.
//
// There is no current beauty (index -1) until a list with one arrives; the
// recruit button does nothing until then.

#include <vector>

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"

class InputMessage;
class MessageRoutes;

class BellSysLayer : public GameLayer {
public:
    static constexpr int kListMsg = 50230;
    static constexpr int kRecruitMsg = 50231;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr float kSpacing = 80;
    // A portrait closer than this to the centre is the current one.
    static constexpr float kCurrentReach = 40;
    static constexpr float kTickSeconds = 0.01f;
    static constexpr float kGlideSeconds = 0.2f;
    enum BeautyState { kConditionNotMet = 1, kRecruited = 2, kRecruitable = 3 };

    // Sends 50230. Null when the page cannot be made.
    static BellSysLayer* create();
    ~BellSysLayer() override;

    void onEnter() override;
    void onExit() override;
    // A touch is the page's when it begins in the swipe area.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    void createBelle(InputMessage* message);   // 50230
    void getMsgZhaomu(InputMessage* message);  // 50231
    // Moves every portrait by delta (wrapping first) and finds the current one.
    void changeStatus(const engine::Point& delta);
    // The fade and shrink of every portrait by its distance from the centre.
    void chageAcion(float dt);
    // The recruit button.
    void getAward(engine::Ref* sender = nullptr, unsigned int event = 0);
    // A portrait (only the current one takes touches): her details.
    void ClickBelle(engine::Ref* sender, unsigned int event = 0);

    int getCurrentIndex() const { return m_current; }
    int getCount() const { return static_cast<int>(m_portraits.size()); }
    BaseButton* getPortrait(int i) const;
    float getLeftLimit() const { return m_leftLimit; }
    float getRightLimit() const { return m_rightLimit; }
    const engine::Rect& getSwipeArea() const { return m_swipeArea; }
    BaseButton* getRecruitButton() const { return m_recruitButton; }
    engine::Sprite* getCaption() const { return m_caption; }

    std::string typeName() const override { return "BellSysLayer"; }

private:
    static const MessageRoutes& routes();
    BellSysLayer() = default;
    bool init() override;
    const Json::Value& record(int index) const;
    // The recruit button for the current beauty's state, in place of the old one.
    void showRecruitButton();
    void openIntro(int index);

    engine::RefPtr<engine::Scale9Sprite> m_background;
    Json::Value m_list;
    std::vector<engine::RefPtr<BaseButton>> m_portraits;
    int m_current = -1;
    float m_leftLimit = 0;
    float m_rightLimit = 0;
    engine::Rect m_swipeArea;
    engine::Point m_lastPoint;
    engine::RefPtr<BaseButton> m_recruitButton;
    engine::RefPtr<engine::Sprite> m_caption;
    engine::Point m_recruitAt;
};
