/*
 * Shows the detail page of one general, built from server replies. A caller or a promotion notice
 * stores the general's id and sends the detail request; the answer comes back through the message
 * routes, which are entered with the scene and left with it. Each answer drops the old content
 * node and fills a new one: portrait and figures, then buttons, then the talent list. The pointers
 * to portrait, buttons and list do not own their objects and hold only as long as that content
 * node. A protection change is not patched in place but loads the detail again.
 */
#include "legacy/TalentLayer.h"

#include <cstdio>

#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "fight/FormationSelectLayer.h"
#include "legacy/ClickPicButton.h"
#include "legacy/GeneralInfoLayer.h"
#include "legacy/LabelRow.h"
#include "legacy/TalentPopupLayer.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/ScrollTouch.h"

using engine::Point;

namespace {
constexpr const char* kButtonFrame = "0002_0004.png";
const engine::Color3B kYellow{255, 222, 0};
const engine::Color3B kOrange{255, 152, 24};
const engine::Color3B kGreen{113, 234, 181};
const engine::Color3B kGrey{166, 166, 166};
// Anchoring a label at its top left lets it hang down from its position, which buildTalents relies
// on when it counts down from the list's top.
const Point kTopLeft(0, 1);

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }

// A text wrapped at the talent list's width.
engine::LabelTTF* wrapped(const std::string& text, float size) {
    // Height 0 fixes only the width, so the label grows with its wrapped lines and buildTalents
    // can measure the result.
    return engine::LabelTTF::create(text, ScreenParts::kFont, size, engine::Size(TalentLayer::kTalentWidth, 0),
                                    engine::TextHAlignment::Left);
}

// A label that could not be made counts as 0, so the height sums stay usable.
float heightOf(const engine::Node* n) { return n ? n->getContentSize().height : 0; }
} // namespace

TalentLayer::~TalentLayer() = default;

bool TalentLayer::init() {
    if (!OlderGeneralLayer::init()) return false;
    // Taken once here; the builders and the popup place everything from the centre of this size,
    // so it must be set before the first reply.
    m_win = engine::Director::getInstance()->getWinSize();
    return true;
}

const MessageRoutes& TalentLayer::routes() {
    // Built on the first call and shared by all instances. The first list pairs server messages
    // with handlers taking an InputMessage, the second pairs notices with handlers taking a Ref.
    static const MessageRoutes r{{{kDetailMsg, msg_selector(TalentLayer::addInfo)},
                                  {kProtectMsg, msg_selector(TalentLayer::getProtectMsg)}},
                                 {{kRefreshMsg, callfuncO_selector(TalentLayer::refleshGeneralTalentMsg)},
                                  {kPromotedMsg, callfuncO_selector(TalentLayer::waitGeneralPromoteMsg)}}};
    return r;
}

void TalentLayer::onEnter() {
    OlderGeneralLayer::onEnter();
    routes().enter(this);
}

void TalentLayer::onExit() {
    // The page leaves its own routes before the notice goes out, so the notice cannot come back to
    // it through them.
    routes().leave(this);
    notices()->postNotification(kListReloadMsg);
    OlderGeneralLayer::onExit();
}

void TalentLayer::showTalentInfo(int generalId) {
    // Stored before the send, because the request reads the id from the member. The page has no
    // content until addInfo gets the answer.
    m_generalId = generalId;
    refleshGeneralTalentMsg();
}

void TalentLayer::refleshGeneralTalentMsg(engine::Ref*) { GameCommand::send(kDetailMsg, {std::to_string(m_generalId)}); }

// The reply itself is not read. Loading the detail again brings the new lock value, from which the
// button caption and the state label are rebuilt.
void TalentLayer::getProtectMsg(InputMessage*) { refleshGeneralTalentMsg(); }

void TalentLayer::waitGeneralPromoteMsg(engine::Ref* idText) {
    // The notice carries the id as text. With no payload, or one of another type, the page keeps
    // its general and sends nothing.
    auto* text = dynamic_cast<engine::String*>(idText);
    if (!text) return;
    m_generalId = text->intValue();
    refleshGeneralTalentMsg();
}

void TalentLayer::addInfo(InputMessage* msg) {
    // The RefPtr keeps the reply alive beyond this callback, and pressedBtn opens the attribute
    // sheet only once a reply is held here.
    m_reply = msg;
    const Json::Value& general = jsonObject(msg->value, {"m", "general"});
    m_description = jsonString(general, "intro");
    showTitleName(formationTitle(jsonString(general, "generalname"), jsonInt(general, "onformation")));
    // Portrait, buttons and list are children of this node and go with it, so their pointers are
    // cleared at once. If the new node cannot be made, the page stays empty and the getters return
    // null.
    if (m_content) m_content->removeFromParentAndCleanup(true);
    m_portrait = nullptr;
    m_talentView = nullptr;
    for (BaseButton*& b : m_buttons) b = nullptr;
    m_content = engine::Node::create();
    if (!m_content) return;
    addChild(m_content, 1);
    buildGeneral(general);
    buildButtons(general);
    buildTalents(jsonArray(general, "talentIntro"));
}

void TalentLayer::buildGeneral(const Json::Value& general) {
    const float cx = m_win.width / 2;
    const float cy = m_win.height / 2;
    m_portrait = makePortrait(jsonString(general, "bigPic"), event_selector(TalentLayer::pressedGenerallBtn));
    // Badge and stars are placed from the portrait, so without it both are skipped while the text
    // column is still built.
    if (m_portrait) {
        m_portrait->setPosition(cx - 60, cy + 53);
        m_content->addChild(m_portrait);
        addBadgeInCorner(m_portrait, jsonInt(general, "cnation"));
        const float left = m_portrait->boundingBox().getMinX() + 3;
        // The stars run downwards 25 points apart: three of them sit at cy + 175, cy + 150 and cy
        // + 125.
        for (int i = 0; i < starCount(jsonInt(general, "starLv")); ++i) {
            if (engine::Sprite* star = ScreenParts::frameSprite(m_content, kStarFrame, Point(), 1)) {
                star->setAnchorPoint(Point(0, 0.5f));
                star->setPosition(left, cy + 175 - 25 * i);
            }
        }
    }
    // Common left edge of the name, the rows and the experience bar.
    const float x = cx + 25;
    ScreenParts::label(m_content, jsonString(general, "generalname"), 14, Point(x, cy + 175), kYellow, Point(0, 0.5f));
    LabelRow::add(m_content, {{ScreenParts::tr("等级:")}, {std::to_string(jsonInt(general, "generallevel"))}}, 13,
                  Point(x, cy + 145));
    const int exp = jsonInt(general, "exp");
    const int nextExp = jsonInt(general, "nextExp");
    addExpBar(m_content, engine::Sprite::create("MainView/0008_0004.png"), Point(x, cy + 135), fillPercent(exp, nextExp));
    // Two ints take at most 11 characters each with the sign, so with the slash and the terminator
    // 24 of the 40 are used.
    char expText[40];
    std::snprintf(expText, sizeof expText, "%d/%d", exp, nextExp);
    LabelRow::add(m_content, {{ScreenParts::tr("经验:"), kOrange}, {expText}}, 13, Point(x, cy + 110));
    LabelRow::add(m_content, {{ScreenParts::tr("兵种:"), kYellow}, {jsonString(general, "troopname")}}, 14,
                  Point(x, cy + 80));
    LabelRow::add(m_content, {{ScreenParts::tr("战法:"), kYellow}, {jsonString(general, "skillname")}}, 14,
                  Point(x, cy + 58));
    const char* captions[] = {"命:", "统:", "勇:", "智:"};
    const char* keys[] = {"hp", "tong", "yong", "zhi"};
    // Captions and keys are paired by index. The rows are 18 points apart, from cy + 36 for "hp"
    // down to cy - 18 for "zhi".
    for (int i = 0; i < 4; ++i)
        LabelRow::add(m_content, {{ScreenParts::tr(captions[i])}, {std::to_string(jsonInt(general, keys[i]))}}, 13,
                      Point(x, cy + 36 - 18 * i));
}

void TalentLayer::buildButtons(const Json::Value& general) {
    const float cx = m_win.width / 2;
    const float cy = m_win.height / 2;
    // Decides two texts: the caption names what a press asks for, the label beside it the present
    // state. A locked general shows "取消" next to "保护状态".
    const bool locked = jsonBool(general, "lock");
    struct Control {
        const char* caption;
        Point at;
        bool enabled;
    };
    // The order must follow the id enum in the header, because the loop index is at once the
    // button's id, its row here and its slot in m_buttons. A new button needs its place in both.
    const Control controls[] = {
        {"换阵", Point(cx + 120, cy + 175), true},
        {"升级", Point(cx + 50, cy - 38), jsonInt(general, "upgrade") == 1},
        {"突破", Point(cx + 100, cy - 38), true},
        {"升阶", Point(cx + 50, cy - 68), jsonInt(general, "stepUp") == 1},
        {"信息", Point(cx + 100, cy - 68), true},
        {locked ? "取消" : "保护", Point(cx, cy - 68), true},
    };
    for (int id = 0; id < kButtonCount; ++id) {
        BaseButton* b = ScreenParts::button(m_content, kButtonFrame, nullptr, controls[id].at, this,
                                            event_selector(TalentLayer::pressedBtn), id,
                                            ScreenParts::tr(controls[id].caption), 13);
        // A disabled button is still drawn in its place; it just takes no touch.
        if (b && !controls[id].enabled) b->setIsTouch(false);
        m_buttons[id] = b;
    }
    BaseButton* protect = m_buttons[kProtectId];
    if (!protect) return;
    // Its right edge 10 points left of "升阶".
    const float stepUpLeft = m_buttons[kStepUpId] ? m_buttons[kStepUpId]->boundingBox().getMinX() : cx;
    // Done after the loop, since it needs the finished "升阶" button and the real width of this one.
    // With that button's left edge at 200 and a width of 40, the centre goes to 170 and the right
    // edge to 190. The state label then reads the moved box.
    protect->setPositionX(stepUpLeft - 10 - protect->getContentSize().width / 2);
    ScreenParts::label(m_content, ScreenParts::tr(locked ? "保护状态" : "非保护状态"), 11,
                       Point(protect->boundingBox().getMinX() - 3, cy - 68), kGreen, Point(1, 0.5f));
}

// Works in two passes, because y grows upwards and the rows are placed down from the total height:
// the first pass only measures, with labels that are never added, and the second creates and
// places the visible ones.
void TalentLayer::buildTalents(const Json::Value& talents) {
    const float cx = m_win.width / 2;
    const float cy = m_win.height / 2;
    engine::Layer* container = engine::Layer::create();
    // If the container or the view cannot be made, the pointer stays null and the page simply has
    // no talent list.
    m_talentView = container ? engine::ScrollView::create(engine::Size(290, kTalentViewHeight), container) : nullptr;
    if (!m_talentView) return;
    m_talentView->setDirection(engine::ScrollViewDirection::Vertical);
    m_talentView->setPosition(cx - 142, cy - 150);
    container->setPosition(0, 0);
    ScrollTouch::registerInside(m_talentView, kTouchPriority);
    m_content->addChild(m_talentView, 1);

    engine::LabelTTF* heading = ScreenParts::label(container, ScreenParts::tr("天赋:"), 14, Point(), engine::colors::white,
                                                   kTopLeft);
    float total = heightOf(heading);
    for (const Json::Value& t : talents) {
        engine::LabelTTF* name = engine::LabelTTF::create(jsonString(t, "name"), ScreenParts::kFont, 13);
        engine::LabelTTF* intro = wrapped(jsonString(t, "intro"), 13);
        total += heightOf(name) + heightOf(intro);
    }
    m_talentView->setContentSize(engine::Size(kTalentWidth, total));
    // Lines the top of the content up with the top of the view. A total of 150 gives 64 - 150 =
    // -86, so the list opens at its heading; a total of 40 gives 24, which still starts at the
    // top.
    m_talentView->setContentOffset(Point(0, kTalentViewHeight - total));
    if (heading) heading->setPosition(0, total);
    // Height taken by the talents already placed. If the first name is 16 high and its text 30,
    // that name sits at total - 18, its text at total - 33 and the next name at total - 64.
    float drawn = 0;
    for (const Json::Value& t : talents) {
        engine::LabelTTF* name = ScreenParts::label(container, jsonString(t, "name"), 13, Point(0, total - 18 - drawn),
                                                    kOrange, kTopLeft);
        engine::LabelTTF* intro = wrapped(jsonString(t, "intro"), 12);
        if (intro) {
            intro->setAnchorPoint(kTopLeft);
            intro->setColor(jsonInt(t, "isLight") == 0 ? kGrey : engine::colors::white);
            // Without a name label the same height is worked out again, so the text keeps its
            // place.
            intro->setPosition(0, (name ? name->getPositionY() : total - 18 - drawn) - 15);
            container->addChild(intro);
        }
        drawn += heightOf(name) + heightOf(intro);
    }
}

void TalentLayer::pressedBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kFormationId:
        if (FormationSelectLayer* list = FormationSelectLayer::create()) MainMenuLayer::addLayer(list, true);
        // Runs even when the list could not be made. The page takes itself out of the scene here,
        // so no member should be used after it.
        ScreenParts::removeHeld(this);
        break;
    case kInfoId:
        if (!m_reply) return;
        if (GeneralInfoLayer* sheet = GeneralInfoLayer::create(m_generalId)) MainMenuLayer::addLayer(sheet, true);
        break;
    case kProtectId:
        // Sends only the id, not the wanted state; the page changes once getProtectMsg has loaded
        // the detail again.
        GameCommand::send(kProtectMsg, {std::to_string(m_generalId)});
        break;
    default:
        break;
    }
}

void TalentLayer::pressedGenerallBtn(engine::Ref*, unsigned int) {
    TalentPopupLayer* popup = m_content ? TalentPopupLayer::create() : nullptr;
    if (!popup) return;
    popup->setPosition(m_win.width / 2, m_win.height / 2);
    // As a child of the content node the popup also disappears when a new reply rebuilds the page.
    // Order 5 puts it above the talent list at 1.
    m_content->addChild(popup, 5);
    popup->addInfo(ScreenParts::fill("简介:\n%s", {m_description}));
}
