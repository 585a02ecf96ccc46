#pragma once
// The rebirth preview: five rebirth levels with fixed numbers over a dimmed
// window. It takes every touch that begins and closes only by its close
// button.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

class BaseButton;

class PreviewDialog : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr int kRowCount = 5;

    ENGINE_CREATE_FUNC(PreviewDialog)
    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    // Removes the dialog from its parent.
    void closeDialog(engine::Ref* sender = nullptr, unsigned int event = 0);

    BaseButton* getCloseButton() const { return m_close; }

    std::string typeName() const override { return "PreviewDialog"; }

private:
    PreviewDialog() = default;

    BaseButton* m_close = nullptr;  // a child
};
