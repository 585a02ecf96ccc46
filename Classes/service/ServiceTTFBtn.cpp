/*
 * Makes a list row out of the base button by using its opacity as the highlight: 0 at rest, 255
 * while pressed. Both setBtnName forms let the base set the label and then move it to the left
 * edge.
 */
#include "service/ServiceTTFBtn.h"

#include "engine/base/RetainScope.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"

ServiceTTFBtn* ServiceTTFBtn::create(const char* image, bool frameFlag) {
    auto* b = new ServiceTTFBtn();
    if (!b->initWithTarget(image, frameFlag)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

ServiceTTFBtn::~ServiceTTFBtn() = default;

bool ServiceTTFBtn::initWithTarget(const char* image, bool frameFlag) {
    if (!BaseButton::initWithTarget(image, frameFlag)) return false;
    setOpacity(0);
    if (engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("0019_0007.png")) {
        // Anchored by its top left corner at the row's origin, the line hangs just under the row.
        line->setAnchorPoint(engine::Point(0, 1));
        line->setPosition(0, 0);
        addChild(line);
    }
    return true;
}

void ServiceTTFBtn::setBtnName(const std::string& text, const std::string& font, float size) {
    BaseButton::setBtnName(text, font, size);
    alignLabel();
}

void ServiceTTFBtn::setBtnName(engine::LabelTTF* label) {
    BaseButton::setBtnName(label);
    alignLabel();
}

void ServiceTTFBtn::alignLabel() {
    if (!m_label) return;
    m_label->setAnchorPoint(engine::Point(0, 0.5f));
    // Centred vertically: a row 30 high puts the label's middle at y 15.
    m_label->setPosition(0, getContentSize().height / 2);
}

void ServiceTTFBtn::setStrID(engine::String* id) {
    m_strId = id ? engine::String::create(id->getString()) : nullptr;
}

void ServiceTTFBtn::runTouchEvent() {
    if (!m_target || !m_selector) return;
    // The callback may remove this row from its list. The scope keeps the row alive until the
    // sound call, which still uses it, is done.
    engine::RetainScope keep(this);
    callBack();
    postSoundEffect();
}

void ServiceTTFBtn::beganTouchEvent() {
    m_pressed = true;
    setOpacity(255);
}

void ServiceTTFBtn::endTouchEvent() {
    m_pressed = false;
    setOpacity(0);
}
