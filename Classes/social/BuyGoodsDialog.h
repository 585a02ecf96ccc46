#pragma once
// The chat screen's offer to buy the speakers or edicts a power speech
// lacks, for gold: "确  定" calls the chat screen back, "取  消" closes the
// offer. The chat screen closes it with its other dialogs.

#include <string>

#include "social/ChatDialogBase.h"

class BuyGoodsDialog : public ChatDialogBase {
public:
    // itemWord: "喇叭" or "诏书". second is not used (the chat screen passes none).
    static BuyGoodsDialog* create(engine::Ref* target, engine::SEL_EventHandler ok, engine::SEL_EventHandler second,
                                  const std::string& itemWord, int num, int price);

    // "取  消".
    void closeDialogBtn(engine::Ref* sender, unsigned int event);
    // The offer's text for a number of items at a unit price.
    static std::string offerText(const std::string& itemWord, int num, int price);

    BaseButton* getOkButton() const { return m_okButton; }

    std::string typeName() const override { return "BuyGoodsDialog"; }

private:
    BuyGoodsDialog() = default;
    bool initWithTarget(engine::Ref* target, engine::SEL_EventHandler ok, const std::string& itemWord, int num,
                        int price);

    BaseButton* m_okButton = nullptr;  // a child
};
