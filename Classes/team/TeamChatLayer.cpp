/*
 * Shows the team lines of the player's chat history in a panel that is either small or large. Each
 * chat notification makes the layer reread the whole history from GlobalData into m_lines, newest
 * first, and then redraw the panel that m_mode names. The frame node holds the panel, buttons and
 * scroll bar, the text node the scroll view; both are emptied and refilled on each redraw, so the
 * pointers to the view and the thumb change with them.
 */
#include "team/TeamChatLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "social/ChatLine.h"
#include "socket/MessageRoutes.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "base/TouchPriority.h"

using engine::Point;

namespace {
constexpr const char* kPanelImage = "MainView/0028_0006.png";
constexpr float kSmallHeight = 41;
constexpr float kLargeHeight = 120;
constexpr float kTextSize = 10;
constexpr float kSenderX = 8;
} // namespace

TeamChatLayer* TeamChatLayer::create() {
    auto* layer = new TeamChatLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TeamChatLayer::init() {
    if (!engine::Layer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    m_lines = engine::Array::create();
    m_frameNode = engine::Node::create();
    m_textNode = engine::Node::create();
    addChild(m_frameNode);
    addChild(m_textNode, 1);
    // Drawn before the history is read, so that a panel is there even without team lines;
    // waitDuChatMsg redraws only when it finds some. The two nodes and m_lines must exist by now.
    showMiniChatUI();
    waitDuChatMsg();
    return true;
}

const MessageRoutes& TeamChatLayer::routes() {
    static const MessageRoutes r{{},
                                 {{TeamNotices::kPlayerChat, callfuncO_selector(TeamChatLayer::waitDuChatMsg)}}};
    return r;
}

void TeamChatLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void TeamChatLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

// ---- the lines -----------------------------------------------------------------------------------

bool TeamChatLayer::readTeamLine(const engine::Ref* entry, Json::Value& out) {
    // There are three outcomes: false for an unreadable entry, true with a null value for a
    // readable line of another category, and true with message and sender for a team line.
    out = Json::Value();
    Json::Value line;
    if (!ChatLine::parse(entry, line)) return false;
    if (jsonInt(line, {"m", "category"}) != kTeamCategory) return true;
    out["message"] = ChatLine::message(line);
    out["sender"] = ChatLine::sender(line);
    return true;
}

void TeamChatLayer::waitDuChatMsg(engine::Ref*) {
    m_lines->removeAllObjects();
    engine::Array* history = GlobalData::Instance()->playerChat;
    if (!history) return;
    // Runs from the last entry to the first, which puts the newest line on top. The test comes
    // before the decrement, so a count of 3 gives 2, 1, 0 and an empty history gives no pass,
    // without the unsigned index wrapping.
    for (std::size_t i = history->count(); i-- > 0;) {
        Json::Value line;
        // An unreadable entry ends the reading; what is shown stays.
        if (!readTeamLine(history->objectAtIndex(i), line)) return;
        if (line.isNull()) continue;
        engine::Dictionary* record = engine::Dictionary::create();
        record->setObject(engine::String::create(line["message"].asString()), "message");
        record->setObject(engine::String::create(line["sender"].asString()), "sender");
        m_lines->addObject(record);
        m_found = true;
    }
    // Without a team line in the history the panel on screen is left as it is.
    if (!m_found) return;
    m_found = false;
    if (m_mode == kLargePanel)
        showBigChatUI();
    else
        showMiniChatUI();
}

// ---- the panels ----------------------------------------------------------------------------------

engine::Node* TeamChatLayer::addPanel(float height) {
    m_frameNode->removeAllChildrenWithCleanup(true);
    // The thumb was a child of the track removed above; the pointer must not outlive it.
    // showBigChatUI sets it again, the small panel has none.
    m_thumb = nullptr;
    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(kPanelImage);
    if (!panel) return nullptr;
    panel->setPreferredSize(engine::Size(kPanelWidth, height));
    // With the anchor at the bottom centre both sizes stand on the same line and grow upwards: in
    // a window 320 high the small panel spans 0 to 41 and the large one 0 to 120.
    panel->setAnchorPoint(Point(0.5f, 0));
    panel->setPosition(m_win.width / 2, m_win.height / 2 - 160);
    m_frameNode->addChild(panel);
    return panel;
}

void TeamChatLayer::showMiniChatUI() {
    TeamNotices::post(TeamNotices::kChatPanel, "0");
    engine::Node* panel = addPanel(kSmallHeight);
    const Point c(m_win.width / 2, m_win.height / 2 - 160 + kSmallHeight / 2);
    if (BaseButton* expand = ScreenParts::button(m_frameNode, "0007_0031.png", nullptr, c + Point(130, 0), this,
                                                 event_selector(TeamChatLayer::pressBtn), kExpandId)) {
        expand->setXYTouch(25, 25);
        // The whole panel opens the large one.
        expand->expansionTouchRect(-260, -40, 280, 55);
    }
    showText(panel, 0.9f, 1);
}

void TeamChatLayer::showBigChatUI() {
    TeamNotices::post(TeamNotices::kChatPanel, "1");
    engine::Node* panel = addPanel(kLargeHeight);
    const float bottom = m_win.height / 2 - 160;
    const Point c(m_win.width / 2, bottom + kLargeHeight / 2);
    if (engine::Sprite* header = ScreenParts::fileSprite(m_frameNode, "MainView/0028_0010.png",
                                                         Point(c.x, bottom + kLargeHeight)))
        header->setAnchorPoint(Point(0.5f, 1));
    if (engine::Scale9Sprite* track = engine::Scale9Sprite::create("MainView/0028_0014.png")) {
        track->setPreferredSize(engine::Size(2, kTrackHeight));
        track->setPosition(c + Point(129, 0));
        m_frameNode->addChild(track);
        m_thumb = ScreenParts::frameSprite(track, "0028_0002.png", Point(1, 0));
        if (m_thumb) m_thumb->setPositionY(72 - m_thumb->getContentSize().height / 2);
    }
    if (BaseButton* collapse = ScreenParts::button(m_frameNode, "0007_0031.png", nullptr, c + Point(-22, 50), this,
                                                   event_selector(TeamChatLayer::pressBtn), kCollapseId)) {
        collapse->setFlipY(true);
        collapse->setXYTouch(25, 25);
        collapse->expansionTouchRect(-100, -100, 250, 100);
    }
    showText(panel, 0.8f, 2);
    // showText has just made a new view, so the delegate is set each time. Coming after showText,
    // it also keeps the first offset change from moving the thumb, which already stands at the
    // top. The small panel's view gets no delegate.
    if (m_view) m_view->setDelegate(this);
}

void TeamChatLayer::showText(engine::Node* panel, float share, float lift) {
    m_textNode->removeAllChildrenWithCleanup(true);
    // The view went with the children removed above; null stays if the new one can't be made.
    m_view = nullptr;
    // Without a panel image the text is still laid out, using the height of the current mode.
    const float panelHeight = panel ? panel->getContentSize().height : (m_mode == kLargePanel ? kLargeHeight : kSmallHeight);
    const engine::Size viewSize(kPanelWidth, panelHeight * share);
    m_view = engine::ScrollView::create(viewSize);
    if (!m_view) return;
    m_view->setDirection(engine::ScrollViewDirection::Vertical);
    m_view->setPosition(20, m_win.height / 2 - 160 + lift);
    ScrollTouch::registerInside(m_view, TouchPriority::kScreen);
    m_textNode->addChild(m_view);

    // Laid out from y 0 downwards, then lifted by the content height.
    engine::Node* lines = engine::Node::create();
    const float wrap = kPanelWidth * 0.7f;
    float y = 0;
    for (std::size_t i = 0; i < m_lines->count(); ++i) {
        auto* line = m_lines->objectAt<engine::Dictionary>(i);
        if (!line) continue;
        const std::string sender = line->valueForKey("sender");
        engine::LabelTTF* name = ScreenParts::label(lines, "[" + sender + "]:", kTextSize, Point(kSenderX, y),
                                                    engine::colors::green, Point(0, 1));
        // The sender hangs from its top left corner and the message starts right behind it,
        // wrapping at 0.7 of the panel width in its own column.
        const float x = kSenderX + (name ? name->getContentSize().width : 0);
        const std::string text = GameLabelTTF::escape(line->valueForKey("message"));
        GameLabelTTF* message = GameLabelTTF::create(text, ScreenParts::kFont, kTextSize, wrap);
        if (!message) continue;
        const engine::Size size = message->getContentSize();
        // The message is placed by its centre: one of 100 by 20 at y 0 gets its centre at -10, and
        // the next line starts at -20.
        message->setPosition(x + size.width / 2, y - size.height / 2);
        lines->addChild(message);
        y -= size.height;
    }
    const float total = -y;
    float contentHeight = std::max(viewSize.height, total);
    // In the large panel the view is 96 high (0.8 of 120). Lines of 60 in total get a content
    // height of 144, so even a short list can scroll; lines of 200 keep 200. The small panel takes
    // the larger of view and text.
    if (m_mode == kLargePanel) contentHeight = total < viewSize.height ? viewSize.height * 1.5f : total;
    // Puts the top of the first line at the top of the content, since the lines run downwards from
    // y 0.
    lines->setPosition(0, contentHeight);
    m_view->getContainer()->addChild(lines);
    m_view->setContentSize(engine::Size(viewSize.width, contentHeight));
    // The top of the content: the newest line.
    m_view->setContentOffset(Point(0, viewSize.height - contentHeight));
}

void TeamChatLayer::scrollViewDidScroll(engine::ScrollView* view) {
    // Calls from a view that has been replaced are ignored, as are those without a thumb.
    if (!view || view != m_view || !m_thumb) return;
    const int content = static_cast<int>(view->getContentSize().height);
    const int shown = static_cast<int>(view->getViewSize().height);
    // Equal heights leave nothing to scroll and would divide by zero below.
    if (content == shown) return;
    const float half = m_thumb->getContentSize().height / 2;
    // The share of the way up from the bottom: with content 144 and view 96 the offset -48 gives
    // 1, the top, and 0 gives 0, the bottom. Dragging past an end is clamped.
    float r = std::fabs(view->getContentOffset().y) / static_cast<float>(content - shown);
    r = std::clamp(r, 0.0f, 1.0f);
    // The thumb's centre stays at least half its height above the track's lower end, and at a
    // share of 1 its upper edge meets the track's top.
    m_thumb->setPosition(1, std::max(r * kTrackHeight - half, half));
}

void TeamChatLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    TeamNotices::post(TeamNotices::kGuide);
    if (button->getID() == kExpandId) {
        // The mode has to be set before the redraw, because showText takes the content height from
        // it and later chat notifications choose the panel by it.
        m_mode = kLargePanel;
        showBigChatUI();
    } else if (button->getID() == kCollapseId) {
        m_mode = kSmallPanel;
        showMiniChatUI();
    }
}
