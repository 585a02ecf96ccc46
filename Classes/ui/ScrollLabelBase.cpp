/*
 * Puts a wrapped label into a vertical scroll view and sizes the scrolled content to it.
 * initLabelAndView must succeed first, because fitContentToLabel uses both the label and the view.
 */
#include "ui/ScrollLabelBase.h"

#include "ui/ScrollTouch.h"

ScrollLabelBase::~ScrollLabelBase() {
    if (m_scrollView) m_scrollView->setDelegate(nullptr);
}

bool ScrollLabelBase::initLabelAndView(const std::string& text, const std::string& font, float size,
                                       engine::TextHAlignment alignment, const engine::Size& viewSize) {
    if (m_label || !Node::init()) return false;
    // Only the width is fixed; the height of 0 lets the label grow with its lines.
    m_label = engine::LabelTTF::create(text, font, size, engine::Size(viewSize.width, 0), alignment);
    m_scrollView = engine::ScrollView::create(viewSize);
    if (!m_label || !m_scrollView) {
        // Both are cleared so that the m_label test above lets a later call try again.
        m_label = nullptr;
        m_scrollView = nullptr;
        return false;
    }
    m_scrollView->setDirection(engine::ScrollViewDirection::Vertical);
    m_scrollView->setDelegate(this);
    m_label->setAnchorPoint(engine::Point(0, 1));
    m_scrollView->addChild(m_label);
    addChild(m_scrollView);
    return true;
}

engine::Point ScrollLabelBase::fitContentToLabel(const engine::Size& view) {
    const engine::Size text = m_label->getContentSize();
    if (text.height > view.height) {
        m_scrollView->setContentSize(text);
        // A text 300 high in a view 100 high gives y -200, which shows the first lines.
        m_scrollView->setContentOffset(engine::Point(0, view.height - text.height), false);
    } else {
        m_scrollView->setContentSize(view);
    }
    return engine::Point(0, m_scrollView->getContentSize().height);
}

void ScrollLabelBase::registerScrollTouches(int priority) { ScrollTouch::registerInside(m_scrollView, priority); }
