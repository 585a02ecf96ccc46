#pragma once
// A button of a single-choice group. The group name is also a notification
// name: the member the player presses posts it (object: the button), and
// every member and every tab bar of the group hears it and restyles itself;
// group + "_Plus" with an id as text selects by id without calling anybody.
// A radio button observes both names while it is in the scene.
//
// The normal image is the unselected look and the pressed image the
// selected one; in top-image mode the selection is an overlay image on the
// normal image instead. Pressing shows no pressed look, always fires on a
// tap, never cools, and does nothing on the selected member unless the
// re-press flag is set.
//
// setTouchPriority here only stores the priority: it takes effect when the
// button next enters the scene. The base class's setTouchPriority and
// setIsTouch keep their deferred change, which shows the normal (or
// disabled) image whatever the selection.

#include <string>

#include "ui/BaseButton.h"
#include "ui/RadioGroup.h"

class RadioButton : public BaseButton {
public:
    static RadioButton* create(const char* normal, const char* selected, bool frameFlag, const std::string& group);
    // Top-image mode: `top` is the overlay shown while selected; callers
    // pass true as the last argument.
    static RadioButton* create(const char* normal, const char* top, bool frameFlag, const std::string& group,
                               bool topImageMode);

    virtual void setTouchPriority(int priority);
    // The group notification: the sender's id becomes the selected id; a
    // member with another id shows its unselected look.
    virtual void changeBtnDisFrame(engine::Ref* sender);

    // Selected look and own id as the selected id; no callback, no post.
    void recoverBtnDisFrame();
    // group + "_Plus": the id in the text becomes the selected id; shows
    // selected when it is this button's id, else unselected.
    void recoverBtnDisFramePlus(engine::Ref* idString);

    // Re-press: pressing the selected member calls back again. Refused
    // (false) in top-image mode.
    bool setRePressEnabled(bool on);
    bool isRePressEnabled() const { return m_rePress; }

    int getSelectedId() const { return m_selectedId; }
    const std::string& getGroupName() const { return m_group; }
    bool isTopImageMode() const { return m_topImageMode; }

    void setBtnTouchWay(_ButtonTouchWay way) override;
    void runTouchEvent() override;
    void beganTouchEvent() override;
    void endTouchEvent() override;
    void onEnter() override;
    void onExit() override;

    std::string typeName() const override { return "RadioButton"; }

protected:
    RadioButton() = default;
    void showSelected();
    void showUnselected();

    int m_selectedId = -1;
    std::string m_group;
    bool m_rePress = false;
    bool m_topImageMode = false;
    std::string m_topImageName;
};
