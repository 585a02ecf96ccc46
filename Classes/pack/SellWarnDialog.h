#pragma once
// The confirm before selling a valuable item (quality above 4): "确定"
// sends 39101 with the item ids, each as its own argument; both buttons
// close the dialog.

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class SellWarnDialog : public BaseDialogLayer {
public:
    static constexpr int kSellMsg = 39101;
    enum { kSureId = 0, kCancelId = 1 };

    // ids: text objects; kept until the dialog is destroyed.
    static SellWarnDialog* create(engine::Array* ids);
    void sureSell(engine::Ref* sender, unsigned int event);

    BaseButton* getSureButton() const { return m_sure; }
    BaseButton* getCancelButton() const { return m_cancel; }

    std::string typeName() const override { return "SellWarnDialog"; }

private:
    SellWarnDialog() = default;
    bool initWithIds(engine::Array* ids);

    engine::RefPtr<engine::Array> m_ids;
    BaseButton* m_sure = nullptr;    // a child
    BaseButton* m_cancel = nullptr;  // a child
};
