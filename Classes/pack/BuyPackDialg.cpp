/*
 * Shows the price of a bag slot in a confirm dialog and sends the purchase command when it is
 * confirmed.
 */
#include "pack/BuyPackDialg.h"

#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

void BuyPackDialg::showInfo(int cost) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (VariableLabelTTF* text = VariableLabelTTF::create()) {
        text->addTTF(ScreenParts::tr("你确定花费："), ScreenParts::kFont, 12);
        text->addTTF(std::to_string(cost), ScreenParts::kFont, 12, engine::colors::green);
        text->addTTF(ScreenParts::tr("元宝购买一个空间吗？"), ScreenParts::kFont, 12);
        text->setPosition(win.width / 2 - 110, win.height / 2);
        addChild(text);
    }
    // Added even if the text could not be created.
    addSureButton();
}

// The cost is display only; the command carries just "1".
void BuyPackDialg::confirm() { GameCommand::send(kBuyMsg, {"1"}); }
