/*
 * Builds one page whose fixed parts (frame, title, picture) are made once in init, while the text
 * and button in m_content are replaced for each step. init asks for the state with 50200;
 * sendEnterWhatLayer then either shows the rules or requests the running step again with 50201. A
 * 50201 reply is not checked for its step: m_stage, set just before each send, decides which view
 * it fills. The buttons' callbacks send the next step, which closes the loop.
 */
#include "activity/ActionThree.h"

#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
constexpr const char* kFont = "Thonburi";
const engine::Color3B kTitle(113, 234, 181);
const engine::Color3B kText(255, 152, 24);
const engine::Color3B kHighlight(255, 222, 0);
const engine::Color3B kRed(255, 0, 0);
constexpr const char* kNoExamsText = "您今日的考试机会已用完，请明日再来";
constexpr const char* kNoExamsToast = "今日考试次数已经用光，请明天再来";

engine::LabelTTF* topLeft(engine::Node* parent, const std::string& text, const Point& at) {
    return ScreenParts::label(parent, text, 13, at, kText, Point(0, 1));
}
} // namespace

ActionThree* ActionThree::create() {
    auto* page = new ActionThree();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    // The page is handed over autoreleased, so a caller that wants to keep it must retain it or
    // add it to a parent.
    page->autorelease();
    return page;
}

// Defined here because the header only forward-declares BaseButton, and releasing m_button needs
// the complete type.
ActionThree::~ActionThree() = default;

bool ActionThree::init() {
    if (!GameLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_frame = engine::Scale9Sprite::create("MainView/0008_0041.png");
    if (!m_frame) return false;
    m_frame->setPreferredSize(engine::Size(295, 305));
    m_frame->setPosition(win.width / 2, win.height / 2);
    addChild(m_frame);
    const engine::Rect f = m_frame->boundingBox();

    // Cursor for the next top edge: 7 points inside the frame, then lowered by the title's height
    // if the title could be made.
    float below = f.getMaxY() - 7;
    if (engine::LabelTTF* title = ScreenParts::label(this, "作弊三国杀", 16, Point(win.width / 2, below), kTitle,
                                                     Point(0.5f, 1)))
        below -= title->getContentSize().height;
    m_picture = engine::Sprite::create("HD/0012_0200.jpg");
    if (m_picture) {
        m_picture->setAnchorPoint(Point(0.5f, 1));
        m_picture->setPosition(win.width / 2, below - 7);
        addChild(m_picture);
    }
    m_content = engine::Node::create();
    addChild(m_content, 1);
    // Starts out visible; sendEnterWhatLayer hides it once a reply brings a count other than 0.
    m_noExamsLabel = ScreenParts::label(this, kNoExamsText, 13, Point(win.width / 2, f.getMinY() + 10), kRed,
                                        Point(0.5f, 0));
    GameCommand::send(kStateMsg);
    return true;
}

const MessageRoutes& ActionThree::routes() {
    static const MessageRoutes r{{{kStepMsg, msg_selector(ActionThree::selectLayer)},
                                  {kStateMsg, msg_selector(ActionThree::sendEnterWhatLayer)}}};
    return r;
}

void ActionThree::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void ActionThree::onExit() {
    routes().leave(this);
    GameLayer::onExit();
}

// Top limit for the changing text. Without a picture it falls 30 points below the frame's top,
// which leaves room for the title.
float ActionThree::pictureBottom() const {
    return m_picture ? m_picture->boundingBox().getMinY() : m_frame->boundingBox().getMaxY() - 30;
}

void ActionThree::sendEnterWhatLayer(InputMessage* message) {
    if (!message) return;
    const Json::Value& m = jsonObject(message->value, "m");
    m_examsLeft = jsonInt(m, "count");
    if (m_examsLeft != 0 && m_noExamsLabel) m_noExamsLabel->setVisible(false);
    const int step = jsonInt(m, "step");
    if (step == kStart || step == kUseSkill) {
        // The stage must be set before the reply comes, since selectLayer goes by it. With step 2,
        // ["2"] is sent again and the reply opens the result view.
        m_stage = step;
        GameCommand::send(kStepMsg, {std::to_string(step)});
        return;
    }
    enterFirstLayer();
}

void ActionThree::addButton(const char* caption, engine::SEL_EventHandler handler) {
    const engine::Rect f = m_frame->boundingBox();
    m_button = ScreenParts::button(m_content, "0008_0060.png", "0008_0061.png", Point(f.getMidX(), 0), this, handler,
                                   0, caption, 12);
    if (!m_button) return;
    // The height is known only after creation, so the button is made at y 0 and then raised until
    // its lower edge stands 30 points above the frame's: a height of 30 puts its centre at 45.
    m_button->setPositionY(f.getMinY() + 30 + m_button->getContentSize().height / 2);
    m_button->expansionTouchRect(0, -20, 0, 40);
}

void ActionThree::enterFirstLayer() {
    m_content->removeAllChildrenWithCleanup(true);
    // The label has just left m_content; dropping the reference keeps getResultText from returning
    // a detached node.
    m_resultText = nullptr;
    const float x = m_frame->boundingBox().getMinX() + 10;
    float y = pictureBottom() - 10;
    if (engine::LabelTTF* heading = topLeft(m_content, "活动玩法", Point(x, y))) y -= heading->getContentSize().height;
    if (VariableLabelTTF* line = VariableLabelTTF::create()) {
        line->addTTF("1.点击", kFont, 13, kText);
        engine::LabelTTF* start = line->addTTF("[开始考试]", kFont, 13, kHighlight);
        line->addTTF("按钮进行考试", kFont, 13, kText);
        const float h = start ? start->getContentSize().height : 13;
        // Placed by its lower edge, unlike the labels around it, which hang from their top left
        // corner; hence y - h here and y there.
        line->setPosition(x, y - h);
        m_content->addChild(line);
        y -= h;
    }
    for (const char* text : {"2.考试中，您会随机得到触发一个技能", "3.作弊技能越好，获得收益越多"}) {
        y -= 5;
        if (engine::LabelTTF* l = topLeft(m_content, text, Point(x, y))) y -= l->getContentSize().height;
    }
    addButton("开始考试", event_selector(ActionThree::examCallBack));
}

void ActionThree::examCallBack(engine::Ref*, unsigned int) {
    engine::log("------------考试---------------");
    // Also reached from "继续考试", so with no exams left the result gives way to the rules and
    // nothing is sent.
    if (m_examsLeft < 1) {
        enterFirstLayer();
        if (m_noExamsLabel) m_noExamsLabel->setVisible(true);
        SocketDataAndLoad::popMessage(kNoExamsToast, 10);
        return;
    }
    m_stage = kStart;
    GameCommand::send(kStepMsg, {"1"});
    // Counted down locally, because the 50201 handlers read no count. With 1 left, this press
    // sends and the next one is refused.
    --m_examsLeft;
}

void ActionThree::useSkillCallBack(engine::Ref*, unsigned int) {
    engine::log("--------------使用技能----------------");
    m_stage = kUseSkill;
    GameCommand::send(kStepMsg, {"2"});
}

void ActionThree::selectLayer(InputMessage* message) {
    // With kNoStage neither branch applies and the reply is ignored.
    if (m_stage == kStart) {
        enterSecondLayer(message);
    } else if (m_stage == kUseSkill) {
        enterThirdLayer(message);
    }
}

void ActionThree::enterSecondLayer(InputMessage* message) {
    showStep(message, "使用技能", event_selector(ActionThree::useSkillCallBack));
}

void ActionThree::enterThirdLayer(InputMessage* message) {
    showStep(message, "继续考试", event_selector(ActionThree::examCallBack));
}

void ActionThree::showStep(InputMessage* message, const char* caption, engine::SEL_EventHandler handler) {
    m_content->removeAllChildrenWithCleanup(true);
    // A null message still gives a view, with an empty text and a working button.
    const std::string desc = message ? jsonString(message->value, {"m", "desc"}) : std::string();
    const float width = m_picture ? m_picture->getContentSize().width : m_frame->getContentSize().width - 20;
    // Height 0 leaves the label free to grow downwards as the text wraps at the given width.
    m_resultText = engine::LabelTTF::create(desc, kFont, 13, engine::Size(width, 0), engine::TextHAlignment::Left);
    if (m_resultText) {
        m_resultText->setColor(kText);
        m_resultText->setAnchorPoint(Point(0.5f, 1));
        m_resultText->setPosition(m_frame->boundingBox().getMidX(), pictureBottom() - 15);
        m_content->addChild(m_resultText);
    }
    addButton(caption, handler);
}
