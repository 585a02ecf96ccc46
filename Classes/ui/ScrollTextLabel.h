#pragma once
// A fixed multi-line text (a mail body, a help answer) in a vertical scroll
// view of a given size: wrapped to the view's width, its first lines at the
// top of the view, scrollable when it is taller than the view.

#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Node.h"
#include "engine/views/ScrollView.h"
#include "engine/views/ScrollViewDelegate.h"

class ScrollTextLabel : public engine::Node, public engine::ScrollViewDelegate {
public:
    // Null when it cannot be made.
    static ScrollTextLabel* create(const std::string& text, const std::string& font, float size,
                                   engine::TextHAlignment alignment, const engine::Size& viewSize);
    ~ScrollTextLabel() override;
    // False on an object that already has its label.
    bool initWithString(const std::string& text, const std::string& font, float size,
                        engine::TextHAlignment alignment, const engine::Size& viewSize);

    // Set by the owner before setTouchPriorityPlus(); default 0.
    int touchPriority = 0;
    // Registers the scroll view again, targeted and not swallowing, at
    // touchPriority (nothing without a scroll view).
    void setTouchPriorityPlus();

    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::LabelTTF* getLabel() const { return m_label; }

    std::string typeName() const override { return "ScrollTextLabel"; }

private:
    ScrollTextLabel() = default;
    void layout();

    engine::ScrollView* m_scrollView = nullptr;  // retained
    engine::LabelTTF* m_label = nullptr;         // retained
};
