#pragma once
// One recipe row of the exchange page: the times left ("可兑换次数 (n/max)"),
// the two items given and the item received, and the exchange button,
// enabled only while the recipe's "button" is 3. Pressing it posts
// kPressedMsg with the recipe id as text; the page sends the exchange.

#include "engine/nodes/Node.h"

namespace engine {
class Dictionary;
}

class ExchangeBar : public engine::Node {
public:
    static constexpr const char* kPressedMsg = "ExchangeBarMsg";
    static constexpr float kHeight = 95;
    // "button" value of a recipe that can be exchanged now.
    static constexpr int kExchangeable = 3;

    // An empty row as wide as the window.
    static ExchangeBar* create();
    // The recipe's row; index picks the background (odd and even rows differ).
    void showInfo(const engine::Dictionary* recipe, int index);
    // An item's icon with its counts and name under it; a given item (isGiven
    // 1) is grey while the player holds fewer than it takes.
    engine::Node* createSpByData(const engine::Dictionary* item, int isGiven);
    // The centre of the row's own box.
    engine::Point getCenterPoint() const;
    void pressBtn(engine::Ref* sender, unsigned int event);

    // The list's visible rectangle (window space): buttons take touches only there.
    static engine::Rect listRect();

    std::string typeName() const override { return "ExchangeBar"; }

private:
    ExchangeBar() = default;
    bool init() override;
};
