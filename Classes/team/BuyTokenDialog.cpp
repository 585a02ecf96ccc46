/*
 * Lets the player spend a dungeon token on a boss or buy one first. The caller creates the dialog
 * and then passes the prop, boss and count to showInfo; the confirm button is off until a token is
 * known to be there. Buying sends a request and leaves the dialog open, and a successful reply
 * raises the local count and turns confirm on. Confirming opens the boss's team list through the
 * dungeon layer and closes the dialog.
 */
#include "team/BuyTokenDialog.h"

#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/DuMainLayer.h"
#include "team/DuTeamLayer.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

// The object joins the autorelease pool only after init succeeds; on failure nothing else owns it,
// so it is deleted here and the caller gets null.
BuyTokenDialog* BuyTokenDialog::create() {
    auto* dialog = new BuyTokenDialog();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool BuyTokenDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    setTitleName("0019_0001.png");
    if (engine::Scale9Sprite* plate = engine::Scale9Sprite::create("MainView/0019_0010.png")) {
        const engine::Size o = plate->getOriginalSize();
        plate->setPreferredSize(engine::Size(o.width, o.height * 1.3f));
        plate->setPosition(w / 2, h / 2 - 10);
        addChild(plate);
    }
    ScreenParts::label(this, ScreenParts::tr("此次挑战需要一个副本令牌，你确定挑战吗？"), 12, Point(w / 2, h / 2 + 20));
    m_countLabel = VariableLabelTTF::create();
    if (m_countLabel) {
        m_countLabel->addTTF(ScreenParts::tr("当前副本令牌数量:"), ScreenParts::kFont, 12, engine::colors::green);
        // This is the part with id 1, which showCount looks up and rewrites, so it has to stay
        // second. The "0" stands until showInfo is called.
        m_countLabel->addTTF("0", ScreenParts::kFont, 12, engine::colors::red);
        m_countLabel->setPosition(w / 2 - 120, h / 2 - 20);
        addChild(m_countLabel);
    }
    m_confirm = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(w / 2 - 60, h / 2 - 45), this,
                                    event_selector(BuyTokenDialog::pressBtn), kConfirmId, ScreenParts::tr("确定"));
    m_buy = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", Point(w / 2 + 60, h / 2 - 45), this,
                                event_selector(BuyTokenDialog::pressBtn), kBuyId, ScreenParts::tr("购买副本令牌"));
    for (BaseButton* b : {m_confirm, m_buy}) {
        if (b) b->setTouchPriority(kTouchPriority);
    }
    if (m_buy && m_buy->getBtnName()) m_buy->getBtnName()->setScaleX(0.9f);
    // Enabled by showInfo when there is a token to spend.
    if (m_confirm) m_confirm->setIsTouch(false);
    return true;
}

const MessageRoutes& BuyTokenDialog::routes() {
    static const MessageRoutes r{{{kMsgBuy, msg_selector(BuyTokenDialog::getBuyTokenMsg)}}};
    return r;
}

void BuyTokenDialog::onEnter() {
    BaseDialogLayer::onEnter();
    routes().enter(this);
}

void BuyTokenDialog::onExit() {
    // Sent on every exit from the stage, so the boss list is asked to refresh even when nothing
    // was bought.
    TeamNotices::post(TeamNotices::kRefreshBossList);
    routes().leave(this);
    BaseDialogLayer::onExit();
}

void BuyTokenDialog::showInfo(int propId, int bossId, int tokenCount) {
    m_propId = propId;
    m_bossId = bossId;
    m_tokenCount = tokenCount;
    showCount();
    // With a count of 0 the button stays off, as init left it, until a purchase succeeds.
    if (m_confirm && tokenCount > 0) m_confirm->setIsTouch(true);
}

void BuyTokenDialog::showCount() {
    if (!m_countLabel) return;
    if (engine::LabelTTF* count = m_countLabel->getLabelByID(1)) count->setString(std::to_string(m_tokenCount));
    // A new count can be wider than the old one, as from 9 to 10, so the parts are laid out again.
    m_countLabel->refreshPosition();
}

void BuyTokenDialog::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kBuyId) {
        // The count isn't touched here; it changes only when the reply reports success.
        GameCommand::send(kMsgBuy, {GameCommand::unsignedArg(m_propId), "1"});
        return;
    }
    // Any button other than the buy button counts as confirm. Without a dungeon layer the dialog
    // simply closes.
    if (DuMainLayer* dungeon = DuMainLayer::getInstance()) dungeon->openTeamList(m_bossId, DuTeamLayer::kModeToken);
    closeCallback(this, BaseButton::kButtonEvent);
}

void BuyTokenDialog::getBuyTokenMsg(InputMessage* msg) {
    if (!msg) return;
    switch (jsonInt(msg->value, {"m", "status"})) {
    case 1:
        SocketDataAndLoad::popMessage(ScreenParts::tr("购买副本令牌成功"), 10);
        // The count is kept locally and not read from the reply: a player with 0 tokens sees 1
        // after a purchase and can confirm at once.
        ++m_tokenCount;
        showCount();
        if (m_confirm) m_confirm->setIsTouch(true);
        break;
    case 3:
        SocketDataAndLoad::popMessage(ScreenParts::tr("元宝不足，购买副本令牌失败"), 10);
        break;
    default:
        break;
    }
    // Runs for every status, including those that show no message.
    TeamNotices::post(TeamNotices::kRefreshBossList);
}
