/*
 * Turns a tap on a category bar into a request, and the reply into rows below the bar. A tap on a
 * closed bar changes nothing yet: refleshDetailListData() asks, and getFAQDetailListData() later
 * opens the bar and calls back. An open bar folds at once in showMoreMsg(). Either way m_open is
 * updated before callBack(), because the page reads isOpen() and getMoreInfoHeight() during that
 * call.
 */
#include "service/ServiceFAQListBar.h"

#include "base/JsonRead.h"
#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "service/Service.h"
#include "service/ServiceTTFBtn.h"

ServiceFAQListBar* ServiceFAQListBar::create() {
    auto* bar = new ServiceFAQListBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

ServiceFAQListBar::~ServiceFAQListBar() = default;

bool ServiceFAQListBar::init() {
    if (!initWithTarget("MainView/0008_0086.png", false)) return false;
    // listRect() computes from m_winSize, so this must come before setTouchRect().
    m_winSize = engine::Director::getInstance()->getWinSize();
    setXYTouch(25, 25);
    setTouchRect(listRect());
    m_rows = engine::Node::create();
    addChild(m_rows);
    return true;
}

engine::Rect ServiceFAQListBar::listRect() const {
    return engine::Rect(15, m_winSize.height / 2 - 175, m_winSize.width, 310);
}

engine::Point ServiceFAQListBar::getCenterPoint() const {
    const engine::Size s = getContentSize();
    return engine::Point(s.width / 2, s.height / 2);
}

void ServiceFAQListBar::showFAQData(engine::Dictionary* category) {
    // Without data the bar has no caption and no ID, and its request would carry an empty
    // "kindId".
    if (!category || category->count() == 0) return;
    engine::LabelTTF* name = engine::LabelTTF::create(category->valueForKey("name"), "Helvetica-Bold", 20);
    if (name) {
        name->setColor(engine::Color3B(255, 255, 0));
        name->setAnchorPoint(engine::Point(0, 0.5f));
        name->setPosition(5, getContentSize().height / 2);
        addChild(name);
    }
    m_faqId = engine::String::create(category->valueForKey("Id"));
}

// Rows receive these when they are created, so they must be set before the bar opens; rows already
// unfolded keep the earlier pair.
void ServiceFAQListBar::setTouchEvent2(engine::Ref* target, engine::SEL_EventHandler callback) {
    m_rowTarget = target;
    m_rowCallback = callback;
}

void ServiceFAQListBar::runTouchEvent() {
    if (!m_target || !m_selector) return;
    // The callback runs page code that could drop the bar, and postSoundEffect() still needs it
    // afterwards.
    engine::RetainScope keep(this);
    showMoreMsg();
    postSoundEffect();
}

void ServiceFAQListBar::showMoreMsg() {
    if (!m_open) {
        refleshDetailListData();
        return;
    }
    // m_moreHeight is left as it is: the page reads it to lift the lower bars by the distance they
    // were pushed down.
    m_open = false;
    m_rows->removeAllChildrenWithCleanup(true);
    callBack();
}

// The page calls this while handling another bar's callback, so a callback from here would
// re-enter its handler.
void ServiceFAQListBar::hideMoreMsg() {
    if (!m_open) return;
    m_open = false;
    m_rows->removeAllChildrenWithCleanup(true);
}

void ServiceFAQListBar::refleshDetailListData() {
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceFAQListBar::getFAQDetailListData),
                             Service::siteAddress("faq/faqDetailList?"),
                             Service::form({{"kindId", m_faqId ? m_faqId->getString() : std::string()},
                                            {"page", "1"},
                                            {"pageSize", "999"}}));
}

void ServiceFAQListBar::getFAQDetailListData(engine::HttpClient*, engine::HttpResponse* response) {
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    // No failure path reaches callBack(), so the bar keeps its state and the page its layout.
    if (kind == Service::Reply::PageGone || kind == Service::Reply::Unusable) return;
    const Json::Value& list = jsonAt(reply, {"m", "list"});
    if (kind == Service::Reply::Refused || !list.isArray()) {
        Service::toast("网络延迟，获取数据失败");
        return;
    }
    m_rows->removeAllChildrenWithCleanup(true);
    // Two taps before the first reply bring two replies: the first opens the bar, the second finds
    // it open and folds it.
    if (m_open) {
        m_open = false;
    } else {
        m_open = true;
        const float width = getContentSize().width;
        int k = 0;
        for (const Json::Value& question : list) {
            ServiceTTFBtn* row = ServiceTTFBtn::create("MainView/0019_0000.png", false);
            if (!row) continue;
            row->setStrID(engine::String::create(jsonString(question, "Id")));
            row->setTouchRect(listRect());
            row->setAnchorPoint(engine::Point(0.5f, 1));
            row->setXYTouch(25, 25);
            row->setTouchEvent(m_rowTarget, m_rowCallback);
            row->setBtnName(jsonString(question, "question"), "Thonburi", 12);
            // k counts only rows that were created, so a failed one leaves no hole. Rows 30 high
            // would have their tops at -2, -36 and -70, below the bar's lower edge.
            row->setPosition(width / 2, -2 - (row->getContentSize().height + 4) * static_cast<float>(k));
            m_rows->addChild(row);
            ++k;
        }
        // Four questions make 4 * 36.5 = 146.
        m_moreHeight = static_cast<float>(list.size()) * kRowStep;
    }
    callBack();
}
