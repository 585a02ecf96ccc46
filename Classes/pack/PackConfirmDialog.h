#pragma once
// What the bag's three small confirms share (BuyPackDialg, UsePropDialog,
// TwiceEnsureDialog): the dialog frame titled "0019_0001.png" with the
// picture "MainView/0019_0010.png" at its centre, and a "确    定" button
// under the window centre that runs the dialog's own action and closes it.

#include "base/BaseDialogLayer.h"

class PackConfirmDialog : public BaseDialogLayer {
public:
    bool init() override;
    // "确    定": confirm(), then the dialog closes.
    void pressBtn(engine::Ref* sender, unsigned int event);

    BaseButton* getSureButton() const { return m_sure; }

protected:
    PackConfirmDialog() = default;
    // The button at (window centre x, window centre y - 65).
    void addSureButton();
    // What "确    定" sends.
    virtual void confirm() = 0;

    BaseButton* m_sure = nullptr;  // a child
};
