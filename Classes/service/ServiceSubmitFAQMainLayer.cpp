/*
 * Keeps the pages of the chosen sub-tab as children of one container, each tagged with its depth,
 * so that a lookup by tag finds the top page or the one beneath it. A tab press empties the
 * container and starts again at tag 1. Pages opened on top are pushed with waitMsgAddLayer and
 * waitMsgHideLayer, and waitMsgShowLayer goes back one step.
 */
#include "service/ServiceSubmitFAQMainLayer.h"

#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "service/ServiceMainLayer.h"
#include "service/ServiceQuestionLayer.h"
#include "service/ServiceSubmitFAQ.h"
#include "ui/RadioButton.h"

ServiceSubmitFAQMainLayer* ServiceSubmitFAQMainLayer::s_instance = nullptr;

ServiceSubmitFAQMainLayer* ServiceSubmitFAQMainLayer::create() {
    auto* layer = new ServiceSubmitFAQMainLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ServiceSubmitFAQMainLayer* ServiceSubmitFAQMainLayer::getInstance() { return s_instance; }

ServiceSubmitFAQMainLayer::~ServiceSubmitFAQMainLayer() {
    // A newer page may have taken the pointer already.
    if (s_instance == this) s_instance = nullptr;
}

bool ServiceSubmitFAQMainLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float cx = m_winSize.width / 2, cy = m_winSize.height / 2;
    m_container = engine::Node::create();
    addChild(m_container);
    m_depth = 1;

    struct TabLayout {
        int id;
        const char* caption;
        float dx;
    };
    const TabLayout tabs[] = {{kTabSubmit, "提交问题", -80}, {kTabAnswered, "已处理", 0}, {kTabUnanswered, "未处理", 80}};
    for (const TabLayout& t : tabs) {
        RadioButton* tab = ServiceMainLayer::createTab(kTabGroup, t.id, t.caption, 13, this,
                                                       event_selector(ServiceSubmitFAQMainLayer::pressBtn));
        if (!tab) continue;
        tab->setPosition(cx + t.dx, cy + 150);
        // The submit tab is singled out because its page is the one opened below.
        if (t.id == kTabSubmit) tab->recoverBtnDisFrame();
        addChild(tab);
    }
    setFirstPage(ServiceSubmitFAQ::create());
    s_instance = this;
    return true;
}

void ServiceSubmitFAQMainLayer::setFirstPage(engine::Node* page) {
    // The depth is reset before the null test, so a page that could not be created leaves an empty
    // stack at depth 1 and not the depth of the removed pages.
    m_depth = 1;
    if (!page) return;
    page->setTag(1);
    m_container->addChild(page);
}

void ServiceSubmitFAQMainLayer::pressBtn(engine::Ref* button, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(button);
    if (!tab) return;
    // The old pages leave before the new one is made, whatever their number.
    m_container->removeAllChildrenWithCleanup(true);
    engine::Node* page = nullptr;
    switch (tab->getID()) {
    case kTabAnswered:
    case kTabUnanswered:
        if (ServiceQuestionLayer* list = ServiceQuestionLayer::create()) {
            list->showMsg(tab->getID() == kTabAnswered ? kServiceQuestionAnswered : kServiceQuestionUnanswered);
            page = list;
        }
        break;
    case kTabSubmit:
        page = ServiceSubmitFAQ::create();
        break;
    default:
        break;
    }
    setFirstPage(page);
}

engine::Node* ServiceSubmitFAQMainLayer::getTopPage() const { return m_container->getChildByTag(m_depth); }

void ServiceSubmitFAQMainLayer::waitMsgAddLayer(engine::Node* page) {
    // Returning before the increment keeps the depth from counting a page that is not there.
    if (!page) return;
    ++m_depth;
    page->setTag(m_depth);
    m_container->addChild(page);
}

void ServiceSubmitFAQMainLayer::waitMsgHideLayer() {
    engine::Node* below = m_container->getChildByTag(m_depth - 1);
    if (!below) return;
    below->setVisible(false);
    // The page stays a child of the container, so its exit is called by hand; the test avoids a
    // second exit for a page that has already left.
    if (below->isRunning()) below->onExit();
}

void ServiceSubmitFAQMainLayer::waitMsgShowLayer() {
    engine::Node* below = m_container->getChildByTag(m_depth - 1);
    if (!below) return;
    below->setVisible(true);
    // The page is entered only while the container itself is running, so it does not become active
    // inside a stack that is off the scene.
    if (!below->isRunning() && m_container->isRunning()) below->onEnter();
    // Lowered after the lookup: at depth 2 the page tagged 1 is shown and the depth becomes 1.
    // getTopPage then returns that page even before the caller removes the one tagged 2.
    --m_depth;
    // Posted last, so observers find the page visible and the depth already lowered.
    engine::NotificationCenter::getInstance()->postNotification(kRefreshMsg);
}
