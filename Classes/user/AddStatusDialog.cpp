/*
 * Lays out two panels of running bonuses from one message, all at creation. initWithMessage sizes
 * the frame, places the panels from its top and bottom edges and hands each panel's box and list
 * to addPanel. That adds a heading plate and one name with a countdown per bonus. These are
 * children of the dialog, not of the panel, so their positions are in the same coordinates as the
 * panel's box.
 */
#include "user/AddStatusDialog.h"

#include "base/JsonRead.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"
#include "ui/CountDownLabel.h"
#include "ui/ScreenParts.h"

using engine::Point;

AddStatusDialog* AddStatusDialog::create(InputMessage* message) {
    auto* dialog = new AddStatusDialog();
    if (!dialog->initWithMessage(message)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool AddStatusDialog::initWithMessage(InputMessage* message) {
    if (!BaseDialogLayer::init()) return false;
    // The height is set before top and bottom are read, because the close button and both panels
    // are placed from those two values.
    if (m_frame) m_frame->setContentSize(engine::Size(m_frame->getContentSize().width, 285));
    setTitleName("0019_0001.png");
    const float top = frameY() + frameHeight() / 2;
    const float bottom = frameBottom();
    if (m_closeBtn) m_closeBtn->setPositionY(top - 12);

    const Json::Value& m = message ? jsonObject(message->value, "m") : Json::Value::nullSingleton();
    for (int i = 0; i < 2; ++i) {
        engine::Scale9Sprite* panel = engine::Scale9Sprite::create("MainView/0019_0010.png");
        if (!panel) continue;
        const engine::Size s = panel->getContentSize();
        panel->setContentSize(engine::Size(s.width, s.height + 15));
        const float h = s.height + 15;
        // The upper panel's top edge lies 40 below the frame's top, and the lower panel's bottom
        // edge 12 above the frame's bottom.
        panel->setPosition(frameX(), i == 0 ? top - 40 - h / 2 : bottom + 12 + h / 2);
        addChild(panel);
        addPanel(panel->boundingBox(), i == 0 ? "讨伐加成" : "任务加成", jsonArray(m, i == 0 ? "pvpList" : "pveList"),
                 i == 0);
    }
    return true;
}

void AddStatusDialog::addPanel(const engine::Rect& panel, const char* heading, const Json::Value& list, bool green) {
    if (engine::Sprite* plate = engine::Sprite::create("MainView/0001_0031.png")) {
        const engine::Size ps = plate->getContentSize();
        // Subtracting half the width keeps the plate's right edge at x = 95 whatever the picture's
        // width.
        plate->setPosition(95 - ps.width / 2, panel.getMaxY() + 8);
        addChild(plate);
        ScreenParts::label(plate, ScreenParts::tr(heading), 12, Point(ps.width / 2, ps.height / 2),
                           engine::Color3B(127, 214, 255));
    }
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
        const Json::Value& bonus = jsonItem(list, i);
        // Two columns 145 apart, rows 30 apart. Bonus 3 falls in column 1 of row 1, at 129 right
        // of the panel's left edge and 55 below its top.
        const Point at(panel.getMinX() - 16 + 145 * static_cast<float>(i % 2),
                       panel.getMaxY() - 25 - 30 * static_cast<float>(i / 2));
        engine::LabelTTF* name = ScreenParts::label(this, jsonString(bonus, "name"), 12, at,
                                                    green ? engine::Color3B(0, 255, 0) : engine::colors::white,
                                                    Point(0, 0.5f));
        CountDownLabel* left = CountDownLabel::create(jsonInt(bonus, "interval"), nullptr, nullptr, 13);
        if (!left) continue;
        if (engine::LabelTTF* text = left->getLabel()) {
            text->setAnchorPoint(Point(0, 0.5f));
            text->setColor(engine::Color3B(255, 0, 0));
        }
        // The countdown starts 2 points after the name, so a name 60 wide puts it at at.x + 62.
        left->setPosition(at.x + (name ? name->getContentSize().width : 0) + 2, at.y);
        addChild(left);
    }
}
