#pragma once
// The team dungeon's token dialog, opened when a boss's challenge needs a
// dungeon token: the tokens owned, "确定" (enabled while there is one),
// which opens the boss's team list in mode 2, and "购买副本令牌" (39302).
// While open it holds 39302; on leaving it gives the id back and lets the
// boss list underneath ask again.

#include <string>

#include "base/BaseDialogLayer.h"

class InputMessage;
class MessageRoutes;
class VariableLabelTTF;

class BuyTokenDialog : public BaseDialogLayer {
public:
    static constexpr int kMsgBuy = 39302;
    enum ButtonId { kConfirmId = 0, kBuyId = 1 };

    static BuyTokenDialog* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void showInfo(int propId, int bossId, int tokenCount);
    void pressBtn(engine::Ref* sender, unsigned int event);
    // 39302.
    void getBuyTokenMsg(InputMessage* msg);

    int getTokenCount() const { return m_tokenCount; }
    int getPropId() const { return m_propId; }
    int getBossId() const { return m_bossId; }
    BaseButton* getConfirmButton() const { return m_confirm; }
    BaseButton* getBuyButton() const { return m_buy; }
    VariableLabelTTF* getCountLabel() const { return m_countLabel; }

    std::string typeName() const override { return "BuyTokenDialog"; }

private:
    static const MessageRoutes& routes();
    BuyTokenDialog() = default;
    void showCount();

    VariableLabelTTF* m_countLabel = nullptr;  // children
    BaseButton* m_confirm = nullptr;
    BaseButton* m_buy = nullptr;
    int m_propId = 0;
    int m_bossId = 0;
    int m_tokenCount = 0;
};
