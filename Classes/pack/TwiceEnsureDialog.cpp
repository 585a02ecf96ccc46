#include "pack/TwiceEnsureDialog.h"

#include <cstdio>

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

TwiceEnsureDialog* TwiceEnsureDialog::create() {
    auto* d = new TwiceEnsureDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool TwiceEnsureDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    ScreenParts::fileSprite(this, "MainView/0019_0010.png", Point(frameX(), frameY()));
    return true;
}

void TwiceEnsureDialog::showInfo(const char* text, int propId) {
    m_propId = propId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::LabelTTF* label = engine::LabelTTF::create(text ? text : "", ScreenParts::kFont, 12,
                                                           engine::Size(0.8f * win.width, 0),
                                                           engine::TextHAlignment::Left)) {
        label->setAnchorPoint(Point(0.5f, 1));
        label->setPosition(win.width / 2, win.height / 2 + 30);
        addChild(label);
    }
    m_sure = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(win.width / 2, win.height / 2 - 65),
                                 this, event_selector(TwiceEnsureDialog::pressBtn), 0, ScreenParts::tr("确    定"), 12);
    if (m_sure) m_sure->setTouchPriority(kTouchPriority);
}

void TwiceEnsureDialog::pressBtn(engine::Ref* sender, unsigned int event) {
    char id[16];
    std::snprintf(id, sizeof id, "%u", static_cast<unsigned>(m_propId));
    GameCommand::send(kReplaceMsg, {id});
    closeCallback(sender, event);
}
