/*
 * Lays out the ticket form, checks its fields and passes them to the base's send, whose outcome
 * comes back through afterUpload and finishSend. The title box is destroyed and rebuilt instead of
 * hidden, and m_titleText carries its text across the gap. A touch on the type field opens the
 * picker on the stack of ServiceSubmitFAQMainLayer; the chosen row returns through pressTTFBtn to
 * setType, which keeps the id that is sent later.
 */
#include "service/ServiceSubmitFAQ.h"

#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "service/FullScreenImageLayer.h"
#include "service/ServiceQuetionTypeLayer.h"
#include "service/ServiceSubmitFAQMainLayer.h"
#include "service/ServiceTTFBtn.h"
#include "socket/MessageRoutes.h"
#include "ui/GameEditBox.h"

namespace {
const char* const kNoType = "点击选择问题类型";
const char* const kFailed = "网络延迟，提交数据失败";
} // namespace

ServiceSubmitFAQ* ServiceSubmitFAQ::s_instance = nullptr;

ServiceSubmitFAQ* ServiceSubmitFAQ::create() {
    auto* form = new ServiceSubmitFAQ();
    if (!form->init()) {
        delete form;
        return nullptr;
    }
    form->autorelease();
    return form;
}

ServiceSubmitFAQ* ServiceSubmitFAQ::getInstance() { return s_instance; }

ServiceSubmitFAQ::~ServiceSubmitFAQ() {
    engine::safeRelease(m_typeId);
    engine::safeRelease(m_typeName);
    // A newer form may have taken the pointer already.
    if (s_instance == this) s_instance = nullptr;
}

bool ServiceSubmitFAQ::init() {
    if (!initForm()) return false;
    showInfo();
    // The form is published only after everything is built, so getInstance never names one whose
    // init failed.
    s_instance = this;
    return true;
}

const MessageRoutes& ServiceSubmitFAQ::routes() {
    // The table is built once and shared by all forms. It ties the viewer's exit to the title's
    // return and the viewer's entry to its removal.
    static const MessageRoutes r{{},
                                 {{FullScreenImageLayer::kExitMsg, callfuncO_selector(ServiceSubmitFAQ::showTitle)},
                                  {FullScreenImageLayer::kEnterMsg, callfuncO_selector(ServiceSubmitFAQ::hideTitle)}}};
    return r;
}

void ServiceSubmitFAQ::onEnter() {
    // Paired with the leave in onExit. The page stack calls onExit by hand when it covers this
    // form, so the form stops reacting to the viewer's messages until it is entered again.
    routes().enter(this);
    ServiceFormLayer::onEnter();
}

void ServiceSubmitFAQ::onExit() {
    routes().leave(this);
    ServiceFormLayer::onExit();
}

void ServiceSubmitFAQ::showInfo() {
    const float cx = m_centre.x, cy = m_centre.y;
    const engine::Point left(0, 0.5f);
    Service::addLabel(this, Service::text("问题标题:"), 12, left, engine::Point(cx - 120, cy + 110));
    buildTitleBox(std::string());

    Service::addLabel(this, Service::text("问题类型:"), 12, left, engine::Point(cx - 120, cy + 85));
    if (engine::Scale9Sprite* field = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png")) {
        field->setAnchorPoint(left);
        field->setPosition(cx - 58, cy + 85);
        addChild(field);
        m_typeField = field;
    }
    m_typeLabel = Service::addLabel(this, Service::text(kNoType), 12, left, engine::Point(cx - 58, cy + 85));
    // The label already shows the prompt. This call also fits the field's width to it, which is
    // why the label and the field must exist first.
    setType(nullptr, nullptr);

    buildContentArea(m_centre, engine::Point(cx, cy + 50));
    Service::addButton(this, "0008_0060.png", "0008_0061.png", "提交", 12, 0, engine::Point(cx + 70, cy - 140), this,
                       event_selector(ServiceSubmitFAQ::pressBtn));
    buildPictureRow(cy - 90);
}

// --- title box ----------------------------------------------------------------------------------

void ServiceSubmitFAQ::removeTitleBox() {
    if (!m_titleBox) return;
    removeChild(m_titleBox, true);
    m_titleBox = nullptr;
}

// The old box goes first, so there is at most one. Without the frame image the box falls back to a
// size of 160 by 25. If the box cannot be made, m_titleBox stays null, which the other methods
// test for.
void ServiceSubmitFAQ::buildTitleBox(const std::string& text) {
    removeTitleBox();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png");
    const engine::Size size = frame ? frame->getOriginalSize() : engine::Size(160, 25);
    m_titleBox = GameEditBox::create(size, frame);
    if (!m_titleBox) return;
    m_titleBox->setPosition(m_centre.x - 20, m_centre.y + 110);
    m_titleBox->setText(text);
    addChild(m_titleBox);
}

void ServiceSubmitFAQ::hideTitle(engine::Ref*) {
    // With no box there is nothing to read. Returning here keeps the text saved earlier from being
    // overwritten when the title is hidden twice.
    if (!m_titleBox) return;
    m_titleText = m_titleBox->getText();
    removeTitleBox();
}

void ServiceSubmitFAQ::showTitle(engine::Ref*) {
    // A box still there keeps what it holds.
    if (m_titleBox) m_titleText = m_titleBox->getText();
    buildTitleBox(m_titleText);
}

// --- type ---------------------------------------------------------------------------------------

void ServiceSubmitFAQ::touchBeganAt(const engine::Point& p) {
    // The field is a child of this form and its bounding box is in the form's coordinates, so the
    // touch point is converted to those first.
    if (!m_typeField || !m_typeField->boundingBox().containsPoint(convertToNodeSpace(p))) return;
    ServiceSubmitFAQMainLayer* stack = ServiceSubmitFAQMainLayer::getInstance();
    ServiceQuetionTypeLayer* picker = stack ? ServiceQuetionTypeLayer::create() : nullptr;
    // Without a stack or a picker the touch has no effect, and the title box is still in place.
    if (!picker) return;
    picker->showQuetionType(ServiceQuetionTypeLayer::kQuestionTypes, this,
                            event_selector(ServiceSubmitFAQ::pressTTFBtn));
    // The order matters: adding raises the depth, and hiding then looks one below it. With this
    // form at depth 1, the picker becomes 2 and the form, tagged 1, is hidden. The other way
    // round, the hide would look for tag 0.
    stack->waitMsgAddLayer(picker);
    stack->waitMsgHideLayer();
    // Saved here for the showTitle call in pressTTFBtn, which rebuilds the box from it.
    m_titleText = m_titleBox ? m_titleBox->getText() : std::string();
    removeTitleBox();
}

// Sets the type from an id and a name together; if either is null, no type is chosen and the
// prompt returns. The code after the two releases relies on both pointers being null at that
// point.
void ServiceSubmitFAQ::setType(engine::String* id, engine::String* name) {
    engine::safeRelease(m_typeId);
    engine::safeRelease(m_typeName);
    if (id && name) {
        // The form keeps its own copies, so the row that supplied the id may disappear with the
        // picker. create returns an autoreleased string, hence the retain.
        m_typeId = engine::String::create(id->getString());
        m_typeId->retain();
        m_typeName = engine::String::create(name->getString());
        m_typeName->retain();
    }
    if (m_typeLabel) m_typeLabel->setString(m_typeName ? m_typeName->getString() : Service::text(kNoType));
    // The field is as wide as the label and keeps its own height.
    if (auto* field = dynamic_cast<engine::Scale9Sprite*>(m_typeField); field && m_typeLabel)
        field->setPreferredSize(engine::Size(m_typeLabel->getContentSize().width, field->getOriginalSize().height));
}

void ServiceSubmitFAQ::pressTTFBtn(engine::Ref* sender, unsigned int) {
    auto* row = dynamic_cast<ServiceTTFBtn*>(sender);
    // A sender that is not a row, or a row without an id, leaves both the type and the title as
    // they were.
    if (!row || !row->getStrID()) return;
    engine::String* name = engine::String::create(row->getBtnName() ? row->getBtnName()->getString() : "");
    setType(row->getStrID(), name);
    showTitle();
}

// --- sending ------------------------------------------------------------------------------------

void ServiceSubmitFAQ::pressBtn(engine::Ref*, unsigned int) {
    // A title box that is away counts as an empty title. Each check returns at once, so only the
    // first missing field is reported.
    const std::string title = m_titleBox ? m_titleBox->getText() : std::string();
    if (title.empty()) {
        Service::toast("请输入标题");
        return;
    }
    const std::string content = getContentText();
    if (content.empty()) {
        Service::toast("请输入内容");
        return;
    }
    if (!m_typeId) {
        Service::toast("选择问题类型");
        return;
    }
    // The lock id passed here is the one afterUpload unlocks, so the two must stay the same.
    send(Service::form({{"title", title}, {"content", content}, {"source", "2"}, {"questionType", m_typeId->getString()}}),
         Service::kFormLockId);
}

void ServiceSubmitFAQ::afterUpload() { SocketDataAndLoad::unlockMsg(Service::kFormLockId); }

void ServiceSubmitFAQ::finishSend(Service::Reply kind, const Json::Value& reply) {
    switch (kind) {
    // Leaves before any member is used. The other outcomes break out of the switch and go on to
    // the clearing below.
    case Service::Reply::PageGone: return;
    case Service::Reply::Unusable: Service::toast(kFailed); break;
    case Service::Reply::Ok: Service::toast("提交问题成功"); break;
    case Service::Reply::Refused: Service::toast(Service::failureText(reply, kFailed)); break;
    }
    if (m_titleBox) m_titleBox->setText("");
    // The saved text is cleared as well as the box. If the box is away at this moment, a later
    // showTitle would otherwise bring the sent title back.
    m_titleText.clear();
    setType(nullptr, nullptr);
    clearContentAndPicture();
}
