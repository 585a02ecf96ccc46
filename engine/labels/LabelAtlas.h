#pragma once
// A label drawn from a character map: one picture holding equal cells, left
// to right and then row by row from the top, cell i showing the character
// startChar + i (digit strips start at '0').
//
// Every byte of the text takes one cell's width, so the content size is
// (bytes x itemWidth, itemHeight). A byte with no cell in the map (below
// startChar, or past the last whole cell) leaves its place empty. Item sizes
// are in points; the map is read at the content scale (a 7 x 9 point item is
// 14 x 18 pixels of the picture at scale 2).
//
// The map comes through the TextureCache. A missing map gives the
// placeholder picture, stretched over the whole label, when placeholders
// are on; create() fails otherwise.

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Texture2D;

class LabelAtlas : public Node {
public:
    // Null (and a log line) when the item size is not positive or the map
    // cannot be loaded and placeholders are off.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, float itemWidth,
                              float itemHeight, int startChar);

    LabelAtlas();
    ~LabelAtlas() override;
    bool initWithString(const std::string& text, const std::string& charMapFile, float itemWidth,
                        float itemHeight, int startChar);
    bool initWithString(const std::string& text, Texture2D* charMap, float itemWidth, float itemHeight,
                        int startChar);

    void setString(const std::string& text);
    const std::string& getString() const { return m_string; }
    Texture2D* getTexture() const { return m_texture; }
    float getItemWidth() const { return m_itemWidth; }
    float getItemHeight() const { return m_itemHeight; }
    int getStartChar() const { return m_startChar; }

    // Cell of the map (texture pixels, origin top-left) for a byte of the
    // text; false when the map has no cell for it.
    bool cellFor(unsigned char c, Rect& cell) const;

    void draw(RenderContext& ctx) override;

    std::string typeName() const override { return "LabelAtlas"; }
    std::string queryText() const override { return m_string; }

private:
    void updateContentSize();

    std::string m_string;
    Texture2D* m_texture = nullptr;  // retained
    float m_itemWidth = 0;
    float m_itemHeight = 0;
    int m_startChar = 0;
    int m_columns = 0;
    int m_rows = 0;
    float m_cellPixelsW = 0;
    float m_cellPixelsH = 0;
};

} // namespace engine
