/*
 * Builds the help popup in two steps. init swaps the base dialog's frame and close button for its
 * own and lays down an empty content frame; showFAQInfo then fills that frame with the scrolling
 * text and the confirm button. popUp runs both steps before the dialog joins the running scene.
 * The close button and the confirm button both end in the base's closeCallback.
 */
#include "service/ServiceShowFAQInfoDialog.h"

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/ScrollTextLabel.h"

ServiceShowFAQInfoDialog* ServiceShowFAQInfoDialog::create() {
    auto* d = new ServiceShowFAQInfoDialog();
    if (!d->init()) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

ServiceShowFAQInfoDialog* ServiceShowFAQInfoDialog::popUp(const std::string& text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // create is reached only when a scene is running, so no dialog is built that would have
    // nowhere to go.
    ServiceShowFAQInfoDialog* dialog = scene ? create() : nullptr;
    if (!dialog) return nullptr;
    dialog->showFAQInfo(engine::String::create(text));
    scene->addChild(dialog);
    return dialog;
}

bool ServiceShowFAQInfoDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();

    // The base's frame and close button make way for this dialog's own.
    const engine::Point framePlace(frameX(), frameY());
    if (m_frame) removeChild(m_frame, true);
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0017_0020.png");
    if (!frame) return false;
    const engine::Size frameImage = frame->getOriginalSize();
    // The width stays that of the image and only the height shrinks: a 400 by 300 image gives a
    // frame of 400 by 270.
    frame->setPreferredSize(engine::Size(frameImage.width, 0.9f * frameImage.height));
    frame->setPosition(framePlace.x, framePlace.y + 50);
    addChild(frame);
    // The base's pointer has to follow the swap, or it would still name the frame removed above.
    m_frame = frame;

    // The old button's place is copied before the removal, which may destroy the button. Without a
    // base close button, the frame's place serves as the starting point.
    const engine::Point closePlace = m_closeBtn ? m_closeBtn->getPosition() : framePlace;
    if (m_closeBtn) removeChild(m_closeBtn, true);
    BaseButton* close = BaseButton::create("0017_0014.png", "0017_0013.png", true);
    if (!close) return false;
    close->setBtnTouchWay(kButtonTouchRelease);
    close->expansionTouchRect(-20, -20, 40, 40);
    close->setScale(1.33f);
    close->setTouchEvent(this, event_selector(BaseDialogLayer::closeCallback));
    // The dialog swallows touches at this same priority, so the button is registered there too.
    close->setTouchPriority(kTouchPriority);
    close->setPosition(closePlace.x - 8, closePlace.y + 110);
    addChild(close);
    m_closeBtn = close;

    setTitleName("0017_0009.png");
    // The title sits 5 points lower than where the base puts it.
    if (m_title) m_title->setPositionY(m_title->getPositionY() - 5);

    // The picture is optional: if it cannot be loaded the dialog opens without it, whereas a
    // missing frame image makes init fail.
    if (engine::Sprite* picture = engine::Sprite::create("MainView/0017_0019.jpg")) {
        picture->setScaleY(1.05f);
        picture->setPosition(win.width / 2 + 3, win.height / 2 + 33);
        addChild(picture);
    }

    engine::Scale9Sprite* content = engine::Scale9Sprite::create("MainView/0017_0012.png");
    if (!content) return false;
    const engine::Size contentImage = content->getOriginalSize();
    // Stretched in height only: an image 100 high becomes a content frame 230 high.
    content->setPreferredSize(engine::Size(contentImage.width, 2.3f * contentImage.height));
    content->setAnchorPoint(engine::Point(0.5f, 0.5f));
    content->setPosition(win.width / 2 + 3, win.height / 2 + 50);
    addChild(content);
    m_contentFrame = content;
    return true;
}

void ServiceShowFAQInfoDialog::showFAQInfo(engine::String* text) {
    // Needs a successful init. Once a text is in place a further call does nothing, so the first
    // text stays and no second button is added.
    if (!m_contentFrame || m_textLabel) return;
    const engine::Size size = m_contentFrame->getContentSize();
    // The label takes 90% of the frame's width and 95% of its height: a 200 by 300 frame gives a
    // text area of 180 by 285.
    m_textLabel = ScrollTextLabel::create(text ? text->getString() : std::string(), "Thonburi", 12,
                                          engine::TextHAlignment::Left,
                                          engine::Size(0.9f * size.width, 0.95f * size.height));
    if (m_textLabel) {
        m_textLabel->setAnchorPoint(engine::Point(0, 0));
        m_textLabel->setPosition(15, 5);
        m_contentFrame->addChild(m_textLabel, 1);
        m_textLabel->touchPriority = kTouchPriority;
        // A delay of 0 means the next update, by which time popUp has already added the dialog to
        // the scene.
        scheduleOnce(schedule_selector(ServiceShowFAQInfoDialog::registerTextTouches), 0);
    }

    m_sureBtn = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!m_sureBtn) return;
    // Positions count from the content frame's lower left corner, so the negative y centres the
    // button just below the frame's lower edge.
    m_sureBtn->setPosition(size.width / 2, -17);
    m_sureBtn->setBtnTouchWay(kButtonTouchRelease);
    m_sureBtn->setTouchEvent(this, event_selector(ServiceShowFAQInfoDialog::pressBtn));
    m_sureBtn->setBtnName("确定", "Thonburi", 12);
    m_sureBtn->setTouchPriority(kTouchPriority);
    m_sureBtn->expansionTouchRect(0, -20, 0, 25);
    m_contentFrame->addChild(m_sureBtn);
}

void ServiceShowFAQInfoDialog::registerTextTouches(float) {
    if (m_textLabel) m_textLabel->setTouchPriorityPlus();
}

void ServiceShowFAQInfoDialog::pressBtn(engine::Ref* sender, unsigned int event) { closeCallback(sender, event); }
