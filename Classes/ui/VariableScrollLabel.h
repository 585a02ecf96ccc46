#pragma once
// A multi-line text that changes while the player types, in a vertical
// scroll view of a fixed size: setString shows the end of the text (the
// lines being typed), updatePosition shows its beginning with the whole
// text scrollable.

#include "ui/ScrollLabelBase.h"

class VariableScrollLabel : public ScrollLabelBase {
public:
    static VariableScrollLabel* create(const std::string& font, float size, engine::TextHAlignment alignment,
                                       const engine::Size& viewSize);
    bool initWithFont(const std::string& font, float size, engine::TextHAlignment alignment,
                      const engine::Size& viewSize);

    // Takes the text and shows its last lines when it is taller than the
    // view (the first lines are out of reach until updatePosition).
    void setString(const std::string& text);
    std::string getString() const;
    // Lays the text out with its first lines at the top of the view.
    void updatePosition();
    // The same, the label moving to its place over the time.
    void updatePosition(float seconds);
    void setTextColor(const engine::Color3B& color);
    // Registers the scroll view again, targeted and not swallowing.
    void setTouchPriority(int priority);

    const engine::Size& getViewSize() const { return m_viewSize; }

    std::string typeName() const override { return "VariableScrollLabel"; }
    std::string queryText() const override { return getString(); }

private:
    VariableScrollLabel() = default;
    // The label's resting place at the top of the content.
    engine::Point restingPlace();

    engine::Size m_viewSize;
};
