#pragma once
// A one-message dialog with an OK button ("确定") that only closes it. The
// base's close button is hidden; the title is "0019_0001.png" (setTitleName
// changes it).

#include <functional>
#include <string>

#include "base/BaseDialogLayer.h"

class WarnDialog : public BaseDialogLayer {
public:
    static WarnDialog* create(const std::string& text, int fontSize);

    using BaseDialogLayer::init;
    virtual bool init(const std::string& text, int fontSize);
    // OK: removes the dialog.
    void sureCallback(engine::Ref* sender, unsigned int event);
    // Every way of closing; runs the close hook first.
    void closeCallback(engine::Ref* sender, unsigned int event) override;
    // What the opener does as the dialog closes (a dialog pushed on the hub
    // with the head bar hidden brings the bar back).
    void setCloseHook(std::function<void()> hook) { m_closeHook = std::move(hook); }

    engine::Sprite* getOverlay() const { return m_overlay; }
    BaseButton* getSureButton() const { return m_sureBtn; }

    std::string typeName() const override { return "WarnDialog"; }

protected:
    WarnDialog() = default;

    engine::Sprite* m_overlay = nullptr;  // a child
    BaseButton* m_sureBtn = nullptr;      // a child
    std::function<void()> m_closeHook;
};
