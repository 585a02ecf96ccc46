#pragma once
// The software rasterizer: an RGBA8 target with premultiplied alpha.
//
// Coordinates are pixels with the origin at the bottom-left corner and y up,
// as in the node tree; getData() still stores rows from the top, like an
// image file. A pixel is covered when its centre lies inside the shape
// (left and bottom edges inside, right and top edges outside), so shapes that
// share an edge never paint a pixel twice and a rectangle with integer
// corners covers exactly its pixels. There is no edge anti-aliasing.
//
// Every drawing call blends source-over (premultiplied) and is clipped by
// the scissor stack. Colours passed in (Color4B) are straight alpha.
//
// Drawing calls are recorded and carried out when the pixels are next read
// (getData, getPixel, toImage, saveToPng, flush): the canvas then draws in
// horizontal bands, on several threads when the frame is large enough. The
// result is exactly that of drawing call by call. Textures are retained
// until then. A call that paints every pixel opaquely (an opaque picture or
// colour over the whole canvas, no scissor) drops what is pending before it:
// nothing of that would show; likewise, in a block of pixels that a later
// call paints opaquely, the calls before it are not carried out. Use from
// one thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D;

enum class Sampling {
    Nearest,
    // Bilinear, clamped to the source rectangle so neighbouring frames of a
    // sheet never bleed in. Identical to Nearest where texels map 1:1.
    Linear,
};

struct Paint {
    // Multiplies the texel's rgb (a label's colour, a sprite's tint).
    Color3B color = colors::white;
    // Multiplies all four channels.
    uint8_t opacity = 255;
    // rgb becomes dot(rgb, (0.299, 0.587, 0.114)) before the colour is
    // applied; alpha is kept.
    bool grey = false;
    Sampling sampling = Sampling::Linear;
};

class Canvas {
public:
    Canvas() = default;
    // Fully transparent. A size outside 0..Image::kMaxDimension gives an
    // empty canvas and a log line.
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Threads that carry out recorded drawing, the calling one included.
    // 0 draws at once, call by call, without recording. The default is the
    // number of processors, at most 4.
    static void setThreadCount(int count);
    static int getThreadCount();

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // The whole target, whatever the scissor. Drawing still pending is
    // dropped: it would be painted over.
    void clear(const Color4B& color = {0, 0, 0, 0});
    // Carries out pending drawing now.
    void flush() const;

    void fillRect(const Rect& rect, const Color4B& color);
    // `rect` in local units, placed by `t`.
    void fillRect(const Rect& rect, const AffineTransform& t, const Color4B& color);
    // Even-odd rule; any simple or self-crossing polygon.
    void fillPolygon(const Point* points, std::size_t count, const Color4B& color);
    void fillPolygon(const std::vector<Point>& points, const Color4B& color) {
        fillPolygon(points.data(), points.size(), color);
    }
    // A band `width` pixels wide centred on the segment, with square ends
    // at the end points.
    void drawLine(const Point& from, const Point& to, const Color4B& color, float width = 1.0f);

    // The whole texture; local units are its pixels.
    void drawTexture(const Texture2D* texture, const AffineTransform& t, const Paint& paint = {});
    // A region of the texture stretched over the local quad
    // (0, 0)-(quadSize.width, quadSize.height), which `t` maps into the
    // canvas. The local quad is y-up: its top edge shows the region's top row.
    //
    // `source` is in texture pixels, origin at the top-left, as sheets store
    // frames. With `rotated` the region holds its picture turned 90 degrees
    // clockwise (sprite sheets store frames so): the picture shown is then
    // source.height wide and source.width high.
    //
    // A zero quadSize means the picture's own size in pixels.
    void drawTexture(const Texture2D* texture, const Rect& source, bool rotated, const Size& quadSize,
                     const AffineTransform& t, const Paint& paint = {});
    // The same, covering only the polygon given in local quad units (a
    // radial progress bar's sector, say).
    void drawTexturePolygon(const Texture2D* texture, const Rect& source, bool rotated, const Size& quadSize,
                            const AffineTransform& t, const Paint& paint, const Point* localPolygon,
                            std::size_t count);

    // Pushes the intersection of the rectangle (canvas pixels, edges rounded
    // to the nearest pixel) with the current clip.
    void pushScissor(const Rect& rect);
    // Ignored when nothing is pushed.
    void popScissor();
    std::size_t getScissorDepth() const { return m_scissors.size(); }
    // The current clip in canvas pixels.
    Rect getClipRect() const;

    // Premultiplied RGBA at column x, row y counted from the bottom;
    // transparent outside the canvas.
    Color4B getPixel(int x, int y) const;
    // Premultiplied RGBA, rows from the top, width * 4 bytes a row.
    const uint8_t* getData() const {
        flush();
        return m_pixels.data();
    }
    std::size_t getDataLength() const { return m_pixels.size(); }
    // Straight-alpha copy, rows from the top (what a PNG holds).
    Image toImage() const;
    // The pixels themselves, as getData() shows them; the canvas is left
    // empty (0 x 0).
    std::vector<uint8_t> takePixels();
    bool saveToPng(const std::string& path) const;

private:
    struct IRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // One recorded drawing call.
    struct Op {
        enum Kind : uint8_t { FillRect, FillPolygon, Texture, Clear } kind = FillRect;
        IRect clip;          // the scissor at the call
        int rowLo = 0;       // rows the call may touch: [rowLo, rowHi)
        int rowHi = 0;
        int colLo = 0;       // and columns: [colLo, colHi)
        int colHi = 0;
        Color4B color;       // Clear: premultiplied
        Rect rect;           // FillRect; Texture: the source region
        std::size_t firstPoint = 0, pointCount = 0;  // into m_points: a polygon's (local for textures)
        const Texture2D* texture = nullptr;          // retained
        bool rotated = false;
        Size quadSize;
        AffineTransform transform;
        Paint paint;
    };

    IRect currentClip() const;
    // rowPoints bound the rows the call touches; stored points go with it.
    void record(Op&& op, const Point* rowPoints, std::size_t rowCount, const Point* stored, std::size_t storedCount);
    void execute(const Op& op, const IRect& band, const Point* points) const;
    // The pixels the call paints opaquely, taking nothing from below (empty
    // when it cannot tell).
    IRect opaqueCover(const Op& op) const;
    // Every pixel of the canvas ends opaque and takes nothing from below.
    bool paintsOverAll(const Op& op) const;
    // For each block of pixels, the last pending call that paints all of it
    // opaquely (-1: none); false when no call covers a whole block.
    bool findCovers() const;
    // The call's part in the rows of `band` that no later call covers.
    void executeVisible(std::size_t index, const IRect& band) const;
    void dropPending() const;

    // Pixels and pending calls change when a const reader flushes.
    mutable std::vector<uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    std::vector<IRect> m_scissors;
    mutable std::vector<Op> m_ops;
    mutable std::vector<Point> m_points;
    mutable std::vector<int> m_covers;  // findCovers(), by block
};

} // namespace engine
