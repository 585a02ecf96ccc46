#pragma once
// A picture inside a texture: its rectangle, whether the sheet stored it
// turned 90 degrees clockwise, and - for pictures a sheet trimmed of their
// clear border - the untrimmed size and where the trimmed rectangle's centre
// lies from the untrimmed centre (x right, y up).
//
// Rectangles, offsets and sizes are kept in texture pixels (what sheets
// store) and read in points (pixels / RenderConfig::contentScale()). The
// rectangle's origin is its top-left corner in the texture, y down; its size
// is the picture's upright size, so a rotated frame covers size.height x
// size.width texels.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // `rect` in points; untrimmed, no offset.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                          const Size& originalSize);
    // The same in texture pixels.
    static SpriteFrame* createWithTextureInPixels(Texture2D* texture, const Rect& rect, bool rotated,
                                                  const Point& offset, const Size& originalSize);
    // The whole texture; null for a null texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    // The picture of an image file (TextureCache::addImage, so a placeholder
    // when the file is missing and placeholders are on); `rect` in points,
    // the whole picture when empty.
    static SpriteFrame* create(const std::string& filename, const Rect& rect = Rect());
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return m_texture; }
    Rect getRect() const;
    Point getOffset() const;
    Size getOriginalSize() const;
    const Rect& getRectInPixels() const { return m_rectInPixels; }
    const Point& getOffsetInPixels() const { return m_offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return m_originalSizeInPixels; }
    bool isRotated() const { return m_rotated; }
    // The texels the frame covers (rotation applied), in pixels, origin top-left.
    Rect getTextureRegionInPixels() const;
    // A placeholder texture stands in for the picture.
    bool isPlaceholder() const;

    // The frame's name in the frame cache, or the image file it came from.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    SpriteFrame* clone() const;
    // Same texture, rectangle, rotation and offset.
    bool isSamePicture(const SpriteFrame* other) const;

private:
    SpriteFrame() = default;

    Texture2D* m_texture = nullptr;  // retained
    Rect m_rectInPixels;
    Point m_offsetInPixels;
    Size m_originalSizeInPixels;
    bool m_rotated = false;
    std::string m_name;
};

} // namespace engine
