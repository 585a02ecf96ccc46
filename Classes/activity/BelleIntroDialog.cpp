/*
 * Builds one beauty's details from a single record, all at creation. initWithRecord() places the
 * picture on the left and lays the text column on the right from top to bottom, where the measured
 * edge of each part gives the start of the next. A part that cannot be made is skipped and the
 * fallback edges of the small helpers keep the column going, so only a failure of the base layer
 * stops the dialog.
 */
#include "activity/BelleIntroDialog.h"

#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/CStrokeLabel.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kFont = "Thonburi";
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kYellow(255, 255, 0);
const engine::Color3B kMet(113, 234, 181);

// An outlined text (outline on, 0 wide, black), wrapped at width when it is
// above 0, with its top-left corner at topLeft.
CStrokeLabel* addText(engine::Node* parent, const std::string& text, float size, const engine::Color3B& colour,
                      float width, const Point& topLeft) {
    CStrokeLabel* label = CStrokeLabel::create(text, kFont, size, colour);
    if (!label) return nullptr;
    if (width > 0) {
        // A height of 0 lets the text grow downwards; this has to come before the size is read
        // below.
        label->getLabel()->setDimensions(engine::Size(width, 0));
        label->getLabel()->setHorizontalAlignment(engine::TextHAlignment::Left);
    }
    label->setStroke(0, engine::colors::black);
    label->showStroke(true);
    const engine::Size s = label->getContentSize();
    // The position is the label's centre, so half the size is added: a 100 by 14 text with its
    // corner at (50, 200) is placed at (100, 193).
    label->setPosition(topLeft.x + s.width / 2, topLeft.y - s.height / 2);
    parent->addChild(label, 1);
    return label;
}

// The fallback is returned for a missing node, so the caller's line stays where it was.
float bottomOf(const engine::Node* node, float otherwise) {
    return node ? node->boundingBox().getMinY() : otherwise;
}

// An outlined text is centred on its position.
float textBottom(const CStrokeLabel* label, float otherwise) {
    return label ? label->getPositionY() - label->getContentSize().height / 2 : otherwise;
}
float textRight(const CStrokeLabel* label, float otherwise) {
    return label ? label->getPositionX() + label->getContentSize().width / 2 : otherwise;
}
} // namespace

const char* BelleIntroDialog::statusText(int button) {
    switch (button) {
    case 1: return "【不能招募】";
    case 2: return "【已经招募】";
    // State 3 and any unknown value.
    default: return "【尚未招募】";
    }
}

BelleIntroDialog* BelleIntroDialog::create(const Json::Value& record) {
    auto* dialog = new BelleIntroDialog();
    if (!dialog->initWithRecord(record)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool BelleIntroDialog::initWithRecord(const Json::Value& record) {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int button = jsonInt(record, "button");

    // Added first, so that it lies behind the frame and dims what is under the dialog.
    if (engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 100))) addChild(dim);
    engine::Sprite* frame = ScreenParts::fileSprite(this, "MainView/0025_0018.png", Point(win.width / 2 + 20, win.height / 2));
    const engine::Rect f = frame ? frame->boundingBox() : engine::Rect(win.width / 2 - 130, win.height / 2 - 100, 300, 200);

    if (BaseButton* closeButton = BaseButton::create("0014_0006.png", "0014_0010.png", true)) {
        const engine::Size s = closeButton->getContentSize();
        closeButton->setTouchPriority(kTouchPriority);
        // 20 more points on every side of the small button.
        closeButton->expansionTouchRect(-20, -20, 40, 40);
        closeButton->setPosition(f.getMaxX() - 15 - s.width / 2, f.getMaxY() - 15 - s.height / 2);
        closeButton->setTouchEvent(this, event_selector(BelleIntroDialog::close));
        addChild(closeButton, 1);
    }
    if (engine::Sprite* portrait = ServerImage::sprite("MainView/%s.png", jsonString(record, "beautyImage"))) {
        // Anchored at its left edge, so pictures of different widths all begin 30 inside the
        // frame.
        portrait->setAnchorPoint(Point(0, 0.5f));
        portrait->setPosition(f.getMinX() + 30, f.getMidY() + 10);
        addChild(portrait, 1);
    }
    float textLeft = f.getMidX() - 10;
    float textTop = f.getMaxY() - 35;
    engine::Sprite* name = ServerImage::frameSprite("%s.png", jsonString(record, "beautyNameImage"));
    if (name) {
        name->setAnchorPoint(Point(0, 0.5f));
        name->setPosition(textLeft, textTop);
        addChild(name, 1);
    }
    const float nameRight = name ? name->boundingBox().getMaxX() : textLeft;
    // addText() takes textTop as the upper edge; the height is then set again so that the status
    // is centred on the same line as the name picture.
    if (CStrokeLabel* status = addText(this, statusText(button), 12, kRed, 0, Point(nameRight + 2, textTop)))
        status->setPositionY(textTop);
    textTop = bottomOf(name, textTop) - 5;

    CStrokeLabel* intro =
        addText(this, "武将简介: " + jsonString(record, "intro"), 10, engine::colors::white, 165, Point(textLeft, textTop));
    // Measured from the wrapped text, so a longer introduction pushes everything below it down.
    textTop = textBottom(intro, textTop) - 5;

    float y = textTop;
    if (engine::Sprite* mark = ScreenParts::frameSprite(this, "0025_0019.png", Point(textLeft, textTop), 1)) {
        // Changing the anchor turns the given point into the top-left corner; the bounding box is
        // read only after that, or the heading and the next line would be misplaced.
        mark->setAnchorPoint(Point(0, 1));
        if (engine::Sprite* heading = ScreenParts::frameSprite(this, "0025_0025.png",
                                                               Point(mark->boundingBox().getMaxX() + 10, textTop), 1))
            heading->setAnchorPoint(Point(0, 1));
        // Only a mark that exists moves the condition down; otherwise the condition starts at the
        // mark's height.
        y = mark->boundingBox().getMinY() - 3;
    }
    CStrokeLabel* condition = addText(this, jsonString(record, "desc"), 10, kYellow, 0, Point(textLeft, y));
    const float conditionRight = textRight(condition, textLeft);
    // State 1 alone counts as unmet, and the note follows directly after the condition's right
    // edge.
    addText(this, button == 1 ? "(未达到)" : "(已达到)", 10, button == 1 ? kRed : kMet, 0, Point(conditionRight, y));
    y = textBottom(condition, y) - 5;

    CStrokeLabel* ability = addText(this, "能力:", 10, kMet, 0, Point(textLeft, y));
    const float abilityRight = textRight(ability, textLeft);
    const std::string troop = jsonString(record, "troopIntro");
    // The size is in bytes: an empty or one-byte text counts as no ability, while a single Chinese
    // character takes three bytes in UTF-8 and is shown.
    addText(this, troop.size() < 2 ? "无" : troop, 10, engine::colors::white, 145, Point(abilityRight, y));

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

bool BelleIntroDialog::onTouchBegan(engine::Touch*) { return true; }

void BelleIntroDialog::close(engine::Ref*, unsigned int) { ScreenParts::removeHeld(this); }
