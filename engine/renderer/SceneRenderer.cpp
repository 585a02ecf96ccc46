/*
 * Draws a node tree into one canvas kept by a shared instance and offers the result as a view, a
 * copy or a PNG. install() gives the director a callback that ends in render(), which sizes and
 * clears the canvas, visits the tree and counts the frame. The reading methods go through
 * hasFrame(), which needs both that count and a canvas with a width.
 */
#include "engine/renderer/SceneRenderer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderContext.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderConfig.h"
#include "engine/renderer/OutputPath.h"

namespace engine {

SceneRenderer* SceneRenderer::getInstance() {
    static SceneRenderer* instance = new SceneRenderer();
    return instance;
}

void SceneRenderer::install() {
    Director::getInstance()->setRenderer([](Scene* scene) { getInstance()->render(scene); });
}

void SceneRenderer::uninstall() { Director::getInstance()->setRenderer(nullptr); }

Size SceneRenderer::frameSizeInPixels() {
    Size design = Director::getInstance()->getWinSize();
    float s = RenderConfig::contentScale();
    return Size(std::round(design.width * s), std::round(design.height * s));
}

void SceneRenderer::render(Node* root) {
    Size px = frameSizeInPixels();
    const int w = static_cast<int>(px.width), h = static_cast<int>(px.height);
    if (w <= 0 || h <= 0) return;
    // A new canvas is made only when the size changes; otherwise the same memory serves every
    // frame.
    if (m_canvas.getWidth() != w || m_canvas.getHeight() != h) m_canvas = Canvas(w, h);
    if (m_canvas.getWidth() != w) return;  // refused size, logged by the canvas
    m_canvas.clear(m_clearColor);
    const float s = RenderConfig::contentScale();
    AffineTransform toPixels;
    // At scale 2 the point (10, 20) lands on pixel (20, 40).
    toPixels.a = toPixels.d = s;
    RenderContext ctx(&m_canvas, toPixels);
    if (root) root->visit(ctx);
    // A null root counts as well: its frame is the bare clear colour.
    ++m_frames;
}

SceneRenderer::Pixels SceneRenderer::lastFramePixels() const {
    Pixels p;
    if (!hasFrame()) return p;
    p.rgba = m_canvas.getData();
    p.width = m_canvas.getWidth();
    p.height = m_canvas.getHeight();
    return p;
}

bool SceneRenderer::copyLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) const {
    Pixels p = lastFramePixels();
    if (!p.rgba) return false;
    rgba.assign(p.rgba, p.rgba + static_cast<std::size_t>(p.width) * p.height * 4);
    width = p.width;
    height = p.height;
    return true;
}

bool SceneRenderer::saveFrame(const std::string& path) {
    std::string out = pictureOutputPath(path, "SceneRenderer");
    if (out.empty()) return false;
    if (!hasFrame()) render(Director::getInstance()->getRunningScene());
    // Still none when the design size rounds to zero pixels or the canvas refused the size.
    if (!hasFrame()) {
        log("SceneRenderer: no frame to write to %s", path.c_str());
        return false;
    }
    return m_canvas.saveToPng(out);
}

void SceneRenderer::reset() {
    m_canvas = Canvas();
    m_frames = 0;
    m_clearColor = Color4B(0, 0, 0, 255);
}

} // namespace engine
