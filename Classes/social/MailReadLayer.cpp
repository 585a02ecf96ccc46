/*
 * Shows one mail and handles what the player can do with it. showMail copies the sender, mail id,
 * box tab and list page out of the record before it builds the widgets, and the button handlers
 * and the delete reply work from those copies later. Leaving the page means handing a new page to
 * MailLayer: a filled list through backToList, or a writing page for a reply. The routes are
 * entered in onEnter and left in onExit, so the two server replies are tied to the time the page
 * is on stage.
 */
#include "social/MailReadLayer.h"

#include <cstdlib>

#include "base/JsonRead.h"
#include "engine/base/LocalTime.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "social/MailLayer.h"
#include "social/MailListLayer.h"
#include "social/MailWriteLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTextLabel.h"

MailReadLayer* MailReadLayer::create() {
    // The constructor is private, so pages come from here. A page whose init fails has not been
    // autoreleased yet and must be deleted by hand.
    auto* page = new MailReadLayer();
    if (page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool MailReadLayer::init() {
    if (!engine::Layer::init()) return false;
    // Each position in showMail and addLine is reckoned from this size, so it has to be set before
    // either runs.
    m_win = engine::Director::getInstance()->getWinSize();
    return true;
}

const MessageRoutes& MailReadLayer::routes() {
    // Built once, on the first call, and shared by every page; enter and leave thus work on the
    // same table.
    static const MessageRoutes r{{{kMsgDelete, msg_selector(MailReadLayer::getDeleteMail)},
                                  {kMsgRead, msg_selector(MailReadLayer::getMarkMailReadedMsg)}}};
    return r;
}

void MailReadLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void MailReadLayer::onExit() {
    // The reverse of onEnter: the routes go first, while the layer is still entered.
    routes().leave(this);
    engine::Layer::onExit();
}

std::string MailReadLayer::getSender() const { return m_sender ? m_sender->getString() : std::string(); }

std::string MailReadLayer::timeText(const std::string& createTime) {
    // Without this test an empty text would parse as 0 with end on the terminator, and the page
    // would show the date of the epoch.
    if (createTime.empty()) return std::string();
    char* end = nullptr;
    const long long seconds = std::strtoll(createTime.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use. "1700000000" leaves end on the
    // terminator and is formatted; "17x" leaves it on the "x" and gives "".
    if (!end || *end != '\0') return std::string();
    return engine::formatLocalTime(seconds, kTimeFormat);
}

void MailReadLayer::addLine(const char* caption, const std::string& value, float y) {
    const engine::Point leftMiddle(0, 0.5f);
    engine::LabelTTF* label =
        ScreenParts::label(this, ScreenParts::tr(caption), 14, engine::Point(m_win.width / 2 - 135, y),
                           engine::colors::white, leftMiddle);
    if (!label) return;
    label->setColor(engine::Color3B(113, 234, 181));
    // The value starts 5 to the right of the caption, whatever width its translation has. In a
    // window 480 wide, a caption 50 wide starts at 105 and the value at 160.
    ScreenParts::label(this, value, 14, engine::Point(label->getPositionX() + label->getContentSize().width + 5, y),
                       engine::colors::white, leftMiddle);
}

void MailReadLayer::showMail(engine::Dictionary* mail) {
    if (!mail || mail->count() == 0) return;
    const float w = m_win.width;
    const float h = m_win.height;
    m_listPage = std::atoi(mail->valueForKey("currentPage").c_str());
    // Kept as a member because a reply needs the name long after this call; until then getSender
    // gives "".
    m_sender = engine::String::create(mail->valueForKey("fromname"));
    GameCommand::send(kMsgRead, {mail->valueForKey("id")});
    // Type "2" decides two things: the tab backToList returns to, and whether "回复" is offered.
    const bool fromPlayer = mail->valueForKey("type") == "2";
    m_boxTab = fromPlayer ? MailLayer::kPlayerTab : MailLayer::kSystemTab;
    m_mailId = std::atoi(mail->valueForKey("id").c_str());

    if (BaseButton* closeBtn = BaseButton::create("0002_0017.png", "0002_0018.png", true)) {
        const engine::Size cs = closeBtn->getContentSize();
        // The rectangle passed is one and a half times the button's size each way: for a button of
        // 40 by 40 the arguments are -20, -20, 60, 60.
        closeBtn->expansionTouchRect(-cs.width / 2, -cs.height / 2, 1.5f * cs.width, 1.5f * cs.height);
        closeBtn->setTouchEvent(this, event_selector(MailReadLayer::pressedExitBtn));
        closeBtn->setPosition(w / 2 + 120, h / 2 + 120);
        addChild(closeBtn, 1);
    }
    addLine("发件人: ", getSender(), h / 2 + 125);
    addLine("主   题: ", mail->valueForKey("title"), h / 2 + 100);
    addLine("时   间: ", timeText(mail->valueForKey("createTime")), h / 2 + 75);
    if (ScrollTextLabel* body = ScrollTextLabel::create(mail->valueForKey("content"), "Thonburi", 10,
                                                        engine::TextHAlignment::Left, engine::Size(272, 154))) {
        body->setPosition(w / 2 - 136, h / 2 - 100);
        addChild(body);
    }
    if (fromPlayer) {
        // Both small buttons share one handler, which tells them apart by the id given here.
        if (BaseButton* reply =
                MailLayer::smallButton("回复", 12, kReply, this, event_selector(MailReadLayer::pressDelAndReplyBtn))) {
            reply->setPosition(w / 2 + 50, h / 2 - 125);
            addChild(reply, 1);
        }
    }
    if (BaseButton* del =
            MailLayer::smallButton("删除", 12, kDelete, this, event_selector(MailReadLayer::pressDelAndReplyBtn))) {
        del->setPosition(w / 2 + 110, h / 2 - 125);
        addChild(del, 1);
    }
}

void MailReadLayer::pressDelAndReplyBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kDelete) {
        // Only the request goes out here. The page stays until getDeleteMail has the answer, so a
        // refused deletion loses nothing.
        GameCommand::send(kMsgDelete, {std::to_string(m_mailId)});
        return;
    }
    MailLayer* screen = MailLayer::getInstance();
    MailWriteLayer* write = MailWriteLayer::create();
    // Tested before anything changes: without a screen or a new page, the mail stays in view.
    if (!screen || !write) return;
    const std::string recipient = getSender();
    write->showWriteMail(recipient.c_str());
    screen->changePage(write, true);
}

void MailReadLayer::backToList(int page) {
    MailLayer* screen = MailLayer::getInstance();
    MailListLayer* list = MailListLayer::create();
    if (!screen || !list) return;
    // The list is filled before it is handed to the screen. m_boxTab is still -1 if showMail never
    // ran.
    list->showMailList(m_boxTab, page);
    screen->changePage(list, false);
}

void MailReadLayer::pressedExitBtn(engine::Ref*, unsigned int) { backToList(m_listPage); }

void MailReadLayer::getDeleteMail(InputMessage* msg) {
    if (!msg) return;
    if (jsonInt(msg->value, {"m", "status"}) == 1) {
        // A deleted mail leads to page 1 of its tab, unlike the close button, which returns to
        // m_listPage. No member is used after this call, as the screen has been given another page
        // by then.
        backToList(1);
        SocketDataAndLoad::popMessage(ScreenParts::tr("删除邮件成功"), 10);
    } else {
        SocketDataAndLoad::popMessage(ScreenParts::tr("删除邮件失败"), 10);
    }
}

// The mark as read changes nothing on the page, whatever its status.
void MailReadLayer::getMarkMailReadedMsg(InputMessage*) {}
