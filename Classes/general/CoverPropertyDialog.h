#pragma once
// Asks whether a timed battle bonus may replace the one still running.
// "确  定" (id kSureId) calls the creator's (target, callback) with the
// button; the creator sends the request and removes the dialog. "取  消"
// only closes it.

#include "general/GoodsConfirmDialog.h"

class CoverPropertyDialog : public GoodsConfirmDialog {
public:
    static constexpr int kSureId = 7;

    // text may be null (empty). Null when the dialog cannot be made.
    static CoverPropertyDialog* create(const char* text, engine::Ref* target, engine::SEL_EventHandler callback);

    BaseButton* getSureButton() const { return m_sureBtn; }
    BaseButton* getCancelButton() const { return m_cancelBtn; }

    std::string typeName() const override { return "CoverPropertyDialog"; }

private:
    CoverPropertyDialog() = default;
    bool initDialog(const char* text, engine::Ref* target, engine::SEL_EventHandler callback);

    BaseButton* m_sureBtn = nullptr;    // a child
    BaseButton* m_cancelBtn = nullptr;  // a child
};
