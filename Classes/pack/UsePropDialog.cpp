#include "pack/UsePropDialog.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

UsePropDialog* UsePropDialog::create() {
    auto* d = new UsePropDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool UsePropDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    ScreenParts::fileSprite(this, "MainView/0019_0010.png", Point(frameX(), frameY()));
    return true;
}

void UsePropDialog::showInfo(int cost, const char* keyName, int keyPropId) {
    m_keyPropId = keyPropId;
    const std::string key = keyName ? keyName : "";
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    auto row = [&](float y) {
        VariableLabelTTF* r = VariableLabelTTF::create();
        r->setPosition(w / 2 - 110, y);
        addChild(r);
        return r;
    };
    auto plain = [](VariableLabelTTF* r, const char* t) { r->addTTF(ScreenParts::tr(t), ScreenParts::kFont, 12); };
    auto green = [](VariableLabelTTF* r, const std::string& t) {
        r->addTTF(t, ScreenParts::kFont, 12, engine::colors::green);
    };
    VariableLabelTTF* first = row(h / 2 + 10);
    plain(first, "你当前没有");
    green(first, key);
    plain(first, "，确定花费");
    green(first, std::to_string(cost));
    plain(first, "元宝,");
    VariableLabelTTF* second = row(h / 2 - 10);
    plain(second, "购买一把");
    green(second, key);
    plain(second, "并开启宝箱？");
    m_sure = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(w / 2, h / 2 - 65), this,
                                 event_selector(UsePropDialog::pressBtn), 0, ScreenParts::tr("确    定"), 12);
    if (m_sure) m_sure->setTouchPriority(kTouchPriority);
}

void UsePropDialog::pressBtn(engine::Ref* sender, unsigned int event) {
    char id[16];
    std::snprintf(id, sizeof id, "%u", static_cast<unsigned>(m_keyPropId));
    GameCommand::send(kBuyMsg, {id, "1"});
    closeCallback(sender, event);
}
