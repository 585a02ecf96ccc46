/*
 * Shows a page built from a server reply and lets the player take what it offers after a second
 * question. The fixed backdrop is drawn once and the page data requested; the reply then clears
 * m_content and fills it again, so a repeated reply replaces the old pieces. The take button opens
 * the question, its OK sends the take request, and that reply updates the count and the button in
 * place and closes the question. The question holds a target pointing at this page, so it is
 * detached before the page lets go of it.
 */
#include "activity/GoddessLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "activity/SecondSureDialog.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/CountDownLabel.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kBold = "Helvetica-Bold";
const engine::Color3B kRed(255, 0, 0);

// One attribute bar: three sprite frames, then the JSON keys of its value and its maximum.
struct AttributeRow {
    const char* label;
    const char* frame;
    const char* fill;
    const char* value;
    const char* maximum;
};
// Table order is the order on screen. The loop in build counts to three by itself, so a new row
// needs that bound changed too.
const AttributeRow kRows[] = {
    {"0012_0136.png", "0012_0144.png", "0012_0143.png", "tong", "tongMax"},
    {"0012_0135.png", "0012_0146.png", "0012_0142.png", "yong", "yongMax"},
    {"0012_0134.png", "0012_0145.png", "0012_0141.png", "zhi", "zhiMax"},
};

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }

// The point is the left end of the text, centred in height. The parent owns the label; the result
// is null when it cannot be made.
engine::LabelTTF* boldLabel(engine::Node* parent, const std::string& text, const Point& at,
                            const engine::Color3B& colour = engine::colors::white) {
    engine::LabelTTF* l = engine::LabelTTF::create(text, kBold, 12);
    if (!l) return nullptr;
    l->setColor(colour);
    l->setAnchorPoint(Point(0, 0.5f));
    l->setPosition(at);
    parent->addChild(l);
    return l;
}

// Rich text with its left end on x, centred on y.
GameLabelTTF* richLine(engine::Node* parent, const std::string& markup, const Point& at) {
    GameLabelTTF* l = GameLabelTTF::create(markup, kBold, 12, 0);
    if (!l) return nullptr;
    // The label is positioned by its centre, so half the width is added: 80 wide at x 100 goes to
    // 140 and covers 100 to 180.
    l->setPosition(at.x + l->getContentSize().width / 2, at.y);
    parent->addChild(l);
    return l;
}

std::string countMarkup(int count) {
    return "<font color=\"#00ff00\">剩余女神数: </font><font color=\"#ff0000\">" + std::to_string(count) + "</font>";
}

// The anchor is set after placing, so the sprite shifts around the same point: (0, 0.5) makes the
// point its left edge.
engine::Sprite* frameAt(engine::Node* parent, const char* frame, const Point& at, const Point& anchor) {
    engine::Sprite* s = ScreenParts::frameSprite(parent, frame, at);
    if (s) s->setAnchorPoint(anchor);
    return s;
}
} // namespace

GoddessLayer* GoddessLayer::create() {
    auto* page = new GoddessLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

GoddessLayer::~GoddessLayer() {
    // The question may outlive the page on the hub; its OK then calls nobody.
    if (m_dialog) m_dialog->clearTarget();
}

float GoddessLayer::barPercent(int value, int maximum) {
    // No maximum means an empty bar, and the division below is never by zero.
    if (maximum <= 0) return 0;
    // Done in double so that a large value times 100 cannot overflow an int. 30 of 40 gives 75; 50
    // of 40 gives 125 and is cut to 100; a negative value gives 0.
    const double p = static_cast<double>(value) * 100.0 / maximum;
    return static_cast<float>(p < 0 ? 0 : p > 100 ? 100 : p);
}

bool GoddessLayer::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = winSize();
    ScreenParts::fileSprite(this, "MainView/0012_0129.jpg", Point(win.width / 2, win.height / 2 - 7));
    ScreenParts::fileSprite(this, "MainView/0012_0130.png", Point(win.width / 2 - 85, win.height / 2 + 90));
    ScreenParts::fileSprite(this, "MainView/0012_0140.png", Point(win.width / 2, win.height / 2 - 70));
    // Holds the pieces that come from the reply, above the backdrop, so build can clear them and
    // leave the pictures alone.
    m_content = engine::Node::create();
    addChild(m_content, 1);
    GameCommand::send(kPageMsg);
    return true;
}

const MessageRoutes& GoddessLayer::routes() {
    // Made once and shared by all pages of this class: it holds member selectors only, and the
    // page itself is passed in on enter and leave.
    static const MessageRoutes r{{{kPageMsg, msg_selector(GoddessLayer::reloadLayerData)},
                                  {kTakeMsg, msg_selector(GoddessLayer::ownGoddess)}}};
    return r;
}

void GoddessLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void GoddessLayer::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// A question that has left the screen may still be held in m_dialog, so it counts only while it
// has a parent.
SecondSureDialog* GoddessLayer::getDialog() const { return m_dialog && m_dialog->getParent() ? m_dialog.get() : nullptr; }

void GoddessLayer::reloadLayerData(InputMessage* message) {
    if (message) build(jsonObject(message->value, "m"));
}

void GoddessLayer::build(const Json::Value& m) {
    m_content->removeAllChildrenWithCleanup(true);
    // The old label went with the content. Without this reset showCount would write to it and add
    // no new one.
    m_countLabel = nullptr;
    const engine::Size win = winSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    const Json::Value& goddess = jsonObject(m, "goddess");

    const Point timerAt(cx + 40, cy + 140);
    boldLabel(m_content, "倒计时:", timerAt, kRed);
    // No callback: at zero it only shows zero.
    if (CountDownLabel* countdown = CountDownLabel::create(jsonInt(m, "surplusTime"), nullptr, nullptr, 12)) {
        if (engine::LabelTTF* text = countdown->getLabel()) {
            text->setFontName(kBold);
            text->setColor(kRed);
            text->setAnchorPoint(Point(0, 0.5f));
        }
        countdown->setPosition(timerAt.x + 70, timerAt.y);
        m_content->addChild(countdown);
    }
    // Remembered because the take reply calls showCount again without a rebuild.
    m_countAt = Point(timerAt.x, timerAt.y - 18);
    showCount(jsonInt(m, "surplusCount"));

    const struct {
        const char* image;
        float x;
        const char* key;
    } names[] = {{"0012_0132.png", cx - 105, "name"}, {"0012_0133.png", cx + 20, "troopName"}};
    for (const auto& n : names) {
        engine::Sprite* icon = frameAt(m_content, n.image, Point(n.x, cy), Point(0, 0.5f));
        // The text follows the icon's real right edge with a gap of 2; without an icon it starts
        // near the icon's own x.
        const float right = icon ? icon->boundingBox().getMaxX() : n.x;
        boldLabel(m_content, jsonString(goddess, n.key), Point(right + 2, cy));
    }

    float y = cy - 20;
    // Rows sit at cy - 20, cy - 35 and cy - 50. The last pass doesn't lower y, so the text below
    // hangs from the last row: the mood line comes to cy - 67.
    for (int row = 0; row < 3; ++row) {
        addAttribute(goddess, row, y);
        if (row < 2) ScreenParts::frameSprite(m_content, "0012_0137.png", Point(cx, y - 10));
        if (row < 2) y -= 15;
    }

    const float left = cx - 120;
    float lineY = y - 17;
    // The server's text is escaped since it goes into mark-up; the description below is a plain
    // label and needs no escaping.
    richLine(m_content, "女神心情: <font color=\"#00ff00\">" + GameLabelTTF::escape(jsonString(goddess, "mood")) + "</font>",
             Point(left, lineY));
    lineY -= 10;
    if (engine::LabelTTF* desc = engine::LabelTTF::create(jsonString(goddess, "desc"), kBold, 12, engine::Size(240, 0),
                                                          engine::TextHAlignment::Left)) {
        // Anchored at its top left, so a wrapped description grows downwards; 45 is set aside for
        // it before the prices.
        desc->setAnchorPoint(Point(0, 1));
        desc->setPosition(left, lineY);
        m_content->addChild(desc);
    }
    lineY -= 45;
    richLine(m_content,
             "<font color=\"#00ff00\">今日价格: </font>" + GameLabelTTF::escape(jsonString(goddess, "todayGoldDesc")),
             Point(left, lineY));
    lineY -= 20;
    richLine(m_content,
             "<font color=\"#00ff00\">明日价格: </font>" + GameLabelTTF::escape(jsonString(goddess, "tomorrowGoldDesc")),
             Point(left, lineY));

    const Point takeAt(cx + 80, cy - 125);
    const bool open = jsonInt(m, "button") != 0;
    m_takeButton = ScreenParts::button(m_content, "0026_0009.png", "0026_0010.png", takeAt, this,
                                       event_selector(GoddessLayer::ownBtnClick));
    // Lies on the same point as the take button and has no handler; the press is handled through
    // the take button.
    m_captionButton = ScreenParts::button(m_content, "0012_0139.png", "0012_0138.png", takeAt, nullptr, nullptr);
    if (m_captionButton) m_captionButton->expansionTouchRect(-10, -5, 20, 10);
    for (BaseButton* b : {m_takeButton.get(), m_captionButton.get()}) {
        if (b) b->setIsTouch(open);
    }
}

// The row indexes kRows unchecked, so it must be 0 to 2.
void GoddessLayer::addAttribute(const Json::Value& goddess, int row, float y) {
    const AttributeRow& r = kRows[row];
    const float x = winSize().width / 2 - 113;
    frameAt(m_content, r.label, Point(x, y), Point(0.5f, 0.5f));
    engine::Sprite* frame = frameAt(m_content, r.frame, Point(x + 20, y), Point(0, 0.5f));
    // The bar and the figures are placed from this frame, so without it the row keeps just its
    // label.
    if (!frame) return;
    const int value = jsonInt(goddess, r.value);
    const int maximum = jsonInt(goddess, r.maximum);
    if (engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrameName(r.fill))) {
        bar->setType(engine::ProgressTimerType::Bar);
        // A midpoint at the left with change along x only makes the bar fill from left to right at
        // full height.
        bar->setMidpoint(Point(0, 0.5f));
        bar->setBarChangeRate(Point(1, 0));
        bar->setAnchorPoint(Point(0, 0.5f));
        bar->setPosition(frame->getPositionX() + 3, frame->getPositionY() + 0.5f);
        bar->setPercentage(barPercent(value, maximum));
        m_content->addChild(bar, 1);
    }
    const engine::Rect f = frame->boundingBox();
    char text[48];
    // Two ints with signs, the slash and the terminator need at most 24 bytes. The figures are not
    // clamped: 50 of 40 reads 50/40 beside a full bar.
    std::snprintf(text, sizeof text, "%d/%d", value, maximum);
    // Raised to the bar's level, since at the default one the bar would cover the figures.
    if (engine::LabelTTF* figures = ScreenParts::label(m_content, text, 9, Point(f.getMidX(), f.getMidY())))
        m_content->reorderChild(figures, 1);
}

void GoddessLayer::showCount(int count) {
    if (m_countLabel) {
        m_countLabel->setText(countMarkup(count));
        // The width changes with the digits, as from 10 to 9, so the label is placed again to keep
        // its left end fixed.
        m_countLabel->setPosition(m_countAt.x + m_countLabel->getContentSize().width / 2, m_countAt.y);
        return;
    }
    m_countLabel = richLine(m_content, countMarkup(count), m_countAt);
}

void GoddessLayer::ownBtnClick(engine::Ref*, unsigned int) {
    // Drops an earlier question first, so m_dialog tracks the one on screen and no older one can
    // still call this page.
    forgetDialog(true);
    m_dialog = SecondSureDialog::create(this, callfunc_selector(GoddessLayer::secondSure));
    MainMenuLayer::addLayer(m_dialog, false);
}

// Only asks; the count and the button stay as they are until the reply.
void GoddessLayer::secondSure() { GameCommand::send(kTakeMsg); }

void GoddessLayer::forgetDialog(bool close) {
    if (!m_dialog) return;
    // Cleared before closing, so the question cannot call the page from here on. With close false
    // it is only detached and may stay on screen.
    m_dialog->clearTarget();
    if (close && m_dialog->getParent()) m_dialog->closeDialog();
    m_dialog = nullptr;
}

void GoddessLayer::ownGoddess(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    // Any other status leaves the page as it was, but the question is closed either way.
    if (jsonInt(m, "status") == 1) {
        showCount(jsonInt(m, "surplusCount"));
        if (m_takeButton) m_takeButton->setIsTouch(jsonInt(m, "button") != 0);
        SocketDataAndLoad::popMessage(jsonString(m, "message"), 10);
    }
    forgetDialog(true);
}
