#pragma once
// The treasure purchase confirmation: "确定" asks for the treasure (60027)
// and waits; the reply toasts the outcome, makes the shop ask for its list
// again and closes the dialog.

#include <string>

#include "team/TeamConfirmDialog.h"

class InputMessage;
class MessageRoutes;

class DuTreasureDialog : public TeamConfirmDialog {
public:
    static constexpr int kMsgBuy = 60027;

    static DuTreasureDialog* create();
    void onEnter() override;
    void onExit() override;

    void showInfo(const std::string& name, int goodsId);
    void getDuBuyJewelsMsg(InputMessage* msg);

    int getGoodsId() const { return m_goodsId; }

    std::string typeName() const override { return "DuTreasureDialog"; }

protected:
    void confirmed() override;
    bool closesOnConfirm() const override { return false; }

private:
    static const MessageRoutes& routes();
    DuTreasureDialog() = default;
    int m_goodsId = 0;
};
