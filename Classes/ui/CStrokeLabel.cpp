/*
 * Shows a text label with an outline behind it. The outline is a picture, made by drawing the
 * label many times around a small circle into a render texture. It does not follow later changes
 * of the label, so each setter stores its change and then calls rebuild, which makes the picture
 * anew and puts the label back on top. The setters use the label directly and so need a successful
 * initWithString.
 */
#include "ui/CStrokeLabel.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/MessageBox.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/RenderTexture.h"

CStrokeLabel* CStrokeLabel::create(const std::string& text, const std::string& font, float size,
                                   const engine::Color3B& color) {
    auto* label = new CStrokeLabel();
    if (label->initWithString(text, font, size, color)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

CStrokeLabel::~CStrokeLabel() = default;

bool CStrokeLabel::initWithString(const std::string& text, const std::string& font, float size,
                                  const engine::Color3B& color) {
    if (!Node::init()) return false;
    m_label = engine::LabelTTF::create(text, font, size);
    if (!m_label) return false;
    m_label->setColor(color);
    rebuild();
    return true;
}

// Borrows the label as a stamp: its colour, anchor and position are changed for the drawing and
// put back before returning. Null means no outline could be made, as for an empty size.
engine::RenderTexture* CStrokeLabel::createStroke(engine::LabelTTF* label, int width, const engine::Color3B& color) {
    if (!label) return nullptr;
    engine::Texture2D* texture = label->getTexture();
    if (!texture) {
        char msg[256];
        std::snprintf(msg, sizeof msg, "%s function:%s line:%d", "Classes/ui/CStrokeLabel", "createStroke", 107);
        engine::messageBox(msg, "Assert error");
        return nullptr;
    }
    const engine::Size size = label->getContentSize();
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    // A negative width counts as 0. The texture grows by r on each side so the shifted copies fit:
    // a 40.5 by 20 label with r 2 gives 45 by 24, centre (22.5, 12).
    const int r = width > 0 ? width : 0;
    engine::RenderTexture* rt = engine::RenderTexture::create(static_cast<int>(std::ceil(size.width)) + 2 * r,
                                                              static_cast<int>(std::ceil(size.height)) + 2 * r);
    if (!rt) return nullptr;

    const engine::Point position = label->getPosition();
    const engine::Point anchor = label->getAnchorPoint();
    const engine::Color3B original = label->getColor();
    label->setColor(color);
    label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    const engine::Point centre((std::ceil(size.width) + 2 * r) / 2, (std::ceil(size.height) + 2 * r) / 2);
    rt->begin();
    // 24 copies, one every 15 degrees, each r away from the centre; with r 0 they all fall on the
    // same spot.
    for (int degrees = 0; degrees < 360; degrees += 15) {
        double a = degrees * M_PI / 180.0;
        label->setPosition(engine::Point(centre.x + static_cast<float>(r * std::cos(a)),
                                         centre.y + static_cast<float>(r * std::sin(a))));
        rt->drawNode(label);
    }
    rt->end();
    label->setColor(original);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    return rt;
}

void CStrokeLabel::rebuild() {
    if (m_stroke) {
        removeChild(m_stroke, true);
        m_stroke = nullptr;
    }
    // Detached without cleanup, because the label is added again below.
    if (m_label->getParent() == this) removeChild(m_label, false);
    if (m_strokeShown) {
        m_stroke = createStroke(m_label, m_strokeWidth, m_strokeColor);
        if (m_stroke) {
            // Centred where the label's centre is, whatever its anchor.
            const engine::Size& s = m_label->getContentSize();
            const engine::Point& a = m_label->getAnchorPoint();
            // With anchor (0, 0) and size 40 by 20 the offset is (20, 10); with a centred anchor
            // it is zero.
            m_stroke->setPosition(m_label->getPosition() +
                                  engine::Point((0.5f - a.x) * s.width, (0.5f - a.y) * s.height));
            addChild(m_stroke);
        }
    }
    // Added after the stroke so that it is drawn over it. If no stroke was made, the label still
    // shows alone.
    addChild(m_label);
    // The size is the label's own, so the outline sticks out by its width on each side and does
    // not count in layouts.
    setContentSize(m_label->getContentSize());
}

void CStrokeLabel::setString(const std::string& text) {
    m_label->setString(text);
    rebuild();
}

void CStrokeLabel::setFont(const std::string& font, float size) {
    // Both font changes come before the single rebuild, so the outline is drawn once, with the
    // final font.
    m_label->setFontName(font);
    m_label->setFontSize(size);
    rebuild();
}

void CStrokeLabel::setColor(const engine::Color3B& color) {
    m_label->setColor(color);
    rebuild();
}

void CStrokeLabel::showStroke(bool show) {
    m_strokeShown = show;
    rebuild();
}

void CStrokeLabel::setStroke(int width, const engine::Color3B& color) {
    m_strokeWidth = width;
    m_strokeColor = color;
    rebuild();
}
