/*
 * Shows the entries of one ticket and lets the user view a picture, rate an answer or ask a
 * follow-up. showMsg stores the ticket's id, requests the entries and builds the buttons; the
 * reply fills m_entries, from which showServiceOrderDetailData rebuilds the scroll view. Picture
 * buttons carry an index into m_entries, and the follow-up form starts from its first entry. A
 * rating waits in m_rating and m_reason until the rate button sends it, and the reply to that
 * closes the page. The picker and the follow-up form go onto the ServiceSubmitFAQMainLayer stack.
 */
#include "service/ServiceReadQuetionLayer.h"

#include <algorithm>

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/TouchPriority.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "service/Service.h"
#include "service/ServiceAgainSubmitQLayer.h"
#include "service/ServiceQuestionLayer.h"
#include "service/ServiceQuetionTypeLayer.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "service/ServiceTTFBtn.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"

namespace {

// Seconds between the tap on "不满意" and the picker. The delay moves the opening out of the radio
// button's own touch callback into a scheduled one.
constexpr float kPickerDelay = 0.01f;

// The first picture path of an entry, "" when it has none.
std::string firstPicture(engine::Dictionary* entry) {
    // Each step accepts a null from the one before, so a missing entry, a missing list and an
    // empty list all end in "".
    auto* pictures = entry ? entry->objectFor<engine::Array>("image") : nullptr;
    auto* first = pictures ? pictures->objectAt<engine::String>(0) : nullptr;
    return first ? first->getString() : std::string();
}

// A shallow copy: the new dictionary holds the same value objects, but keys set on it do not reach
// the original. It reads d unchecked, so the caller has to rule out null.
engine::Dictionary* copyOf(engine::Dictionary* d) {
    engine::Dictionary* copy = engine::Dictionary::create();
    for (const auto& entry : d->entries()) copy->setObject(entry.second, entry.first);
    return copy;
}

} // namespace

ServiceReadQuetionLayer* ServiceReadQuetionLayer::create() {
    auto* page = new ServiceReadQuetionLayer();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

ServiceReadQuetionLayer::~ServiceReadQuetionLayer() {
    engine::safeRelease(m_entries);
    engine::safeRelease(m_workId);
}

bool ServiceReadQuetionLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_entries = engine::Array::create();
    // create gives an autoreleased array, and m_entries is a plain pointer, so the page takes its
    // own reference here and gives it back in the destructor.
    m_entries->retain();
    m_ev = 0;
    return true;
}

// The table is built at the first call and shared by all pages of this class; the page concerned
// is passed to enter and leave. onEnter and onExit have to stay paired, so that a page gets
// kRefreshMsg just while it is on stage.
const MessageRoutes& ServiceReadQuetionLayer::routes() {
    static const MessageRoutes r{{},
                                 {{kRefreshMsg, callfuncO_selector(ServiceReadQuetionLayer::refleshServiceOrderDetailData)}}};
    return r;
}

void ServiceReadQuetionLayer::onEnter() {
    routes().enter(this);
    engine::Layer::onEnter();
}

void ServiceReadQuetionLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void ServiceReadQuetionLayer::showMsg(engine::Dictionary* ticket) {
    // m_workId doubles as the mark that a ticket is already shown: a second call is ignored, so
    // the buttons and the rating panel are not built twice. Null and empty tickets are ignored
    // too.
    if (!ticket || ticket->count() == 0 || m_workId) return;
    m_type = RecordDict::number(ticket, "type");
    m_workId = engine::String::create(RecordDict::text(ticket, "id"));
    m_workId->retain();
    m_ev = RecordDict::number(ticket, "ev");
    // Has to follow the setting of m_workId, which goes into the request.
    refleshServiceOrderDetailData();

    const float cx = m_winSize.width / 2, cy = m_winSize.height / 2;
    const engine::SEL_EventHandler press = event_selector(ServiceReadQuetionLayer::pressBtn);
    BaseButton* followUp = Service::addButton(this, "0008_0060.png", "0008_0061.png", "追问", 12, kFollowUpId,
                                              engine::Point(cx - 20, cy - 140), this, press);
    if (BaseButton* close = Service::addButton(this, "0002_0017.png", "0002_0018.png", nullptr, 12, kBackId,
                                               engine::Point(cx + 130, cy + 120), this, press))
        close->setBtnTouchWay(kButtonTouchPress);
    const bool rated = m_ev != 0;
    // An answered ticket with ev 0 gets the rate button and the panel. With ev 2 it gets "返回" and
    // loses the follow-up button added above. A ticket of another type keeps both "追问" and "返回",
    // whatever its ev.
    const bool rating = m_type == kServiceQuestionAnswered && !rated;
    Service::addButton(this, "0008_0060.png", "0008_0061.png", rating ? "评价" : "返回", 12,
                       rating ? kRateId : kBackId, engine::Point(cx + 80, cy - 140), this, press);
    if (m_type == kServiceQuestionAnswered && rated && followUp) removeChild(followUp, true);
    if (rating) showComment();
}

// --- the conversation ---------------------------------------------------------------------------

void ServiceReadQuetionLayer::refleshServiceOrderDetailData(engine::Ref*) {
    // The id is read from m_workId at each call, so a refresh by notification needs no data of its
    // own. The answer arrives in getServiceOrderDetailData.
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceReadQuetionLayer::getServiceOrderDetailData),
                             Service::siteAddress("question/orderDetail?"),
                             Service::form({{"workId", m_workId ? m_workId->getString() : std::string()}}));
}

void ServiceReadQuetionLayer::getServiceOrderDetailData(engine::HttpClient*, engine::HttpResponse* response) {
    static const char* const kFailed = "网络延迟，获取数据失败";
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    // Leaves before a member is touched, as the page that asked is no longer there.
    if (kind == Service::Reply::PageGone) return;
    const Json::Value& list = jsonAt(reply, {"m"});
    // A reply that is Ok but has no array under "m" counts as a failure too. The entries and the
    // conversation already shown stay as they are, because m_entries is cleared only after this
    // check.
    if (kind != Service::Reply::Ok || !list.isArray()) {
        Service::toast(kind == Service::Reply::Unusable ? Service::text(kFailed) : Service::failureText(reply, kFailed));
        return;
    }
    m_entries->removeAllObjects();
    for (const Json::Value& e : list) {
        engine::Dictionary* entry = RecordDict::build(e, {{"content", RecordDict::Text, nullptr},
                                                          {"create_time", RecordDict::Text, nullptr},
                                                          {"id", RecordDict::Text, nullptr},
                                                          {"qa", RecordDict::Text, nullptr},
                                                          {"work_order_id", RecordDict::Text, nullptr}});
        engine::Array* pictures = engine::Array::create();
        for (const Json::Value& path : jsonArray(e, "image")) {
            const std::string text = jsonToString(path);
            engine::log("---*** 图片地址为:%s***---", text.c_str());
            pictures->addObject(engine::String::create(text));
        }
        // The paths stay in one array under "image", in the order of the reply; firstPicture reads
        // the first of them.
        entry->setObject(pictures, "image");
        m_entries->addObject(entry);
    }
    showServiceOrderDetailData();
}

// Builds the conversation anew from m_entries; with no entries it builds nothing. The entries are
// laid out downwards from y = 0 in a container, and the scroll view gets its size once their total
// height is known.
void ServiceReadQuetionLayer::showServiceOrderDetailData() {
    if (m_entries->empty()) return;
    if (m_scroll) removeChild(m_scroll, true);
    m_scroll = nullptr;
    const float w = m_winSize.width, h = m_winSize.height;
    // The rating panel takes the lower part of the page. For a window 320 high the view spans y 35
    // to 290 without the panel and 90 to 295 with it, which leaves room for the hint at 80 and the
    // rating buttons at 50.
    const engine::Size view(w, m_ratingPanel ? 205 : 255);
    const engine::Point at(15, m_ratingPanel ? h / 2 - 70 : h / 2 - 125);
    const engine::Rect viewRect(at.x, at.y, view.width, view.height);

    engine::Node* container = engine::Node::create();
    container->setContentSize(m_winSize);
    float y = 0;
    int index = 0;
    for (engine::Ref* r : *m_entries) {
        // The cast needs no check, as getServiceOrderDetailData puts nothing but dictionaries into
        // m_entries.
        auto* entry = static_cast<engine::Dictionary*>(r);
        const engine::Point topLeft(0, 1);
        const bool answer = RecordDict::number(entry, "qa") == 1;
        Service::addLabel(container, Service::text(answer ? "客服回答:" : "你的提问:"), 12, topLeft,
                          engine::Point(10, y));
        const long long created = jsonToInt64(Json::Value(RecordDict::text(entry, "create_time")));
        engine::LabelTTF* date =
            Service::addLabel(container, Service::formatTime(created), 12, topLeft, engine::Point(150, y));
        const float d = date ? date->getContentSize().height : 0;
        // Only the width is fixed; height 0 lets the label grow with its wrapped text. Its real
        // height is therefore measured into t, which places the line and the next entry.
        engine::LabelTTF* content =
            engine::LabelTTF::create(RecordDict::text(entry, "content"), "Thonburi", 10,
                                     engine::Size(0.75f * w, 0), engine::TextHAlignment::Left);
        float t = 0;
        if (content) {
            content->setAnchorPoint(topLeft);
            content->setPosition(10, y - 20);
            container->addChild(content);
            t = content->getContentSize().height;
        }
        if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("0019_0007.png")) {
            line->setAnchorPoint(topLeft);
            line->setPosition(10, y - 20 - t - 30);
            container->addChild(line);
        }
        // The button's id is the entry's position in m_entries, which pressViewImageBtn uses to
        // find the picture. Entries without a picture get no button but still advance index, so
        // the ids keep matching.
        if (!firstPicture(entry).empty()) {
            if (BaseButton* view = Service::addButton(container, "0008_0060.png", "0008_0061.png", "查看图片", 12,
                                                      index, engine::Point(210, y - 50), this,
                                                      event_selector(ServiceReadQuetionLayer::pressViewImageBtn))) {
                view->setXYTouch(25, 25);
                view->setTouchRect(viewRect);
            }
        }
        // With a date 15 high and a text 40 high the next entry starts 15 + 50 + 40 = 105 lower,
        // below the line drawn 90 under this entry's top.
        y -= d + 50 + t;
        ++index;
    }

    m_scroll = engine::ScrollView::create(view);
    if (!m_scroll) return;
    m_scroll->setDirection(engine::ScrollViewDirection::Vertical);
    m_scroll->setTouchMode(engine::TouchMode::OneByOne);
    m_scroll->setSwallowsTouches(false);
    m_scroll->setTouchPriority(TouchPriority::kScreen);
    // Three entries of 105 give y = -315. In a view of 255 the content is then 315 high and the
    // offset 255 - 315 = -60, which shows the top first. A short conversation takes the view's
    // height and offset 0. The container sits at the content's top edge because its children have
    // zero or negative y.
    const float height = std::max(view.height, -y);
    m_scroll->setContentSize(engine::Size(view.width, height));
    m_scroll->setContentOffset(engine::Point(0, view.height - height));
    container->setPosition(0, height);
    m_scroll->addChild(container);
    m_scroll->setPosition(at);
    addChild(m_scroll);
}

// --- pictures -----------------------------------------------------------------------------------

void ServiceReadQuetionLayer::pressViewImageBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // The path is copied now, so the delayed download does not depend on m_entries, which a
    // refresh may replace in the meantime.
    m_picturePath =
        firstPicture(m_entries->objectAt<engine::Dictionary>(static_cast<std::size_t>(std::max(0, button->getID()))));
    Service::toast("正在加载，请稍等 ... ...");
    SocketDataAndLoad::lockMsg(Service::kTransferLockId, false);
    // A second tap during the delay restarts it, so one download is started, for the picture
    // tapped last.
    unschedule(schedule_selector(ServiceReadQuetionLayer::delayedNet));
    scheduleOnce(schedule_selector(ServiceReadQuetionLayer::delayedNet), Service::kTransferDelay);
}

void ServiceReadQuetionLayer::delayedNet(float) {
    // The lock set by pressViewImageBtn is lifted before the address is checked, so the early
    // return below does not leave it in place.
    SocketDataAndLoad::unlockMsg(Service::kTransferLockId);
    const std::string url = Service::pictureUrl(m_picturePath);
    if (url.empty()) {
        engine::log("---*** 图片地址不可用 ***---");
        Service::toast("获取信息失败！");
        return;
    }
    Service::downLoadFileByUrl(url, false, nullptr, nullptr);
}

// --- rating -------------------------------------------------------------------------------------

void ServiceReadQuetionLayer::showComment() {
    // showServiceOrderDetailData reads this flag to choose the smaller view above the panel.
    m_ratingPanel = true;
    const float cx = m_winSize.width / 2, cy = m_winSize.height / 2;
    if (engine::LabelTTF* hint = Service::addLabel(this, Service::text("请对我们的回复做出评价，感谢您对我们工作的支持。"),
                                                   11, engine::Point(0, 0.5f), engine::Point(cx - 130, cy - 80)))
        hint->setColor(engine::Color3B(0, 255, 0));
    struct Choice {
        int id;
        const char* label;
        float dx;
    };
    const Choice choices[] = {{kDissatisfiedId, "不满意", -110}, {kSoSoId, "一般", 0}, {kSatisfiedId, "满意", 100}};
    for (const Choice& c : choices) {
        const engine::Point at(cx + c.dx, cy - 110);
        // The plain frame lies under the radio button, which is added with z-order 1. The button's
        // id is all that pressCommentBtn needs to know the choice.
        if (engine::Sprite* under = engine::Sprite::createWithSpriteFrameName("0008_0002.png")) {
            under->setPosition(at);
            addChild(under);
        }
        RadioButton* button = RadioButton::create("0008_0002.png", "0008_0037.png", true, kRatingGroup);
        if (button) {
            button->setID(c.id);
            button->setPosition(at);
            button->setTouchEvent(this, event_selector(ServiceReadQuetionLayer::pressCommentBtn));
            // Singles out the button that matches the initial m_rating, so a user who taps none of
            // the three sends kSatisfied.
            if (c.id == kSatisfiedId) button->recoverBtnDisFrame();
            addChild(button, 1);
        }
        Service::addLabel(this, Service::text(c.label), 11, engine::Point(0, 0.5f), engine::Point(at.x + 15, at.y));
    }
}

void ServiceReadQuetionLayer::pressCommentBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Button ids and ratings run in opposite directions: id 0 becomes rating 3, id 1 becomes 2 and
    // id 2 becomes 1. Nothing is sent here; a later tap just replaces m_rating.
    switch (button->getID()) {
    case kDissatisfiedId:
        m_rating = kDissatisfied;
        // Cancelling the pending call first means that repeated taps open one picker, not several.
        unschedule(schedule_selector(ServiceReadQuetionLayer::showBadQuestionType));
        scheduleOnce(schedule_selector(ServiceReadQuetionLayer::showBadQuestionType), kPickerDelay);
        break;
    case kSoSoId: m_rating = kSoSo; break;
    case kSatisfiedId: m_rating = kSatisfied; break;
    default: break;
    }
}

// Opens the list of reasons over this page. Without a stack no picker is created. The hide call is
// answered by waitMsgShowLayer when the picker closes.
void ServiceReadQuetionLayer::showBadQuestionType(float) {
    ServiceSubmitFAQMainLayer* stack = ServiceSubmitFAQMainLayer::getInstance();
    ServiceQuetionTypeLayer* picker = stack ? ServiceQuetionTypeLayer::create() : nullptr;
    if (!picker) return;
    picker->showQuetionType(ServiceQuetionTypeLayer::kBadRatingReasons, this,
                            event_selector(ServiceReadQuetionLayer::pressQuestionTypeBtn));
    stack->waitMsgAddLayer(picker);
    stack->waitMsgHideLayer();
}

void ServiceReadQuetionLayer::pressQuestionTypeBtn(engine::Ref* sender, unsigned int) {
    auto* row = dynamic_cast<ServiceTTFBtn*>(sender);
    // Runs while the picker still exists, so the id can be read from its row: "4" becomes m_reason
    // 4. A sender without an id leaves the earlier reason in place.
    if (row && row->getStrID()) m_reason = row->getStrID()->intValue();
}

void ServiceReadQuetionLayer::sendServiceEvaluateQuestinData() {
    engine::Dictionary* form = Service::form({{"workId", m_workId ? m_workId->getString() : std::string()},
                                              {"ev", std::to_string(m_rating)}});
    // The reason goes along with a bad rating only: rating 3 with reason 4 sends ev=3 and des=4,
    // while rating 1 sends no des even if a reason was picked earlier.
    if (m_rating == kDissatisfied) form->setObject(engine::String::createWithFormat("%d", m_reason), "des");
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceReadQuetionLayer::getServiceEvaluateQuestinData),
                             Service::siteAddress("question/evaluateQuestion?"), form);
}

void ServiceReadQuetionLayer::getServiceEvaluateQuestinData(engine::HttpClient*, engine::HttpResponse* response) {
    Json::Value reply;
    const Service::Reply kind = Service::readReply(this, response, reply);
    switch (kind) {
    // The one outcome that skips close(), since there is no page left to close. The other three
    // show a toast and then close the page, whether the rating was accepted or not.
    case Service::Reply::PageGone: return;
    case Service::Reply::Unusable: Service::toast("评价失败"); break;
    case Service::Reply::Ok: Service::toast("评价成功，谢谢你的支持"); break;
    case Service::Reply::Refused: Service::toast(Service::failureText(reply, "评价失败")); break;
    }
    close();
}

// --- buttons ------------------------------------------------------------------------------------

void ServiceReadQuetionLayer::close() {
    // Removal from the parent may drop the last reference, so the page holds itself until both
    // steps are done.
    retain();
    if (ServiceSubmitFAQMainLayer* stack = ServiceSubmitFAQMainLayer::getInstance()) stack->waitMsgShowLayer();
    removeFromParentAndCleanup(true);
    release();
}

void ServiceReadQuetionLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    switch (button->getID()) {
    case kBackId: close(); break;
    case kRateId: sendServiceEvaluateQuestinData(); break;
    case kFollowUpId: {
        // Until the entries have arrived there is no first one, and the tap does nothing.
        auto* first = m_entries->objectAt<engine::Dictionary>(0);
        ServiceSubmitFAQMainLayer* stack = ServiceSubmitFAQMainLayer::getInstance();
        if (!first || !stack) break;
        ServiceAgainSubmitQLayer* form = ServiceAgainSubmitQLayer::create();
        if (!form) break;
        // The form needs the ticket's id beside the question, so "workId" is set on a copy and the
        // entry in m_entries keeps its own keys.
        engine::Dictionary* question = copyOf(first);
        question->setObject(engine::String::create(m_workId ? m_workId->getString() : ""), "workId");
        form->showQuestion(question);
        stack->waitMsgAddLayer(form);
        stack->waitMsgHideLayer();
        break;
    }
    default: break;
    }
}
