#pragma once
// The button of every screen, dialog, tab and most list rows: a sprite that
// is its own targeted touch delegate. It decides by itself whether a touch
// hits it and, when it fires, calls a member function of its target with
// (this button, kButtonEvent); the callee tells buttons apart by getID().
//
// Touch. While it is in the scene and enabled the button is registered at
// its touch priority (default -127) without swallowing, so delegates behind
// it still see the same touch. It claims every touch it is offered. A touch
// counts as a hit when it lies in the bounding box grown by the hit
// expansion (parent space), in the clip rectangle (world space), and the
// button and all its ancestors are visible. When it fires depends on the
// touch way: on a tap (pressed and released on it, moved less than the tap
// tolerance on each axis), on the press, or on any release on it.
//
// Overlaps. Where buttons of one screen (the nearest GameLayer above them)
// overlap, the touch belongs to the one drawn on top: among the buttons that
// act (acts()), are enabled and registered at the same priority and are hit
// at the press, the others yield that touch. A yielding button shows no
// pressed look and fires neither at the press nor at the release. Buttons
// that do not act (a frame behind a button, a caption over one) never take
// a touch from one that does.
//
// Deferred changes. setIsTouch and setTouchPriority store their value at
// once and apply the registration and the look together on the next frame
// (resetTouch), however many changes a frame makes. A disabled button fires
// no more from the moment it is disabled.
//
// Cooling. With a cooling time above 0 every firing disables the button for
// that long on the scheduler's clock; setBtnCooling does it once. A button
// that leaves the scene keeps its state: it enters again disabled while it
// is disabled or cooling, and its pending changes still apply.
//
// Firing posts kSoundEffectMsg (no object) unless the click sound is off.
// The button and its target are held for the length of every callback, so
// a callback may remove the button or its whole dialog.

#include <string>

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class LabelTTF;
}

enum _ButtonTouchWay {
    kButtonTouchTap = 0,      // press and release on the button, within the tolerance
    kButtonTouchPress = 1,    // the moment of the press
    // any release on the button, wherever the touch began, for a touch that
    // began while the button could be seen
    kButtonTouchRelease = 2,
};

class BaseButton : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr unsigned int kButtonEvent = 32;
    static constexpr int kDefaultTouchPriority = TouchPriority::kScreen;
    static constexpr float kNoLimit = 8912;
    static constexpr const char* kSoundEffectMsg = "BASE_BUTTON_SOUND_EFFECT";

    // Names are sprite-frame names when frameFlag is set, image files
    // otherwise; pressed and disabled may be null. Null when the normal
    // image cannot be loaded.
    static BaseButton* create(const char* normal, const char* pressed, const char* disabled, bool frameFlag);
    static BaseButton* create(const char* normal, const char* pressed, bool frameFlag);
    // Pressing and disabling tint the image instead.
    static BaseButton* create(const char* normal, bool frameFlag);
    // Without an image: rows give it content and a content size.
    static BaseButton* create();

    BaseButton();
    ~BaseButton() override;

    bool init() override;
    virtual bool initWithTarget(const char* normal, bool frameFlag);
    virtual bool initWithTarget(const char* normal, const char* pressed, bool frameFlag);
    virtual bool initWithTarget(const char* normal, const char* pressed, const char* disabled, bool frameFlag);
    virtual void setBtnTouchWay(_ButtonTouchWay way);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Re-registers at the stored priority when enabled (else stays off the
    // dispatcher) and shows the matching look.
    virtual void resetTouch();
    // Calls back (when a callback is set), posts the click sound, starts
    // the cooling window.
    virtual void runTouchEvent();
    // Pressed look.
    virtual void beganTouchEvent();
    // Released look.
    virtual void endTouchEvent();
    // The button and every ancestor are visible.
    virtual bool checkVisible();
    // Whether firing does something: a callback is set. A row that acts by
    // itself says so.
    virtual bool acts() const { return m_target && m_selector; }

    void onEnter() override;
    void onExit() override;

    // --- settings ---------------------------------------------------------------
    void setTouchEvent(engine::Ref* target, engine::SEL_EventHandler selector);
    void setID(int id) { m_id = id; }
    int getID() const { return m_id; }
    // Applied on the next frame.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    // Applied on the next frame.
    void setIsTouch(bool enabled);
    bool getIsTouch() const { return m_enabled; }
    // World rectangle outside which touches are ignored.
    void setTouchRect(const engine::Rect& rect) { m_clipRect = rect; }
    const engine::Rect& getTouchRect() const { return m_clipRect; }
    // Hit box = bounding box (x + dx, y + dy, w + dw, h + dh).
    void expansionTouchRect(float dx, float dy, float dw, float dh);
    void expansionTouchRect(const engine::Rect& rect);
    // The expansion that makes the hit box exactly `box` (parent space) at
    // the button's present place and size.
    void expansionTouchRectTo(const engine::Rect& box);
    // Largest movement per axis, world points, for a tap.
    void setXYTouch(float tx, float ty);
    void setIsPlayDefaultEffect(bool on) { m_playEffect = on; }
    bool getIsPlayDefaultEffect() const { return m_playEffect; }
    // Stores a cooling time of 0 or more; false for a negative one.
    bool setCoolingTime(float seconds);
    float getCoolingTime() const { return m_coolingTime; }
    // Disables now and enables again after the seconds, once.
    void setBtnCooling(float seconds);
    _ButtonTouchWay getBtnTouchWay() const { return m_touchWay; }
    bool isPressed() const { return m_pressed; }
    // The hit box in the parent's space (bounding box plus expansion).
    engine::Rect hitBox() const;

    // --- label and overlays -------------------------------------------------------------
    void setBtnName(const std::string& text, const std::string& font, float size);
    // Takes the label from its old parent; null only removes the old one.
    void setBtnName(engine::LabelTTF* label);
    engine::LabelTTF* getBtnName() const { return m_label; }
    // The remembered overlay; null only removes the old one.
    void setTopImg(engine::Node* node);
    engine::Node* getTopImg() const { return m_topImg; }
    // One more centred child, not remembered; null is ignored.
    void addTopImg(engine::Node* node);

    std::string typeName() const override { return "BaseButton"; }

protected:
    // Shows a normal, pressed or disabled image by name (frame or file, as
    // the frame flag says); nothing for an empty name or a missing picture.
    void showImage(const std::string& name);
    bool hasPressedImage() const { return !m_pressedName.empty(); }
    bool hasDisabledImage() const { return !m_disabledName.empty(); }
    // Calls the callback with (this, kButtonEvent), both held for the call;
    // false when no callback is set.
    bool callBack();
    void postSoundEffect();
    // Enters `node` centred on the button, taking it from its old parent.
    void placeCentred(engine::Node* node);
    bool isHit(engine::Touch* touch);
    // Registration at the stored priority, not swallowing.
    void registerTouch();
    void unregisterTouch();
    // The enabled look after resetTouch has unregistered: back on the
    // dispatcher (when running), untinted, its normal image, the label full.
    void showEnabled();
    // Queues resetTouch for the next frame (replacing a queued one).
    void scheduleReset();
    // Starts a cooling window: disabled now, enabled after the seconds.
    void startCooling(float seconds);

    int m_id = 0;
    int m_touchPriority = kDefaultTouchPriority;
    engine::Ref* m_target = nullptr;  // not retained
    engine::SEL_EventHandler m_selector = nullptr;
    bool m_frameFlag = false;
    engine::Rect m_clipRect{0, 0, kNoLimit, kNoLimit};
    float m_hitDx = 0, m_hitDy = 0, m_hitDw = 0, m_hitDh = 0;
    float m_tolX = kNoLimit, m_tolY = kNoLimit;
    std::string m_normalName;
    std::string m_pressedName;
    std::string m_disabledName;
    engine::LabelTTF* m_label = nullptr;  // a child
    engine::Node* m_topImg = nullptr;     // a child
    bool m_pressed = false;
    // Whether the button could be seen when the touch began: a touch whose
    // press showed it (by closing what covered it) does not fire it.
    bool m_seenAtPress = false;
    bool m_enabled = true;
    bool m_playEffect = true;
    engine::Point m_pressPoint;
    _ButtonTouchWay m_touchWay = kButtonTouchTap;
    float m_coolingTime = 0;

private:
    void onResetDue(float dt);
    void onCoolingDone(float dt);
    // At the press: whether another acting button of the screen, drawn above
    // this one, takes the touch. Decided once for all of them by the first
    // one asked, so a button that fires at the press changes nothing.
    bool yieldsTouch(engine::Touch* touch);

    // The touch this button yielded to a button above it.
    engine::RefPtr<engine::Touch> m_yieldedTouch;

    // A change waits for the first frame in the scene.
    bool m_resetPending = false;
    // A cooling window is open; m_coolingWindow is its length.
    bool m_cooling = false;
    float m_coolingWindow = 0;
};
