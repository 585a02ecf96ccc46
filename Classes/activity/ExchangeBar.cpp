/*
 * Draws one recipe from a text dictionary as child nodes placed around the row's centre. create
 * sizes the empty row first, since showInfo derives its positions from that size; showInfo then
 * adds background, count, button and, through createSpByData, one picture per item slot. The row
 * keeps no recipe: pressBtn works from the id stored on the button.
 */
#include "activity/ExchangeBar.h"

#include "activity/ExchangeSprite.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
const engine::Color3B kGreen(0, 255, 0);
constexpr const char* kFont = "Thonburi";

// A tap on a row's button: a drag of the list that ends on it is no press.
constexpr float kTapDrift = 25;

// A row scrolled partly out of the list still has a button beyond the edge, so touches are cut to
// the list's rectangle. The small drift is the vertical one, the direction in which the list
// moves.
void listOnly(BaseButton* button) {
    button->setTouchRect(ExchangeBar::listRect());
    button->setXYTouch(button->getContentSize().width, kTapDrift);
}
} // namespace

ExchangeBar* ExchangeBar::create() {
    auto* bar = new ExchangeBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool ExchangeBar::init() {
    if (!Node::init()) return false;
    // kHeight equals the page's kRowHeight, 95, so a row fills its table cell; change the two
    // together.
    setContentSize(engine::Size(engine::Director::getInstance()->getWinSize().width, kHeight));
    return true;
}

engine::Rect ExchangeBar::listRect() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Repeats the origin and size the page gives its table: in a window 480 high it spans y 80 to
    // 310. If the table moves, this must move with it.
    return engine::Rect(12, win.height / 2 - 160, win.width, 230);
}

Point ExchangeBar::getCenterPoint() const {
    const engine::Size s = getContentSize();
    return Point(s.width / 2, s.height / 2);
}

// Only adds children, so call it once on a fresh bar; a second call would draw over the first.
void ExchangeBar::showInfo(const engine::Dictionary* recipe, int index) {
    const Point c = getCenterPoint();
    ScreenParts::fileSprite(this, index % 2 != 0 ? "MainView/0012_0085.png" : "MainView/0012_0084.png", c);

    if (VariableLabelTTF* times = VariableLabelTTF::create()) {
        times->addTTF("可兑换次数", kFont, 14);
        times->addTTF("(" + std::to_string(RecordDict::number(recipe, "count")) + "/" +
                          std::to_string(RecordDict::number(recipe, "maxCount")) + ")",
                      kFont, 14, kGreen);
        times->setPosition(c.x - 155, c.y + 25);
        addChild(times);
    }

    const bool open = RecordDict::number(recipe, "button") == kExchangeable;
    const Point buttonAt(c.x + 80, c.y + 2);
    BaseButton* plate = ScreenParts::button(this, "0026_0009.png", "0026_0010.png", buttonAt, nullptr, nullptr);
    if (plate) {
        // Scaled before the exchange button reads its bounding box, so the widened touch area
        // matches the plate as drawn. The plate itself has no handler.
        plate->setScaleX(0.9f);
        listOnly(plate);
        if (!open) plate->setIsTouch(false);
    }
    if (BaseButton* exchange = BaseButton::create("0012_0081.png", "0012_0079.png", "0012_0080.png", true)) {
        exchange->setID(RecordDict::number(recipe, "id"));
        exchange->setPosition(buttonAt);
        exchange->setTouchEvent(this, event_selector(ExchangeBar::pressBtn));
        if (plate) exchange->expansionTouchRectTo(plate->boundingBox());
        listOnly(exchange);
        if (!open) exchange->setIsTouch(false);
        addChild(exchange);
    }

    const auto* items = recipe ? recipe->objectFor<engine::Dictionary>("item") : nullptr;
    // The two signs drawn after the loop sit halfway between neighbours: -95 between -130 and -60,
    // -25 between -60 and 10.
    const struct {
        const char* key;
        int given;
        float dx;
    } slots[] = {{"itemA", 1, -130}, {"itemB", 1, -60}, {"itemC", 0, 10}};
    for (const auto& slot : slots) {
        engine::Node* icon = createSpByData(items ? items->objectFor<engine::Dictionary>(slot.key) : nullptr, slot.given);
        if (!icon) continue;
        icon->setPosition(c.x + slot.dx, c.y + 2);
        addChild(icon);
    }
    ScreenParts::frameSprite(this, "0012_0036.png", Point(c.x - 95, c.y + 2));
    ScreenParts::frameSprite(this, "0012_0082.png", Point(c.x - 25, c.y + 2));
}

engine::Node* ExchangeBar::createSpByData(const engine::Dictionary* item, int isGiven) {
    if (!item || item->count() == 0) return engine::Sprite::create();
    const int needed = RecordDict::number(item, "itemCount");
    const int held = RecordDict::number(item, "count");
    // An item received is coloured whatever the player holds; an item given needs the full amount,
    // so 3 of 5 is grey and 5 of 5 coloured.
    const bool colour = isGiven == 0 || held >= needed;
    ExchangeSprite* icon = ExchangeSprite::create(RecordDict::text(item, "itemImage"),
                                                  colour ? ExchangeSprite::kColour : ExchangeSprite::kGrey);
    if (!icon) return nullptr;
    if (engine::Sprite* frame =
            engine::Sprite::createWithSpriteFrameName(qualityFrameName(RecordDict::number(item, "itemQuailty")))) {
        const float iconWidth = icon->getContentSize().width;
        const float frameWidth = frame->getContentSize().width;
        icon->setTopImg(frame);
        // A width of 0 would divide by zero below. A 120 wide icon under a 60 wide frame gets
        // scale 0.5 and the frame, its child, gets 2, so the frame is still drawn 60 wide.
        if (iconWidth > 0 && frameWidth > 0) {
            const float scale = frameWidth / iconWidth;
            icon->setScale(scale);
            // The frame keeps its own size over the scaled icon.
            frame->setScale(1 / scale);
        }
    }
    // The labels hang from the icon's bottom centre, outside its scale.
    engine::Node* holder = engine::Node::create();
    holder->addChild(icon);
    // The content size leaves out the scale, so it is multiplied in: 120 high at 0.5 puts the
    // labels at -30.
    const float bottom = -icon->getContentSize().height * icon->getScaleY() / 2;
    const std::string counts = isGiven != 0 ? std::to_string(held) + "/" + std::to_string(needed) : std::to_string(needed);
    float y = bottom;
    if (engine::LabelTTF* figure = ScreenParts::label(holder, counts, 10, Point(0, y), kGreen, Point(0.5f, 1)))
        y -= figure->getContentSize().height;
    ScreenParts::label(holder, RecordDict::text(item, "itemName"), 10, Point(0, y), engine::colors::white, Point(0.5f, 1));
    return holder;
}

void ExchangeBar::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // The id travels as an engine::String because waitExchangeMsg ignores any other type.
    engine::NotificationCenter::getInstance()->postNotification(
        kPressedMsg, engine::String::createWithFormat("%d", button->getID()));
}
