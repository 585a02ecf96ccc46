#pragma once
// A node that shows a rectangle of a texture: an image file, a sprite frame
// or a texture made in code.
//
// Sizes are in points. The content size is the frame's untrimmed size; the
// picture sits in it centred, moved by the frame's offset (sheets trim clear
// borders). Flips mirror the content box about its centre. The sprite's own
// colour tints the picture and its opacity fades it (neither passes to
// children); the grey flag draws it in luma, dot(rgb, (0.299, 0.587, 0.114)),
// alpha kept. The anchor starts at the centre.
//
// Tests find sprites by picture: queryText() is "image:" + getImageName()
// (the file or frame name the picture came from), or empty without one.
// getImageName() stays available where a subclass shows a text instead.

#include <string>

#include "engine/actions/Flippable.h"
#include "engine/actions/FrameDisplayable.h"
#include "engine/nodes/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node, public Flippable, public FrameDisplayable {
public:
    // Without a picture (draws nothing until it gets one).
    static Sprite* create();
    // TextureCache::addImage: a placeholder when the file is missing and
    // placeholders are on, else null.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // SpriteFrameCache::spriteFrameByName.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);

    // --- picture -----------------------------------------------------------------
    // Keeps the texture rectangle, except on a sprite that had no texture or
    // an empty rectangle: it then shows the whole texture. Null shows nothing.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    // Points, origin at the texture's top-left; the content size becomes the
    // rectangle's size (or untrimmedSize).
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // The frame's texture, rectangle, rotation, offset and untrimmed size.
    virtual void setDisplayFrame(SpriteFrame* frame);
    // A new frame of what the sprite shows now (autoreleased); null without a texture.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    // The frame's offset (unflipped), points.
    const Point& getOffset() const { return m_unflippedOffset; }

    // The file or frame name the picture came from ("" when made in code).
    const std::string& getImageName() const { return m_imageName; }
    void setImageName(const std::string& name) { m_imageName = name; }

    // --- look --------------------------------------------------------------------
    void setFlipX(bool flip) override { m_flipX = flip; }
    void setFlipY(bool flip) override { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setGrey(bool grey) { m_grey = grey; }
    bool isGrey() const { return m_grey; }

    // Where the picture's bottom-left corner lies in the content box (flips
    // and offset applied), points.
    Point getOffsetPosition() const;

    // --- animation hooks -------------------------------------------------------------
    Ref* getAnimationFrame() const override;
    void setAnimationFrame(Ref* frame) override;

    void draw(RenderContext& ctx) override;

    std::string typeName() const override { return "Sprite"; }
    std::string queryText() const override;

protected:
    Texture2D* m_texture = nullptr;  // retained
    Rect m_rect;                     // points
    bool m_rectRotated = false;
    Point m_unflippedOffset;         // points
    bool m_flipX = false;
    bool m_flipY = false;
    bool m_grey = false;
    std::string m_imageName;
};

} // namespace engine
