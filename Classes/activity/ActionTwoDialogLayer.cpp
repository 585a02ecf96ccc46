/*
 * Asks whether to refresh although a high-quality campaign is on offer, with one text and two
 * buttons that share a single handler. init builds on the frame of BaseDialogLayer, whose frameX,
 * frameY and frameBottom place everything. pressBtn tells the buttons apart by id: both close the
 * dialog, and the refresh id sends its command first.
 */
#include "activity/ActionTwoDialogLayer.h"

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

ActionTwoDialogLayer* ActionTwoDialogLayer::create() {
    auto* dialog = new ActionTwoDialogLayer();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool ActionTwoDialogLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTitleName("0050_0008.png");
    // Only the width is fixed, at 0.8 of the window (256 of 320 points); the height of 0 leaves
    // the text free to wrap onto as many lines as it needs.
    if (engine::LabelTTF* text = engine::LabelTTF::create(
            "已刷出高品质战役,参与可获得高品质装备,是否不参与当前战役而继续刷新?", "Thonburi", 12,
            engine::Size(0.8f * win.width, 0), engine::TextHAlignment::Left)) {
        text->setPosition(frameX(), frameY() + 10);
        addChild(text);
    }
    const struct {
        const char* caption;
        int id;
        float dx;
    } buttons[] = {{"刷新战役", kRefreshId, 65}, {"取  消", kCancelId, -65}};
    for (const auto& b : buttons) {
        BaseButton* button =
            ScreenParts::button(this, "0008_0060.png", "0008_0061.png", engine::Point(frameX() + b.dx, 0), this,
                                event_selector(ActionTwoDialogLayer::pressBtn), b.id, b.caption, 14);
        if (!button) continue;
        button->setTouchPriority(kTouchPriority);
        // The height is known only once the button exists, so y is set afterwards. A button 30
        // high gets its centre 30 above the frame's bottom, which leaves a gap of 15 under it.
        button->setPositionY(frameBottom() + button->getContentSize().height / 2 + 15);
    }
    return true;
}

void ActionTwoDialogLayer::pressBtn(engine::Ref* sender, unsigned int event) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (button && button->getID() == kRefreshId) GameCommand::send(kRefreshMsg, {"1"});
    // Closing comes last, so nothing here uses the dialog after it. A sender that is not a
    // BaseButton sends nothing but still closes.
    closeCallback(sender, event);
}
