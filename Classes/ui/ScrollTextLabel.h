#pragma once
// A fixed multi-line text (a mail body, a help answer) in a vertical scroll
// view of a given size: wrapped to the view's width, its first lines at the
// top of the view, scrollable when it is taller than the view.

#include "ui/ScrollLabelBase.h"

class ScrollTextLabel : public ScrollLabelBase {
public:
    // Null when it cannot be made.
    static ScrollTextLabel* create(const std::string& text, const std::string& font, float size,
                                   engine::TextHAlignment alignment, const engine::Size& viewSize);
    // False on an object that already has its label.
    bool initWithString(const std::string& text, const std::string& font, float size,
                        engine::TextHAlignment alignment, const engine::Size& viewSize);

    // Set by the owner before setTouchPriorityPlus(); default 0.
    int touchPriority = 0;
    // Registers the scroll view again, targeted and not swallowing, at
    // touchPriority (nothing without a scroll view).
    void setTouchPriorityPlus();

    std::string typeName() const override { return "ScrollTextLabel"; }

private:
    ScrollTextLabel() = default;
    void layout();
};
