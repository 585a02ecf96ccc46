/*
 * Builds the customer-service window and swaps its single content page. init lays out the frame,
 * the title, two radio tabs and an empty holder node, then puts the FAQ page in the holder. A tab
 * press empties the holder and fills it with a new page, so a page's state is lost when the player
 * switches tabs. Separately, a notification route that is live only between onEnter and onExit
 * brings in a picture path, and a full-screen viewer for it goes on the running scene rather than
 * on this layer.
 */
#include "service/ServiceMainLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "service/FullScreenImageLayer.h"
#include "service/Service.h"
#include "service/ServiceFAQ.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "socket/MessageRoutes.h"
#include "ui/RadioButton.h"

ServiceMainLayer* ServiceMainLayer::create() {
    auto* layer = new ServiceMainLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ServiceMainLayer::~ServiceMainLayer() = default;

// Both tabs share the group name, and the id set here is what pressRadioButton later reads to
// choose the page. The caption passes through Service::text first.
RadioButton* ServiceMainLayer::createTab(const std::string& group, int id, const char* caption, float fontSize,
                                         engine::Ref* target, engine::SEL_EventHandler callback) {
    RadioButton* tab = RadioButton::create("0008_0057.png", "0008_0058.png", true, group);
    if (!tab) return nullptr;
    tab->setID(id);
    tab->setTouchEvent(target, callback);
    tab->setBtnName(Service::text(caption), "Thonburi", fontSize);
    return tab;
}

bool ServiceMainLayer::init() {
    if (!GameBackLayer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    const float w = m_winSize.width, h = m_winSize.height;

    // The panel already in m_panel gives way to this page's own frame. The pointer is cleared
    // first, so a frame that cannot be created leaves m_panel null instead of pointing at a
    // removed node.
    if (m_panel) {
        removeChild(m_panel, true);
        m_panel = nullptr;
    }
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0008_0041.png")) {
        frame->setScaleY(1.1f);
        frame->setPosition(w / 2, h / 2 + 20);
        addChild(frame);
        m_panel = frame;
    }
    addTopTitleInfo(engine::Sprite::createWithSpriteFrameName("0019_0008.png"));

    RadioButton* faq = createTab(kTabGroup, kTabFaq, "常见问题", 12, this,
                                 event_selector(ServiceMainLayer::pressRadioButton));
    // The second tab takes its place from the first one's position and width, so it is only built
    // when the first exists.
    if (faq) {
        faq->setPosition(w / 2 - 90, h / 2 + 180);
        faq->recoverBtnDisFrame();
        addChild(faq, 1);
        if (RadioButton* tickets = createTab(kTabGroup, kTabTickets, "提交问题", 12, this,
                                             event_selector(ServiceMainLayer::pressRadioButton))) {
            // One and a half tab widths less 20 to the right: a first tab 100 wide puts the second
            // 130 further along.
            tickets->setPosition(faq->getPositionX() + 1.5f * faq->getContentSize().width - 20, h / 2 + 180);
            addChild(tickets, 1);
        }
    }

    // The holder must exist before a tab is pressed, as pressRadioButton does nothing without it.
    // The first page is added directly here, not through a tab press.
    m_content = engine::Node::create();
    addChild(m_content, 1);
    if (ServiceFAQ* page = ServiceFAQ::create()) m_content->addChild(page);
    return true;
}

const MessageRoutes& ServiceMainLayer::routes() {
    // Built on the first call and shared by all instances; enter and leave are given the instance
    // they act for.
    static const MessageRoutes r{{},
                                 {{kShowPictureMsg, callfuncO_selector(ServiceMainLayer::waitMsgShowImg)}}};
    return r;
}

void ServiceMainLayer::onEnter() {
    routes().enter(this);
    GameBackLayer::onEnter();
}

void ServiceMainLayer::onExit() {
    routes().leave(this);
    GameBackLayer::onExit();
}

void ServiceMainLayer::addTopTitleInfo(engine::Node* node) {
    if (!node) return;
    if (m_title) removeChild(m_title, true);
    // On the header picture: its x, its y plus half the title's height and 3.
    const engine::Point header = m_titleBar ? m_titleBar->getPosition()
                                            : engine::Point(m_winSize.width / 2, m_winSize.height / 2 + 203);
    // For a title 20 high this is header.y + 10 + 3, so header.y + 13. Without a title bar the
    // fallback point above, 203 over the window's centre, is used.
    node->setPosition(header.x, header.y + node->getContentSize().height / 2 + 3);
    addChild(node, 2);
    m_title = node;
}

// The holder has at most one child, since pressRadioButton empties it before adding, so the first
// child is the page.
engine::Node* ServiceMainLayer::getPage() const {
    if (!m_content || m_content->getChildren().empty()) return nullptr;
    return m_content->getChildren().front();
}

void ServiceMainLayer::pressRadioButton(engine::Ref* button, unsigned int) {
    auto* tab = dynamic_cast<BaseButton*>(button);
    if (!tab || !m_content) return;
    // The old page goes before the new one is created. If that creation fails, or the id is
    // neither tab's, the holder stays empty and getPage returns null.
    m_content->removeAllChildrenWithCleanup(true);
    engine::Node* page = nullptr;
    if (tab->getID() == kTabFaq) page = ServiceFAQ::create();
    if (tab->getID() == kTabTickets) page = ServiceSubmitFAQMainLayer::create();
    if (page) m_content->addChild(page);
}

void ServiceMainLayer::waitMsgShowImg(engine::Ref* path) {
    // The notification's object must be a string holding the path; anything else, or no running
    // scene, is ignored.
    auto* text = dynamic_cast<engine::String*>(path);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!text || !scene) return;
    engine::log("---*** 查看图片的路径为:%s ***---", text->getCString());
    FullScreenImageLayer* viewer = FullScreenImageLayer::create();
    if (!viewer) return;
    // On the scene before it is filled, so a picture that cannot be shown
    // takes the viewer away again at once.
    scene->addChild(viewer, kViewerZOrder);
    viewer->createSpriteByFilePath(text->getString());
}
