/*
 * Builds the form for a new mail, checks it and sends it. The three field pointers are null until
 * showWriteMail has run and stay null for a field that could not be made, so the methods that use
 * them test them first. Touches come to the page itself, which passes them on to the body field.
 * pressSendBtn reads the fields and sends; the reply arrives in getSendNewMailMsg, which resets
 * them for another mail.
 */
#include "social/MailWriteLayer.h"

#include "base/StrExt.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "social/MailLayer.h"
#include "social/MailListLayer.h"
#include "social/TapEditField.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/ScreenParts.h"

namespace {


// Returns nothing, which lets pressSendBtn show a message and leave in one statement.
void toast(const char* text) { SocketDataAndLoad::popMessage(ScreenParts::tr(text), 10); }

} // namespace

MailWriteLayer* MailWriteLayer::create() {
    auto* page = new MailWriteLayer();
    if (page->init()) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

MailWriteLayer::~MailWriteLayer() {
    // This runs before the base class destructor, while the body field is still a child that can
    // be reached.
    if (m_body) m_body->closeBox();
}

bool MailWriteLayer::init() {
    if (!engine::Layer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    setTouchEnabled(true);
    // Creation alone posts this, so observers of kTabPlusMsg hear it before the form is built and
    // before the page is given to the screen.
    engine::NotificationCenter::getInstance()->postNotification(MailListLayer::kTabPlusMsg,
                                                                engine::String::create("2"));
    return true;
}

const MessageRoutes& MailWriteLayer::routes() {
    static const MessageRoutes r{{{kMsgSend, msg_selector(MailWriteLayer::getSendNewMailMsg)}}};
    return r;
}

void MailWriteLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void MailWriteLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void MailWriteLayer::registerWithTouchDispatcher() {
    // showWriteMail gives the body's edit box the same priority as the page.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

GameEditBox* MailWriteLayer::addBox(const char* caption, float y, float gap, const char* placeholder) {
    engine::LabelTTF* label = ScreenParts::label(this, ScreenParts::tr(caption), 14,
                                                 engine::Point(m_win.width / 2 - 135, y), engine::colors::white,
                                                 engine::Point(0, 0.5f));
    if (!label) return nullptr;
    label->setColor(engine::Color3B(113, 234, 181));
    engine::Scale9Sprite* back = engine::Scale9Sprite::create("MainView/0011_0000.png");
    // A missing background picture does not cost the field: the box is then made at 150 by 25 with
    // a null background.
    const engine::Size size = back ? back->getOriginalSize() : engine::Size(150, 25);
    GameEditBox* box = GameEditBox::create(size, back);
    if (!box) return nullptr;
    // This limit is wider than the one for sending. Up to 15 can be typed, and pressSendBtn then
    // refuses anything that counts as more than kMaxDisplayLength.
    box->setMaxLength(15);
    box->setPlaceHolder(ScreenParts::tr(placeholder));
    // Placed after the caption's real width. In a window 480 wide, a caption 50 wide with a gap of
    // 113 puts the box at 105 + 50 + 113 = 268.
    box->setPosition(label->getPositionX() + label->getContentSize().width + gap, y);
    addChild(box, 1);
    return box;
}

// Meant to run once for a page: it adds its widgets without removing earlier ones.
void MailWriteLayer::showWriteMail(const char* recipient) {
    const float w = m_win.width;
    const float h = m_win.height;
    m_recipientBox = addBox("收件人:", h / 2 + 125, 113, "请输入玩家名字(最多5字)");
    if (m_recipientBox && recipient) m_recipientBox->setText(recipient);
    m_subjectBox = addBox("主    题:", h / 2 + 100, 112, "请输入标题(最多5字)");

    engine::Sprite* area = engine::Sprite::create("MainView/0011_0001.png");
    // Without the area picture there is no body field; pressSendBtn then reads an empty body and
    // asks for the content instead of sending.
    if (area) {
        area->setPosition(w / 2, h / 2);
        addChild(area);
        const engine::Size as = area->getContentSize();
        TapEditField::Style style;
        style.placeholder = kBodyPlaceholder;
        style.editingColor = engine::Color3B(166, 166, 166);
        style.maxLength = 500;
        style.boxPosition = engine::Point(w / 2, h / 2 + 50);
        style.boxPriority = kTouchPriority;
        // The x is the left edge of the centred area: 105 for a window 480 wide and an area 270
        // wide.
        m_body = TapEditField::create(area, as, engine::Point(w / 2 - as.width / 2, h / 2 - 80), style);
        if (m_body) addChild(m_body, 1);
    }
    if (BaseButton* sendBtn = MailLayer::smallButton("发送", 12, 0, this, event_selector(MailWriteLayer::pressSendBtn))) {
        sendBtn->setPosition(w / 2 + 110, h / 2 - 125);
        addChild(sendBtn, 1);
    }
}

// The body field decides whether the touch is claimed. Before the form exists, or without a body,
// nothing is.
bool MailWriteLayer::onTouchBegan(engine::Touch* touch) { return m_body && m_body->touchBegan(touch); }

void MailWriteLayer::onTouchEnded(engine::Touch* touch) {
    if (m_body) m_body->touchEnded(touch);
}

void MailWriteLayer::releaseEditBox() {
    if (m_body) m_body->closeBox();
}

void MailWriteLayer::pressSendBtn(engine::Ref*, unsigned int) {
    const std::string recipient = m_recipientBox ? m_recipientBox->getText() : std::string();
    const std::string subject = m_subjectBox ? m_subjectBox->getText() : std::string();
    const std::string body = m_body ? m_body->getText() : std::string();
    // The checks run from the top of the form down, and the first that fails shows its message and
    // ends the press, so a single press gives one message at most. A count of 5 passes, 6 does
    // not.
    if (recipient.empty()) return toast("请输入收件人");
    if (StrExt::getAbcAndHanjaCount(recipient.c_str()) > kMaxDisplayLength) return toast("收件人字数最多五个");
    if (subject.empty()) return toast("请输入标题");
    if (StrExt::getAbcAndHanjaCount(subject.c_str()) > kMaxDisplayLength) return toast("标题字数最多五个");
    // An untouched body field returns its placeholder as text, so that counts as empty too. The
    // comparison uses the translated form, which is what the player sees.
    if (body.empty() || body == ScreenParts::tr(kBodyPlaceholder)) return toast("请输入邮件内容");
    // The order here is subject, body, recipient, not the order of the form.
    GameCommand::send(kMsgSend, {subject, body, recipient});
}

void MailWriteLayer::getSendNewMailMsg(InputMessage*) {
    toast("发送邮件成功");
    if (m_subjectBox) m_subjectBox->setText("");
    if (m_recipientBox) m_recipientBox->setText("");
    // The placeholder rather than "", so the field invites typing again; pressSendBtn takes either
    // for no content.
    if (m_body) m_body->showPlaceholder();
}
