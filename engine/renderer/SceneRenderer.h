#pragma once
// Draws the running scene into an RGBA frame at every frame step.
//
// The frame is the design area in pixels: the director's design size times
// RenderConfig::contentScale() (640 x 960 for 320 x 480 at scale 2). Design
// points map to it with the origin at the bottom-left and y up, as on the
// canvas; the frame is cleared to the clear colour (opaque black) and the
// scene is visited (Node::visit) on top.
//
// Hosts install it once with SceneRenderer::install(); without it (unit tests
// that do not ask for it) frame steps draw nothing. Director::reset() drops
// the installation.
//
// Rendering thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Canvas.h"

namespace engine {

class Node;

class SceneRenderer {
public:
    static SceneRenderer* getInstance();
    // Director::setRenderer: every frame step ends by drawing the running scene.
    static void install();
    // Director::setRenderer(nullptr).
    static void uninstall();

    // Draws a tree (normally the running scene) into the frame now. Without a
    // design size (no view) there is no frame and nothing is drawn.
    void render(Node* root);
    // Design size x content scale, rounded.
    static Size frameSizeInPixels();

    void setClearColor(const Color4B& color) { m_clearColor = color; }
    const Color4B& getClearColor() const { return m_clearColor; }

    // --- the last frame ---------------------------------------------------------
    bool hasFrame() const { return m_frames > 0 && m_canvas.getWidth() > 0; }
    uint64_t framesRendered() const { return m_frames; }
    const Canvas& getFrame() const { return m_canvas; }
    struct Pixels {
        const uint8_t* rgba = nullptr;  // rows from the top, width * 4 bytes each
        int width = 0;
        int height = 0;
    };
    // The last frame's pixels, valid until the next render; null data when
    // there is none. The frame is opaque (unless the clear colour is not), so
    // premultiplied and straight alpha are the same bytes.
    Pixels lastFramePixels() const;
    // A copy of the same; false when there is no frame.
    bool copyLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) const;
    // Writes the last frame as a PNG, first drawing the running scene when no
    // frame was drawn yet. A relative path is inside the writable folder.
    bool saveFrame(const std::string& path);
    // Forgets the frame (tests).
    void reset();

private:
    SceneRenderer() = default;

    Canvas m_canvas;
    Color4B m_clearColor{0, 0, 0, 255};
    uint64_t m_frames = 0;
};

} // namespace engine
