/*
 * Runs the form that adds a follow-up question to an existing ticket. showQuestion comes after
 * create: it builds the widgets from the ticket's entry and keeps its workId, which pressBtn sends
 * along with the typed text under kTransferLockId. finishSend then shows the outcome, closes the
 * form and posts kRefreshMsg, unless the form has already left the scene.
 */
#include "service/ServiceAgainSubmitQLayer.h"

#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "service/ServiceReadQuetionLayer.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "ui/BaseButton.h"

// The form initialised last, not retained; the destructor clears it.
ServiceAgainSubmitQLayer* ServiceAgainSubmitQLayer::s_instance = nullptr;

ServiceAgainSubmitQLayer* ServiceAgainSubmitQLayer::create() {
    auto* form = new ServiceAgainSubmitQLayer();
    if (!form->init()) {
        delete form;
        return nullptr;
    }
    form->autorelease();
    return form;
}

ServiceAgainSubmitQLayer* ServiceAgainSubmitQLayer::getInstance() { return s_instance; }

ServiceAgainSubmitQLayer::~ServiceAgainSubmitQLayer() {
    engine::safeRelease(m_workId);
    // A newer form may have taken the pointer already.
    if (s_instance == this) s_instance = nullptr;
}

bool ServiceAgainSubmitQLayer::init() {
    if (!initForm()) return false;
    // Set only once initForm has succeeded, so a form that create deletes is never handed out by
    // getInstance.
    s_instance = this;
    return true;
}

void ServiceAgainSubmitQLayer::showQuestion(engine::Dictionary* entry) {
    // m_workId doubles as the mark that the form is filled: a second call would add the widgets
    // again and lose the retained id.
    if (!entry || m_workId) return;
    m_workId = engine::String::create(RecordDict::text(entry, "workId"));
    // create gives an auto-released string, but pressBtn needs it in a later frame; the destructor
    // releases it.
    m_workId->retain();
    const float cx = m_centre.x, cy = m_centre.y;
    Service::addLabel(this, Service::text("你的提问:"), 12, engine::Point(0, 0.5f), engine::Point(cx - 120, cy + 120));
    // The entry holds the time as text; wrapping it in a Json::Value lets jsonToInt64 turn it into
    // the seconds that formatTime takes.
    const long long asked = jsonToInt64(Json::Value(RecordDict::text(entry, "create_time")));
    Service::addLabel(this, Service::formatTime(asked), 12, engine::Point(1, 0.5f), engine::Point(cx + 100, cy + 120));
    if (engine::LabelTTF* question = engine::LabelTTF::create(RecordDict::text(entry, "content"), "Thonburi", 10,
                                                              engine::Size(250, 60), engine::TextHAlignment::Left)) {
        question->setAnchorPoint(engine::Point(0, 0.5f));
        question->setPosition(cx - 120, cy + 80);
        addChild(question);
    }
    buildContentArea(engine::Point(cx, cy - 30), engine::Point(cx, cy + 10));
    buildPictureRow(cy - 110);
    Service::addButton(this, "0008_0060.png", "0008_0061.png", "追问", 12, kSendId, engine::Point(cx + 80, cy - 150),
                       this, event_selector(ServiceAgainSubmitQLayer::pressBtn));
    if (BaseButton* back = Service::addButton(this, "0002_0017.png", "0002_0018.png", nullptr, 12, kBackId,
                                              engine::Point(cx + 130, cy + 120), this,
                                              event_selector(ServiceAgainSubmitQLayer::pressBtn)))
        back->setBtnTouchWay(kButtonTouchPress);
}

void ServiceAgainSubmitQLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // Only the back button is told apart; a press on another button is taken as a send.
    if (button->getID() == kBackId) {
        close();
        return;
    }
    const std::string content = getContentText();
    if (content.empty()) {
        Service::toast("请输入内容");
        return;
    }
    // form puts playerId ahead of these two fields.
    send(Service::form({{"workId", m_workId ? m_workId->getString() : std::string()}, {"content", content}}),
         Service::kTransferLockId);
}

// readReplyText leaves the transfer lock to its caller, and this is where the form gives it up.
void ServiceAgainSubmitQLayer::beforeUpload() { SocketDataAndLoad::unlockMsg(Service::kTransferLockId); }

void ServiceAgainSubmitQLayer::close() {
    // Removal can drop the last reference, so the form holds itself until the end; nothing may
    // touch a member after the release.
    retain();
    if (ServiceSubmitFAQMainLayer* stack = ServiceSubmitFAQMainLayer::getInstance()) stack->waitMsgShowLayer();
    removeFromParentAndCleanup(true);
    release();
}

void ServiceAgainSubmitQLayer::finishSend(Service::Reply kind, const Json::Value& reply) {
    switch (kind) {
    // The form is off the scene already, so there is no toast, no second close and no refresh.
    case Service::Reply::PageGone: return;
    case Service::Reply::Unusable: Service::toast("追问失败"); break;
    case Service::Reply::Ok: Service::toast("追问成功"); break;
    case Service::Reply::Refused: Service::toast(Service::failureText(reply, "追问失败")); break;
    }
    // Failed and refused sends close the form as well, so the typed text goes with it.
    close();
    // The form may be freed by now, so this line uses no member of it.
    engine::NotificationCenter::getInstance()->postNotification(ServiceReadQuetionLayer::kRefreshMsg);
}
