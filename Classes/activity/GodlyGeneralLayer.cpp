/*
 * Fills itself entirely from server replies: init sends the list request, and the panel appears
 * once that reply reaches showInfo. The button handlers send a request and change nothing on the
 * page themselves; the handler routed to that message number shows the result. Replies are routed
 * here between onEnter and onExit. The list lives in one replaceable panel, while a draw's banner
 * is a child of the page and so survives a panel swap.
 */
#include "activity/GodlyGeneralLayer.h"

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "user/PopUpInfoLayer.h"

using engine::Point;

namespace {
const engine::Color3B kGreen(0, 255, 0);

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// A label or picture at the cursor (left-middle anchor); the cursor moves past it.
void chain(engine::Node* parent, engine::Node* node, float& x, float y) {
    // A missing node leaves x where it was, so the next piece closes up without a gap.
    if (!node) return;
    node->setAnchorPoint(Point(0, 0.5f));
    node->setPosition(x, y);
    parent->addChild(node);
    x += node->getContentSize().width;
}

engine::LabelTTF* text(const std::string& s, const engine::Color3B& colour = engine::colors::white) {
    engine::LabelTTF* l = engine::LabelTTF::create(s, "Thonburi", 12);
    if (l) l->setColor(colour);
    return l;
}
} // namespace

GodlyGeneralLayer* GodlyGeneralLayer::create() {
    auto* page = new GodlyGeneralLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    // Handed to the autorelease pool only after init has succeeded; a page that failed is deleted
    // directly, and a pending release would then hit freed memory.
    page->autorelease();
    return page;
}

GodlyGeneralLayer::~GodlyGeneralLayer() = default;

bool GodlyGeneralLayer::init() {
    if (!GameLayer::init()) return false;
    // Goes out before onEnter registers the handlers, so the page has to be on stage by the time
    // the reply is dispatched.
    GameCommand::send(kListMsg);
    return true;
}

const MessageRoutes& GodlyGeneralLayer::routes() {
    // Built on the first call and shared by every page of this class, which is why enter and leave
    // are told which page they act for.
    static const MessageRoutes r{{{kDrawMsg, msg_selector(GodlyGeneralLayer::getGoldyGeneralMsg)},
                                  {kListMsg, msg_selector(GodlyGeneralLayer::getGoldyGeneraListMsg)},
                                  {kCardMsg, msg_selector(GodlyGeneralLayer::getGoldyTuJianMsg)},
                                  {kRulesMsg, msg_selector(GodlyGeneralLayer::getGoldyGeneralInfoMsg)}}};
    return r;
}

void GodlyGeneralLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GodlyGeneralLayer::onExit() {
    // Mirrors onEnter: the routes go before the base class leaves, so no reply is routed to a page
    // that is already off stage.
    routes().leave(this);
    GameLayer::onExit();
}

void GodlyGeneralLayer::getGoldyGeneraListMsg(InputMessage* message) {
    if (message) showInfo(jsonObject(message->value, "m"));
}

void GodlyGeneralLayer::showInfo(const Json::Value& m) {
    // A repeated list replaces the panel rather than stacking a second one.
    if (m_panel) m_panel->removeFromParentAndCleanup(true);
    m_panel = engine::Scale9Sprite::create("MainView/0008_0041.png");
    // m_panel is null after a failure, so the page stays empty and the next list reply simply
    // tries again.
    if (!m_panel) return;
    const engine::Size win = winSize();
    m_panel->setPreferredSize(engine::Size(295, 305));
    m_panel->setPosition(win.width / 2, win.height / 2 - 15);
    addChild(m_panel);
    // The panel's centre in its own coordinates, (147.5, 152.5); everything below is a child of
    // the panel and is placed from here.
    const Point c(295.0f / 2, 305.0f / 2);

    ScreenParts::fileSprite(m_panel, "MainView/0012_0124.png", Point(c.x, c.y + 144));
    int shown = 0;
    for (const Json::Value& general : jsonArray(m, "datas")) {
        if (shown == kMaxGenerals) break;
        // The cell is taken before the picture is made, so a general whose button fails leaves an
        // empty cell and still counts towards the limit.
        const int i = shown++;
        const std::string image = ServerImage::pathOrMissing("MainView/%s.png", jsonString(general, "image"));
        BaseButton* picture = BaseButton::create(image.c_str(), false);
        if (!picture) continue;
        // The id travels on the button; pressGeneralBtn reads it back to know which card to ask
        // for.
        picture->setID(jsonInt(general, "id"));
        picture->setTouchEvent(this, event_selector(GodlyGeneralLayer::pressGeneralBtn));
        // Cells fill downwards, then to the right: i = 5 is column 1, row 1, at (c.x, c.y + 55),
        // and i = 11 is column 2, row 3, at (c.x + 95, c.y - 45).
        picture->setPosition(c.x - 95 + 95 * static_cast<float>(i / kRows), c.y + 105 - 50 * static_cast<float>(i % kRows));
        m_panel->addChild(picture);
    }

    float x = c.x - 80;
    chain(m_panel, text("每次刷将必出", kGreen), x, c.y - 90);
    chain(m_panel, engine::Sprite::createWithSpriteFrameName("0012_0123.png"), x, c.y - 90);
    chain(m_panel, text("战魂", kGreen), x, c.y - 90);

    const Point drawAt(c.x, c.y - 120);
    // The frame has no handler of its own; its box is used below as the touch area of the draw
    // button on top of it.
    BaseButton* frame = ScreenParts::button(m_panel, "0025_0009.png", "0025_0010.png", drawAt, nullptr, nullptr);
    if (BaseButton* draw = ScreenParts::button(m_panel, "0012_0122.png", "0012_0121.png", drawAt, this,
                                               event_selector(GodlyGeneralLayer::pressBtn))) {
        if (frame) {
            // Both buttons are children of the panel, so the frame's box is already in the right
            // coordinates. Lowering it by 15 and adding 30 to its height gives 15 more points
            // below and above: 10 to 40 becomes -5 to 55.
            engine::Rect box = frame->boundingBox();
            box.origin.y -= 15;
            box.size.height += 30;
            draw->expansionTouchRectTo(box);
        }
    }

    x = c.x - 62;
    chain(m_panel, text("(只需要消耗"), x, c.y - 150);
    chain(m_panel, text(std::to_string(jsonInt(m, "gold")), kGreen), x, c.y - 150);
    chain(m_panel, text("元宝)"), x, c.y - 150);

    if (BaseButton* info = ScreenParts::button(m_panel, "0008_0072.png", "0008_0073.png", Point(c.x - 125, c.y + 137),
                                               this, event_selector(GodlyGeneralLayer::pressInfoBtn)))
        info->setTopImg(engine::Sprite::createWithSpriteFrameName("0026_0012.png"));
}

void GodlyGeneralLayer::pressGeneralBtn(engine::Ref* sender, unsigned int) {
    if (auto* button = dynamic_cast<BaseButton*>(sender))
        GameCommand::send(kCardMsg, {std::to_string(button->getID())});
}

void GodlyGeneralLayer::pressBtn(engine::Ref*, unsigned int) { GameCommand::send(kDrawMsg); }

void GodlyGeneralLayer::pressInfoBtn(engine::Ref*, unsigned int) { GameCommand::send(kRulesMsg); }

void GodlyGeneralLayer::getGoldyGeneralMsg(InputMessage* message) {
    // Any status but 1 ends here, with no banner and no message to the player.
    if (!message || jsonInt(message->value, {"m", "status"}) != 1) return;
    engine::Scale9Sprite* banner = engine::Scale9Sprite::create("MainView/0012_0093.png");
    if (!banner) return;
    const engine::Size win = winSize();
    // The width stays that of the picture and only the height is set, so the text is centred at
    // half the width and half of 70.
    const float width = banner->getOriginalSize().width;
    banner->setPreferredSize(engine::Size(width, 70));
    if (engine::LabelTTF* line = text(jsonString(message->value, {"m", "message"}), kGreen)) {
        line->setFontSize(14);
        line->setPosition(width / 2, 35);
        banner->addChild(line);
    }
    banner->setPosition(win.width / 2, 0.4f * win.height);
    // Order 1 keeps the banner above the panel, even one that a later list reply adds after it.
    addChild(banner, 1);
    // Rises from 0.4 to 0.6 of the window height, 192 to 288 in a window 480 high. Every draw has
    // its own banner, so several can rise at once.
    banner->runAction(engine::Sequence::createWithTwoActions(
        engine::MoveTo::create(kBannerSeconds, Point(win.width / 2, 0.6f * win.height)),
        engine::CallFuncN::create(this, callfuncN_selector(GodlyGeneralLayer::actionEnd))));
}

// The sequence passes the node it ran on, so each banner removes itself and the page needs no
// member to remember it.
void GodlyGeneralLayer::actionEnd(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void GodlyGeneralLayer::getGoldyGeneralInfoMsg(InputMessage* message) {
    if (message) ServiceShowFAQInfoDialog::popUp(jsonString(message->value, {"m", "content"}));
}

void GodlyGeneralLayer::getGoldyTuJianMsg(InputMessage* message) {
    MainMenuLayer::addLayer(PopUpInfoLayer::create(message), false);
}
