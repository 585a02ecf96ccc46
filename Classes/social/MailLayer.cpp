/*
 * Builds the frame of the mail screen (title, three tabs, one content node) and swaps whole pages
 * inside that node. A tab press empties the node and puts in a fresh list or writing page at once,
 * while changePage parks its page and lets a zero-delay timer swap it in. The live screen is
 * reachable through s_instance from init until its destructor, which is how a list row gets to
 * changePage. The same span switches the button of the new-mail notice off and on again; the chat
 * button is hidden on entering the scene and shown again on destruction.
 */
#include "social/MailLayer.h"

#include "MainMenuLayer.h"
#include "base/SharedTags.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Scene.h"
#include "engine/sprites/Sprite.h"
#include "social/MailListLayer.h"
#include "social/MailWriteLayer.h"
#include "social/NewMsgNotice.h"
#include "ui/BaseButton.h"
#include "ui/RadioViewLayer.h"
#include "ui/ScreenParts.h"

MailLayer* MailLayer::s_instance = nullptr;

namespace {

// Does nothing when no scene is running or the scene has no chat button, so callers need no check
// of their own.
void setChatButtonVisible(bool visible) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (engine::Node* button = scene ? scene->getChildByTag(SharedTags::kChatButton) : nullptr)
        button->setVisible(visible);
}

} // namespace

MailLayer* MailLayer::create() {
    auto* layer = new MailLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

MailLayer::~MailLayer() {
    // Cleared only if it still points here: a newer screen may have registered itself in init
    // before this one is destroyed, and its pointer must survive.
    if (s_instance == this) s_instance = nullptr;
    setChatButtonVisible(true);
    setMailNoticeTouch(true);
}

void MailLayer::setMailNoticeTouch(bool enabled) {
    MainMenuLayer* hub = MainMenuLayer::existing();
    if (NewMsgNotice* notice = hub ? hub->getNewMailMsgNotice() : nullptr) notice->setBtnIsTouch(enabled);
}

BaseButton* MailLayer::smallButton(const char* text, float fontSize, int id, engine::Ref* target,
                                   engine::SEL_EventHandler callback) {
    BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!button) return nullptr;
    button->setScale(0.6f);
    button->setBtnName(ScreenParts::tr(text), "Thonburi", fontSize);
    // The caption is a child of the scaled button, so the inverse scale cancels out: 0.6 × 1/0.6 =
    // 1, and a 13 point caption stays 13 point.
    if (engine::LabelTTF* label = button->getBtnName()) label->setScale(1 / 0.6f);
    button->setID(id);
    button->setTouchEvent(target, callback);
    return button;
}

bool MailLayer::init() {
    if (!GameBackLayer::init()) return false;
    s_instance = this;
    setMailNoticeTouch(false);
    m_win = engine::Director::getInstance()->getWinSize();
    const float h = m_win.height;

    m_titleSprite = engine::Sprite::createWithSpriteFrameName("0011_0003.png");
    if (m_titleSprite) {
        m_titleSprite->setAnchorPoint(engine::Point(0.5f, 0));
        // Takes the bar's y as its lower edge and adds half its height. With a bar at y 500 and 40
        // high the centre is 520, and the title's bottom edge goes to 523.
        const float plateCentre =
            m_titleBar ? m_titleBar->getPositionY() + m_titleBar->getContentSize().height / 2 : h / 2 + 203;
        m_titleSprite->setPosition(m_titleBar ? m_titleBar->getPositionX() : m_win.width / 2, plateCentre + 3);
        addChild(m_titleSprite, 2);
    }

    // Three parallel arrays with one entry per tab. The texts stand in the order of the Tab
    // values, which radioUIBtnPressed compares with the ID of the pressed button.
    engine::Array* normals = engine::Array::create();
    engine::Array* selecteds = engine::Array::create();
    engine::Array* labels = engine::Array::create();
    for (const char* text : {"系 统", "玩 家", "写 信"}) {
        normals->addObject(engine::String::create("0002_0002.png"));
        selecteds->addObject(engine::String::create("0002_0001.png"));
        labels->addObject(engine::LabelTTF::create(ScreenParts::tr(text), "Thonburi", 15));
    }
    m_tabs = RadioViewLayer::create(engine::Point(137, h / 2 + 155), engine::Size(250, 69), 80, 3, normals, selecteds,
                                    true, labels, this, event_selector(MailLayer::radioUIBtnPressed), false, kGroup,
                                    kSystemTab, engine::Rect(0, 0, m_win.width, h));
    if (m_tabs) addChild(m_tabs, 2);

    setBgVisible(false);
    m_content = engine::Node::create();
    addChild(m_content, 2);
    if (MailListLayer* list = MailListLayer::create()) {
        list->showMailList(kSystemTab, 1);
        m_content->addChild(list);
    }
    return true;
}

void MailLayer::onEnter() {
    GameBackLayer::onEnter();
    setChatButtonVisible(false);
}

void MailLayer::isShowBg(bool flag) { setBgVisible(flag); }

void MailLayer::radioUIBtnPressed(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // m_content is still null while init creates the tab bar, so a callback arriving that early is
    // dropped here.
    if (!button || !m_content) return;
    m_currentTab = button->getID();
    // Pages are built anew on each tab press, so ticks and the page number of a list do not
    // outlast it; both boxes start again at page 1.
    m_content->removeAllChildren();
    if (m_currentTab == kSystemTab || m_currentTab == kPlayerTab) {
        if (MailListLayer* list = MailListLayer::create()) {
            list->showMailList(m_currentTab, 1);
            m_content->addChild(list);
        }
        setBgVisible(false);
    } else if (m_currentTab == kWriteTab) {
        if (MailWriteLayer* write = MailWriteLayer::create()) {
            write->showWriteMail(nullptr);
            m_content->addChild(write);
        }
        setBgVisible(true);
    }
}

// The swap waits because the caller can be a row of the very page being replaced, as in
// MailListBar::pressBarBtn; removing that page at once could destroy the row inside its own touch
// handler. Only the content frame changes immediately.
void MailLayer::changePage(engine::Node* page, bool flag) {
    if (!page) return;
    m_pendingPage = page;
    setBgVisible(flag);
    scheduleOnce(schedule_selector(MailLayer::showPendingPage), 0);
}

void MailLayer::showPendingPage(float) {
    // The local reference keeps the page alive until the content node holds it as a child.
    engine::RefPtr<engine::Node> page = std::move(m_pendingPage);
    if (!page || !m_content) return;
    m_content->removeAllChildren();
    m_content->addChild(page);
}
