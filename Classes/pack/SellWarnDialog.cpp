/*
 * Asks for confirmation with two buttons that share one handler, which tells them apart by id. The
 * item ids are held from creation, so they are still there when the player finally confirms.
 * Sending happens on confirmation alone, while closing follows either button.
 */
#include "pack/SellWarnDialog.h"

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr float kButtonScaleX = 0.7f;
}

SellWarnDialog* SellWarnDialog::create(engine::Array* ids) {
    auto* d = new SellWarnDialog();
    if (!d->initWithIds(ids)) {
        // A dialog that failed to initialise has not been autoreleased yet, so it is deleted
        // directly.
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool SellWarnDialog::initWithIds(engine::Array* ids) {
    if (!BaseDialogLayer::init()) return false;
    // A null list becomes an empty one, so the later send has an array to pass.
    m_ids = ids ? ids : engine::Array::create();
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    setTitleName("0019_0001.png");
    ScreenParts::fileSprite(this, "MainView/0019_0010.png", Point(frameX(), frameY()));
    const float top = frameY() + frameHeight() / 2;
    if (engine::LabelTTF* text = ScreenParts::label(this, ScreenParts::tr("贵重物品,您确定出售？"), 13, Point(cx, top - 60)))
        text->setHorizontalAlignment(engine::TextHAlignment::Center);

    auto addButton = [&](const char* caption, int id, float side) -> BaseButton* {
        BaseButton* b = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(), this,
                                            event_selector(SellWarnDialog::sureSell), id, ScreenParts::tr(caption), 13);
        if (!b) return nullptr;
        b->setTouchPriority(kTouchPriority);
        ScreenParts::squeezeX(b, kButtonScaleX);
        // Measured after the squeeze, so the offsets use the narrowed width. With a width of 70
        // the centres lie 35 right and 35 left of the middle, and the buttons meet there.
        const engine::Size box = b->boundingBox().size;
        b->setPosition(cx + side * box.width / 2, frameBottom() + 25 + box.height / 2);
        return b;
    };
    m_sure = addButton("确定", kSureId, 1);
    m_cancel = addButton("取消", kCancelId, -1);
    return true;
}

void SellWarnDialog::sureSell(engine::Ref* sender, unsigned int event) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // The send comes before closing, while the dialog surely still holds the ids.
    if (button && button->getID() == kSureId) GameCommand::send(kSellMsg, m_ids);
    closeCallback(sender, event);
}
