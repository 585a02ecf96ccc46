#pragma once
// What the scrolling text labels share: a LabelTTF wrapped to the width of a
// vertical scroll view, its top-left corner at the top of the content.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Node.h"
#include "engine/views/ScrollView.h"
#include "engine/views/ScrollViewDelegate.h"

class ScrollLabelBase : public engine::Node, public engine::ScrollViewDelegate {
public:
    ~ScrollLabelBase() override;

    engine::ScrollView* getScrollView() const { return m_scrollView; }
    engine::LabelTTF* getLabel() const { return m_label; }

protected:
    ScrollLabelBase() = default;
    // False on an object that already has its label.
    bool initLabelAndView(const std::string& text, const std::string& font, float size,
                          engine::TextHAlignment alignment, const engine::Size& viewSize);
    // Sizes the content to the label (at least the view) and shows its top;
    // returns the label's resting place at the top of the content.
    engine::Point fitContentToLabel(const engine::Size& view);
    // Registers the scroll view again, targeted and not swallowing.
    void registerScrollTouches(int priority);

    engine::RefPtr<engine::ScrollView> m_scrollView;
    engine::RefPtr<engine::LabelTTF> m_label;
};
