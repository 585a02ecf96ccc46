/*
 * A yes-or-no dialog about a price. init lays out both buttons with one shared callback, and
 * pressBtn tells them apart by id. showInfo adds the plate and the price text as new nodes on each
 * call, so it is meant to be called once, after create.
 */
#include "team/AssaultProtectDialog.h"

#include <cstdio>

#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "team/AssaultLayer.h"
#include "ui/ScreenParts.h"

bool AssaultProtectDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    struct Choice {
        int id;
        const char* text;
        float dx;
    };
    // The buttons stand 60 to the left and right of the frame's centre. One that can't be created
    // is skipped without losing the other.
    for (Choice c : {Choice{kConfirmId, "确定", -60}, Choice{kCancelId, "取消", 60}}) {
        BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
        if (!button) continue;
        button->setID(c.id);
        button->setBtnName(c.text, "Thonburi", 12);
        button->setTouchPriority(kTouchPriority);
        button->expansionTouchRect(0, -15, 0, 30);
        button->setTouchEvent(this, event_selector(AssaultProtectDialog::pressBtn));
        button->setPosition(frameX() + c.dx, frameY() - 65);
        addChild(button, 1);
    }
    return true;
}

void AssaultProtectDialog::showInfo(int price) {
    ScreenParts::place(this, engine::Sprite::create("MainView/0019_0010.png"), engine::Point(frameX(), frameY()));
    char text[128];
    // The fixed text takes 48 bytes in UTF-8 and an int at most 11, so the buffer of 128 holds any
    // price.
    std::snprintf(text, sizeof text, "开启保护需要花费%d金币，是否开启？", price);
    if (engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 12)) {
        label->setPosition(frameX(), frameY() + 20);
        addChild(label, 1);
    }
}

void AssaultProtectDialog::pressBtn(engine::Ref* sender, unsigned int event) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // Only a confirmed press posts the notice, and it does so before the dialog closes.
    if (button && button->getID() == kConfirmId)
        engine::NotificationCenter::getInstance()->postNotification(AssaultLayer::kProtectNotice);
    closeCallback(sender, event);
}
