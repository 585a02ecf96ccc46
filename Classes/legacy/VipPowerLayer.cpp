/*
 * Requests the VIP data once the page is built and turns the reply into a status line and a
 * scrolling list of ranks. init prepares an empty scroll view and sends the request; the reply
 * arrives through the route that is active between onEnter and onExit. The status line is a child
 * of the page and stays put, while the rank texts go into the container and scroll. The list is
 * laid out from the bottom up, then shifted if it is shorter than the view.
 */
#include "legacy/VipPowerLayer.h"

#include <algorithm>
#include <cstdio>

#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "legacy/PlateTitle.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"
#include "ui/VariableLabelTTF.h"

namespace {
const engine::Color3B kOrange(255, 152, 24);
const engine::Color3B kYellow(255, 222, 0);
std::string tr(const char* text) { return ScreenParts::tr(text); }
} // namespace

VipPowerLayer* VipPowerLayer::create() {
    auto* layer = new VipPowerLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VipPowerLayer::init() {
    if (!GameBackLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    PlateTitle::add(this, m_titleBar, "0013_0100.png");
    m_container = engine::Layer::create();
    m_scrollView = engine::ScrollView::create(engine::Size(320, kViewSize), m_container);
    // Both are needed by reflushData, so the page is not created without them.
    if (!m_container || !m_scrollView) return false;
    m_scrollView->setContentSize(engine::Size(320, kViewSize));
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    // The background and the panel come from the base class and may be absent; the window width
    // and a height of 302 stand in, so the list still gets a position.
    const float backWidth = m_background ? m_background->getContentSize().width : win.width;
    const float panelHeight = m_panel ? m_panel->getContentSize().height : 302;
    m_scrollView->setPosition(win.width / 2 - backWidth / 2, win.height / 2 - panelHeight / 2 + 5);
    m_scrollView->setContentOffset(engine::Point(0, 0));
    addChild(m_scrollView, 1);
    ScrollTouch::registerInside(m_scrollView, TouchPriority::kScreen);
    sendMsgGetData();
    return true;
}

const MessageRoutes& VipPowerLayer::routes() {
    static const MessageRoutes r{{{kPowerMsg, msg_selector(VipPowerLayer::reflushData)}}};
    return r;
}

void VipPowerLayer::onEnter() {
    // The route is entered before the base class runs and left before it in onExit, so reflushData
    // can be called only while the route is held.
    routes().enter(this);
    GameBackLayer::onEnter();
}

void VipPowerLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

void VipPowerLayer::sendMsgGetData(engine::Ref*, unsigned int) { GameCommand::send(kPowerMsg); }

// Adds the line under the close button, or at a fixed height when there is no button. A nextGold
// of 0 or less is taken as the highest rank and shows a fixed text that ignores rank. Otherwise
// rank 3 with nextGold 500 names VIP3, 500 and VIP4.
void VipPowerLayer::addStatusLine(int rank, int nextGold) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float y = m_closeButton ? m_closeButton->getPositionY() - m_closeButton->getContentSize().height - 25
                                  : win.height / 2 + 170;
    if (nextGold <= 0) {
        ScreenParts::label(this, tr("您已成为VIP10，享有所有VIP权限"), 15, engine::Point(win.width / 2, y), kYellow,
                           engine::Point(0.5f, 0));
        return;
    }
    // One label per colour run: the values are yellow and the words between them orange. The order
    // of the addTTF calls is the reading order.
    VariableLabelTTF* line = VariableLabelTTF::create(VariableLabelTTF::kAlignLeft);
    if (!line) return;
    line->addTTF(tr("您是"), ScreenParts::kFont, 15, kOrange);
    line->addTTF("VIP" + std::to_string(rank), ScreenParts::kFont, 15, kYellow);
    line->addTTF(tr(",再充值"), ScreenParts::kFont, 15, kOrange);
    line->addTTF(std::to_string(nextGold), ScreenParts::kFont, 15, kYellow);
    line->addTTF(tr("元宝可成为"), ScreenParts::kFont, 15, kOrange);
    line->addTTF("VIP" + std::to_string(rank + 1), ScreenParts::kFont, 15, kYellow);
    // The line is left-aligned, so it is centred by moving its start back by half of the total
    // width, which is known only after all parts are added.
    line->setPosition(win.width / 2 - line->getTotalWidth() / 2, y);
    addChild(line);
}

void VipPowerLayer::reflushData(InputMessage* msg) {
    if (!msg || !m_container || !m_scrollView) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    addStatusLine(jsonInt(m, {"vip", "vipLevel"}), jsonInt(m, {"vip", "nextgold"}));

    // Bottom up: the last rank first, each rank's lines last first, its header above them.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float backWidth = m_background ? m_background->getContentSize().width : win.width;
    const float x = win.width / 2 - backWidth / 2 + 30;
    auto add = [&](const std::string& text, float y) {
        return ScreenParts::label(m_container, text, 12, engine::Point(x, y), engine::colors::white,
                                  engine::Point(0, 0));
    };
    const Json::Value& vips = jsonArray(m, "vips");
    float y = 0;
    float top = 0;
    // Json::ArrayIndex is unsigned, so the test comes before the decrement: the body sees size - 1
    // down to 0, and an empty array is skipped.
    for (Json::ArrayIndex i = vips.size(); i-- > 0;) {
        const Json::Value& descs = jsonArray(vips[i], "vipDesc");
        for (Json::ArrayIndex d = descs.size(); d-- > 0;) {
            // For a rank with two lines, "2." lands at y = 0, "1." at 20 and the header at 40; the
            // next rank up starts at 80. The number is the index plus one, so the lines read 1, 2
            // from top to bottom.
            add(std::to_string(d + 1) + "." + jsonToString(descs[d]), y);
            y += 20;
        }
        char header[64];
        // The localized text is used as the format string, so each translation must keep exactly
        // one %d. snprintf cuts a header longer than the buffer.
        std::snprintf(header, sizeof header, tr("VIP%d拥有以下特权:").c_str(), jsonInt(vips[i], "vipLevel"));
        // Each header lies higher than the one before, so top ends as the upper edge of the first
        // rank's header. It stays 0 when there are no ranks.
        if (engine::LabelTTF* h = add(header, y)) top = h->boundingBox().getMaxY();
        y += 40;
    }
    // A short list would sit at the bottom of the view. With top = 200, every child moves up by
    // 80, so that the first header touches the upper edge.
    if (top < kViewSize) {
        for (engine::Node* child : m_container->getChildren()) child->setPositionY(child->getPositionY() + kViewSize - top);
    }
    const float height = std::max(top, kViewSize);
    m_scrollView->setContentSize(engine::Size(320, height));
    // A longer list starts scrolled to its first rank: top = 400 gives -120. A shorter one was
    // already shifted above and needs no offset.
    m_scrollView->setContentOffset(engine::Point(0, top > kViewSize ? -(top - kViewSize) : 0));
}
