/*
 * Gives the service forms a text area, a screenshot row and the sending of both. The label holds
 * the text for good, while the edit box exists only during editing and copies each change into it.
 * send() posts a form directly, or with a picture waits for a timer and uploads from
 * delaySubmit(). Both routes use the address from sitePath() and end in finishSend(), where the
 * concrete form reacts to the outcome. initForm() has to run before the build methods, since the
 * picture row is placed from m_centre.
 */
#include "service/ServiceFormLayer.h"

#include <cmath>

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Scale9Sprite.h"
#include "service/ServiceMainLayer.h"
#include "service/ServicePlatform.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/VariableScrollLabel.h"

namespace {
// The label is white at rest and grey while the edit box is open over the form.
const engine::Color3B kIdleText(255, 255, 255);
const engine::Color3B kEditedText(166, 166, 166);
} // namespace

ServiceFormLayer::~ServiceFormLayer() { engine::safeRelease(m_pendingForm); }

bool ServiceFormLayer::initForm() {
    if (!engine::Layer::init()) return false;
    m_winSize = engine::Director::getInstance()->getWinSize();
    m_centre = engine::Point(m_winSize.width / 2, m_winSize.height / 2);
    setTouchEnabled(true);
    return true;
}

void ServiceFormLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, false);
}

// --- the text area ------------------------------------------------------------------------------

void ServiceFormLayer::buildContentArea(const engine::Point& centre, const engine::Point& boxCentre) {
    // The edit box may open away from the text area, so its place is kept for openContentBox().
    m_boxCentre = boxCentre;
    m_contentArea = engine::Scale9Sprite::createWithSpriteFrameName("0050_0003.png");
    // Without the area there is no label either: areaContains() is then false, and
    // getContentText() returns an empty string.
    if (!m_contentArea) return;
    m_contentArea->setPreferredSize(engine::Size(240, 130));
    m_contentArea->setPosition(centre);
    addChild(m_contentArea);
    const engine::Size area = m_contentArea->getContentSize();
    m_contentLabel = VariableScrollLabel::create("Thonburi", 12, engine::TextHAlignment::Left,
                                                 engine::Size(0.95f * area.width, 0.95f * area.height));
    if (!m_contentLabel) return;
    // Centres the label by its left edge. In an area 240 wide the label is 228 wide and starts
    // 114, which is 0.475 * 240, left of the centre.
    m_contentLabel->setPosition(centre.x - 0.475f * area.width, centre.y - 62);
    m_contentLabel->setString("");
    m_contentLabel->updatePosition();
    addChild(m_contentLabel);
}

std::string ServiceFormLayer::getContentText() const {
    return m_contentLabel ? m_contentLabel->getString() : std::string();
}

bool ServiceFormLayer::areaContains(const engine::Point& world) const {
    if (!m_contentArea || !m_contentArea->getParent()) return false;
    // boundingBox() is in the parent's coordinates, so the world point is converted to the
    // parent's space, not the area's own.
    return m_contentArea->boundingBox().containsPoint(m_contentArea->getParent()->convertToNodeSpace(world));
}

void ServiceFormLayer::openContentBox() {
    if (m_contentLabel) m_contentLabel->setTextColor(kEditedText);
    // The box is rebuilt on each opening and filled from the label, so editing resumes with the
    // text entered so far.
    if (m_contentBox) removeChild(m_contentBox, true);
    m_contentBox = nullptr;
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0011_0004.png");
    const engine::Size size = frame ? frame->getOriginalSize() : engine::Size(240, 130);
    m_contentBox = GameEditBox::create(size, frame);
    if (!m_contentBox) return;
    m_contentBox->setMaxLength(kMaxContentChars);
    m_contentBox->setDelegate(this);
    m_contentBox->setPosition(m_boxCentre);
    m_contentBox->setText(getContentText());
    addChild(m_contentBox);
}

void ServiceFormLayer::closeContentBox() {
    if (m_contentBox) {
        removeChild(m_contentBox, true);
        m_contentBox = nullptr;
    }
    if (m_contentLabel) {
        m_contentLabel->setTextColor(kIdleText);
        m_contentLabel->updatePosition();
    }
}

bool ServiceFormLayer::onTouchBegan(engine::Touch* touch) {
    const engine::Point p = touch->getLocation();
    // A touch beyond the left or right edge is claimed, but closes nothing and leaves m_touchStart
    // unchanged.
    if (p.x > m_winSize.width || p.x < 0) return true;
    // Keeps the form alive to the end of this method even if touchBeganAt() leads to its removal.
    // The result is held in a local, so no member is read after release().
    retain();
    touchBeganAt(p);
    const bool inArea = areaContains(p);
    if (inArea) {
        m_touchStart = p;
    } else {
        closeContentBox();
    }
    release();
    return inArea;
}

void ServiceFormLayer::onTouchEnded(engine::Touch* touch) {
    const engine::Point q = touch->getLocation();
    if (!areaContains(q)) {
        closeContentBox();
        return;
    }
    // Only a tap opens the box; a vertical drag, as for reading long text, does not. Sideways
    // movement is not measured.
    if (std::fabs(q.y - m_touchStart.y) < kTapSlop) openContentBox();
}

// Copying on each change means closeContentBox() can drop the box without saving anything.
void ServiceFormLayer::editBoxTextChanged(engine::EditBox* box, const std::string& text) {
    if (box == m_contentBox && m_contentLabel) m_contentLabel->setString(text);
}

// --- the screenshot -----------------------------------------------------------------------------

void ServiceFormLayer::buildPictureRow(float y) {
    // Kept for the view button, which selectPicCallBack() adds to the same row later.
    m_pictureRowY = y;
    Service::addLabel(this, Service::text("上传截图:"), 12, engine::Point(0, 0.5f), engine::Point(m_centre.x - 120, y));
    m_pictureButton = BaseButton::create("0050_0003.png", true);
    if (!m_pictureButton) return;
    m_pictureButton->setBtnName(Service::text("点击选择图片"), "Thonburi", 12);
    m_pictureButton->setAnchorPoint(engine::Point(0, 0.5f));
    m_pictureButton->setPosition(m_centre.x - 50, y);
    m_pictureButton->expansionTouchRect(0, 0, 40, 0);
    m_pictureButton->setID(kPickPictureId);
    m_pictureButton->setTouchEvent(this, event_selector(ServiceFormLayer::pressUploadBtn));
    addChild(m_pictureButton);
}

// Serves both picture buttons and tells them apart by ID. The view button does nothing while no
// path is stored.
void ServiceFormLayer::pressUploadBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kPickPictureId) {
        ServicePlatform::pickImage();
    } else if (button->getID() == kViewPictureId && !m_picturePath.empty()) {
        engine::NotificationCenter::getInstance()->postNotification(ServiceMainLayer::kShowPictureMsg,
                                                                    engine::String::create(m_picturePath));
    }
}

// Choosing again replaces both path and view button. The two belong together, since send() takes
// the upload route only when both are present.
void ServiceFormLayer::selectPicCallBack(const std::string& path) {
    m_picturePath = path;
    if (m_viewButton) removeChild(m_viewButton, true);
    m_viewButton = Service::addButton(this, "0008_0060.png", "0008_0061.png", "查看", 12, kViewPictureId,
                                      engine::Point(m_centre.x + 80, m_pictureRowY), this,
                                      event_selector(ServiceFormLayer::pressUploadBtn));
    if (m_viewButton) {
        // Half as wide, its caption as wide as before.
        m_viewButton->setScaleX(0.5f);
        if (m_viewButton->getBtnName()) m_viewButton->getBtnName()->setScaleX(2);
    }
    if (m_pictureButton && m_pictureButton->getBtnName())
        m_pictureButton->getBtnName()->setString(Service::text("图片已选"));
}

// Dropping the view button and the path also sends the next form without a picture. An open edit
// box is emptied but stays open.
void ServiceFormLayer::clearContentAndPicture() {
    if (m_contentBox) m_contentBox->setText("");
    if (m_contentLabel) {
        m_contentLabel->setString("");
        m_contentLabel->updatePosition();
    }
    if (m_pictureButton && m_pictureButton->getBtnName())
        m_pictureButton->getBtnName()->setString(Service::text("点击选择图片"));
    if (m_viewButton) {
        removeChild(m_viewButton, true);
        m_viewButton = nullptr;
    }
    m_picturePath.clear();
}

// --- sending ------------------------------------------------------------------------------------

void ServiceFormLayer::send(engine::Dictionary* form, int lockId) {
    if (!form) return;
    if (m_viewButton && !m_picturePath.empty()) {
        // The form has to last until the timer fires. The picture is not stored with it:
        // delaySubmit() reads m_picturePath at that moment, so a change during the wait affects
        // the upload.
        engine::assignRetained(m_pendingForm, form);
        SocketDataAndLoad::lockMsg(lockId, false);
        Service::toast("正在上传，请稍等 ... ...");
        // A second send() during the wait restarts the delay and replaces the form, so one timer
        // uploads the latest.
        unschedule(schedule_selector(ServiceFormLayer::delaySubmit));
        scheduleOnce(schedule_selector(ServiceFormLayer::delaySubmit), Service::kTransferDelay);
        return;
    }
    Service::RegisterHttpMsg(this, httpresponse_selector(ServiceFormLayer::onFormReply),
                             Service::siteAddress(sitePath()), form);
}

void ServiceFormLayer::delaySubmit(float) {
    engine::Dictionary* form = m_pendingForm;
    // Cleared before the upload starts, so a form stored by a nested send() would not be wiped
    // afterwards.
    m_pendingForm = nullptr;
    if (!form) return;
    // Holds this layer through beforeUpload() and the upload call, in case either leads to its
    // removal.
    retain();
    beforeUpload();
    Service::uploadFile(Service::siteAddress(sitePath()), form, m_picturePath, true, this,
                        event_selector(ServiceFormLayer::uploadPicCallBack));
    form->release();
    release();
}

void ServiceFormLayer::uploadPicCallBack(engine::Ref* reply, unsigned int) {
    // Runs before the reply is examined, so it follows failed uploads too.
    afterUpload();
    auto* text = dynamic_cast<engine::String*>(reply);
    Json::Value value;
    // A reply that is not a string is read as empty text, so finishSend() is still reached.
    const Service::Reply kind = Service::readReplyText(this, text ? text->getString() : std::string(), value);
    finishSend(kind, value);
}

void ServiceFormLayer::onFormReply(engine::HttpClient*, engine::HttpResponse* response) {
    Json::Value value;
    const Service::Reply kind = Service::readReply(this, response, value);
    // The kind is passed on unfiltered, so finishSend() has to tell success from refusal and
    // failure itself.
    finishSend(kind, value);
}
