/*
 * Shows the outcome of an event in a dialog: a picture, a title, a description and one item gained
 * or lost. create() builds the frame, and showInfo() then fills it from the reply's data object,
 * whose missing fields read as empty or 0. showInfo() adds nodes without clearing earlier ones, so
 * it suits one call per dialog. Leaving the stage posts two notifications.
 */
#include "fight/AdventureLayer.h"

#include <cstdio>

#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

namespace {

const char* const kFont = "Thonburi";
constexpr int kGainMarkTag = 301;

void addSprite(engine::Node* parent, engine::Sprite* sprite, float x, float y) {
    ScreenParts::place(parent, sprite, engine::Point(x, y));
}

} // namespace

AdventureLayer* AdventureLayer::create() {
    auto* layer = new AdventureLayer();
    // Nothing else owns the layer before autorelease(), so a failed init() has to delete it here.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool AdventureLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (m_closeBtn) {
        m_closeBtn->setPosition(win.width / 2 + 135, win.height / 2 + 75);
        reorderChild(m_closeBtn, 2);
    }
    // The base class's frame is taken out before m_frame is overwritten; otherwise it would stay
    // as a child beside the new one.
    if (m_frame) removeChild(m_frame, true);
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFrameImage);
    m_frame = frame;
    if (frame) {
        frame->setPosition(win.width / 2, win.height / 2);
        addChild(frame);
    }
    return true;
}

void AdventureLayer::onExit() {
    BaseDialogLayer::onExit();
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    // Tied to leaving the stage and not to a button, so it does not matter what closed the dialog.
    nc->postNotification("MISSION_MAIN_LAYER_REFLESH_LIST_MSG");
    nc->postNotification("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG");
}

void AdventureLayer::removeSelf() { removeFromParentAndCleanup(true); }

void AdventureLayer::showInfo(const Json::Value& m) {
    const Json::Value& data = jsonObject(m, "data");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;

    addSprite(this, engine::Sprite::create("MainView/0004_0112.png"), w / 2, h / 2 + 80);
    addSprite(this, engine::Sprite::create("MainView/0004_0113.png"), w / 2, h / 2 + 83);
    if (engine::Sprite* back = ServerImage::sprite("MainView/%s.jpg", jsonString(data, "backImage"))) {
        back->setScaleX(1.1f);
        addSprite(this, back, w / 2, h / 2 + 15);
    }
    addSprite(this, engine::Sprite::create("MainView/0004_0152.png"), w / 2 - 100, h / 2 + 55);
    // A refused name gives an empty path and the title is left out, unlike the backdrop above,
    // which may come back as a placeholder.
    const std::string titleFrame = ServerImage::path("%s.png", jsonString(data, "titleImage"));
    if (!titleFrame.empty()) addSprite(this, engine::Sprite::createWithSpriteFrameName(titleFrame), w / 2 - 110, h / 2 + 55);

    // Height 0 lets the label grow with its text; with the anchor on its top edge, it grows
    // downwards from h/2 - 35.
    if (engine::LabelTTF* desc =
            engine::LabelTTF::create(jsonString(data, "desc"), kFont, 10, engine::Size(0.9f * w, 0), engine::TextHAlignment::Left)) {
        desc->setAnchorPoint(engine::Point(0.5f, 1));
        desc->setPosition(w / 2, h / 2 - 35);
        addChild(desc);
    }
    engine::Sprite* gainMark = engine::Sprite::createWithSpriteFrameName("0004_0119.png");
    if (gainMark) {
        gainMark->setTag(kGainMarkTag);
        addSprite(this, gainMark, w / 2 - 20, h / 2 - 77);
    }
    addItemIcon(data, w, h);

    VariableLabelTTF* amount = VariableLabelTTF::create();
    if (!amount) return;
    amount->setPosition(w / 2 + 20, h / 2 - 82);
    addChild(amount);
    const std::string name = jsonString(data, "itemName");
    const int count = jsonInt(data, "itemCount");
    // Holds only a prefix and an int, at most 12 characters; the name from the server goes to the
    // label directly and need not fit.
    char text[512];
    // Type 2 is a loss: a count of 3 shows as a red "-3" and the mark added above is taken away
    // again. Other types show "X3".
    if (jsonInt(data, "directionType") == 2) {
        if (gainMark) removeChild(gainMark, true);
        amount->addTTF(name, kFont, 10);
        std::snprintf(text, sizeof text, "-%d", count);
        amount->addTTF(text, kFont, 10, engine::Color3B(255, 0, 0));
    } else {
        amount->addTTF(jsonInt(data, "chip") == 1 ? name + "  碎片" : name, kFont, 10);
        std::snprintf(text, sizeof text, "X%d", count);
        amount->addTTF(text, kFont, 10);
    }
}

void AdventureLayer::addItemIcon(const Json::Value& data, float w, float h) {
    static const char* const kFixedIcons[] = {"XB/5000006.jpg", "XB/5000010.jpg", "XB/5000001.jpg", "XB/5000004.jpg"};
    const int type = jsonInt(data, "targetType");
    std::string path;
    float scale = 0.5f;
    // Types 1 to 4 index the fixed icons from 0, so type 2 takes "XB/5000010.jpg"; 5 to 7 choose a
    // folder for the server's picture name. Any other value, including a missing type read as 0,
    // adds no icon.
    if (type >= 1 && type <= 4) {
        path = kFixedIcons[type - 1];
        scale = 0.6f;
    } else if (type == 5) {
        path = ServerImage::path("ZB/%s.jpg", jsonString(data, "itemImage"));
    } else if (type == 6) {
        path = ServerImage::path("SC/%s.jpg", jsonString(data, "itemImage"));
    } else if (type == 7) {
        path = ServerImage::path("WJ/TX/%s.jpg", jsonString(data, "itemImage"));
    } else {
        return;
    }
    BaseButton* icon = path.empty() ? nullptr : BaseButton::create(path.c_str(), false);
    if (!icon) return;
    // Fixed icons get no quality frame. The key must match the record's letter for letter, as a
    // key the data lacks reads as 0.
    if (type >= 5) icon->setTopImg(engine::Sprite::createWithSpriteFrameName(qualityFrameName(jsonInt(data, "itemQuailty"))));
    icon->setScale(scale);
    icon->setPosition(w / 2 + 8, h / 2 - 73);
    addChild(icon);
}
