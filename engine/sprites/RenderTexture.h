#pragma once
// An off-screen picture that nodes are drawn into, read back as RGBA, shown
// through its sprite or written as a PNG.
//
// The size is given in points; the canvas has size x content scale pixels.
// drawNode(node) visits the node and its subtree with the render texture's
// bottom-left corner as the origin of the node's parent space (a node at
// (0, 0) with anchor (0, 0) covers the picture from its corner). Drawing
// blends over what is there; clear() replaces everything.
//
// In the tree the render texture shows its sprite: the picture as of the
// last end() (or clear), centred on the render texture's position (its own
// content size is zero, so its anchor does not move it).

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"

namespace engine {

class Sprite;

class RenderTexture : public Node {
public:
    // Null (and a log line) for a size that is not positive or too large.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    // Starts a drawing pass. Passes do not nest.
    void begin();
    void beginWithClear(const Color4B& color);
    // Ends the pass; the sprite shows the picture now.
    void end();
    // The whole picture becomes the colour (transparent by default).
    void clear(const Color4B& color = {0, 0, 0, 0});
    // Inside a pass; outside one it is a pass of its own.
    void drawNode(Node* node);

    // The picture in the tree; its texture is replaced at every end().
    Sprite* getSprite() const { return m_sprite; }
    const Canvas& getCanvas() const { return m_canvas; }
    int getPixelsWide() const { return m_canvas.getWidth(); }
    int getPixelsHigh() const { return m_canvas.getHeight(); }
    // Straight-alpha RGBA, rows from the top.
    Image newImage() const;
    // PNG; a relative path is inside the writable folder (no "..").
    bool saveToFile(const std::string& path) const;

    void draw(RenderContext& ctx) override;
    std::string typeName() const override { return "RenderTexture"; }

private:
    RenderTexture() = default;
    void refreshSprite();

    Canvas m_canvas;
    Sprite* m_sprite = nullptr;  // retained
    bool m_inPass = false;
};

} // namespace engine
