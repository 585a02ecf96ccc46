#pragma once
// A text label with an optional outline: the label drawn 24 times in the
// outline colour around its own place into a picture that sits under it.
// The inner label is centred on the node's origin; the node's content size
// is the label's.

#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Node.h"

namespace engine {
class RenderTexture;
}

class CStrokeLabel : public engine::Node {
public:
    static CStrokeLabel* create(const std::string& text, const std::string& font, float size,
                                const engine::Color3B& color);
    ~CStrokeLabel() override;
    bool initWithString(const std::string& text, const std::string& font, float size, const engine::Color3B& color);

    // Each change rebuilds the outline.
    void setString(const std::string& text);
    void setFont(const std::string& font, float size);
    void setColor(const engine::Color3B& color) override;
    void showStroke(bool show);
    void setStroke(int width, const engine::Color3B& color);

    engine::LabelTTF* getLabel() const { return m_label; }
    // The outline picture, or null while it is off (or there is no text).
    engine::RenderTexture* getStroke() const { return m_stroke; }
    bool isStrokeShown() const { return m_strokeShown; }
    int getStrokeWidth() const { return m_strokeWidth; }
    const engine::Color3B& getStrokeColor() const { return m_strokeColor; }

    // The outline of `label` (width points, in `color`) as a render texture
    // the size of the label's picture + 2 x width each way, meant to be
    // centred where the label's centre is. Null for an empty label; an
    // "Assert error" box for a label without a picture.
    static engine::RenderTexture* createStroke(engine::LabelTTF* label, int width, const engine::Color3B& color);

    std::string typeName() const override { return "CStrokeLabel"; }
    std::string queryText() const override { return m_label ? m_label->getString() : std::string(); }

private:
    CStrokeLabel() = default;
    void rebuild();

    engine::RenderTexture* m_stroke = nullptr;
    bool m_strokeShown = false;
    int m_strokeWidth = 0;
    engine::Color3B m_strokeColor = engine::colors::black;
    engine::RefPtr<engine::LabelTTF> m_label;
};
