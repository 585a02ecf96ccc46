/*
 * Gives the older bag screens their common controls as static helpers that keep no state: the
 * caller passes in the parent node, the target and the callback, and keeps what is returned.
 * addTypeStrip and addExpandArea build controls around the window's centre or the capacity label,
 * while showCapacity and openBuyPack read values from server replies. requestList only sends a
 * command; its reply is handled elsewhere.
 */
#include "legacy/OlderBagParts.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "legacy/BuyPackDialog.h"
#include "socket/GameCommand.h"
#include "ui/BaseButton.h"
#include "ui/RadioGroup.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
// The position in this table is the type number of the tab, so the order matters to the callbacks;
// kTypeCount fixes the length.
constexpr const char* kTypeNames[OlderBagParts::kTypeCount] = {"全部", "武器", "铠甲", "坐骑", "策书",
                                                               "披风", "兵符", "帽子", "宝物"};
constexpr const char* kPlusFrame = "0002_0003.png";
} // namespace

RadioViewLayer* OlderBagParts::addTypeStrip(engine::Node* parent, engine::Ref* target, engine::SEL_EventHandler callback,
                                            int arrowZ) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0008_0086.png")) {
        back->setPreferredSize(engine::Size(280, 37));
        back->setPosition(cx, cy + 153);
        parent->addChild(back, 1);
    }
    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* labels = engine::Array::create();
    // The three arrays run in parallel, one entry per tab: normal frame, selected frame and
    // caption.
    for (const char* name : kTypeNames) {
        normals->addObject(engine::String::create("0002_0005.png"));
        selecteds->addObject(engine::String::create("0002_0004.png"));
        if (engine::LabelTTF* l = engine::LabelTTF::create(ScreenParts::tr(name), ScreenParts::kFont, 13))
            labels->addObject(l);
    }
    RadioViewLayer* tabs = RadioViewLayer::create(Point(cx, cy + 138), engine::Size(245, 51), 49, kTypeCount, normals,
                                                  selecteds, true, labels, target, callback, true,
                                                  RadioGroup::kUserPackLayer, 0,
                                                  engine::Rect(cx - 122.5f, cy + 118, 245, 51));
    if (tabs) parent->addChild(tabs, 1);
    ScreenParts::frameSprite(parent, "0002_0006.png", Point(22, cy + 150), arrowZ);
    ScreenParts::frameSprite(parent, "0002_0007.png", Point(295, cy + 150), arrowZ);
    return tabs;
}

void OlderBagParts::addExpandArea(engine::Node* parent, const engine::LabelTTF* capacity, engine::Ref* target,
                                  engine::SEL_EventHandler expand, const Point& plusAt) {
    // The tap area follows the end of the capacity text as it is at this call; a later, longer
    // text does not move it. Without a label it is placed from plusAt instead, centred 10 points
    // to its right.
    const float end = capacity ? capacity->boundingBox().getMaxX() : plusAt.x;
    const float y = capacity ? capacity->getPositionY() : plusAt.y;
    // No parent is passed here, so the scale and opacity are set first and the button is added by
    // hand at z 1.
    if (BaseButton* area = ScreenParts::button(nullptr, kPlusFrame, kPlusFrame, Point(end + 10, y), target, expand)) {
        area->setScaleX(5);
        area->setScaleY(3);
        // Opacity 0 hides the button but leaves it in place to take taps.
        area->setOpacity(0);
        parent->addChild(area, 1);
    }
    // This plus has neither target nor callback and is only a picture; the expand callback belongs
    // to the hidden area.
    ScreenParts::button(parent, kPlusFrame, kPlusFrame, plusAt, nullptr, nullptr, 0, std::string(), 12, 1);
}

void OlderBagParts::showCapacity(engine::LabelTTF* capacity, const Json::Value& m) {
    if (!capacity) return;
    char text[32];
    // Two ten-digit numbers, the slash and the end byte need 22 bytes, so 32 are enough. The casts
    // match %u; a negative size would show as a large number, -1 as 4294967295.
    std::snprintf(text, sizeof text, "%u/%u", static_cast<unsigned>(jsonInt(m, "usesize")),
                  static_cast<unsigned>(jsonInt(m, "storesize")));
    capacity->setString(text);
}

void OlderBagParts::requestList(int type) { GameCommand::send(kListMsg, {GameCommand::unsignedArg(type), "0", "100"}); }

BuyPackDialog* OlderBagParts::openBuyPack(const Json::Value& reply, engine::Ref* target, engine::SEL_EventHandler confirm) {
    // The cost is looked up along the path "m", then "cost", so the whole reply must be passed,
    // not its "m" object as for showCapacity.
    const int cost = jsonInt(reply, {"m", "cost"});
    engine::log("%d", cost);
    BuyPackDialog* dialog = BuyPackDialog::create(cost, target, confirm);
    if (!dialog) return nullptr;
    dialog->setTitleName("0005_0007.png");
    // The dialog gets its title before it goes on the hub, and the pointer is returned so that the
    // caller can reach it while it is shown.
    MainMenuLayer::addLayer(dialog, true);
    return dialog;
}
