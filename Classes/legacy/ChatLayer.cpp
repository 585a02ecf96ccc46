/*
 * Shows the chat as a scrolling list and sends lines to the realm or the whole server. Opening it
 * replays the lines stored in GlobalData; later ones arrive by notification, and both go through
 * insetMsgLable to addLine. Sending adds no line itself. A whole-server line needs a speaker, so
 * with none left send opens a purchase dialog, whose confirm and reply come back through
 * sendMsgBUy and getMsgBuy. The speaker count is asked for on opening, after each new line and
 * after a purchase.
 */
#include "legacy/ChatLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "social/ChatLine.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/PurchaseReply.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

const engine::Color3B kWholeColour(113, 234, 181);
const engine::Color3B kSystemColour(255, 222, 0);
const engine::Color3B kNoticeColour(255, 48, 48);
constexpr float kBoxWidth = 55;
constexpr float kBoxHeight = 20;

std::string tr(const char* text) { return ScreenParts::tr(text); }

// A nine-part sprite stretches without distorting its corners, so one picture serves the 55 by 20
// channel box, the 55 by 35 chooser and the 135 by 20 input.
engine::Scale9Sprite* box(const engine::Size& size) {
    engine::Scale9Sprite* s = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png");
    if (s) s->setContentSize(size);
    return s;
}

} // namespace

ChatLayer::ChatLayer() = default;

ChatLayer::~ChatLayer() = default;

bool ChatLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width, h = win.height;
    setTouchEnabled(true);
    // Marks the chat as open in the shared data; onExit clears the mark.
    GlobalData::Instance()->setIsChat(1.0f);

    if (m_panel) {
        const engine::Size p = m_panel->getContentSize();
        // The panel grows by 30 and moves up by 20; the controls below are placed from the
        // window's centre and not from the panel.
        m_panel->setContentSize(engine::Size(p.width, p.height + 30));
        m_panel->setPositionY(m_panel->getPositionY() + 20);
    }
    if (m_titleBar) {
        if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0007_0000.png")) {
            title->setPosition(w / 2, title->getContentSize().height / 2 + 3);
            m_titleBar->addChild(title);
        }
    }

    m_controls = engine::Layer::create();
    if (!m_controls) return false;
    addChild(m_controls, 1);
    // The centre of the channel box. The chooser, the input, the send button and the speaker count
    // are all placed from this point, so moving it moves the whole row.
    const engine::Point boxAt(w / 2 - 300.0f / 2 + kBoxWidth / 2 + 7, h / 2 - 302.0f / 2 + 20 + 10);
    m_channelBox = box(engine::Size(kBoxWidth, kBoxHeight));
    if (m_channelBox) {
        m_channelBox->setPosition(boxAt);
        m_controls->addChild(m_channelBox);
    }
    m_channelLabel = ScreenParts::label(m_controls, tr("势力"), 11, boxAt);
    m_chooser = box(engine::Size(kBoxWidth, 35));
    const float chooserBottom = boxAt.y + kBoxHeight / 2;
    if (m_chooser) {
        // Anchored at its bottom edge, so the chooser opens upwards from the top of the channel
        // box.
        m_chooser->setAnchorPoint(engine::Point(0.5f, 0));
        m_chooser->setPosition(boxAt.x, chooserBottom);
        m_controls->addChild(m_chooser);
    }
    m_wholeOption = ScreenParts::label(m_controls, tr("全服"), 11, engine::Point(boxAt.x, chooserBottom + 9), kWholeColour,
                                       engine::Point(0.5f, 0));
    m_realmOption = ScreenParts::label(m_controls, tr("势力"), 11, engine::Point(boxAt.x, chooserBottom + 26),
                                       engine::colors::white, engine::Point(0.5f, 0));
    // These two sit far below the screen and onTouchEnded does not test them: system and notice
    // lines can be read but not chosen as a channel to speak in.
    m_systemOption = ScreenParts::label(m_controls, tr("系统"), 11, engine::Point(boxAt.x, -500), kSystemColour);
    m_noticeOption = ScreenParts::label(m_controls, tr("公告"), 11, engine::Point(boxAt.x, -500), kNoticeColour);

    m_input = GameEditBox::create(engine::Size(135, 20), box(engine::Size(135, 20)));
    const float inputLeft = boxAt.x + kBoxWidth / 2 + 5;
    if (m_input) {
        m_input->setPosition(inputLeft + 135.0f / 2, boxAt.y);
        m_input->setInputMode(engine::EditBoxInputMode::EmailAddress);
        m_input->setMaxLength(kMaxInputChars);
        m_controls->addChild(m_input);
    }
    m_sendBtn = ScreenParts::button(m_controls, "0008_0060.png", "0008_0061.png", engine::Point(), this,
                                    event_selector(ChatLayer::send), 2, tr("发送"), 15);
    // Starts at the input's right edge and becomes the button's centre, from which the speaker
    // labels are placed too. Without a button they follow the input directly.
    float sendX = inputLeft + 135;
    if (m_sendBtn) {
        sendX += m_sendBtn->getContentSize().width / 2 - 16;
        m_sendBtn->setPosition(sendX, boxAt.y);
        ScreenParts::squeezeX(m_sendBtn, 0.6f);
    }
    ScreenParts::label(m_controls, tr("喇叭"), 11, engine::Point(sendX + 20, boxAt.y + 8), engine::colors::white,
                       engine::Point(0, 0.5f), 10);
    m_speakerLabel = ScreenParts::label(m_controls, "10", 11, engine::Point(sendX + 20, boxAt.y - 8),
                                        engine::colors::white, engine::Point(0, 0.5f), 10);

    m_container = engine::Node::create();
    m_list = engine::ScrollView::create(engine::Size(kListWidth, kListHeight), m_container);
    if (!m_container || !m_list) return false;
    m_list->setDirection(engine::ScrollViewDirection::Vertical);
    m_list->setContentSize(engine::Size(kListWidth, kListHeight));
    m_list->setPosition(0, h / 2 - 105);
    // Offset 0 shows the bottom of the content, which is where addLine puts the newest line.
    m_list->setContentOffset(engine::Point(0, 0));
    addChild(m_list);
    ScrollTouch::registerInside(m_list, kTouchPriority);

    // Replayed from front to back, so the last stored entry ends up lowest, just as a live line
    // would.
    for (engine::Ref* entry : *GlobalData::Instance()->playerChat) insetMsgLable(entry);
    // This is a toggle, so what it leaves on screen depends on the value m_chooserShown starts
    // with.
    setIsVisible();
    sendMsgSuona();
    m_historyLoaded = true;
    return true;
}

const MessageRoutes& ChatLayer::routes() {
    static const MessageRoutes r{{{kSayMsg, msg_selector(ChatLayer::reflushCharHistory)},
                                  {kSpeakerMsg, msg_selector(ChatLayer::getSounaCount)}},
                                 {{kPlayerChatMsg, callfuncO_selector(ChatLayer::getCharMsg)}}};
    return r;
}

void ChatLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

// Undoes onEnter in reverse order: the routes go before the base class leaves.
void ChatLayer::onExit() {
    GlobalData::Instance()->setIsChat(0.0f);
    routes().leave(this);
    GameBackLayer::onExit();
}

// ---- the list ----------------------------------------------------------------------------------

void ChatLayer::insetMsgLable(engine::Ref* entry) {
    Json::Value line;
    if (!ChatLine::parse(entry, line)) return;
    addLine(line);
}

void ChatLayer::addLine(const Json::Value& line) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    std::string sender = ChatLine::sender(line);
    if (sender == tr("系统")) sender.clear();
    // Height 0 lets the label wrap at kLineWidth and grow as tall as the text needs; that height
    // drives the layout below.
    engine::LabelTTF* text = engine::LabelTTF::create(sender + ": " + ChatLine::message(line), ScreenParts::kFont, 11,
                                                      engine::Size(kLineWidth, 0), engine::TextHAlignment::Left);
    // Checked before anything moves, so a failed label leaves no gap in the list.
    if (!text) return;
    const float height = text->getContentSize().height;
    for (engine::Node* child : m_container->getChildren()) child->setPositionY(child->getPositionY() + height + 5);

    const int category = jsonInt(line, {"m", "category"});
    // Any category other than 2, 3 or 4 counts as a realm line and is drawn in white.
    const char* tag = category == 2 ? "[全服]" : category == 3 ? "[公告]" : category == 4 ? "[系统]" : "[势力]";
    const engine::Color3B colour = category == 2   ? kWholeColour
                                   : category == 3 ? kNoticeColour
                                   : category == 4 ? kSystemColour
                                                   : engine::colors::white;
    engine::LabelTTF* tagLabel = ScreenParts::label(m_container, tr(tag), 11, engine::Point(), colour,
                                                    engine::Point(0, 0));
    const float tagX = win.width / 2 - 135;
    float textX = tagX;
    if (tagLabel) {
        // Lines the tag up with the top row of a wrapped message: with a text 28 high and a tag 14
        // high, the tag sits at 14.
        tagLabel->setPosition(tagX, height - tagLabel->getContentSize().height);
        textX = tagLabel->boundingBox().getMaxX() + 2;
    }
    const int vip = jsonInt(line, {"m", "vipLevel"});
    if (vip > 0) {
        char frame[32];
        // Both formats give a four-digit number: level 9 becomes 0001_0009.png and level 12
        // becomes 0001_0012.png. If no sprite can be made, the text keeps its place beside the
        // tag.
        std::snprintf(frame, sizeof frame, vip > 9 ? "0001_00%d.png" : "0001_000%d.png", vip);
        if (engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName(frame)) {
            badge->setAnchorPoint(engine::Point(0, 0));
            badge->setPosition(tagLabel ? tagLabel->boundingBox().getMaxX() : tagX, tagLabel ? tagLabel->getPositionY() : 0);
            m_container->addChild(badge);
            textX += badge->getContentSize().width;
        }
    }
    text->setColor(colour);
    text->setAnchorPoint(engine::Point(0, 0));
    text->setPosition(textX, 0);
    m_container->addChild(text);

    // Each line counts with a gap of 5, and the gap beyond the oldest line is taken off again:
    // heights 14 and 28 add up to 52 and give 47. The content is never smaller than the visible
    // list.
    m_listHeight += height + 5;
    const float content = m_listHeight - 5 > kListHeight ? m_listHeight - 5 : kListHeight;
    m_list->setContentSize(engine::Size(kListWidth, content));
}

void ChatLayer::getCharMsg(engine::Ref*) {
    // A whole-server line costs its sender a speaker, so the count is asked for again with each
    // line that arrives.
    sendMsgSuona();
    insetMsgLable(GlobalData::Instance()->playerChat->lastObject());
}

// The answer to a sent line changes nothing here; the list grows only from stored lines and the
// chat notification.
void ChatLayer::reflushCharHistory(InputMessage*) {}

// ---- channels ---------------------------------------------------------------------------------------

void ChatLayer::setIsVisible() {
    m_chooserShown = !m_chooserShown;
    for (engine::Node* n : {static_cast<engine::Node*>(m_chooser.get()), static_cast<engine::Node*>(m_wholeOption.get()),
                            static_cast<engine::Node*>(m_realmOption.get()), static_cast<engine::Node*>(m_systemOption.get()),
                            static_cast<engine::Node*>(m_noticeOption.get())}) {
        if (n) n->setVisible(m_chooserShown);
    }
}

engine::Rect ChatLayer::getRect(const engine::Node* node) const {
    if (!node) return engine::Rect();
    const engine::Size s = node->getContentSize();
    const engine::Point p = node->getPosition();
    // Widened by 15 on each side so that a short label is easier to hit: a label 22 wide takes
    // touches over 52.
    return engine::Rect(p.x - (s.width + 30) / 2, p.y - s.height / 2, s.width + 30, s.height);
}

void ChatLayer::onTouchEnded(engine::Touch* touch) {
    if (!touch || !m_controls) return;
    // The labels are children of m_controls, so the touch has to be in its coordinates to compare
    // with their positions.
    const engine::Point p = m_controls->convertTouchToNodeSpace(touch);
    auto hit = [&](const engine::LabelTTF* option) {
        return option && option->isVisible() && getRect(option).containsPoint(p);
    };
    // Only visible options count. Choosing one hides the chooser, so the same touch cannot choose
    // the second option as well.
    if (hit(m_wholeOption)) selectCallback(kWholeServer);
    if (hit(m_realmOption)) selectCallback(kRealm);
    // The current channel again: the chooser opens or closes.
    if (hit(m_channelLabel)) setIsVisible();
}

void ChatLayer::selectCallback(int channel) {
    engine::LabelTTF* option = channel == kWholeServer ? m_wholeOption : m_realmOption;
    if (channel == kWholeServer) SocketDataAndLoad::popMessage(tr("每次使用全服发言需消耗1个喇叭"), 10);
    m_channel = channel;
    // The channel box takes over the option's text and colour, so it always looks like the entry
    // that was chosen.
    if (option && m_channelLabel) {
        m_channelLabel->setString(option->getString());
        m_channelLabel->setColor(option->getColor());
    }
    setIsVisible();
}

// ---- speaking -----------------------------------------------------------------------------------------

void ChatLayer::send(engine::Ref*, unsigned int) {
    // A missing input reads as empty text and ends in the return below, which is why m_input can
    // be used unchecked further down.
    const std::string text = m_input ? m_input->getText() : std::string();
    if (text.empty()) {
        SocketDataAndLoad::popMessage(tr("发送消息不能为空"), 10);
        return;
    }
    // The typed text stays in the input while the dialog is open, so the player can send it after
    // buying.
    if (m_channel == kWholeServer && m_speakers < 1) {
        m_buyDialog = BuyDialog::create(m_itemId, static_cast<int>(m_price), this, event_selector(ChatLayer::sendMsgBUy),
                                        msg_selector(ChatLayer::getMsgBuy), kSpeakerBuyMax, 0);
        if (m_buyDialog) MainMenuLayer::addLayer(m_buyDialog, true);
        return;
    }
    // The typed text as it is: the frame's own separators are taken out on the way.
    GameCommand::send(kSayMsg, {text, std::to_string(static_cast<unsigned int>(m_channel))});
    // The button cools down after a sent line only; an empty text or the purchase dialog does not
    // start it.
    if (m_sendBtn) m_sendBtn->setBtnCooling(kSendCoolingSeconds);
    m_input->setText("");
}

void ChatLayer::sendMsgSuona(engine::Ref*, unsigned int) { GameCommand::send(kSpeakerMsg); }

void ChatLayer::getSounaCount(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    // VIP uses count towards the right to speak, but the label shows bought speakers alone:
    // speakerNum 0 with vipCount 2 shows 0 and still lets two lines through.
    m_speakers = jsonInt(m, "speakerNum") + jsonInt(m, "vipCount");
    m_itemId = jsonInt(m, "propId");
    m_price = static_cast<float>(jsonDouble(m, "speakerCost"));
    if (m_speakerLabel) m_speakerLabel->setString(std::to_string(jsonInt(m, "speakerNum")));
}

// The dialog's confirm reports to this layer as its target, so the tap is handed back to the
// dialog, whose ok carries on with the purchase.
void ChatLayer::sendMsgBUy(engine::Ref* sender, unsigned int event) {
    if (m_buyDialog) m_buyDialog->ok(sender, event);
}

void ChatLayer::getMsgBuy(InputMessage* msg) {
    if (!msg) return;
    const int status = jsonInt(msg->value, {"m", "status"});
    // A refusal is explained in a prompt and leaves the dialog open, so the player can try again.
    if (status != PurchaseReply::kBought) {
        PurchaseReply::showRefusal(status, PurchaseReply::PromptPlace::Hub);
        return;
    }
    if (m_buyDialog) ScreenParts::removeHeld(m_buyDialog);
    // Cleared once the dialog is gone, so a late confirm finds nothing to call.
    m_buyDialog = nullptr;
    // The new count has to come from the server before send lets a whole-server line through.
    sendMsgSuona();
}

void ChatLayer::countDown(float) {
    if (m_sendBtn && !m_sendBtn->isVisible()) m_sendBtn->setVisible(true);
}
