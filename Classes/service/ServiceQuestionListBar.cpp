/*
 * Builds one row of a ticket list and reports taps on it. The caller creates the row, sets both
 * callbacks, then calls showMsg, which copies the ticket's id, ev and status for the getters and
 * adds the opening button, title, state, date and check box. A tap on the opening button comes to
 * pressTTFBtn, which passes it on with the whole row as sender, while the check box calls its own
 * target directly.
 */
#include "service/ServiceQuestionListBar.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "service/Service.h"
#include "service/ServiceQuestionLayer.h"
#include "service/ServiceTTFBtn.h"
#include "ui/MultipleButton.h"

namespace {

engine::String* retainedCopy(engine::Dictionary* d, const char* key) {
    engine::String* s = engine::String::create(RecordDict::text(d, key));
    s->retain();
    return s;
}

} // namespace

ServiceQuestionListBar* ServiceQuestionListBar::create() {
    auto* bar = new ServiceQuestionListBar();
    // A row that fails init was not autoreleased yet, so it is deleted by hand. A good one comes
    // back autoreleased: the caller has to add it to a parent or retain it.
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

ServiceQuestionListBar::~ServiceQuestionListBar() {
    engine::safeRelease(m_id);
    engine::safeRelease(m_ev);
    engine::safeRelease(m_status);
}

bool ServiceQuestionListBar::init() {
    if (!initWithFile("MainView/0019_0000.png")) return false;
    // The row's own picture is invisible, but its size still gives getCenterPoint the point from
    // which showMsg places the children.
    setOpacity(0);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_touchRect = engine::Rect(18, win.height / 2 - 125, ServiceQuestionLayer::kTableWidth,
                               ServiceQuestionLayer::kTableHeight);
    return true;
}

engine::Point ServiceQuestionListBar::getCenterPoint() const {
    const engine::Size s = getContentSize();
    return engine::Point(s.width / 2, s.height / 2);
}

void ServiceQuestionListBar::setTouchEventBar(engine::Ref* target, engine::SEL_EventHandler callback) {
    m_barTarget = target;
    m_barCallback = callback;
}

// Has to come before showMsg, which hands this pair to the check box while building it. The pair
// of setTouchEventBar is read at each press instead, so it may be set later.
void ServiceQuestionListBar::setTouchEventBtn(engine::Ref* target, engine::SEL_EventHandler callback) {
    m_boxTarget = target;
    m_boxCallback = callback;
}

// A null ticket changes nothing. Call it once per row, since it adds a new set of children each
// time.
void ServiceQuestionListBar::showMsg(const std::vector<int>& ticked, engine::Dictionary* ticket, int type) {
    if (!ticket) return;
    m_type = type;
    engine::safeRelease(m_id);
    engine::safeRelease(m_ev);
    engine::safeRelease(m_status);
    m_id = retainedCopy(ticket, "id");
    m_ev = retainedCopy(ticket, "ev");
    m_status = retainedCopy(ticket, "status");
    const engine::Point c = getCenterPoint();

    if (ServiceTTFBtn* open = ServiceTTFBtn::create("MainView/0019_0000.png", false)) {
        open->setPosition(c);
        open->setTouchRect(m_touchRect);
        open->setXYTouch(25, 25);
        open->expansionTouchRect(40, 0, -40, 0);
        open->setTouchEvent(this, event_selector(ServiceQuestionListBar::pressTTFBtn));
        addChild(open);
    }
    if (engine::LabelTTF* title = engine::LabelTTF::create(RecordDict::text(ticket, "title"), "Thonburi", 12,
                                                           engine::Size(100, 24), engine::TextHAlignment::Left)) {
        title->setAnchorPoint(engine::Point(0, 0.5f));
        title->setPosition(c.x - 115, c.y);
        addChild(title);
    }
    // A type other than kServiceQuestionAnswered keeps this text. An answered ticket shows "未评价"
    // while ev is 0 and "已回复" for another value, such as 2.
    const char* state = "未回复";
    if (type == kServiceQuestionAnswered) state = RecordDict::number(ticket, "ev") == 0 ? "未评价" : "已回复";
    Service::addLabel(this, Service::text(state), 12, engine::Point(0, 0.5f), engine::Point(c.x - 5, c.y));
    const long long updated = jsonToInt64(Json::Value(RecordDict::text(ticket, "update_time")));
    Service::addLabel(this, Service::formatTime(updated), 12,
                      engine::Point(0, 0.5f), engine::Point(c.x + 40, c.y));

    m_checkBox = MultipleButton::create("0008_0002.png", true);
    if (m_checkBox) {
        const int id = RecordDict::number(ticket, "id");
        m_checkBox->setID(id);
        m_checkBox->setTopImgName("0008_0037.png", true);
        m_checkBox->setTouchEvent(m_boxTarget, m_boxCallback);
        m_checkBox->setTouchRect(m_touchRect);
        m_checkBox->setXYTouch(25, 25);
        m_checkBox->setPosition(c.x - 130, c.y);
        if (std::find(ticked.begin(), ticked.end(), id) != ticked.end()) m_checkBox->setBtnStatus(true);
        addChild(m_checkBox);
    }
}

void ServiceQuestionListBar::pressTTFBtn(engine::Ref*, unsigned int) {
    if (!m_barTarget || !m_barCallback) return;
    // The callback may remove this row or its target, so both are held until it returns. The row
    // is released last because m_barTarget is still read from it.
    retain();
    m_barTarget->retain();
    (m_barTarget->*m_barCallback)(this, Service::kEvent);
    m_barTarget->release();
    release();
}
