/*
 * Shows the current gift offer in one panel that is replaced whenever the offer changes. The
 * screen asks for the offer when it is made; the reply's status selects a message, a first pack or
 * an ordinary pack. Buying sends a request whose reply shows its text and asks for the offer
 * again, so the panel is always rebuilt from an offer reply and not from the purchase reply. Help
 * works as a separate request and reply. The recharge and view buttons open another screen and
 * remove this one.
 */
#include "activity/SecretGiftLayer.h"

#include <algorithm>
#include <string>

#include <json/json.h>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "base/GameBackLayer.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "pack/WeaponMainLayer.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/RechargeLayer.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kMessagePanel = "MainView/0034_0002.jpg";
const engine::Color3B kRed(255, 48, 48);

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// A label frame on a button, its centre at (button width - 0.52 label width, half the height).
void addButtonLabel(BaseButton* button, const char* frame) {
    // A null button is accepted, so the result of addPanelButton can be passed in directly.
    engine::Sprite* label = button ? engine::Sprite::createWithSpriteFrameName(frame) : nullptr;
    if (!label) return;
    const engine::Size b = button->getContentSize();
    // A label 50 wide on a button 100 wide is centred at 74 and ends at 99, just inside the right
    // edge.
    label->setPosition(b.width - 0.52f * label->getContentSize().width, b.height / 2);
    button->addChild(label);
}
} // namespace

SecretGiftLayer* SecretGiftLayer::create() {
    auto* screen = new SecretGiftLayer();
    if (!screen->init()) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

SecretGiftLayer::~SecretGiftLayer() = default;

// Builds the parts that stay for the life of the screen and a first panel without content, then
// requests the offer. The panel is the only part that later replies replace.
bool SecretGiftLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    // The head is shared and may not exist, so it is tested here and again in onEnter.
    if (GameHeadLayer* head = GameHeadLayer::m_instance)
        head->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName("0019_0038.png"));
    // Fills the space until the offer reply arrives and showPanel swaps it out.
    showPanel(kMessagePanel, -20, kFirstPanel);

    if (BaseButton* help = BaseButton::create("0008_0072.png", "0008_0073.png", true)) {
        const engine::Size s = help->getContentSize();
        help->setTopImg(engine::Sprite::createWithSpriteFrameName("0008_0074.png"));
        help->setBtnTouchWay(kButtonTouchRelease);
        help->expansionTouchRect(-s.width / 2, -s.height / 2, s.width, s.height);
        help->setAnchorPoint(Point(0, 1));
        // The top left anchor puts the button against the left edge, its top at 0.77 of the
        // height: about 370 in a window 480 high.
        help->setPosition(0, 0.77f * win.height);
        help->setTouchEvent(this, event_selector(SecretGiftLayer::pressHelp));
        addChild(help, 1);
    }
    ScreenParts::place(this, engine::Sprite::create("MainView/0000_0113.png"),
                       Point(win.width / 2, win.height / 2 - 170), Point(0.5f, 1), 1);

    setTouchPriority(m_touchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    GameCommand::send(kOfferMsg);
    return true;
}

// The ids are the same for every instance, so one table is built on first use and shared; onEnter
// and onExit must both go through it.
const MessageRoutes& SecretGiftLayer::routes() {
    static const MessageRoutes r{{{kOfferMsg, msg_selector(SecretGiftLayer::getGiftData)},
                                  {kHelpMsg, msg_selector(SecretGiftLayer::getGiftHelpData)},
                                  {kBuyMsg, msg_selector(SecretGiftLayer::getBuyGiftData)}}};
    return r;
}

void SecretGiftLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
    if (GameHeadLayer* head = GameHeadLayer::m_instance) {
        // Changes the head's z order among its siblings only; a head without a parent is left
        // alone.
        if (head->getParent()) head->getParent()->reorderChild(head, kHeadZ);
    }
}

// Takes the routes out before the base class leaves, the reverse of onEnter.
void SecretGiftLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

bool SecretGiftLayer::onTouchBegan(engine::Touch* touch) {
    // The strip of the bottom menu stays the menu's: it is the way out.
    return GameBackLayer::touchBand(winSize()).containsPoint(convertTouchToNodeSpace(touch));
}

// ---- panels ------------------------------------------------------------------------------

engine::Scale9Sprite* SecretGiftLayer::showPanel(const char* image, float dy, int status) {
    // The old panel goes with its children, so the buttons and texts added to it need no clean-up
    // of their own.
    if (m_panel) m_panel->removeFromParentAndCleanup(true);
    m_panel = engine::Scale9Sprite::create(image);
    // Recorded before the null test, so the status follows the offer even when the picture cannot
    // be loaded.
    m_panelStatus = status;
    if (!m_panel) return nullptr;
    const engine::Size o = m_panel->getOriginalSize();
    // Stretches the picture by 5 points in height only: 300 becomes 305.
    m_panel->setPreferredSize(engine::Size(o.width, o.height + 5));
    const engine::Size win = winSize();
    m_panel->setPosition(win.width / 2, win.height / 2 + dy);
    addChild(m_panel);
    return m_panel;
}

// Makes a button that reports to this screen and has the touch settings the panel's buttons share.
// Create panel buttons through it so that they keep the same priority and react on release. Null
// means that no button was made.
BaseButton* SecretGiftLayer::addPanelButton(engine::Node* parent, const char* normal, const char* pressed,
                                            const Point& at, engine::SEL_EventHandler handler) {
    BaseButton* button = ScreenParts::button(parent, normal, pressed, at, this, handler, 0, std::string(), 12, 1);
    if (!button) return nullptr;
    button->setBtnTouchWay(kButtonTouchRelease);
    button->setTouchPriority(kButtonPriority);
    return button;
}

void SecretGiftLayer::getGiftData(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // Each known status replaces the panel; any other value leaves the one on show untouched.
    switch (jsonInt(m, "status")) {
    case kMessage:
        showMessage(m);
        break;
    case kFirstPack:
        showFirstPack(jsonObject(m, "data"));
        break;
    case kOrdinaryPack:
        showOrdinaryPack(jsonObject(m, "data"));
        break;
    default:
        break;
    }
}

// The text wraps at 0.8 of the window's width, not the panel's: 256 points in a window 320 wide.
// Its height is left at 0 and the label is centred on the panel.
void SecretGiftLayer::showMessage(const Json::Value& m) {
    engine::Scale9Sprite* panel = showPanel(kMessagePanel, -22, kMessage);
    if (!panel) return;
    const engine::Size p = panel->getContentSize();
    engine::LabelTTF* text =
        engine::LabelTTF::create(jsonString(m, "message"), "Thonburi", 19, engine::Size(0.8f * winSize().width, 0),
                                 engine::TextHAlignment::Center);
    if (!text) return;
    text->setPosition(p.width / 2, p.height / 2);
    panel->addChild(text);
}

// Shows the first pack with a recharge button at 0.2 of the panel's height and a buy button above
// it at 0.33. The gain picture carries the description and the view button as its children, so
// their positions are fractions of that picture's size.
void SecretGiftLayer::showFirstPack(const Json::Value& data) {
    engine::Scale9Sprite* panel = showPanel("MainView/0019_0041.jpg", -20, kFirstPack);
    if (!panel) return;
    const engine::Size p = panel->getContentSize();
    addButtonLabel(addPanelButton(panel, "0019_0046.png", "0019_0045.png", Point(p.width / 2, 0.2f * p.height),
                                  event_selector(SecretGiftLayer::pressRecharge)),
                   "0019_0040.png");
    addButtonLabel(addPanelButton(panel, "0019_0046.png", "0019_0045.png", Point(p.width / 2, 0.33f * p.height),
                                  event_selector(SecretGiftLayer::pressBuy)),
                   "0019_0039.png");
    engine::Sprite* gain = ScreenParts::place(panel, engine::Sprite::create("MainView/0019_0042.png"),
                                              Point(0.6f * p.width, 0.62f * p.height), Point(0.5f, 0), 1);
    // Without the picture both the description and the view button are left out; recharge and buy
    // are already in place.
    if (!gain) return;
    const engine::Size g = gain->getContentSize();
    ScreenParts::label(gain, "+" + jsonString(data, "desc"), 18, Point(0.53f * g.width, 0), kRed, Point(0.5f, 0));
    addPanelButton(gain, "0019_0043.png", "0019_0044.png", Point(0.7f * g.width, 0.38f * g.height),
                   event_selector(SecretGiftLayer::pressView));
}

// Shows the ordinary pack: a buy button, a title picture named by the server and four slots in a
// diagonal, each with a plate for the item's name and picture.
void SecretGiftLayer::showOrdinaryPack(const Json::Value& data) {
    engine::Scale9Sprite* panel = showPanel("MainView/0019_0000.jpg", -22, kOrdinaryPack);
    if (!panel) return;
    const engine::Size p = panel->getContentSize();
    if (BaseButton* buy = addPanelButton(panel, "0019_0030.png", "0019_0031.png", Point(0.3f * p.width, 0.55f * p.height),
                                         event_selector(SecretGiftLayer::pressBuy)))
        buy->addTopImg(engine::Sprite::createWithSpriteFrameName("0019_0037.png"));
    ScreenParts::place(panel, ServerImage::sprite("MainView/%s.png", jsonString(data, "titleImage")),
                       Point(0.05f * p.width, 0.75f * p.height), Point(0, 0));

    const char* const slots[kMaxItems] = {"MainView/0019_0005.png", "MainView/0019_0006.png", "MainView/0019_0007.png",
                                          "MainView/0019_0008.png"};
    const Json::Value& items = jsonArray(data, "items");
    // Runs over the slots and not the items, so a short list still shows four slots and items
    // after the fourth are not shown.
    for (int i = 0; i < kMaxItems; ++i) {
        engine::Sprite* slot = engine::Sprite::create(slots[i]);
        if (!slot) continue;
        const engine::Size s = slot->getContentSize();
        // Counts down from 3 to 0, so the first item gets the highest slot, farthest to the right,
        // and the last one the slot at x 0.
        const float k = static_cast<float>(kMaxItems - 1 - i);
        // With slots of 100 by 40, the first stands at x 3 * 39 = 117 and y 3 * 38 + 16 = 130, the
        // last at 0 and 16.
        const Point at(k * 0.39f * s.width, k * 0.95f * s.height + 16);
        ScreenParts::place(panel, slot, at, Point(0, 0));
        engine::Sprite* plate = ScreenParts::place(panel, engine::Sprite::create("MainView/0019_0003.png"),
                                                   Point(at.x + 0.9f * s.width, at.y + s.height / 2), Point(0, 0.5f));
        // The bound must be tested before the item is read; a slot past the end of the list keeps
        // its empty plate.
        if (!plate || static_cast<Json::ArrayIndex>(i) >= items.size()) continue;
        const Json::Value& item = items[static_cast<Json::ArrayIndex>(i)];
        const int count = jsonInt(item, "itemCount");
        std::string text = jsonString(item, "itemName");
        // A single item shows its name alone; a count of 3 adds *3.
        if (count >= 2) text += "*" + std::to_string(count);
        if (engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 10, engine::Size(48, 0),
                                                               engine::TextHAlignment::Center)) {
            label->setAnchorPoint(Point(0, 0));
            label->setPosition(11, 0.5f);
            plate->addChild(label);
        }
        // The picture's bottom right corner sits on the plate's, while the name starts 11 points
        // from the left.
        ScreenParts::place(plate, ServerImage::sprite("MainView/%s.png", jsonString(item, "itemImage")),
                           Point(plate->getContentSize().width, 0), Point(1, 0));
    }
}

// ---- replies and buttons ---------------------------------------------------------------------

void SecretGiftLayer::getBuyGiftData(InputMessage* message) {
    if (!message) return;
    // The reply's text is shown whatever the outcome; this handler does not look at a status.
    SocketDataAndLoad::popMessage(jsonString(message->value, {"m", "message"}), 10);
    // The purchase may have changed the offer, so it is requested again and getGiftData rebuilds
    // the panel from the answer.
    GameCommand::send(kOfferMsg);
}

void SecretGiftLayer::getGiftHelpData(InputMessage* message) {
    if (message) ServiceShowFAQInfoDialog::popUp(jsonString(message->value, {"m", "content"}));
}

// The recharge screen is added first and this one removed last, so no statement after the removal
// uses it.
void SecretGiftLayer::pressRecharge(engine::Ref*, unsigned int) {
    MainMenuLayer::addLayer(RechargeLayer::create(), true);
    ScreenParts::removeHeld(this);
}

// Leaves the panel as it is; it changes only after getBuyGiftData has asked for the offer again.
void SecretGiftLayer::pressBuy(engine::Ref*, unsigned int) { GameCommand::send(kBuyMsg); }

// Follows the same order as pressRecharge: open the other screen, then remove this one.
void SecretGiftLayer::pressView(engine::Ref*, unsigned int) {
    MainMenuLayer::addLayer(WeaponMainLayer::create(), false);
    ScreenParts::removeHeld(this);
}

// The text arrives in getGiftHelpData, which opens it in a dialog and leaves the panel alone.
void SecretGiftLayer::pressHelp(engine::Ref*, unsigned int) { GameCommand::send(kHelpMsg); }
