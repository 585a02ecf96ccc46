#pragma once
// The resource download's error: a message and one "确   定" button that
// ends the program. No close button; nothing below it takes a touch.

#include <string>

#include "base/BaseDialogLayer.h"
#include "base/TouchPriority.h"

class DownloadErrorDolog : public BaseDialogLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kSystemDialog;

    static DownloadErrorDolog* create();
    bool init() override;

    // The message, size 12, at the window centre.
    void showInfo(const std::string& text);
    // Ends the director.
    void pressBtn(engine::Ref* sender, unsigned int event);

    BaseButton* getButton() const { return m_button; }

    std::string typeName() const override { return "DownloadErrorDolog"; }

private:
    DownloadErrorDolog() = default;

    engine::RefPtr<BaseButton> m_button;
};
