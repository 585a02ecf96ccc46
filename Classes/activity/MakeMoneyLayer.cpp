/*
 * Runs the money tree: free shakes, and paid ones that can be bought several at a time. init
 * builds the tree, the free button and the currency figures and asks for the state; the first
 * reply adds the free count and the paid controls, and later ones only refresh them. Two or more
 * paid shakes pass through a price dialog first, a single one does not. Both kinds of result end
 * in getMoney, which relies on m_lastFree, set on sending, to read the right amount. The paid
 * count is kept nowhere but in the edit box.
 */
#include "activity/MakeMoneyLayer.h"

#include <climits>
#include <string>

#include "activity/GodHelpDialog.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelAtlas.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/AnimationHelper.h"
#include "ui/VariableLabelTTF.h"

namespace {
constexpr const char* kFont = "Thonburi";
const engine::Color3B kGreen(0, 255, 0);
constexpr int kAnimationFrames = 29;

// "yqfg_10001.png" ... for 1 to 29.
engine::Array* frameNames(const char* prefix) {
    engine::Array* names = engine::Array::create();
    for (int i = 1; i <= kAnimationFrames; ++i)
        names->addObject(engine::String::createWithFormat("%s_100%02d.png", prefix, i));
    return names;
}

// Null when the first frame is missing. If only the animation fails, the caller gets the first
// frame as a still picture at its normal size.
engine::Sprite* animated(const char* prefix, float delay, bool forever) {
    engine::Array* names = frameNames(prefix);
    engine::Animation* animation = AnimationHelper::createWithFrameArray(names, delay);
    auto* first = names->objectAt<engine::String>(0);
    engine::Sprite* sprite = first ? engine::Sprite::createWithSpriteFrameName(first->getString()) : nullptr;
    if (!sprite || !animation) return sprite;
    sprite->setScale(2);
    engine::Animate* animate = engine::Animate::create(animation);
    if (forever) {
        sprite->runAction(engine::RepeatForever::create(animate));
    } else {
        // Removes itself after one pass, so the caller adds it to a parent and need not keep track
        // of it.
        sprite->runAction(engine::Sequence::createWithTwoActions(animate, engine::RemoveSelf::create()));
    }
    return sprite;
}

std::string priceMarkup(int gold) {
    return "<font color=\"#06101a\">.</font><font color=\"#ffff00\">花费</font><font color=\"#06101a\">.</font>"
           "<font color=\"#00ff00\">" +
           std::to_string(gold) +
           "</font><font color=\"#06101a\">.</font><font color=\"#ffff00\">元宝获得仙人相助</font>";
}

// Makes and places the label but does not add it to anything; the caller does that after checking
// for null.
engine::LabelTTF* leftLabel(const std::string& text, float size, const engine::Point& at) {
    engine::LabelTTF* l = engine::LabelTTF::create(text, kFont, size);
    if (!l) return nullptr;
    l->setAnchorPoint(engine::Point(0, 0.5f));
    l->setPosition(at);
    return l;
}

// Only sets anchor and position. The caller still has to add the sprite to a parent, and a null
// sprite comes back as null.
engine::Sprite* attached(engine::Sprite* sprite, const engine::Point& anchor, const engine::Point& at) {
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(at);
    return sprite;
}
} // namespace

MakeMoneyLayer* MakeMoneyLayer::create() {
    auto* page = new MakeMoneyLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

MakeMoneyLayer::~MakeMoneyLayer() {
    // A box that something else still holds must not go on pointing at this page's delegate.
    if (m_countBox) m_countBox->setDelegate(nullptr);
}

// Edges of the tree panel in the page's coordinates. The currency figures, the free count and the
// floating amounts are all placed from them, so moving the panel moves these too.
float MakeMoneyLayer::panelBottom() const { return m_treePanel ? m_treePanel->boundingBox().getMinY() : 0; }
float MakeMoneyLayer::panelLeft() const { return m_treePanel ? m_treePanel->boundingBox().getMinX() : 0; }

bool MakeMoneyLayer::init() {
    if (!GameLayer::init()) return false;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Loaded before any sprite is made, because animated() finds its frames by name in this cache,
    // both for the leaves on the free button and later for playShake.
    frames->addSpriteFramesWithFile(kLeafFrames);
    frames->addSpriteFramesWithFile(kShakeFrames);
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0008_0041.png");
    if (!back) return false;
    back->setPreferredSize(engine::Size(295, 305));
    back->setPosition(win.width / 2, win.height / 2 - 12);
    addChild(back);
    // The panel and the title hang from this edge. In a window 480 high it lies at 380.5, which
    // puts the panel's centre at 275 and its bottom at 177.5.
    const float backTop = back->boundingBox().getMaxY();

    m_treePanel = engine::Scale9Sprite::create("MainView/0012_0049.png");
    if (!m_treePanel) return false;
    m_treePanel->setPreferredSize(engine::Size(285, 195));
    m_treePanel->setPosition(win.width / 2, backTop - 8 - 195.0f / 2);
    addChild(m_treePanel);
    if (engine::Sprite* tree = engine::Sprite::create("MainView/0012_0057.jpg")) {
        // The tree is a sibling of the panel, not its child, so it can take over the panel's
        // position as it is.
        tree->setPosition(m_treePanel->getPosition());
        addChild(tree);
    }
    if (engine::Sprite* title = engine::Sprite::create("MainView/0012_0048.png")) {
        title->setPosition(win.width / 2, backTop + 6);
        addChild(title);
    }

    m_freeButton = BaseButton::create("MainView/0012_0052.png", false);
    if (m_freeButton) {
        m_freeButton->setID(kFreeButtonId);
        m_freeButton->setPosition(win.width / 2, win.height / 2 + 25);
        m_freeButton->setTouchEvent(this, event_selector(MakeMoneyLayer::sendMsgMakeMoney));
        addChild(m_freeButton);
        if (engine::Sprite* leaves = animated("yqfg", 0.15f, true)) {
            // The leaves are a child of the button, so they are placed in its coordinates and move
            // along with it.
            const engine::Size s = m_freeButton->getContentSize();
            leaves->setPosition(s.width / 2, s.height / 2 + 25);
            m_freeButton->addChild(leaves);
        }
    }

    const float x = panelLeft() + 15;
    const float bottom = panelBottom();
    const char* icons[] = {"0000_0115.png", "0000_0114.png"};
    // Pointers to the two members, so that one loop can create both labels; the order must match
    // that of the icons.
    engine::RefPtr<engine::LabelTTF>* figures[] = {&m_goldLabel, &m_silverLabel};
    for (int i = 0; i < 2; ++i) {
        // Gold stands 30 points above the panel's bottom edge and silver 13.
        const float y = bottom + 30 - 17 * static_cast<float>(i);
        // Stays at x when the icon cannot be made, so the figure then moves left into its place.
        float right = x;
        if (engine::Sprite* icon = attached(engine::Sprite::createWithSpriteFrameName(icons[i]), engine::Point(0, 0.5f),
                                            engine::Point(x, y))) {
            addChild(icon);
            right = icon->boundingBox().getMaxX();
        }
        *figures[i] = leftLabel("", 13, engine::Point(right + 6, y));
        if (*figures[i]) addChild(*figures[i]);
    }
    // These figures come from GlobalData, so they can be shown without waiting for the reply.
    showCurrencies();

    GameCommand::send(kInitMsg);
    return true;
}

const MessageRoutes& MakeMoneyLayer::routes() {
    // The first list is keyed by message number, the second by the notification names of the edit
    // box delegate. Both kinds of shake reply go to getMoney.
    static const MessageRoutes r{{{kInitMsg, msg_selector(MakeMoneyLayer::getMsgInitData)},
                                  {kFreeShakeMsg, msg_selector(MakeMoneyLayer::getMoney)},
                                  {kAidPriceMsg, msg_selector(MakeMoneyLayer::popUpGodHelpDialog)},
                                  {kAidShakeMsg, msg_selector(MakeMoneyLayer::getMoney)}},
                                 {{AotoEditBoxDelegate::kChangedMsg, callfuncO_selector(MakeMoneyLayer::waitEditBoxChange)},
                                  {AotoEditBoxDelegate::kDidBeginMsg, callfuncO_selector(MakeMoneyLayer::waitEditBoxDidBegin)},
                                  {AotoEditBoxDelegate::kDidEndMsg, callfuncO_selector(MakeMoneyLayer::waitEditBoxDidEnd)}}};
    return r;
}

void MakeMoneyLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void MakeMoneyLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

void MakeMoneyLayer::showCurrencies() {
    if (m_goldLabel) m_goldLabel->setString(std::to_string(GlobalData::getUserGold()));
    if (m_silverLabel) m_silverLabel->setString(std::to_string(GlobalData::getUserCopper()));
}

void MakeMoneyLayer::showFreeCount(const Json::Value& m) {
    // Added as long long, because the sum of two ints may not fit an int; the result is then held
    // within the int range.
    const long long left = static_cast<long long>(jsonInt(m, "freeNum")) + jsonInt(m, "vipCount");
    m_freeLeft = left > INT_MAX ? INT_MAX : (left < INT_MIN ? INT_MIN : static_cast<int>(left));
    // The label shows "freeNum" alone, while m_freeLeft, which sendMsgMakeMoney checks, includes
    // "vipCount": 3 and 2 show 3 and allow 5 shakes.
    if (m_freeCountLabel) m_freeCountLabel->setString(std::to_string(jsonInt(m, "freeNum")));
}

void MakeMoneyLayer::getMsgInitData(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // A repeated reply only refreshes what the first one built.
    if (!m_freeCountLabel) {
        const float captionY = panelBottom() - 25;
        const float x = panelLeft() + 30;
        float right = x;
        if (VariableLabelTTF* row = VariableLabelTTF::create()) {
            row->addTTF("今日", kFont, 12);
            row->addTTF("免费", kFont, 12, kGreen);
            row->addTTF("次数：", kFont, 12);
            row->setPosition(x, captionY - 6);
            addChild(row);
            // The number follows straight after the caption; without a caption it starts at x.
            right = x + row->getTotalWidth();
        }
        m_freeCountLabel = leftLabel("", 14, engine::Point(right, captionY));
        if (m_freeCountLabel) {
            m_freeCountLabel->setColor(kGreen);
            addChild(m_freeCountLabel);
        }
        // Must be set before buildAidControls and showPrice, which both place their parts from it.
        m_freeCountY = captionY;
        buildAidControls();
    }
    showFreeCount(m);
    showPrice(jsonInt(m, "gold"));
}

// Called once, from the first state reply. Everything is placed around the point aid, 22 points
// below the free count and 60 right of the middle.
void MakeMoneyLayer::buildAidControls() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Point aid(win.width / 2 + 60, m_freeCountY - 22);
    m_aidButton = BaseButton::create("0026_0027.png", "0026_0010.png", true);
    if (m_aidButton) {
        m_aidButton->setScaleX(1.4f);
        m_aidButton->setPosition(aid);
        // No id is set here, since sendMsgMakeMoney takes every button other than kFreeButtonId
        // for the paid one.
        m_aidButton->setTouchEvent(this, event_selector(MakeMoneyLayer::sendMsgMakeMoney));
        addChild(m_aidButton);
    }
    // A second button at the same place, without a handler; being separate, its picture escapes
    // the 1.4 stretch of the button below.
    if (BaseButton* caption = BaseButton::create("0012_0051.png", "0012_0050.png", true)) {
        caption->setPosition(aid);
        addChild(caption);
    }
    struct Step {
        const char* normal;
        const char* pressed;
        int id;
        float dx;
    };
    const Step steps[] = {{"0050_0001.png", "0050_0004.png", kMinusId, -60}, {"0050_0002.png", "0050_0005.png", kPlusId, 60}};
    for (const Step& s : steps) {
        BaseButton* b = BaseButton::create(s.normal, s.pressed, true);
        if (!b) continue;
        b->setID(s.id);
        b->setPosition(aid.x + s.dx, aid.y - 35);
        b->setTouchEvent(this, event_selector(MakeMoneyLayer::addOrReduce));
        addChild(b);
    }
    m_countBox = GameEditBox::create(engine::Size(65, 23), engine::Scale9Sprite::createWithSpriteFrameName("0016_0020.png"));
    m_boxDelegate = AotoEditBoxDelegate::create();
    // The box is optional: without it countFromBox reports 0 and setCount does nothing.
    if (!m_countBox) return;
    m_countBox->setMaxLength(3);
    m_countBox->setInputMode(engine::EditBoxInputMode::Decimal);
    m_countBox->setPosition(aid.x, aid.y - 34);
    m_countBox->setDelegate(m_boxDelegate);
    m_countBox->setText("1");
    addChild(m_countBox);
}

void MakeMoneyLayer::showPrice(int gold) {
    // The label is made anew for every price, so the old one has to go first or the two texts
    // would overlap.
    if (m_priceLabel) removeChild(m_priceLabel, true);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_priceLabel = GameLabelTTF::create(priceMarkup(gold), kFont, 15, 95);
    if (!m_priceLabel) return;
    // Anchored at the top middle, so a price that wraps to more lines grows downwards and its
    // first line stays put.
    m_priceLabel->setAnchorPoint(engine::Point(0.5f, 1));
    m_priceLabel->setPosition(win.width / 2 - 65, m_freeCountY - 15);
    addChild(m_priceLabel);
}

// Reads the count from the box: false if there is anything but digits, and then count is 0. An
// empty or missing box is not an error but gives true with 0, so callers that need at least 1
// check for it themselves. "12" gives 12, "007" gives 7, "12a" fails.
bool MakeMoneyLayer::countFromBox(int& count) const {
    count = 0;
    if (!m_countBox) return true;
    long long n = 0;
    for (char c : m_countBox->getText()) {
        if (c < '0' || c > '9') return false;
        // Stops growing once past INT_MAX, so a digit string of any length cannot overflow n; the
        // rest is still checked for non-digits and the result is cut to INT_MAX.
        if (n <= INT_MAX) n = n * 10 + (c - '0');
    }
    count = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    return true;
}

void MakeMoneyLayer::setCount(int count) {
    if (m_countBox) m_countBox->setText(std::to_string(count));
}

void MakeMoneyLayer::sendMsgMakeMoney(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    GlobalData* data = GlobalData::Instance();
    // Checked before the two kinds of shake part, so a player below this level can start neither.
    if (data->getlevel() < kFirstLevel) {
        SocketDataAndLoad::popMessage("五级以下无法摇动摇钱树！", 10);
        return;
    }
    if (button->getID() == kFreeButtonId) {
        if (m_freeLeft <= 0) {
            SocketDataAndLoad::popMessage("免费次数已经用光，请使用仙人相助", 10);
            return;
        }
        GameCommand::send(kFreeShakeMsg, {"0"});
        // Both kinds of reply arrive in getMoney, which has nothing but this flag to tell whether
        // "copper" or "totalCopper" holds the amount.
        m_lastFree = true;
        if (data->getlevel() <= kGuideLevel) engine::NotificationCenter::getInstance()->postNotification("ShowDuGuideMsg");
        // The money-tree guide's next step (MakeMoneyGuideLayer) follows on that post.
        return;
    }
    int count = 0;
    if (!countFromBox(count)) {
        SocketDataAndLoad::popMessage("请正确输入仙人相助次数", 10);
        return;
    }
    // From 2 upwards only the total price is asked for; the shakes themselves are sent when the
    // dialog is confirmed.
    GameCommand::send(count >= 2 ? kAidPriceMsg : kAidShakeMsg, {std::to_string(count)});
    // Cleared already when only the price is requested, because sendMsgGodHelp sends the paid
    // shake later without touching the flag.
    m_lastFree = false;
}

void MakeMoneyLayer::addOrReduce(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    int count = 0;
    // Text that is not a number, an empty box and 0 all count as 1 before the step, so plus then
    // gives 2 and minus stays at 1.
    if (!countFromBox(count) || count < 1) count = 1;
    // Brought down to the limit before the step, so minus on a larger number gives kMaxCount - 1.
    if (count > kMaxCount) count = kMaxCount;
    if (button->getID() == kPlusId && count < kMaxCount) ++count;
    if (button->getID() == kMinusId && count > 1) --count;
    setCount(count);
}

// The dialog's OK. It hands back no count, so the number is read from the box again at this
// moment.
void MakeMoneyLayer::sendMsgGodHelp() {
    int count = 0;
    countFromBox(count);
    GameCommand::send(kAidShakeMsg, {std::to_string(count)});
}

void MakeMoneyLayer::popUpGodHelpDialog(InputMessage* message) {
    if (!message) return;
    int count = 0;
    countFromBox(count);
    // Removed by its tag, so a second price reply replaces an open dialog instead of covering it.
    removeChildByTag(kDialogTag, true);
    GodHelpDialog* dialog = GodHelpDialog::create(this, callfunc_selector(MakeMoneyLayer::sendMsgGodHelp),
                                                  jsonInt(message->value, {"m", "totalGold"}), count);
    if (dialog) addChild(dialog, 0, kDialogTag);
}

void MakeMoneyLayer::getMoney(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // The result is here, so a dialog that is still open has served its purpose.
    removeChildByTag(kDialogTag, true);
    // "maxRate" wins over "copperRate", and without either the rate is 1: 2 and 5 together give 5.
    // Only a rate above 1 gets the larger figure with its multiplier.
    int rate = m.isMember("copperRate") ? jsonInt(m, "copperRate") : 1;
    if (m.isMember("maxRate")) rate = jsonInt(m, "maxRate");
    const int amount = jsonInt(m, m_lastFree ? "copper" : "totalCopper");
    if (rate > 1) {
        floatMultipliedAmount(amount, rate);
    } else {
        floatPlainAmount(amount);
    }
    playShake();
    showPrice(jsonInt(m, "gold"));
    showCurrencies();
    // A paid shake leaves the free count as it was.
    if (m_lastFree) showFreeCount(m);
}

void MakeMoneyLayer::floatPlainAmount(int amount) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The digit sheet starts at '0' with cells of 13 by 18, so '7' is drawn from the eighth cell.
    engine::LabelAtlas* figure =
        engine::LabelAtlas::create(std::to_string(amount), "MainView/0012_0047.png", 13, 18, '0');
    if (!figure) return;
    figure->setAnchorPoint(engine::Point(0, 0));
    figure->setPosition(win.width / 2 - 20, panelBottom() + 15);
    addChild(figure, 1);
    const float mid = figure->getContentSize().height / 2;
    // The two pictures flank the number: one ends at its left edge, x = 0, and the other begins at
    // its right edge.
    engine::Sprite* sides[] = {
        attached(engine::Sprite::createWithSpriteFrameName("0012_0045.png"), engine::Point(1, 0.5f), engine::Point(0, mid)),
        attached(engine::Sprite::createWithSpriteFrameName("0012_0044.png"), engine::Point(0, 0.5f),
                 engine::Point(figure->getContentSize().width, mid)),
    };
    for (engine::Sprite* s : sides) {
        if (!s) continue;
        figure->addChild(s);
        // Given the same one-second fade as the number, so that the three pieces vanish together.
        s->runAction(engine::FadeOut::create(1));
    }
    figure->runAction(engine::FadeOut::create(1));
    // Runs beside the fade as an action of its own; when the rise ends, removeSilvelSp takes the
    // number and its side pictures away together.
    figure->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveBy::create(1, engine::Point(0, 30)),
        engine::CallFuncN::create(this, callfuncN_selector(MakeMoneyLayer::removeSilvelSp))));
}

void MakeMoneyLayer::floatMultipliedAmount(int amount, int rate) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const char* font = "MainView/0012_0061.png";
    engine::LabelAtlas* figure = engine::LabelAtlas::create(std::to_string(amount), font, 18, 23, '0');
    if (!figure) return;
    figure->setAnchorPoint(engine::Point(0, 0));
    figure->setPosition(win.width / 2 - 40, panelBottom() - 15);
    addChild(figure, 1);
    const engine::Size size = figure->getContentSize();
    const float mid = size.height / 2;
    float left = 0;
    if (engine::LabelAtlas* times = engine::LabelAtlas::create(std::to_string(rate), font, 18, 23, '0')) {
        times->setScale(1.5f);
        times->setAnchorPoint(engine::Point(1, 0.5f));
        times->setPosition(0, mid);
        figure->addChild(times);
        // The content size does not include the scale, so it is applied by hand: a one-digit rate
        // is 18 wide and takes 27, which puts the next picture's right edge at -27.
        left = -times->getContentSize().width * 1.5f;
    }
    if (engine::Sprite* s = attached(engine::Sprite::create("MainView/0012_0165.png"), engine::Point(1, 0.5f),
                                     engine::Point(left, mid)))
        figure->addChild(s);
    if (engine::Sprite* s = attached(engine::Sprite::create("MainView/0012_0161.png"), engine::Point(0, 0.5f),
                                     engine::Point(size.width, mid)))
        figure->addChild(s);
    figure->runAction(engine::FadeOut::create(1));
    // The sequence below removes the node after one second, halfway through this action, so the
    // number has grown to about 1.25 by then.
    figure->runAction(engine::ScaleTo::create(2, 1.5f));
    figure->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveBy::create(1, engine::Point(0, 30)),
        engine::CallFuncN::create(this, callfuncN_selector(MakeMoneyLayer::removeSilvelSp))));
}

void MakeMoneyLayer::playShake() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* shake = animated("yqdl", 0.04f, false);
    if (!shake) return;
    shake->setPosition(win.width / 2, win.height / 2);
    // Added after the amount and with the same order, so the shake is drawn over it; animated()
    // removes it after its single pass.
    addChild(shake, 1);
}

void MakeMoneyLayer::removeSilvelSp(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void MakeMoneyLayer::waitEditBoxChange(engine::Ref*) {
    // Whichever box changed, the page checks its own.
    if (!m_countBox) return;
    int count = 0;
    // Keeps the box within 1 to kMaxCount after every change, so clearing it brings back 1 at
    // once. A corrected value passes both checks, so if setting the text causes another notice,
    // that one changes nothing.
    if (!countFromBox(count) || count < 1) {
        setCount(1);
    } else if (count > kMaxCount) {
        setCount(kMaxCount);
    }
}

// Nothing needs doing when editing begins or ends, but routes() binds both handlers, so they have
// to exist.
void MakeMoneyLayer::waitEditBoxDidBegin(engine::Ref*) {}
void MakeMoneyLayer::waitEditBoxDidEnd(engine::Ref*) {}
