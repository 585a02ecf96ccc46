/*
 * Builds a small panel from one item record and takes it off the screen at the next touch.
 * create() makes the panel at its size but empty, and showData then fills it, working out each
 * position from that size. The panel is registered with the touch dispatcher just while it is in
 * the scene: onEnter adds it, onExit takes it out, and onTouchBegan does the removal.
 */
#include "activity/ActionTwoDialog.h"

#include <cstdio>

#include "base/EquipRecords.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
constexpr const char* kFont = "Thonburi";
const engine::Color3B kGreen(0, 255, 0);

// The format must take exactly one int. Text beyond 95 bytes is cut, but the longest format used
// here stays far below that even with an 11-character number.
std::string formatted(const char* format, int value) {
    char text[96];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A row of labels with its left end at `at`.
VariableLabelTTF* row(engine::Node* parent, const Point& at) {
    VariableLabelTTF* r = VariableLabelTTF::create();
    if (!r) return nullptr;
    r->setPosition(at);
    parent->addChild(r);
    return r;
}
} // namespace

ActionTwoDialog* ActionTwoDialog::create() {
    auto* dialog = new ActionTwoDialog();
    // A failed panel is deleted by hand, which is right only because autorelease comes after
    // success: a pooled object deleted here would be released a second time later.
    if (!dialog->initWithSpriteFrameName("0016_0020.png", engine::Rect())) {
        delete dialog;
        return nullptr;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    dialog->setPreferredSize(engine::Size(win.width / 2, win.height * 0.2f));
    dialog->autorelease();
    return dialog;
}

void ActionTwoDialog::onEnter() {
    engine::Scale9Sprite::onEnter();
    // The last argument, false, means touches are not swallowed, so the panel sees them without
    // taking them from the nodes below.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

void ActionTwoDialog::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Scale9Sprite::onExit();
}

bool ActionTwoDialog::onTouchBegan(engine::Touch*) {
    ScreenParts::removeHeld(this);
    // There is no hit test, so a touch outside the panel counts too. Returning false declines the
    // touch, and its moves and end are not delivered here.
    return false;
}

void ActionTwoDialog::showData(const Json::Value* record) {
    if (!record) return;
    // The size must already be set. In a 320 x 480 window the panel is 160 x 96 and c is (80, 48),
    // so the name starts at (55, 76), the level at (55, 53), the limit at (5, 28) and the
    // attribute at (5, 8). Rows are added without clearing earlier ones, so one call per panel is
    // expected.
    const engine::Size s = getContentSize();
    const Point c(s.width / 2, s.height / 2);
    const int quality = jsonInt(*record, "itemQuailty");
    const engine::Color3B colour = qualityColor(quality);

    const std::string image = EquipRecords::equipButtonImage(jsonString(*record, "itemImage"));
    if (BaseButton* item = BaseButton::create(image.c_str(), false)) {
        item->setTopImg(engine::Sprite::createWithSpriteFrameName(qualityFrameName(quality)));
        item->setAnchorPoint(Point(0, 1));
        item->setPosition(5, s.height - 5);
        addChild(item);
    }
    if (VariableLabelTTF* name = row(this, Point(c.x - 25, c.y + 28)))
        name->addTTF(jsonString(*record, "itemName"), kFont, 12, colour);
    if (VariableLabelTTF* level = row(this, Point(c.x - 25, c.y + 5))) {
        level->addTTF("LV:", kFont, 12, colour);
        level->addTTF(formatted("%d级", jsonInt(*record, "equipLevel")), kFont, 12, kGreen);
    }
    if (VariableLabelTTF* limit = row(this, Point(c.x - 75, c.y - 20)))
        limit->addTTF(formatted("限制:武将%d级可穿戴", jsonInt(*record, "equipLimitLv")), kFont, 12);
    if (VariableLabelTTF* attribute = row(this, Point(c.x - 75, c.y - 40))) {
        attribute->addTTF(EquipRecords::listAttributeName(jsonInt(*record, "equipType")), kFont, 12);
        attribute->addTTF(formatted("+%d", jsonInt(*record, "equipAttribute")), kFont, 12, kGreen);
    }
}
