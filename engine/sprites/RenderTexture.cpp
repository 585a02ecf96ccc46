/*
 * Draws nodes into a pixel canvas and shows the result through a sprite whose texture is a copy of
 * that canvas. Outside a pass every clear or draw refreshes the copy at once. Between begin() and
 * end() the refresh waits for end(), so many draws cost one copy.
 */
#include "engine/sprites/RenderTexture.h"

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/renderer/OutputPath.h"
#include "engine/sprites/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (rt->initWithSize(width, height)) {
        rt->autorelease();
        return rt;
    }
    delete rt;
    return nullptr;
}

RenderTexture::~RenderTexture() { safeRelease(m_sprite); }

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    const double s = RenderConfig::contentScale();
    // Rounded as doubles and checked before the casts to int, so a huge size is refused instead of
    // overflowing. At scale 1.5, 101 points become 152 pixels.
    const double pw = std::round(width * s), ph = std::round(height * s);
    if (width <= 0 || height <= 0 || pw > Image::kMaxDimension || ph > Image::kMaxDimension) {
        log("RenderTexture: refused size %dx%d", width, height);
        return false;
    }
    m_canvas = Canvas(static_cast<int>(pw), static_cast<int>(ph));
    if (m_canvas.getWidth() == 0) return false;
    m_sprite = Sprite::create();
    // The sprite is not added as a child, so this reference keeps it alive until the destructor.
    m_sprite->retain();
    refreshSprite();
    return true;
}

void RenderTexture::begin() {
    if (m_inPass) {
        log("RenderTexture: begin inside a pass ignored");
        return;
    }
    m_inPass = true;
}

void RenderTexture::beginWithClear(const Color4B& color) {
    begin();
    m_canvas.clear(color);
}

void RenderTexture::end() {
    if (!m_inPass) {
        log("RenderTexture: end without begin ignored");
        return;
    }
    m_inPass = false;
    refreshSprite();
}

void RenderTexture::clear(const Color4B& color) {
    m_canvas.clear(color);
    if (!m_inPass) refreshSprite();
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    const float s = RenderConfig::contentScale();
    AffineTransform toPixels;
    // Turns points into pixels: at scale 2 a node at (10, 5) lands 20 and 10 pixels from the
    // corner.
    toPixels.a = toPixels.d = s;
    RenderContext ctx(&m_canvas, toPixels);
    node->visit(ctx);
    if (!m_inPass) refreshSprite();
}

void RenderTexture::refreshSprite() {
    const uint8_t* px = m_canvas.getData();
    // The texture gets its own bytes, so later drawing into the canvas does not alter the picture
    // on show.
    std::vector<uint8_t> copy(px, px + m_canvas.getDataLength());
    Texture2D* tex = Texture2D::createWithData(std::move(copy), m_canvas.getWidth(), m_canvas.getHeight());
    // On failure the sprite keeps its previous texture.
    if (!tex) return;
    m_sprite->setTexture(tex);
    Size pts = tex->getContentSize();
    m_sprite->setTextureRect(Rect(0, 0, pts.width, pts.height));
}

Image RenderTexture::newImage() const { return m_canvas.toImage(); }

bool RenderTexture::saveToFile(const std::string& path) const {
    std::string out = pictureOutputPath(path, "RenderTexture");
    if (out.empty()) return false;
    return m_canvas.saveToPng(out);
}

void RenderTexture::draw(RenderContext& ctx) {
    // Visited by hand, because the tree does not know this sprite as a child.
    if (m_sprite) m_sprite->visit(ctx);
}

} // namespace engine
