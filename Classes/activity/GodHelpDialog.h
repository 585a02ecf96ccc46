#pragma once
// The confirmation before two or more aided shakes of the money tree: the
// total price and the count, a confirm button that calls the page back and
// a close button. It stays open until a shake reply removes it (or the
// player closes it), and lets only its own buttons be touched.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"

class BaseButton;

class GodHelpDialog : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr int kButtonPriority = TouchPriority::kDialog;

    // target->callback() confirms. Null when the dialog cannot be made.
    static GodHelpDialog* create(engine::Ref* target, engine::SEL_CallFunc callback, int totalGold, int count);

    bool onTouchBegan(engine::Touch* touch) override;

    void sureCallback(engine::Ref* sender, unsigned int event);
    void closeDialog(engine::Ref* sender, unsigned int event);
    void closeDialog();

    BaseButton* getSureButton() const { return m_sure; }
    BaseButton* getCloseButton() const { return m_close; }

    std::string typeName() const override { return "GodHelpDialog"; }

private:
    GodHelpDialog() = default;
    bool init(engine::Ref* target, engine::SEL_CallFunc callback, int totalGold, int count);

    engine::Ref* m_target = nullptr;  // the page, its parent
    engine::SEL_CallFunc m_callback = nullptr;
    BaseButton* m_sure = nullptr;   // a child
    BaseButton* m_close = nullptr;  // a child
};
