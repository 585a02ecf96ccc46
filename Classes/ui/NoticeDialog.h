#pragma once
// The version-update dialog: title "0019_0001.png", no close button, a row
// of buttons at the bottom of the frame and, after setNoticeInfo, the
// message with the new version and its size below it. The dialog and its
// buttons take touches at kTouchPriority (-129). A button made without a
// target or member just closes the dialog.

#include <string>

#include "base/BaseDialogLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"

class NoticeDialog : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kNotice;

    static NoticeDialog* create(const std::string& label, engine::Ref* target, engine::SEL_EventHandler selector);

    using BaseDialogLayer::init;
    bool initWithButton(const std::string& label, engine::Ref* target, engine::SEL_EventHandler selector);

    // The message ("Thonburi" 12, 240 wide, centred, its top at the window
    // centre + 30), then the rows "新版本:" version and "大小:" size.
    void setNoticeInfo(const std::string& message, const std::string& version, const std::string& size);
    // One more button to the right of the row, which stays centred on the
    // first button's place.
    void addBtn(const std::string& label, engine::Ref* target, engine::SEL_EventHandler selector);
    void closeThisLayer(engine::Ref* sender, unsigned int event);

    BaseButton* getFirstButton() const { return m_firstBtn; }
    engine::Layer* getButtonLayer() const { return m_buttonLayer; }
    int getButtonCount() const { return m_buttonCount; }

    std::string typeName() const override { return "NoticeDialog"; }

protected:
    NoticeDialog() = default;
    BaseButton* makeButton(const std::string& label, engine::Ref* target, engine::SEL_EventHandler selector);

    BaseButton* m_firstBtn = nullptr;         // in the button layer
    engine::Layer* m_buttonLayer = nullptr;   // a child
    int m_buttonCount = 0;
};
