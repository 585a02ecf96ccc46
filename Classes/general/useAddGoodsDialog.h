#pragma once
// Reports a timed battle bonus that was applied; "确  定" closes it.

#include "general/GoodsConfirmDialog.h"

class useAddGoodsDialog : public GoodsConfirmDialog {
public:
    // text may be null (empty). Null when the dialog cannot be made.
    static useAddGoodsDialog* create(const char* text);

    BaseButton* getSureButton() const { return m_sureBtn; }

    std::string typeName() const override { return "useAddGoodsDialog"; }

private:
    useAddGoodsDialog() = default;
    bool initDialog(const char* text);

    BaseButton* m_sureBtn = nullptr;  // a child
};
