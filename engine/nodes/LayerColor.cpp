/*
 * Paints a solid rectangle using the node's own colour, opacity and content size. The init
 * variants funnel into the one that takes a width and height, so later calls to setColor,
 * setOpacity or setContentSize show at the next draw.
 */
#include "engine/nodes/LayerColor.h"

#include "engine/director/Director.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) {
        l->autorelease();
        return l;
    }
    // Not yet autoreleased, so the failed object is deleted directly.
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would lead back here through LayerColor::init
    // without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const { return Color4B(m_color.r, m_color.g, m_color.b, m_opacity); }

void LayerColor::draw(RenderContext& ctx) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || m_opacity == 0) return;
    canvas->fillRect(Rect(0, 0, m_contentSize.width, m_contentSize.height), ctx.transform(), getColor4B());
}

} // namespace engine
