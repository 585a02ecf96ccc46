/*
 * Builds small ready-made nodes for screens and keeps the window size with its two scale factors.
 * The factors are taken at construction and stay as they are until refreshScale() runs, so nodes
 * made earlier are not rescaled. The picture factories apply the horizontal factor to both axes,
 * which keeps a picture's proportions on windows of another shape.
 */
#include "ui/GlobalUtils.h"

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/CStrokeLabel.h"
#include "ui/RollTextLayer.h"

GlobalUtils::GlobalUtils() { refreshScale(); }

GlobalUtils* GlobalUtils::create() {
    auto* utils = new GlobalUtils();
    utils->autorelease();
    return utils;
}

void GlobalUtils::refreshScale() {
    m_winSize = engine::Director::getInstance()->getWinSize();
    // A 360 x 960 window gives 0.5 across and 0.75 up.
    m_scaleX = m_winSize.width / 720;
    m_scaleY = m_winSize.height / 1280;
}

RollTextLayer* GlobalUtils::createRollText(float y, engine::Array* texts, const std::string& image) {
    return RollTextLayer::create(y, texts, image);
}

engine::Layer* GlobalUtils::createAutoLayer(const std::string& title, const std::string& body, float width) {
    // A panel 10 points wide or narrower gets a text width of 0 instead of a negative one.
    const float inner = width - 10 > 0 ? width - 10 : 0;
    engine::LabelTTF* titleLabel =
        engine::LabelTTF::create(title, "Thonburi", 11, engine::Size(inner, 0), engine::TextHAlignment::Left);
    engine::LabelTTF* bodyLabel =
        engine::LabelTTF::create(body, "Thonburi", 11, engine::Size(inner, 0), engine::TextHAlignment::Left);
    engine::Layer* layer = engine::Layer::create();
    if (!titleLabel || !bodyLabel || !layer) return nullptr;
    // The extra 10 points leave 5 above the title and 5 below the body. A title 15 high and a body
    // 45 high make a panel of 70: the title's top is at 65, the body's top at 50 and its bottom at
    // 5.
    const float height = titleLabel->getContentSize().height + bodyLabel->getContentSize().height + 10;
    layer->setContentSize(engine::Size(width, height));
    // The frame is added before the texts so that they draw over it. If it cannot be made, the
    // panel is still returned with its texts alone.
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create("MainView/0050_0007.png")) {
        frame->setContentSize(engine::Size(width, height));
        frame->setAnchorPoint(engine::Point(0, 0));
        frame->setPosition(engine::Point(0, 0));
        layer->addChild(frame);
    }
    // With the anchor at the top left, each text hangs down from its position, so the body starts
    // where the title ends.
    titleLabel->setAnchorPoint(engine::Point(0, 1));
    titleLabel->setPosition(engine::Point(10, height - 5));
    bodyLabel->setAnchorPoint(engine::Point(0, 1));
    bodyLabel->setPosition(engine::Point(10, height - 5 - titleLabel->getContentSize().height));
    layer->addChild(titleLabel);
    layer->addChild(bodyLabel);
    return layer;
}

engine::Sprite* GlobalUtils::createSpriteByPic(const std::string& file) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite) sprite->setScale(m_scaleX);
    return sprite;
}

BaseButton* GlobalUtils::createButtonByPic(const std::string& normal, const std::string& selected, engine::Ref* target,
                                           engine::SEL_EventHandler member) {
    BaseButton* button = BaseButton::create(normal.c_str(), selected.c_str(), false);
    if (!button) return nullptr;
    button->setTouchEvent(target, member);
    button->setScale(m_scaleX);
    return button;
}

engine::RenderTexture* GlobalUtils::setLabelStroke(engine::LabelTTF* label, const engine::Color3B& color, int width) {
    engine::RenderTexture* stroke = CStrokeLabel::createStroke(label, width, color);
    if (!stroke) return nullptr;
    // In the label's own space its centre is the middle of its content.
    const engine::Size& s = label->getContentSize();
    stroke->setPosition(engine::Point(s.width / 2, s.height / 2));
    label->addChild(stroke, -1);
    return stroke;
}
