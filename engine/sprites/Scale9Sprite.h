#pragma once
// A nine-patch sprite: the picture is cut by its cap insets into corners,
// edges and a centre; resizing keeps the corners, stretches the edges along
// their side and the centre both ways. The content size is the preferred
// size (the picture's size at first).
//
// Cap insets are the centre rectangle in the picture's points, origin at its
// top-left corner, y down; an empty rectangle means a third of each side.
// Sized below the two corners of a side, the corners of that side shrink in
// proportion and the middle vanishes.
//
// The node's own colour and opacity apply to the picture, not to children.
// A frame's trim (offset, untrimmed size) is not used: the patches come from
// the frame's rectangle.

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    // No picture; draws nothing.
    static Scale9Sprite* create();
    // An image file (a placeholder when missing and placeholders are on).
    static Scale9Sprite* create(const std::string& filename);
    // `rect` in points within the picture; empty for the whole picture.
    static Scale9Sprite* create(const std::string& filename, const Rect& rect, const Rect& capInsets = Rect());
    static Scale9Sprite* create(const Rect& capInsets, const std::string& filename);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());

    Scale9Sprite();
    ~Scale9Sprite() override;
    bool init() override;
    virtual bool initWithFile(const std::string& filename, const Rect& rect, const Rect& capInsets);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    // Same as setContentSize.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return m_contentSize; }
    // Negative or non-finite sizes become 0.
    void setContentSize(const Size& size) override;

    void setCapInsets(const Rect& capInsets);
    // As set (empty when the default applies).
    const Rect& getCapInsets() const { return m_capInsets; }
    // The picture's size in points.
    Size getOriginalSize() const;

    // Shows another frame with the same insets rule; keeps the preferred size.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    const std::string& getImageName() const { return m_imageName; }

    void draw(RenderContext& ctx) override;
    std::string typeName() const override { return "Scale9Sprite"; }
    // "image:" + the file or frame name.
    std::string queryText() const override;

protected:
    struct Insets {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    // The insets in use: the set ones when they fit the picture, else thirds.
    Insets effectiveInsets() const;

    SpriteFrame* m_frame = nullptr;  // retained
    Rect m_capInsets;
    std::string m_imageName;
};

} // namespace engine
