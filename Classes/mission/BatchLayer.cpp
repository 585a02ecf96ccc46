/*
 * Repeats a sweep of one stage a chosen number of times, one request at a time, and logs each
 * result. startBatch fixes the target and starts a timer; each tick of sendMsgDuringTime sends the
 * next request only when the last one is settled, and reflushMainLayer counts the reply and adds
 * its line. When the count reaches the target, the following tick calls stop. The start button's
 * id is the running state, and the batching flag in GlobalData keeps the panel from being closed
 * during a run. Stage figures sit in their own layer, redrawn with each reply.
 */
#include "mission/BatchLayer.h"

#include <cstdio>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/BuyDialog.h"
#include "store/PurchaseReply.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/GameLabelTTF.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

namespace {

const engine::Color3B kYellow(255, 255, 0);
const engine::Color3B kGreen(0, 255, 0);
// Anchor for text that follows a caption: x is then its left edge, so a longer number grows to the
// right only.
const engine::Point kLeft(0, 0.5f);
constexpr float kFrameWidth = 305;
constexpr float kFrameHeight = 210;
constexpr const char* kHint =
    "<font color=\"#00ff00\">当体力不足时</font><font color=\"#ff0000\">自动</font>"
    "<font color=\"#00ff00\">使用包裹内体力丹直至扫荡结束！</font>";

void notify(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

engine::LabelTTF* coloured(engine::Node* parent, const std::string& text, float x, float y,
                           const engine::Color3B& colour, const engine::Point& anchor = engine::Point(0.5f, 0.5f)) {
    engine::LabelTTF* label = ScreenParts::label(parent, text, 12, engine::Point(x, y), engine::colors::white, anchor);
    if (label) label->setColor(colour);
    return label;
}

std::string number(int value) { return std::to_string(value); }

} // namespace

// Written out because the stage id must reach the constructor. The panel comes back autoreleased,
// so the caller has to add it to a parent to keep it.
BatchLayer* BatchLayer::create(int stageId) {
    auto* panel = new BatchLayer(stageId);
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Also runs after an init that failed halfway, hence the test. Unlinking the delegate keeps the
// box from calling it while the panel goes away.
BatchLayer::~BatchLayer() {
    if (m_countBox) m_countBox->setDelegate(nullptr);
}

// Fails only for the parts that later code uses untested: the frame, the log view, the count box
// with its delegate, and the start button. A missing decoration or lesser button is simply left
// out.
bool BatchLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;

    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0004_0084.png");
    if (!frame) return false;
    frame->setPreferredSize(engine::Size(kFrameWidth, kFrameHeight));
    ScreenParts::place(this, frame, engine::Point(cx, cy + 97));
    engine::Sprite* titleBar = ScreenParts::place(frame, engine::Sprite::create("MainView/0014_0302.png"),
                                                  engine::Point(kFrameWidth / 2, 20));
    if (titleBar) titleBar->setScaleX(1.4f);
    ScreenParts::place(frame, engine::Sprite::createWithSpriteFrameName("0004_0082.png"),
                       engine::Point(kFrameWidth / 2 - 14, 20));

    m_closeBtn = ScreenParts::closeButton(this, event_selector(BatchLayer::closeBtnPressed));
    if (m_closeBtn) {
        m_closeBtn->expansionTouchRect(-10, -15, 20, 30);
        ScreenParts::place(this, m_closeBtn, engine::Point(cx + 135, cy + 218));
    }

    const engine::Size logSize(kFrameWidth - 30, kLogHeight);
    m_logView = engine::ScrollView::create(logSize);
    if (!m_logView) return false;
    m_logView->setDirection(engine::ScrollViewDirection::Vertical);
    // Content and view begin equally large, so there is nothing to scroll until addScrollText
    // enlarges the content.
    m_logView->setContentSize(logSize);
    // Asked before the campaign screen under the panel, which swallows.
    m_logView->setTouchMode(engine::TouchMode::OneByOne);
    m_logView->setSwallowsTouches(false);
    m_logView->setTouchPriority(TouchPriority::kScreen);
    m_logView->setTouchEnabled(true);
    // Puts the view's lower left corner inside the frame: cy + 97 - 105 + 30 = cy + 22, and cx -
    // 152.5 + 17 = cx - 135.5.
    m_logView->setPosition(cx - kFrameWidth / 2 + 17, cy + 97 - kFrameHeight / 2 + 30);
    addChild(m_logView);

    m_progress = GameLabelTTF::create("", "Thonburi", 13, 0);
    if (m_progress) {
        m_progress->setAnchorPoint(kLeft);
        m_progress->setPosition(cx + 20, cy + 12);
        addChild(m_progress);
        showProgress();
    }
    ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName("0000_0115.png"),
                       engine::Point(cx - 130, cy - 22));
    ScreenParts::place(this, engine::Sprite::createWithSpriteFrameName("0000_0114.png"),
                       engine::Point(cx - 45, cy - 22));

    // The changing numbers live apart from the fixed controls, so getDataReflush can clear them
    // all without touching a button or the count box.
    m_figures = engine::Layer::create();
    addChild(m_figures);

    m_buyBtn = BaseButton::create("0008_0061.png", "0008_0060.png", true);
    if (m_buyBtn) {
        m_buyBtn->setBtnName("购买体力丹", "Thonburi", 12);
        m_buyBtn->expansionTouchRect(0, -15, 0, 30);
        m_buyBtn->setTouchEvent(this, event_selector(BatchLayer::buyTili));
        ScreenParts::place(this, m_buyBtn, engine::Point(cx + 105, cy - 42));
    }

    coloured(this, "扫荡次数:", cx - 115, cy - 72, kYellow);
    m_countBox = GameEditBox::create(engine::Size(75, 20), engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png"));
    m_boxDelegate = AotoEditBoxDelegate::create();
    if (!m_countBox || !m_boxDelegate) return false;
    // Three characters still allow up to 999; waitEditBoxDidChange brings a larger number down to
    // kMaxCount.
    m_countBox->setMaxLength(3);
    m_countBox->setInputMode(engine::EditBoxInputMode::Decimal);
    m_countBox->setText("1");
    // Edits reach this panel as the delegate's two notifications, which routes() ties to the
    // waitEditBox methods.
    m_countBox->setDelegate(m_boxDelegate);
    ScreenParts::place(this, m_countBox, engine::Point(cx - 47, cy - 73));

    m_checkBox = BaseButton::create("0008_0002.png", true);
    if (m_checkBox) {
        m_checkBox->expansionTouchRect(-15, -15, 30, 30);
        m_checkBox->setTouchEvent(this, event_selector(BatchLayer::clickBtnSet));
        ScreenParts::place(this, m_checkBox, engine::Point(cx - 130, cy - 107));
    }

    m_startBtn = BaseButton::create("0007_0010.png", "0007_0009.png", true);
    if (!m_startBtn) return false;
    // isRunning reads this id; there is no separate flag for a run.
    m_startBtn->setID(kIdle);
    m_startBtn->setScaleX(1.15f);
    m_startBtn->setTouchEvent(this, event_selector(BatchLayer::startBatch));
    ScreenParts::place(this, m_startBtn, engine::Point(cx, cy - 150));
    // A second button drawn over the start button as its caption. It has no event of its own and
    // no member pointer: stop and addScrollText find it by tag to change its picture.
    if (BaseButton* caption = BaseButton::create("0004_0080.png", "0004_0081.png", true)) {
        caption->expansionTouchRect(-5, -15, 10, 30);
        ScreenParts::place(this, caption, engine::Point(cx, cy - 150));
        caption->setTag(kCaptionTag);
    }

    // The answer goes to initMainLayer, whose route is connected in onEnter, so the panel should
    // be added to the scene right after create.
    GameCommand::send(kFiguresMsg, {kFiguresArgument});
    return true;
}

// Purchase replies are not listed: BuyDialog is handed getMsgBuy directly.
const MessageRoutes& BatchLayer::routes() {
    static const MessageRoutes r{{{kFiguresMsg, msg_selector(BatchLayer::initMainLayer)},
                                  {kSweepMsg, msg_selector(BatchLayer::reflushMainLayer)}},
                                 {{AotoEditBoxDelegate::kChangedMsg,
                                   callfuncO_selector(BatchLayer::waitEditBoxDidChange)},
                                  {AotoEditBoxDelegate::kDidEndMsg,
                                   callfuncO_selector(BatchLayer::waitEditBoxDidEnd)}}};
    return r;
}

void BatchLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
    // The same notification is posted again in onExit, so its listeners hear from the panel once
    // on entering and once on leaving.
    notify("MISSION_SPRITE_ISVISIBLE");
}

void BatchLayer::onExit() {
    routes().leave(this);
    notify("MISSION_SPRITE_ISVISIBLE");
    notify("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG");
    // Clears the flag even if the panel is taken away in the middle of a run, when stop has not
    // been called.
    GlobalData::Instance()->setIsBatching(false);
    GameLayer::onExit();
}

// ---- replies ------------------------------------------------------------------------------------

void BatchLayer::getDataReflush(const Json::Value& record) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    // Labels are made anew each time. Pointers to them must not be kept across replies, which is
    // why gold and pill count get tags for getMsgBuy to look up.
    m_figures->removeAllChildren();
    if (engine::LabelTTF* gold = coloured(m_figures, number(jsonInt(record, "gold")), cx - 115, cy - 22, kGreen, kLeft))
        gold->setTag(kGoldTag);
    coloured(m_figures, number(jsonInt(record, "copper")), cx - 34, cy - 22, kGreen, kLeft);
    coloured(m_figures, "体力值:", cx - 120, cy - 42, kYellow);
    char stamina[32];
    // Two ints need at most 11 characters each, so with slash and terminator 24 of the 32 bytes
    // are used.
    std::snprintf(stamina, sizeof stamina, "%d/%d", jsonInt(record, "strength"), jsonInt(record, "maxStrength"));
    coloured(m_figures, stamina, cx - 95, cy - 42, kGreen, kLeft);
    coloured(m_figures, "持有体力丹:", cx, cy - 42, kYellow);
    if (engine::LabelTTF* pills = coloured(m_figures, number(jsonInt(record, "propCount")), cx + 41, cy - 42, kGreen, kLeft))
        pills->setTag(kPillCountTag);
    // The blanks in this text leave room for the number drawn separately at cx + 92 in another
    // colour; text, font size and that position have to be changed together.
    coloured(m_figures, "(当前体力可扫荡:        次)", cx - 5, cy - 72, kGreen, kLeft);
    // Kept beyond drawing: the tick box logic compares the chosen count with it.
    m_affordable = jsonInt(record, "maxCount");
    coloured(m_figures, number(m_affordable), cx + 92, cy - 72, kYellow, kLeft);
    if (GameLabelTTF* hint = GameLabelTTF::create(kHint, "Thonburi", 12, 250)) {
        hint->setAnchorPoint(engine::Point(0, 1));
        hint->setPosition(cx - 112, cy - 92);
        m_figures->addChild(hint);
    }
}

void BatchLayer::initMainLayer(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // Here the figures lie directly in "m"; in a sweep reply they are nested one level deeper,
    // under "info".
    getDataReflush(m);
    m_purchaseLimit = jsonInt(m, "propBuyLimit");
    m_pillPrice = jsonInt(m, "propPrice");
    m_pillPropId = jsonInt(m, "propId");
    // Used by the next startBatch, which raises too small a value to kMinInterval; a run already
    // going keeps its timer.
    m_interval = static_cast<float>(jsonDouble(m, "interval"));
}

// Builds one log line as markup: the sweep's number, win or loss, copper and experience, then any
// special items. Items A x2 and B x1 end the line as "Ax2、Bx1。"; with no items the line stops
// after the basic reward.
std::string BatchLayer::sweepLine(int done, const Json::Value& m) {
    std::string line = "第<font color=\"#00ff00\">" + number(done) + "</font>次扫荡，";
    line += jsonInt(m, "isLose") == 0 ? "<font color=\"#00ff00\">战斗胜利</font>，获得基础奖励: "
                                      : "<font color=\"#ff0000\">战斗失败</font>，获得基础奖励: ";
    line += number(jsonInt(m, "copper")) + "银币，" + number(jsonInt(m, "exp")) + "经验。";
    const Json::Value& items = jsonArray(m, "items");
    if (items.empty()) return line;
    line += "<font color=\"#ff0000\">特别奖励: </font>";
    for (Json::ArrayIndex i = 0; i < items.size(); ++i) {
        const Json::Value& item = items[i];
        // The name is data inside markup, so it is escaped; otherwise characters in it could be
        // read as tags.
        line += "<font color=\"#" + qualityTextColor(jsonInt(item, "quality")) + "\">" +
                GameLabelTTF::escape(jsonString(item, "name")) + "</font>x" + number(jsonInt(item, "num"));
        line += i + 1 < items.size() ? "、" : "。";
    }
    return line;
}

void BatchLayer::reflushMainLayer(InputMessage* message) {
    if (!message) return;
    // Lets the next tick send again. A null message returns before this, and the tick then relies
    // on its lock test to go on.
    m_inFlight = false;
    const Json::Value& m = jsonObject(message->value, "m");
    getDataReflush(jsonObject(m, "info"));
    // Raised before the line is written, so the first sweep is numbered 1 and the progress text
    // agrees with the log.
    ++m_done;
    showProgress();
    addScrollText(sweepLine(m_done, m));
}

void BatchLayer::getMsgBuy(InputMessage* message) {
    // The dialog closes on whatever comes back, a refusal or an empty reply included.
    removeChildByTag(kBuyDialogTag, true);
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    const int status = jsonInt(m, "status");
    if (status != PurchaseReply::kBought) {
        PurchaseReply::showRefusal(status);
        return;
    }
    // Before the first figures reply no such label exists; the cast then gives null and the update
    // is skipped.
    if (auto* pills = dynamic_cast<engine::LabelTTF*>(m_figures->getChildByTag(kPillCountTag)))
        pills->setString(number(jsonInt(m, "count")));
    if (auto* gold = dynamic_cast<engine::LabelTTF*>(m_figures->getChildByTag(kGoldTag)))
        gold->setString(number(GlobalData::getUserGold()));
    // The next dialog opened by buyTili gets this new limit.
    m_purchaseLimit = jsonInt(m, "propBuyLimit");
}

// ---- the run ---------------------------------------------------------------------------------------

bool BatchLayer::isRunning() const { return m_startBtn && m_startBtn->getID() == kRunning; }

void BatchLayer::showProgress() {
    if (!m_progress) return;
    char text[160];
    std::snprintf(text, sizeof text, "<font color=\"#ff0000\">%d</font><font color=\"#00ff00\">/%d</font>", m_done,
                  m_target);
    m_progress->setText(text);
}

// One button serves both ways: pressed during a run it stops it, otherwise it clears the log and
// starts a new run.
void BatchLayer::startBatch(engine::Ref*, unsigned int) {
    if (isRunning()) {
        stop();
        return;
    }
    engine::log("开始扫荡%f", m_interval);
    GlobalData::Instance()->setIsBatching(true);
    // Lines of the previous run go, and the content shrinks back to the view's starting height, so
    // the new log does not begin with an empty stretch to scroll.
    if (m_logHeight > 0 || !m_logView->getContainer()->getChildren().empty()) {
        m_logView->getContainer()->removeAllChildren();
        const engine::Size size(m_logView->getViewSize().width, kLogHeight);
        m_logView->getContainer()->setContentSize(size);
        m_logView->setContentSize(size);
        m_logHeight = 0;
    }
    // Read once, so typing in the box during a run does not move the target.
    m_target = boxNumber();
    m_done = 0;
    // The timer is set before the direct call below, which sends the first request without waiting
    // an interval. The order matters for a count of 0: that call finds nothing to do and runs
    // stop, which must find the timer in place to remove it.
    schedule(schedule_selector(BatchLayer::sendMsgDuringTime), m_interval < kMinInterval ? kMinInterval : m_interval);
    sendMsgDuringTime(0);
}

// For a target of 2: the start sends the first request, a tick after its reply has m_done 1 and
// sends the second, and a tick after that reply has m_done 2 and stops. A tick that finds the
// request still locked just waits for the next one.
void BatchLayer::sendMsgDuringTime(float) {
    m_startBtn->setID(kRunning);
    if (m_inFlight) {
        // Answered, refused or expired: the link no longer holds its lock.
        if (SocketDataAndLoad::Instance()->getLockedId() == kSweepMsg) return;
        // The request ended without a counted reply, so m_done is unchanged and the same sweep is
        // asked for again below.
        m_inFlight = false;
    }
    if (m_done < m_target) {
        GameCommand::send(kSweepMsg, {number(m_stageId)});
        m_inFlight = true;
        return;
    }
    // The run ends on the tick after the last reply, not with the reply itself.
    stop();
}

// Serves both the finished run and the player's own stop. The progress text is not redrawn, so a
// finished run keeps showing, say, 2/2 although m_done is 0 again. m_inFlight is left alone: a run
// restarted at once still waits for the request under way.
void BatchLayer::stop() {
    unschedule(schedule_selector(BatchLayer::sendMsgDuringTime));
    m_startBtn->setID(kIdle);
    m_done = 0;
    GlobalData::Instance()->setIsBatching(false);
    auto* caption = dynamic_cast<BaseButton*>(getChildByTag(kCaptionTag));
    // Takes back the picture change addScrollText made with the first line of the run.
    if (caption && caption->getTopImg()) {
        caption->setTopImg(nullptr);
        caption->setOpacity(255);
    }
}

void BatchLayer::addScrollText(const std::string& line) {
    auto* caption = dynamic_cast<BaseButton*>(getChildByTag(kCaptionTag));
    // The top image doubles as a mark that the change is done, so it happens once a run, with the
    // first result and not with the press on start.
    if (caption && !caption->getTopImg()) {
        caption->setOpacity(0);
        caption->setTopImg(engine::Sprite::createWithSpriteFrameName("0004_0085.png"));
    }
    // 275 is the log view's width, kFrameWidth - 30; the two must change together or lines will be
    // cut or wrap early.
    GameLabelTTF* label = GameLabelTTF::create(line, "Thonburi", 13, 275);
    if (!label) return;
    // Anchored at the top left and put at y 0, the new line starts just below the visible area and
    // slides up into it.
    label->setAnchorPoint(engine::Point(0, 1));
    label->setPosition(0, 0);
    engine::Node* container = m_logView->getContainer();
    container->addChild(label);
    m_logHeight += label->getContentSize().height;
    // Each line rises to sit on the ones after it; a move still running is
    // replaced by one to the new place, so quick answers never overlap lines.
    float top = 0;
    const std::vector<engine::Node*>& lines = container->getChildren();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        top += (*it)->getContentSize().height;
        (*it)->stopAllActions();
        (*it)->runAction(engine::MoveTo::create(0.5f, engine::Point(0, top)));
    }
    // Up to the view's height the content size stays; beyond it the content takes the full height
    // of the lines, so the oldest one can still be reached by scrolling.
    if (m_logHeight > m_logView->getContentSize().height) {
        const engine::Size size(m_logView->getViewSize().width, m_logHeight);
        container->setContentSize(size);
        m_logView->setContentSize(size);
    }
}

// ---- controls ----------------------------------------------------------------------------------------

int BatchLayer::boxNumber() const { return m_countBox ? jsonToInt(Json::Value(m_countBox->getText())) : 0; }

// The tick picture is itself the state; no flag is kept beside it.
bool BatchLayer::isTicked() const { return m_checkBox && m_checkBox->getTopImg(); }

void BatchLayer::setTicked(bool ticked) {
    if (!m_checkBox) return;
    m_checkBox->setTopImg(ticked ? engine::Sprite::createWithSpriteFrameName(kTickImage) : nullptr);
}

void BatchLayer::waitEditBoxDidChange(engine::Ref*) {
    // The number written back is no longer above the limit, so a change notice caused by setText
    // ends here.
    if (boxNumber() > kMaxCount) m_countBox->setText(number(kMaxCount));
}

void BatchLayer::waitEditBoxDidEnd(engine::Ref*) { setTicked(!isTicked() && boxNumber() > m_affordable); }

// Setting the tick leaves the number alone. Removing it lowers the count to what the current
// stamina covers: 50 with 12 affordable becomes 12, while 8 stays 8.
void BatchLayer::clickBtnSet(engine::Ref*, unsigned int) {
    if (!isTicked()) {
        setTicked(true);
        return;
    }
    setTicked(false);
    if (boxNumber() > m_affordable) m_countBox->setText(number(m_affordable));
}

void BatchLayer::closeBtnPressed(engine::Ref*, unsigned int) {
    // During a run the player gets a message instead and has to stop the run first.
    if (GlobalData::Instance()->getIsBatching()) {
        SocketDataAndLoad::popMessage(kBusyText, 10);
        return;
    }
    // Removal from the parent may drop the last reference while this method is still running; the
    // extra one keeps the object alive until the end.
    retain();
    removeFromParentAndCleanup(true);
    release();
}

// Price, item and limit come from the latest replies. The tag is how getMsgBuy finds the dialog to
// close it.
void BatchLayer::buyTili(engine::Ref*, unsigned int) {
    BuyDialog* dialog = BuyDialog::create(m_pillPropId, m_pillPrice, this, nullptr,
                                          msg_selector(BatchLayer::getMsgBuy), m_purchaseLimit, 0);
    if (dialog) addChild(dialog, 0, kBuyDialogTag);
}

void BatchLayer::sendMsgBuy() { engine::log("购买体力丹"); }
