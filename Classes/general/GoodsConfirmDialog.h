#pragma once
// What the three goods dialogs share (BuyKeyDialog, CoverPropertyDialog,
// useAddGoodsDialog): the dialog frame with the picture
// "MainView/0019_0010.png" at its centre, a title, one centred text wrapped
// to the picture's width with its top 30 points above the frame's centre,
// and buttons on one row near the frame's bottom edge.

#include <string>

#include "base/BaseDialogLayer.h"
#include "engine/base/Selectors.h"

namespace engine {
class LabelTTF;
}

class GoodsConfirmDialog : public BaseDialogLayer {
public:
    // Removes the dialog from its parent, with clean-up.
    void cancel(engine::Ref* sender = nullptr, unsigned int event = 0);

    engine::LabelTTF* getTextLabel() const { return m_text; }

protected:
    GoodsConfirmDialog() = default;
    // The base dialog, the picture, the title and the text.
    bool initWithText(const char* titleFrame, const std::string& text);
    // A "0008_0060.png" button at x with its caption, calling (target,
    // selector); null when its picture is missing.
    BaseButton* addButton(const char* caption, float x, engine::Ref* target, engine::SEL_EventHandler selector);
    // The text lookup of a fixed text.
    static std::string tr(const char* text);

    engine::LabelTTF* m_text = nullptr;  // a child
};
