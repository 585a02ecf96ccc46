/*
 * Shows the chat screen: a system panel above a player panel, with buttons for speaking and for
 * choosing a channel. Lines come from GlobalData's lists, first as history during init and then
 * one per notification, and both paths end in pushLine, which stacks them from the bottom up.
 * Speaking goes from a dialog through sendChatMsg to the server, and the reply either closes the
 * dialogs or offers to buy the missing items. Item, count, tapped uid and nickname are kept in
 * members between a request and the step that follows it.
 */
#include "social/ChatNewLayer.h"

#include <cstdlib>

#include "GameHeadLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/views/ScrollView.h"
#include "social/AddFriendDialog.h"
#include "social/BuyGoodsDialog.h"
#include "social/ChatBtn.h"
#include "social/ChatLine.h"
#include "social/ChatRollBar.h"
#include "social/PowerChatPopUpDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

namespace {

// Counted into each player line's height as the space above its bubble; pushLine and
// showLinesInView take it off again where only the bubble matters.
constexpr float kPlayerLineGap = 15;


void toast(const char* text) { SocketDataAndLoad::popMessage(ScreenParts::tr(text), 10); }

// Places a node by its top-left corner.
void putTopLeft(engine::Node* node, float x, float top) {
    node->setAnchorPoint(engine::Point(0, 1));
    node->setPosition(x, top);
}

} // namespace

ChatNewLayer* ChatNewLayer::create() {
    auto* layer = new ChatNewLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Hiding is tied to construction rather than to onEnter, so the destructor brings the button back
// even when init fails and create deletes the layer.
ChatNewLayer::ChatNewLayer() { setChatButtonVisible(false); }

ChatNewLayer::~ChatNewLayer() {
    // The panels hold this layer as their delegate and may be released after this body has run, so
    // a late scroll callback must not reach a destroyed object.
    for (engine::ScrollView* panel : {m_systemPanel, m_playerPanel})
        if (panel) panel->setDelegate(nullptr);
    setChatButtonVisible(true);
}

void ChatNewLayer::setChatButtonVisible(bool visible) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (engine::Node* button = scene ? scene->getChildByTag(SharedTags::kChatButton) : nullptr)
        button->setVisible(visible);
}

bool ChatNewLayer::init() {
    if (!GameLayer::init()) return false;
    // Not added to the layer: the label just holds the looked-up nickname from getChaterMsg until
    // sendMail needs it.
    m_nickname = engine::LabelTTF::create("", "Thonburi", 12);
    if (!m_nickname) return false;
    setTouchEnabled(true);
    buildFrame();
    // buildFrame returns nothing; missing panels are how its failure shows.
    if (!m_playerPanel || !m_systemPanel) return false;
    reloadChatHistory();
    // Runs after buildFrame because it also changes the caption of the channel button made there.
    if (!GlobalData::Instance()->getshowTeamBtn()) setChannel(kTeam);
    return true;
}

void ChatNewLayer::buildFrame() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    if (engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 130))) addChild(veil);

    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0028_0011.png");
    if (!frame) return;
    // The height is fixed at 400, and the offsets below rely on it. In a window 568 high the
    // centre is 284 + 33 = 317, so top is 517 and bottom 117, the separators lie at 487, 397 and
    // 162, and the panels start at 400 and 164.
    frame->setPreferredSize(engine::Size(frame->getOriginalSize().width, 400));
    frame->setPosition(cx, win.height / 2 + 33);
    addChild(frame);
    const engine::Size fs = frame->getContentSize();
    const float top = frame->getPositionY() + fs.height / 2;
    const float bottom = frame->getPositionY() - fs.height / 2;
    const float left = cx - fs.width / 2;

    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0007_0000.png")) {
        title->setPosition(cx, top - 12);
        addChild(title, 1);
    }
    const float separators[] = {top - 30, top - 120, bottom + 45};
    for (float y : separators) {
        engine::Sprite* line = engine::Sprite::create("MainView/0008_0044.png");
        if (!line) continue;
        // Stretches the line to nine tenths of the frame's width: for a frame of 300 and an image
        // of 100 the scale is 2.7. The test avoids dividing by zero.
        if (line->getContentSize().width > 0) line->setScaleX(0.9f * fs.width / line->getContentSize().width);
        line->setPosition(cx, y);
        addChild(line, 1);
    }

    m_systemPanel = engine::ScrollView::create(engine::Size(fs.width, kSystemPanelHeight));
    m_playerPanel = engine::ScrollView::create(engine::Size(fs.width, kPlayerPanelHeight));
    if (!m_systemPanel || !m_playerPanel) return;
    m_systemPanel->setPosition(left, separators[1] + 3);
    m_playerPanel->setPosition(left, separators[2] + 2);
    for (engine::ScrollView* panel : {m_systemPanel, m_playerPanel}) {
        panel->setDirection(engine::ScrollViewDirection::Vertical);
        panel->setDelegate(this);
        // Content as large as the view leaves nothing to scroll until pushLine enlarges it.
        panel->setContentSize(panel->getViewSize());
        ScrollTouch::registerInside(panel, kTouchPriority);
        addChild(panel, 1);
    }

    if (BaseButton* closeBtn = ScreenParts::closeButton(this, event_selector(ChatNewLayer::closeBtnPressed))) {
        const engine::Size cs = closeBtn->getContentSize();
        closeBtn->expansionTouchRect(-10, -10, 20, 30);
        closeBtn->setPosition(left + fs.width - 15 - cs.width / 2, top - 20 - cs.height / 2);
        addChild(closeBtn, 2);
    }
    buildBottomRow(bottom + 22);

    // Empty until the channel button is pressed; its child count is how onTouchBegan knows that
    // the list is open.
    m_channelList = engine::Layer::create();
    addChild(m_channelList, 1);
}

void ChatNewLayer::buildBottomRow(float y) {
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    BaseButton* say = BaseButton::create("0007_0001.png", "0007_0005.png", true);
    if (say) {
        // The IDs 0 and 1 are what clickSayDialog uses to tell the two buttons apart.
        say->setID(0);
        say->setTouchEvent(this, event_selector(ChatNewLayer::clickSayDialog));
        say->setPosition(cx + 100, y);
        addChild(say, 2);
    }
    if (BaseButton* edict = BaseButton::create("0007_0019.png", "0007_0027.png", true)) {
        edict->setID(1);
        edict->setTouchEvent(this, event_selector(ChatNewLayer::clickSayDialog));
        edict->setPosition(cx + 100 - 65, y - 5);
        addChild(edict, 2);
    }
    m_channelBtn = BaseButton::create("0000_02310.png", "0000_0231.png", true);
    if (!m_channelBtn) return;
    m_channelBtn->setBtnName(ScreenParts::tr("世  界"), "Helvetica-Bold", 14);
    if (engine::LabelTTF* label = m_channelBtn->getBtnName()) label->setPositionX(label->getPositionX() - 5);
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("0007_0031.png")) {
        const engine::Size bs = m_channelBtn->getContentSize();
        arrow->setPosition(bs.width / 2 + 25, bs.height / 2);
        m_channelBtn->addChild(arrow, 1);
    }
    m_channelBtn->setTouchEvent(this, event_selector(ChatNewLayer::popUpSelectList));
    m_channelBtn->setPosition(cx - 70, y);
    addChild(m_channelBtn, 2);
}

const MessageRoutes& ChatNewLayer::routes() {
    static const MessageRoutes r{{{kMsgSay, msg_selector(ChatNewLayer::getChatSendResult)},
                                  {kMsgPowerSay, msg_selector(ChatNewLayer::getChatSendResult)},
                                  {kMsgBuy, msg_selector(ChatNewLayer::buyResult)},
                                  {kMsgLookUp, msg_selector(ChatNewLayer::getChaterMsg)},
                                  {kMsgAddFriend, msg_selector(ChatNewLayer::getMsgAddFriend)},
                                  {kMsgPrivate, msg_selector(ChatNewLayer::getMailMsg)}},
                                 {{"ChAT_PLAYER", callfuncO_selector(ChatNewLayer::getPlayerChatMsg)},
                                  {"CHAT_SYS", callfuncO_selector(ChatNewLayer::getSysChatMsg)},
                                  {"POPUP_POWER_CHAT", callfuncO_selector(ChatNewLayer::popUpPowerChat)},
                                  {"CLOSE_POWER_CHAT", callfuncO_selector(ChatNewLayer::closePowerChat)}}};
    return r;
}

// Each step here has its counterpart in onExit; a change to one needs the same change in the
// other, or the team screen or the roll bar stays in the wrong state.
void ChatNewLayer::onEnter() {
    GameLayer::onEnter();
    GlobalData::Instance()->setIsChat(1.0f);
    routes().enter(this);
    engine::NotificationCenter::getInstance()->postNotification("TeamMainLayerHideOrShowMsg",
                                                                engine::String::create("0"));
    setRollBarTouch(false);
}

void ChatNewLayer::onExit() {
    GlobalData::Instance()->setIsChat(0.0f);
    routes().leave(this);
    engine::NotificationCenter::getInstance()->postNotification("TeamMainLayerHideOrShowMsg",
                                                                engine::String::create("1"));
    // Puts the head bar's chat button back to its steady picture, since the lines it announced
    // have now been on screen.
    if (GameHeadLayer* head = GameHeadLayer::m_instance) {
        BaseButton* chat = head->getChatButton();
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName("0000_0174.png");
        if (chat && frame) chat->setDisplayFrame(frame);
    }
    setRollBarTouch(true);
    GameLayer::onExit();
}

// Does nothing when the head bar, the roll bar or its button does not exist, so it can be called
// at any time.
void ChatNewLayer::setRollBarTouch(bool enabled) {
    GameHeadLayer* head = GameHeadLayer::m_instance;
    auto* bar = head ? dynamic_cast<ChatRollBar*>(head->getChildByTag(SharedTags::kChatRollBar)) : nullptr;
    if (bar && bar->getButton()) bar->getButton()->setIsTouch(enabled);
}

void ChatNewLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

bool ChatNewLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Point p = convertTouchToNodeSpace(touch);
    // A touch outside the open list closes it. Touches inside must leave it alone, or the entry
    // would vanish before its button could react.
    if (m_channelList && m_channelList->getChildrenCount() > 0 && !m_listRect.containsPoint(p))
        m_channelList->removeAllChildren();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float bottom = win.height == 568 ? 98 : 60;
    // Claims everything from this height upwards, so the strip beneath stays usable for what lies
    // under the chat screen: the lowest 98 points in a window 568 high, 60 in others.
    return engine::Rect(0, bottom, win.width, win.height).containsPoint(p);
}

void ChatNewLayer::closeBtnPressed(engine::Ref*, unsigned int) { MainMenuLayer::removeLayer(this); }

const std::string& ChatNewLayer::getTargetNickname() const { return m_nickname->getString(); }

// ---- history ----------------------------------------------------------------------------

void ChatNewLayer::reloadChatHistory() {
    GlobalData* gd = GlobalData::Instance();
    // System lines: read from the newest back; an unreadable one ends the
    // history there, so only the lines after it show.
    std::vector<Json::Value> system;
    if (engine::Array* list = gd->systemChat) {
        for (std::size_t i = list->count(); i-- > 0;) {
            Json::Value line;
            if (!ChatLine::parse(list->objectAtIndex(i), line)) break;
            system.push_back(std::move(line));
        }
    }
    // Collected newest first, but pushLine puts each line at the bottom, so they are added in
    // reverse. With entries A, B, C, D and B unreadable, D and C are collected and then added as
    // C, D; the player loop below would show A alone for the same list.
    for (auto it = system.rbegin(); it != system.rend(); ++it) addSystemLine(*it);
    // Player lines: oldest first, up to an unreadable one.
    if (engine::Array* list = gd->playerChat) {
        for (std::size_t i = 0; i < list->count(); ++i) {
            Json::Value line;
            if (!ChatLine::parse(list->objectAtIndex(i), line)) break;
            addPlayerLine(line);
        }
    }
}

// Adds just the last entry, so a notification has to follow each stored line, after it is in the
// list.
void ChatNewLayer::getSysChatMsg(engine::Ref*) {
    engine::Array* list = GlobalData::Instance()->systemChat;
    Json::Value line;
    if (list && list->count() > 0 && ChatLine::parse(list->lastObject(), line)) addSystemLine(line);
}

void ChatNewLayer::getPlayerChatMsg(engine::Ref*) {
    engine::Array* list = GlobalData::Instance()->playerChat;
    Json::Value line;
    if (list && list->count() > 0 && ChatLine::parse(list->lastObject(), line)) addPlayerLine(line);
}

// Stacks lines with the newest at y 0 and the oldest on top. Height includes the gap, and the
// topmost gap is left out of the content size: two bubbles of 50 with a gap of 15 give heights of
// 65 and a total of 130, occupy 0 to 50 and 65 to 115, and need 115 of content.
void ChatNewLayer::pushLine(engine::ScrollView* panel, std::deque<PanelLine>& lines, float& contentHeight,
                            float viewHeight, float gap, engine::Node* node, float height) {
    // Must run before push_back, so that the new line itself stays at the bottom.
    for (PanelLine& old : lines) old.node->setPositionY(old.node->getPositionY() + height);
    panel->addChild(node);
    lines.push_back({node, height});
    contentHeight += height;
    // The oldest line is the topmost, so dropping it moves no other. Its node has to leave the
    // panel together with the entry, since both loops over lines use the node pointers.
    while (lines.size() > kPanelLineLimit) {
        contentHeight -= lines.front().height;
        lines.front().node->removeFromParent();
        lines.pop_front();
    }
    if (contentHeight - gap > viewHeight)
        panel->setContentSize(engine::Size(panel->getViewSize().width, contentHeight - gap));
    showLinesInView(panel, lines, gap);
}

// Scrolling moves the content without adding lines, so visibility has to be worked out again for
// the panel that moved.
void ChatNewLayer::scrollViewDidScroll(engine::ScrollView* view) {
    if (view == m_playerPanel) showLinesInView(m_playerPanel, m_playerLines, kPlayerLineGap);
    else if (view == m_systemPanel) showLinesInView(m_systemPanel, m_systemLines, 0);
}

void ChatNewLayer::showLinesInView(engine::ScrollView* panel, const std::deque<PanelLine>& lines, float gap) {
    // A long history would otherwise draw (and make textures for) every
    // line, seen or not.
    const float offset = panel->getContentOffset().y;
    const float view = panel->getViewSize().height;
    for (const PanelLine& line : lines) {
        const float bottom = line.node->getPositionY() + offset;
        // Bottom is the line's lower edge in the view, and a line is drawn if any part of it falls
        // within. With offset -100, height 65 and gap 15, a line at 0 ends at -50 and is hidden,
        // while one at 65 reaches from -35 to 15 and is shown.
        line.node->setVisible(bottom + line.height - gap >= 0 && bottom <= view);
    }
}

void ChatNewLayer::addSystemLine(const Json::Value& line) {
    if (!m_systemPanel) return;
    engine::LabelTTF* sender = engine::LabelTTF::create("［" + ChatLine::sender(line) + "］", "Thonburi", 11);
    engine::LabelTTF* message = engine::LabelTTF::create(ChatLine::message(line), "Thonburi", 11,
                                                         engine::Size(210, 0), engine::TextHAlignment::Left);
    if (!sender || !message) return;
    sender->setColor(engine::Color3B(255, 0, 0));
    // The wrapped message sets the line's height; the sender label is aligned with its top, beside
    // the first row.
    const float h = message->getContentSize().height;
    engine::Node* node = engine::Node::create();
    putTopLeft(message, sender->getContentSize().width - 3, h);
    putTopLeft(sender, 0, h);
    node->addChild(sender);
    node->addChild(message);
    pushLine(m_systemPanel, m_systemLines, m_systemHeight, kSystemPanelHeight, 0, node, h);
}

// Categories other than 5 and 6 are labelled as world chat. Category 6 from sender A gives
// "［队伍］A:", with the channel word translated.
std::string ChatNewLayer::nameText(int category, const std::string& sender) {
    const char* channel = category == 5 ? "诏书" : category == 6 ? "队伍" : "世界";
    return "［" + ScreenParts::tr(channel) + "］" + sender + ":";
}

// Builds one node per line whose origin is the bubble's lower edge, as pushLine expects. The
// player's own lines have the bubble on the left with the head to its right; other lines are
// mirrored against the right edge.
void ChatNewLayer::addPlayerLine(const Json::Value& line) {
    if (!m_playerPanel) return;
    const int category = jsonInt(line, {"m", "category"});
    const std::string sender = ChatLine::sender(line);
    // Own lines are recognised by nickname here, not by uid as in ChatBtnLayer.
    const bool own = sender == GlobalData::Instance()->getname();
    const bool system = sender == ScreenParts::tr("系统");

    engine::LabelTTF* name = engine::LabelTTF::create(nameText(category, sender), "Thonburi", 10);
    GameLabelTTF* message = GameLabelTTF::create(GameLabelTTF::escape(ChatLine::message(line)), "Thonburi", 11, 170);
    engine::Scale9Sprite* bubble =
        engine::Scale9Sprite::create(own ? "MainView/0007_0008.png" : "MainView/0007_0004.png");
    // Checked before anything is assembled, so a line either gets its complete bubble or does not
    // appear; the pointer and the head are optional.
    if (!name || !message || !bubble) return;
    name->setColor(engine::Color3B(1, 126, 255));
    message->setColor(engine::Color3B(0, 0, 0));
    const float nameH = name->getContentSize().height;
    // The 15 is 5 above the name, 2 between name and message and 8 below. For a name 12 high and a
    // message 28 high the bubble is 55: the name's top is at 50, the message's at 36, and its
    // lower edge at 8.
    const float bubbleH = nameH + message->getContentSize().height + 15;
    bubble->setPreferredSize(engine::Size(bubble->getOriginalSize().width, bubbleH));
    const float bubbleW = bubble->getContentSize().width;
    const float panelW = m_playerPanel->getViewSize().width;

    engine::Node* node = engine::Node::create();
    node->addChild(bubble);
    putTopLeft(name, 2, bubbleH - 5);
    putTopLeft(message, 7, bubbleH - 5 - nameH - 2);
    bubble->addChild(name, 1);
    bubble->addChild(message, 1);
    if (category == 6) {
        if (engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName("0028_0005.png")) {
            marker->setAnchorPoint(engine::Point(1, 1));
            marker->setPosition(bubbleW - 1, bubbleH - 1);
            bubble->addChild(marker, 2);
        }
    }

    engine::Sprite* pointer = engine::Sprite::create(own ? "MainView/0007_0007.png" : "MainView/0007_0006.png");
    BaseButton* head = system ? BaseButton::create("WJ/TX/3.jpg", false)
                              : BaseButton::create("WJ/TX/s_wj_ahuinan.jpg", false);
    // A missing pointer counts as zero width, so the head moves up against the bubble.
    const float pointerW = pointer ? pointer->getContentSize().width : 0;
    if (own) {
        putTopLeft(bubble, 13, bubbleH);
        if (pointer) pointer->setPosition(13 + bubbleW + pointerW / 2, bubbleH - 20);
        if (head) putTopLeft(head, 13 + bubbleW + pointerW, bubbleH);
    } else {
        bubble->setAnchorPoint(engine::Point(1, 1));
        bubble->setPosition(panelW - 13, bubbleH);
        const float bubbleLeft = panelW - 13 - bubbleW;
        if (pointer) pointer->setPosition(bubbleLeft - pointerW / 2, bubbleH - 20);
        if (head) {
            head->setAnchorPoint(engine::Point(1, 1));
            head->setPosition(bubbleLeft - pointerW, bubbleH);
        }
    }
    if (pointer) node->addChild(pointer);
    if (head) {
        if (engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName("0002_0010.png")) head->setTopImg(ring);
        // The uid travels as the button's ID, from which sendChaterMSg reads whom to look up.
        head->setID(jsonInt(line, {"m", "uid"}));
        head->setXYTouch(30, 25);
        const engine::Point origin = m_playerPanel->convertToWorldSpace(engine::Point(0, 0));
        const engine::Size view = m_playerPanel->getViewSize();
        // Limits touches to the visible panel, so a head scrolled out of view cannot be pressed.
        // The rectangle is in world coordinates and computed once per line, so the panel must not
        // be moved afterwards.
        head->setTouchRect(engine::Rect(origin.x, origin.y, view.width, view.height));
        head->setTouchEvent(this, event_selector(ChatNewLayer::sendChaterMSg));
        // System lines have no player behind them to look up.
        if (system) head->setIsTouch(false);
        node->addChild(head);
    }
    pushLine(m_playerPanel, m_playerLines, m_playerHeight, kPlayerPanelHeight, kPlayerLineGap, node,
             bubbleH + kPlayerLineGap);
}

// ---- channels ------------------------------------------------------------------------------

void ChatNewLayer::popUpSelectList(engine::Ref*, unsigned int) { createBtnLayer(); }

// Rebuilds the list from nothing each time, so pressing the channel button while it is open does
// not stack a second one.
void ChatNewLayer::createBtnLayer() {
    if (!m_channelList || !m_channelBtn) return;
    m_channelList->removeAllChildren();
    engine::Sprite* back = engine::Sprite::create("MainView/0007_0030.png");
    if (!back) return;
    back->setPosition(m_channelBtn->getPositionX() + 1, m_channelBtn->getPositionY() + 42);
    m_channelList->addChild(back);
    const engine::Size bs = back->getContentSize();
    if (engine::Sprite* overlay = engine::Sprite::create("MainView/0007_0029.png")) {
        overlay->setPosition(bs.width / 2, bs.height / 2);
        back->addChild(overlay);
    }
    struct Entry {
        int id;
        const char* text;
        float dy;
        bool coloured;
    };
    for (const Entry& e : {Entry{kWorld, "世 界", 15, true}, Entry{kTeam, "队 伍", -15, false}}) {
        BaseButton* button = BaseButton::create("0007_0001.png", true);
        if (!button) continue;
        button->setID(e.id);
        button->setScaleX(1.4f);
        button->setScaleY(0.9f);
        button->setOpacity(0);
        button->setBtnName(ScreenParts::tr(e.text), "Helvetica-Bold", 14);
        if (engine::LabelTTF* label = button->getBtnName()) {
            // Undoes the button's stretching for its caption: 1.4 times 1 / 1.4 is 1, so the text
            // keeps its proportions.
            label->setScaleX(1 / 1.4f);
            label->setScaleY(1 / 0.9f);
            if (e.coloured) label->setColor(engine::Color3B(113, 234, 181));
        }
        button->setTouchEvent(this, event_selector(ChatNewLayer::selectChannel));
        button->setPosition(back->getPositionX(), back->getPositionY() + e.dy);
        m_channelList->addChild(button, 1);
    }
    // Remembered for onTouchBegan, which compares touches with it. The list layer sits at this
    // layer's origin, so both use the same coordinates.
    m_listRect = back->boundingBox();
}

// The choice takes effect with the next ordinary speech, which sends m_channel along; power
// speeches do not use it.
void ChatNewLayer::setChannel(int channel) {
    m_channel = channel;
    if (m_channelBtn && m_channelBtn->getBtnName())
        m_channelBtn->getBtnName()->setString(ScreenParts::tr(channel == kTeam ? "队  伍" : "世  界"));
}

void ChatNewLayer::selectChannel(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // An ID that is neither channel leaves the choice as it was, but the list closes in any case.
    if (button && (button->getID() == kWorld || button->getID() == kTeam)) setChannel(button->getID());
    if (m_channelList) m_channelList->removeAllChildren();
}

// ---- speaking ---------------------------------------------------------------------------------

void ChatNewLayer::clickSayDialog(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // A dialog that is already open is not created again; closeChatDialog clears the pointers and
    // so allows the next one.
    if (button->getID() == 0 && !m_normalDialog) {
        m_normalDialog = NormalChatDialog::create(this, event_selector(ChatNewLayer::sendChatMsg),
                                                  event_selector(ChatNewLayer::closeChatDialog));
        if (!m_normalDialog) return;
        // Tells sendChatMsg, the callback both dialogs share, which of them to read and which
        // message to send.
        m_sayKind = 1;
        addChild(m_normalDialog, 1);
    } else if (button->getID() == 1 && !m_powerDialog) {
        m_powerDialog = PowerChatDialog::create(this, event_selector(ChatNewLayer::sendChatMsg),
                                                event_selector(ChatNewLayer::closeChatDialog));
        if (!m_powerDialog) return;
        m_sayKind = 2;
        addChild(m_powerDialog, 1);
    }
}

void ChatNewLayer::sendChatMsg(engine::Ref* sender, unsigned int) {
    std::string text;
    if (m_sayKind == 1 && m_normalDialog) text = m_normalDialog->getInputTxt();
    else if (m_sayKind == 2 && m_powerDialog) text = m_powerDialog->getInputTxt();
    // The placeholder counts as no input, because the field can hand it back as its text.
    if (text.empty() || text == ScreenParts::tr(kPlaceholder)) {
        toast("请输入文字");
        return;
    }
    if (m_sayKind == 1) {
        GameCommand::send(kMsgSay, {text, std::to_string(m_channel)});
    } else {
        // The pressed button's ID says which kind of power speech is meant; without a button the
        // edict is assumed. The dialog stays open until the server confirms.
        auto* button = dynamic_cast<BaseButton*>(sender);
        GameCommand::send(kMsgPowerSay, {std::to_string(button ? button->getID() : PowerChatDialog::kEdict), text});
    }
}

void ChatNewLayer::closeDialogTagged(int tag) {
    while (engine::Node* node = getChildByTag(tag)) node->removeFromParent();
}

// Serves as the dialogs' close callback and as the last step of a successful speech. The pointers
// are cleared because removal may destroy the dialogs.
void ChatNewLayer::closeChatDialog(engine::Ref*, unsigned int) {
    if (m_normalDialog) m_normalDialog->closeDialog();
    if (m_powerDialog) m_powerDialog->closeDialog();
    m_normalDialog = nullptr;
    m_powerDialog = nullptr;
    closeDialogTagged(kOfferTag);
}

// Status 1 closes everything. Status 2 means too few speakers and 3 too few edicts: the reply's
// item and count are kept for buyGoods, while the price goes into the offer's text alone. The
// speech dialog stays open, so its text is still there after the purchase.
void ChatNewLayer::getChatSendResult(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    const int status = jsonInt(m, "status");
    if (status == 1) {
        closeChatDialog();
        return;
    }
    if (status != 2 && status != 3) return;
    m_itemId = jsonInt(m, "itemId");
    m_itemCount = jsonInt(m, "num");
    // A second shortage replaces the offer rather than stacking another.
    closeDialogTagged(kOfferTag);
    BuyGoodsDialog* offer = BuyGoodsDialog::create(this, event_selector(ChatNewLayer::buyGoods), nullptr,
                                                   ScreenParts::tr(status == 2 ? "喇叭" : "诏书"), m_itemCount, jsonInt(m, "price"));
    if (offer) addChild(offer, 1, kOfferTag);
}

void ChatNewLayer::buyGoods(engine::Ref*, unsigned int) {
    // The cast restores an ID too large for a signed int: with 32-bit integers, a stored -1 is
    // sent as 4294967295.
    GameCommand::send(kMsgBuy, {std::to_string(static_cast<unsigned>(m_itemId)), std::to_string(m_itemCount)});
}

// After a purchase the speech is sent again without another press, using the kind and text the
// power dialog holds at that moment. If the dialog has been closed meanwhile, nothing is sent.
void ChatNewLayer::buyResult(InputMessage* msg) {
    if (!msg) return;
    switch (jsonInt(msg->value, {"m", "status"})) {
    case 1:
        if (m_powerDialog)
            GameCommand::send(kMsgPowerSay, {std::to_string(m_powerDialog->getSayType()), m_powerDialog->getInputTxt()});
        break;
    case 2: toast("vip等级不足"); break;
    case 3: toast("元宝数量不足"); break;
    default: break;
    }
}

// ---- another player's line -------------------------------------------------------------------------

void ChatNewLayer::sendChaterMSg(engine::Ref* sender, unsigned int) {
    auto* head = dynamic_cast<BaseButton*>(sender);
    if (!head) return;
    // Kept for sendMsgAddFriend, which runs later from a dialog that does not pass the uid.
    m_senderUid = head->getID();
    if (m_senderUid == std::atoi(GlobalData::getUserId().c_str())) return;
    GameCommand::send(kMsgLookUp, {std::to_string(m_senderUid)});
}

void ChatNewLayer::getChaterMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    // The reply supplies the nickname, and sendMail addresses its message by it rather than by
    // uid.
    m_nickname->setString(jsonString(m, "targetNickname"));
    AddFriendDialog* dialog =
        AddFriendDialog::create(this, event_selector(ChatNewLayer::sendMsgAddFriend),
                                event_selector(ChatNewLayer::sendMail), jsonInt(m, "friend") == 1);
    if (dialog) addChild(dialog, 1, kSenderDialogTag);
}

void ChatNewLayer::sendMsgAddFriend(engine::Ref*, unsigned int) {
    GameCommand::send(kMsgAddFriend, {std::to_string(m_senderUid), "1"});
}

void ChatNewLayer::getMsgAddFriend(InputMessage*) {
    removeChildByTag(kSenderDialogTag);
    toast("添加好友成功");
}

void ChatNewLayer::sendMail(engine::Ref*, unsigned int) {
    // The dialog is found by its tag, as no pointer to it is kept; if it is gone, there is no text
    // to send.
    auto* dialog = dynamic_cast<AddFriendDialog*>(getChildByTag(kSenderDialogTag));
    if (!dialog) return;
    const std::string text = dialog->getInputTxt();
    if (text == ScreenParts::tr(kPlaceholder)) {
        toast("请输入聊天内容");
        return;
    }
    GameCommand::send(kMsgPrivate, {ScreenParts::tr("密聊"), text, m_nickname->getString()});
}

void ChatNewLayer::getMailMsg(InputMessage*) {
    removeChildByTag(kSenderDialogTag);
    toast("留言成功");
}

// ---- the edict pop-up ----------------------------------------------------------------------------------

void ChatNewLayer::popUpPowerChat(engine::Ref*) {
    // At most one pop-up exists: a new edict replaces the one still showing.
    closePowerChat(nullptr);
    m_popUp = PowerChatPopUpDialog::create();
    if (m_popUp) addChild(m_popUp, 1);
}

void ChatNewLayer::closePowerChat(engine::Ref*) {
    // The close notification may arrive when no pop-up is open, or after a new edict has already
    // removed it.
    if (!m_popUp) return;
    m_popUp->removeFromParent();
    m_popUp = nullptr;
}
