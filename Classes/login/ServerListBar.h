#pragma once
// One row of the server list: a section header (type 0), the last server
// entered (type 1) or any other server (type 2). Server rows take touches:
// a tap (moved less than 10 points on each axis) calls the callback, which
// closes the list, then posts "SERVER_LIST_BAR_MSG" with the row's record.
// A full (2) or closed (3) server is dimmed and takes no touches.

#include <string>

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Dictionary;
class Touch;
}

class ServerListBar : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr float kTapTolerance = 10.0f;

    enum Type { kHeader = 0, kRecent = 1, kServer = 2 };

    static ServerListBar* create(int type);
    using engine::Sprite::init;
    bool init(int type);
    ~ServerListBar() override;

    // The callback receives the bar.
    void setEvent(engine::Ref* target, engine::SEL_CallFuncO callback);
    // Headers: the section title at the bar's centre.
    void showText(const std::string& label);
    // Server rows: the name and the status, and the record kept.
    void showInfo(engine::Dictionary* record);

    engine::Dictionary* getRecord() const { return m_record; }
    int getType() const { return m_type; }
    bool isPressed() const { return m_pressed; }
    // Whether the bar is registered for touches now.
    bool isTakingTouches() const;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

    std::string typeName() const override { return "ServerListBar"; }

private:
    ServerListBar() = default;
    void registerTouch(float dt);
    void removeTouch(float dt);
    bool inBox(engine::Touch* touch) const;

    int m_type = kHeader;
    bool m_pressed = false;
    bool m_closed = false;
    engine::Point m_beganAt;
    engine::RefPtr<engine::Dictionary> m_record;
    engine::Ref* m_target = nullptr;  // not retained: the list that owns the bar
    engine::SEL_CallFuncO m_callback = nullptr;
};
