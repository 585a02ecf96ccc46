/*
 * Draws a general's attribute sheet twice with the same code: init calls reflushData with null to
 * show the captions, then sends kInfoMsg, and the routed reply calls reflushData again with
 * values. reflushData passes the reply's parts to fillHeader and fillPanel, which throw away what
 * they drew before and build it anew. The two panel sprites are made once in init and live on;
 * only their children change.
 */
#include "legacy/GeneralInfoLayer.h"

#include "base/GeneralRecords.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr float kFontSize = 15;
const engine::Color3B kOrange{255, 152, 24};
const engine::Color3B kGreen{113, 234, 181};
const engine::Color3B kBlue{127, 214, 255};
const Point kTopLeft(0, 1);
const Point kLeftMiddle(0, 0.5f);

// Captions and keys are paired by position, so row r shows keys[r] next to captions[r]; a change
// to one array needs the same change in the other.
struct Column {
    const char* captions[4];
    const char* keys[4];
};
const Column kLeft = {{"血       量:", "普通攻击:", "技能攻击:", "法术攻击:"}, {"hp", "noAgg", "zfAgg", "jcAgg"}};
const Column kRight = {{"成       长:", "普通防御:", "技能防御:", "法术防御:"}, {"growthValue", "noDef", "zfDef", "jcDef"}};

engine::LabelTTF* text(engine::Node* parent, const std::string& s, const Point& at, const engine::Color3B& color,
                       const Point& anchor) {
    return ScreenParts::label(parent, s, kFontSize, at, color, anchor);
}
} // namespace

GeneralInfoLayer* GeneralInfoLayer::create(int generalId) {
    auto* s = new GeneralInfoLayer();
    if (!s->init(generalId)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

GeneralInfoLayer::~GeneralInfoLayer() = default;

// The leading :: picks the free function of the same name; without it the method would call itself
// without end.
std::string GeneralInfoLayer::returnColorName(int quality) { return ::returnColorName(quality); }

// Builds the fixed parts, draws the captions and only then asks for the data, so the sheet is
// readable while the reply is on its way. A missing title picture is skipped, but without both
// panels there is nothing to fill and init fails.
bool GeneralInfoLayer::init(int generalId) {
    if (!GameBackLayer::init()) return false;
    m_generalId = generalId;
    setBgVisible(false);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    const float cy = win.height / 2;
    if (m_titleBar) {
        if (engine::Sprite* title = ScreenParts::frameSprite(this, "0008_0023.png", Point(), 1))
            title->setPosition(m_titleBar->getPositionX(),
                               m_titleBar->getPositionY() + 3 + title->getContentSize().height / 2);
    }
    m_upper = engine::Sprite::create(kPanelImage);
    m_lower = engine::Sprite::create(kPanelImage);
    if (!m_upper || !m_lower) return false;
    m_upper->setPosition(cx, cy + m_upper->getContentSize().height / 2 + 5);
    addChild(m_upper, 1);
    // Leaves a gap of 10 between the panels, centred on the middle of the window. With both 100
    // high, the upper centre is at cy + 55 and the lower at cy + 55 - 50 - 50 - 10 = cy - 55.
    m_lower->setPosition(cx, m_upper->getPositionY() - m_upper->getContentSize().height / 2 -
                                 m_lower->getContentSize().height / 2 - 10);
    addChild(m_lower, 1);
    // The panels must exist by now, since the header is placed from the upper one's box.
    reflushData(nullptr);
    sendMsgToGetDada();
    return true;
}

const MessageRoutes& GeneralInfoLayer::routes() {
    static const MessageRoutes r{{{kInfoMsg, msg_selector(GeneralInfoLayer::reflushData)}}};
    return r;
}

void GeneralInfoLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

void GeneralInfoLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

void GeneralInfoLayer::sendMsgToGetDada() { GameCommand::send(kInfoMsg, {std::to_string(m_generalId)}); }

// A null message means captions only. With a reply the pointers passed on are never null, so the
// values are drawn even if "init" or "current" is absent from it. They point into the message and
// are used only during this call.
void GeneralInfoLayer::reflushData(InputMessage* msg) {
    const Json::Value* m = msg ? &jsonObject(msg->value, "m") : nullptr;
    fillHeader(m);
    fillPanel(m_upper, "初始属性", m ? &jsonObject(*m, "init") : nullptr);
    fillPanel(m_lower, "当前属性", m ? &jsonObject(*m, "current") : nullptr);
}

// Rebuilds the header under its own node, so one removal clears captions and values together.
// Captions come first, because each value is placed from the right edge of its caption.
void GeneralInfoLayer::fillHeader(const Json::Value* m) {
    if (m_header) m_header->removeFromParentAndCleanup(true);
    m_header = engine::Node::create();
    if (!m_header || !m_upper) return;
    addChild(m_header, 2);
    const engine::Rect panel = m_upper->boundingBox();
    struct Caption {
        const char* text;
        float x;
    };
    const Caption captions[] = {{"星级:", panel.getMinX() + 15}, {"品阶:", panel.getMidX() - 35}, {"成长:", panel.getMaxX() - 90}};
    engine::LabelTTF* labels[3] = {};
    for (int i = 0; i < 3; ++i) {
        labels[i] = text(m_header, ScreenParts::tr(captions[i].text), Point(captions[i].x, 0), kOrange, kLeftMiddle);
        // Set after creation because it depends on the label's height: the lower edge of each
        // caption ends up 15 above the panel.
        if (labels[i]) labels[i]->setPositionY(panel.getMaxY() + labels[i]->getContentSize().height / 2 + 15);
    }
    if (!m) return;
    const int quality = jsonInt(*m, "quality");
    const std::string values[] = {ScreenParts::fill("%d星", {std::to_string(jsonInt(*m, "starLv"))}),
                                  returnColorName(quality), GeneralRecords::growthName(jsonInt(*m, "growthValueType"))};
    const engine::Color3B colors[] = {engine::colors::white, qualityColor(quality), engine::colors::white};
    for (int i = 0; i < 3; ++i) {
        // An empty value adds no label, and a value whose caption is missing has nothing to stand
        // beside.
        if (!labels[i] || values[i].empty()) continue;
        const engine::Rect box = labels[i]->boundingBox();
        text(m_header, values[i], Point(box.getMaxX() + 5, labels[i]->getPositionY()), colors[i], kLeftMiddle);
    }
}

// Clears the panel and lays out the heading and four rows of two captions, with values if there
// are any. Positions are in the panel's own coordinates, so they do not depend on where the panel
// stands.
void GeneralInfoLayer::fillPanel(engine::Sprite* panel, const char* title, const Json::Value* values) {
    if (!panel) return;
    panel->removeAllChildren();
    const engine::Size size = panel->getContentSize();
    engine::LabelTTF* heading = text(panel, ScreenParts::tr(title), Point(25, size.height - 13), kGreen, kTopLeft);
    // In a panel 200 high with a heading 18 high, the first row starts at 200 - 13 - 18 - 7 = 162.
    float rowTop = size.height - 13 - (heading ? heading->getContentSize().height : 0) - 7;
    // Every value of a column starts where the column's first caption ends.
    float valueX[2] = {25, size.width / 2 + 5};
    for (int r = 0; r < 4; ++r) {
        engine::LabelTTF* left = text(panel, ScreenParts::tr(kLeft.captions[r]), Point(25, rowTop), kBlue, kTopLeft);
        engine::LabelTTF* right =
            text(panel, ScreenParts::tr(kRight.captions[r]), Point(size.width / 2 + 5, rowTop), kBlue, kTopLeft);
        // Only the first row sets the value columns, which keeps the numbers aligned even if later
        // captions differ in width. If a caption is missing, its column keeps the starting x from
        // above.
        if (r == 0) {
            if (left) valueX[0] = left->boundingBox().getMaxX() + 7;
            if (right) valueX[1] = right->boundingBox().getMaxX() + 7;
        }
        if (values) {
            text(panel, std::to_string(jsonInt(*values, kLeft.keys[r])), Point(valueX[0], rowTop), engine::colors::white,
                 kTopLeft);
            text(panel, std::to_string(jsonInt(*values, kRight.keys[r])), Point(valueX[1], rowTop),
                 engine::colors::white, kTopLeft);
        }
        // The left caption's height moves both columns on; if it is 18 high, the next row is 25
        // lower.
        rowTop -= (left ? left->getContentSize().height : 0) + 7;
    }
}
