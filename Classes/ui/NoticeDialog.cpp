/*
 * Builds a dialog around a row of buttons held in a layer of their own. Creation drops the base's
 * close button and places the first button; addBtn then shifts the row to make room for more,
 * measuring from that first button. setNoticeInfo is a separate step that stacks the message and
 * two caption-and-value rows downwards from the window's middle. Both button paths go through
 * makeButton, so look, touch priority and fallback action are the same.
 */
#include "ui/NoticeDialog.h"

#include "base/GameLanguageString.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

namespace {
constexpr float kButtonScaleX = 0.7f;
// Used twice: between the message and the first row, and from one row to the next.
constexpr float kRowGap = 15;
const engine::Color3B kValueColour(255, 222, 0);
} // namespace

NoticeDialog* NoticeDialog::create(const std::string& label, engine::Ref* target, engine::SEL_EventHandler selector) {
    auto* d = new NoticeDialog();
    if (d->initWithButton(label, target, selector)) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

// The button comes back without a parent or a position; initWithButton and addBtn each place it
// themselves. Null means the picture button could not be made.
BaseButton* NoticeDialog::makeButton(const std::string& label, engine::Ref* target,
                                     engine::SEL_EventHandler selector) {
    BaseButton* b = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!b) return nullptr;
    b->setBtnName(GameLanguageString::localization(label.c_str())->getString(), "Thonburi", 12);
    // Narrower button, caption at its own width.
    b->setScaleX(kButtonScaleX);
    // The caption would be squeezed with its button, so it gets the inverse scale: 0.7 * (1 / 0.7)
    // = 1.
    if (b->getBtnName()) b->getBtnName()->setScaleX(1 / kButtonScaleX);
    b->setTouchPriority(kTouchPriority);
    if (target && selector) {
        b->setTouchEvent(target, selector);
    } else {
        b->setTouchEvent(this, event_selector(NoticeDialog::closeThisLayer));
    }
    return b;
}

bool NoticeDialog::initWithButton(const std::string& label, engine::Ref* target, engine::SEL_EventHandler selector) {
    if (!BaseDialogLayer::init()) return false;
    setTouchPriority(kTouchPriority);
    if (m_closeBtn) {
        m_closeBtn->removeFromParentAndCleanup(true);
        // Cleared so that no later code reaches a button that has left the dialog.
        m_closeBtn = nullptr;
    }
    setTitleName("0019_0001.png");

    engine::Layer* row = engine::Layer::create();
    if (!row) return false;
    addChild(row, 1);
    m_buttonLayer = row;

    // Without a first button the set-up fails and create deletes the dialog. addBtn relies on
    // m_firstBtn for the row's height and does nothing while it is null.
    BaseButton* first = makeButton(label, target, selector);
    if (!first) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    first->setPosition(win.width / 2, frameBottom() + first->getContentSize().height / 2 + 15);
    row->addChild(first);
    m_firstBtn = first;
    m_buttonCount = 1;
    return true;
}

void NoticeDialog::setNoticeInfo(const std::string& message, const std::string& version, const std::string& size) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::LabelTTF* text = engine::LabelTTF::create(message, "Thonburi", 12, engine::Size(240, 0),
                                                      engine::TextHAlignment::Center);
    if (!text) return;
    text->setAnchorPoint(engine::Point(0.5f, 1));
    text->setPosition(win.width / 2, win.height / 2 + 30);
    addChild(text);
    // The anchor is at the top edge, so the bottom is y minus the height. In a window 480 high the
    // top is at 270; a text 30 high ends at 240, and the rows follow at 225 and 210.
    const float textBottom = text->getPositionY() - text->getContentSize().height;

    float y = textBottom - kRowGap;
    const std::pair<const char*, const std::string*> rows[] = {{"新版本:", &version}, {"大小:", &size}};
    for (const auto& r : rows) {
        VariableLabelTTF* line = VariableLabelTTF::create();
        if (!line) continue;
        line->addTTF(GameLanguageString::localization(r.first)->getString(), "Thonburi", 12, engine::colors::white);
        line->addTTF(*r.second, "Thonburi", 12, kValueColour);
        // Starts half the line's width left of the middle, which centres caption and value as one
        // piece. The width is known only after both parts are added.
        line->setPosition(win.width / 2 - line->getTotalWidth() / 2, y);
        addChild(line);
        y -= kRowGap;
    }
}

void NoticeDialog::addBtn(const std::string& label, engine::Ref* target, engine::SEL_EventHandler selector) {
    if (!m_buttonLayer || !m_firstBtn) return;
    BaseButton* added = makeButton(label, target, selector);
    if (!added) return;
    const float width = added->getContentSize().width;
    BaseButton* last = nullptr;
    // Runs before the new button joins the layer, so only the existing ones move left, each by
    // half its width plus 7. With width 100 and the first button at 160, it moves to 103 and the
    // new one lands at 103 + 100 + 14 = 217, again centred on 160. This holds while the buttons
    // are equally wide.
    for (engine::Node* n : m_buttonLayer->getChildren()) {
        auto* b = dynamic_cast<BaseButton*>(n);
        if (!b) continue;
        b->setPositionX(b->getPositionX() - (b->getContentSize().width / 2 + 7));
        last = b;
    }
    const float x = last ? last->getPositionX() + width + 14 : m_firstBtn->getPositionX();
    added->setPosition(x, m_firstBtn->getPositionY());
    m_buttonLayer->addChild(added);
    ++m_buttonCount;
}

void NoticeDialog::closeThisLayer(engine::Ref*, unsigned int) {
    // Leaving the parent may drop the last reference, so the dialog is held until this method has
    // returned.
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
}
