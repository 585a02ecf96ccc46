/*
 * Builds the quantity picker and joins its parts. Typing reaches waitEditBoxChange as
 * notifications from the box's delegate, the plus and minus buttons go through showQuantity, and
 * both paths end in m_quantity and the total label. ok() doesn't use m_quantity: it reads the box
 * again, checks the text and sends the purchase. The message routes are only prepared during
 * construction and init; onEnter registers them and onExit takes them back, and the opener is
 * retained between the two.
 */
#include "store/BuyDialog.h"

#include <climits>
#include <cstdio>

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/AotoEditBoxDelegate.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"

namespace {
constexpr float kBoxWidth = 75;
constexpr float kBoxHeight = 20;

int clampMax(int maxCount) {
    if (maxCount > BuyDialog::kLargestMax) return BuyDialog::kLargestMax;
    // Nothing to buy is no choice: one at least.
    return maxCount < 1 ? 1 : maxCount;
}
} // namespace

// The maximum is clamped here because init() already needs it for the length of the box's text.
BuyDialog::BuyDialog(int propId, int unitPrice, engine::Ref* target, SEL_OnMessage replyHandler, int maxCount)
    : m_propId(propId), m_unitPrice(unitPrice), m_replyTarget(target), m_replyHandler(replyHandler),
      m_replyRoutes{{{kBuyMsg, replyHandler}, {kBuyVipMsg, replyHandler}}}, m_maxCount(clampMax(maxCount)) {}

BuyDialog* BuyDialog::create(int propId, int unitPrice, engine::Ref* target, engine::SEL_EventHandler callback,
                             SEL_OnMessage replyHandler, int maxCount, int kind) {
    auto* d = new BuyDialog(propId, unitPrice, target, replyHandler, maxCount);
    // Nothing has been autoreleased yet, so a failed dialog is deleted directly. The opener isn't
    // retained before onEnter, so none of its references are given up here.
    if (!d->init(target, callback, kind)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

BuyDialog::~BuyDialog() {
    // The box is released with the other children after this body has run, so it must forget the
    // delegate before that goes.
    if (m_box) m_box->setDelegate(nullptr);
    engine::safeRelease(m_boxDelegate);
    // The flag is set only between onEnter and onExit, so this covers a dialog destroyed without
    // leaving the scene.
    if (m_holdsTarget) engine::safeRelease(m_replyTarget);
}

bool BuyDialog::init(engine::Ref*, engine::SEL_EventHandler, int kind) {
    m_kind = kind;
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    setTitleName("0005_0007.png");

    if (engine::LabelTTF* prompt = engine::LabelTTF::create("请输入购买的数量", "Thonburi", 11)) {
        prompt->setPosition(cx, cy + 50);
        addChild(prompt);
    }

    m_box = GameEditBox::create(engine::Size(kBoxWidth, kBoxHeight),
                                engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png"));
    m_boxDelegate = AotoEditBoxDelegate::create();
    if (!m_box || !m_boxDelegate) return false;
    m_boxDelegate->retain();
    m_box->setPosition(cx, cy + 10);
    // One character more than the maximum has digits, so a number that is too large can be typed
    // and then clamped: with a maximum of 5, "12" becomes 5.
    m_box->setMaxLength(m_maxCount <= 9 ? 2 : 3);
    m_box->setInputMode(engine::EditBoxInputMode::Decimal);
    // Asked before the dialog, which swallows at the same priority.
    m_box->setTouchPriority(kTouchPriority);
    m_box->setText("1");
    m_box->setDelegate(m_boxDelegate);
    addChild(m_box);
    // Made after the box, because each route names it as the sender to listen to.
    m_boxRoutes = MessageRoutes{
        {},
        {{AotoEditBoxDelegate::kChangedMsg, callfuncO_selector(BuyDialog::waitEditBoxChange), m_box},
         {AotoEditBoxDelegate::kDidBeginMsg, callfuncO_selector(BuyDialog::waitEditBoxDidBegin), m_box},
         {AotoEditBoxDelegate::kDidEndMsg, callfuncO_selector(BuyDialog::waitEditBoxDidEnd), m_box}}};

    m_addBtn = addStepButton("0050_0005.png", "0050_0002.png", 1, event_selector(BuyDialog::add));
    m_reduceBtn = addStepButton("0050_0004.png", "0050_0001.png", -1, event_selector(BuyDialog::reduce));

    engine::LabelTTF* caption = engine::LabelTTF::create("需要元宝:", "Thonburi", 11);
    if (caption) {
        caption->setPosition(cx, cy - 30);
        addChild(caption);
    }
    m_total = engine::LabelTTF::create("", "Thonburi", 11);
    // The label is required, as showTotal writes to it without a check; a missing caption or step
    // button doesn't stop the dialog.
    if (!m_total) return false;
    // Anchored on its left edge, so a longer total grows away from the caption.
    m_total->setAnchorPoint(engine::Point(0, 0.5f));
    m_total->setPosition(caption ? caption->boundingBox().getMaxX() : cx, cy - 30);
    addChild(m_total);
    showTotal(1);

    m_okBtn = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!m_okBtn) return false;
    m_okBtn->setBtnName("确定", "Thonburi", 13);
    m_okBtn->setTouchPriority(kTouchPriority);
    m_okBtn->setTouchEvent(this, event_selector(BuyDialog::ok));
    m_okBtn->setPosition(cx, cy - 60);
    addChild(m_okBtn);
    return true;
}

// Needs m_box to be in place already. side is 1 for right and -1 for left; the gap to the box is
// 10, so a button 20 wide gets its centre 37.5 + 10 + 10 = 57.5 from the box's centre.
BaseButton* BuyDialog::addStepButton(const char* normal, const char* pressed, float side,
                                     engine::SEL_EventHandler handler) {
    BaseButton* button = BaseButton::create(normal, pressed, true);
    if (!button) return nullptr;
    const engine::Point box = m_box->getPosition();
    const float offset = kBoxWidth / 2 + 10 + button->getContentSize().width / 2;
    button->setPosition(box.x + side * offset, box.y);
    button->setTouchPriority(kTouchPriority);
    button->setTouchEvent(this, handler);
    addChild(button);
    return button;
}

void BuyDialog::onEnter() {
    BaseDialogLayer::onEnter();
    if (m_replyTarget && m_replyHandler) {
        // A row under the dialog may be dropped by its table meanwhile.
        if (!m_holdsTarget) m_replyTarget->retain();
        m_holdsTarget = true;
        m_replyRoutes.enter(m_replyTarget);
    }
    m_boxRoutes.enter(this);
}

void BuyDialog::onExit() {
    m_boxRoutes.leave(this);
    BaseDialogLayer::onExit();
    if (m_holdsTarget) {
        // The routes are left while the reference is still held, since they work on the target
        // itself.
        m_replyRoutes.leave(m_replyTarget);
        m_holdsTarget = false;
        // May be the opener's last reference; nothing of it is used after.
        m_replyTarget->release();
    }
}

int BuyDialog::boxNumber() const {
    long long n = 0;
    for (char c : m_box->getText()) {
        // Stops at the first other character: "12a" gives 12 and "a1" gives 0.
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Checked after each digit, so n stays far below the limit of long long however long the
        // text is.
        if (n > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(n);
}

void BuyDialog::showTotal(int quantity) {
    char text[32];
    // Multiplied as long long: 99 pieces at 30000000 make 2970000000, more than an int holds.
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(quantity) * m_unitPrice);
    m_total->setString(text);
}

void BuyDialog::showQuantity(int quantity) {
    m_box->setText(std::to_string(quantity));
    showTotal(quantity);
}

void BuyDialog::add(engine::Ref*, unsigned int) {
    // Starts from the box, so a step continues from the number on display.
    m_quantity = boxNumber();
    if (m_quantity < m_maxCount) ++m_quantity;
    showQuantity(m_quantity);
}

void BuyDialog::reduce(engine::Ref*, unsigned int) {
    // Stops at 0, a quantity that ok() turns down.
    if (m_quantity > 0) --m_quantity;
    showQuantity(m_quantity);
}

void BuyDialog::waitEditBoxChange(engine::Ref*) {
    int n = boxNumber();
    // The text is rewritten only above the maximum. Something like "7x" stays as typed, counts as
    // 7 in the total, and is refused by ok().
    if (n > m_maxCount) {
        n = m_maxCount;
        m_box->setText(std::to_string(n));
    }
    showTotal(n);
    m_quantity = n;
}

void BuyDialog::waitEditBoxDidBegin(engine::Ref*) {}
void BuyDialog::waitEditBoxDidEnd(engine::Ref*) {}

void BuyDialog::ok(engine::Ref*, unsigned int) {
    const std::string& text = m_box->getText();
    // Every byte must be an ASCII digit, so full-width digits are refused too. An empty text
    // passes this loop, reads as 0 and is caught by the next check.
    for (char c : text) {
        if (c < '0' || c > '9') {
            SocketDataAndLoad::popMessage("请正确输入购买数量", 10);
            return;
        }
    }
    const int quantity = boxNumber();
    if (quantity == 0) {
        m_box->setText("0");
        SocketDataAndLoad::popMessage("购买数量至少一个", 10);
        return;
    }
    // The number is formatted anew, so "05" is sent as "5". Every kind other than kVipKind uses
    // the ordinary purchase id.
    GameCommand::send(m_kind == kVipKind ? kBuyVipMsg : kBuyMsg,
                       {GameCommand::unsignedArg(m_propId), std::to_string(quantity)});
}
