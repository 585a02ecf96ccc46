/*
 * Draws a text label and then a line under it in the same colour, so the underline follows every
 * later colour change.
 */
#include "ui/GameEventLabelTTF.h"

#include "engine/drawing/DrawPrimitives.h"

GameEventLabelTTF* GameEventLabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new GameEventLabelTTF();
    if (label->initWithString(text, fontName, fontSize)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

void GameEventLabelTTF::draw(engine::RenderContext& ctx) {
    engine::LabelTTF::draw(ctx);
    const engine::Color3B& c = getColor();
    // A label 50 wide gets a line from x = 1 to x = 48, with an alpha of 255 whatever the label's
    // opacity.
    engine::DrawPrimitives::drawLine(ctx, engine::Point(1, 1), engine::Point(getContentSize().width - 2, 1),
                                     engine::Color4B(c.r, c.g, c.b, 255), 1.0f);
}
