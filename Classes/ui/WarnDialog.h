#pragma once
// A one-message dialog with an OK button ("确定") that only closes it. The
// base's close button is hidden; the title is "0019_0001.png" (setTitleName
// changes it).

#include <string>

#include "base/BaseDialogLayer.h"

class WarnDialog : public BaseDialogLayer {
public:
    static WarnDialog* create(const std::string& text, int fontSize);

    using BaseDialogLayer::init;
    virtual bool init(const std::string& text, int fontSize);
    // OK: removes the dialog.
    void sureCallback(engine::Ref* sender, unsigned int event);

    engine::Sprite* getOverlay() const { return m_overlay; }
    BaseButton* getSureButton() const { return m_sureBtn; }

    std::string typeName() const override { return "WarnDialog"; }

protected:
    WarnDialog() = default;

    engine::Sprite* m_overlay = nullptr;  // a child
    BaseButton* m_sureBtn = nullptr;      // a child
};
