#include "pack/BuyPackDialg.h"

#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

BuyPackDialg* BuyPackDialg::create() {
    auto* d = new BuyPackDialg();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool BuyPackDialg::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    return true;
}

void BuyPackDialg::showInfo(int cost) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    ScreenParts::fileSprite(this, "MainView/0019_0010.png", Point(frameX(), frameY()));
    if (VariableLabelTTF* text = VariableLabelTTF::create()) {
        text->addTTF(ScreenParts::tr("你确定花费："), ScreenParts::kFont, 12);
        text->addTTF(std::to_string(cost), ScreenParts::kFont, 12, engine::colors::green);
        text->addTTF(ScreenParts::tr("元宝购买一个空间吗？"), ScreenParts::kFont, 12);
        text->setPosition(cx - 110, cy);
        addChild(text);
    }
    m_sure = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(cx, cy - 65), this,
                                 event_selector(BuyPackDialg::pressBtn), 0, ScreenParts::tr("确    定"), 12);
    if (m_sure) m_sure->setTouchPriority(kTouchPriority);
}

void BuyPackDialg::pressBtn(engine::Ref* sender, unsigned int event) {
    GameCommand::send(kBuyMsg, {"1"});
    closeCallback(sender, event);
}
