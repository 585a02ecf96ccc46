/*
 * Keeps a row of labels, as children and in m_labels, and places each from its neighbour's
 * position and width. The addTTF overloads all end in the one with opacity, which appends the
 * label, adds its width to the total and lays out the row. A label's text changed later has no
 * effect on the row until refreshPosition is called. initWithType must run first, since it makes
 * m_labels.
 */
#include "ui/VariableLabelTTF.h"

#include "engine/director/Director.h"

VariableLabelTTF* VariableLabelTTF::create() { return create(kAlignLeft); }

VariableLabelTTF* VariableLabelTTF::create(int aligningType) {
    auto* row = new VariableLabelTTF();
    if (row->initWithType(aligningType)) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

VariableLabelTTF::~VariableLabelTTF() = default;

bool VariableLabelTTF::initWithType(int aligningType) {
    if (!Node::init()) return false;
    m_aligningType = aligningType;
    m_labels = engine::Array::create();
    if (!m_labels) return false;
    return true;
}

engine::LabelTTF* VariableLabelTTF::addTTF(const std::string& text, const std::string& font, float size) {
    return addTTF(text, font, size, engine::colors::white, 255);
}

engine::LabelTTF* VariableLabelTTF::addTTF(const std::string& text, const std::string& font, float size,
                                           const engine::Color3B& color) {
    return addTTF(text, font, size, color, 255);
}

engine::LabelTTF* VariableLabelTTF::addTTF(const std::string& text, const std::string& font, float size,
                                           const engine::Color3B& color, uint8_t opacity) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, font, size);
    if (!label) return nullptr;
    label->setColor(color);
    label->setOpacity(opacity);
    addChild(label);
    m_labels->addObject(label);
    m_totalWidth += label->getContentSize().width;
    // The whole row is placed again, because in a right-aligned row a new last label pushes all
    // earlier ones to the left.
    place(m_labels->count());
    return label;
}

void VariableLabelTTF::place(std::size_t count) {
    if (count == 0) return;
    // Any type other than kAlignRight is laid out from the left.
    if (m_aligningType == kAlignRight) {
        // The last label ends at the window width; each earlier one ends
        // where the next begins.
        float winWidth = engine::Director::getInstance()->getWinSize().width;
        // The x set here is in the row's own coordinates, so the row ends at the window's edge
        // only when its origin lies at the window's left.
        auto* last = m_labels->objectAt<engine::LabelTTF>(count - 1);
        last->setAnchorPoint(engine::Point(1, 0));
        last->setPosition(engine::Point(winWidth, 0));
        // Counts down from the last label but one, and does nothing for a single label. With a
        // window 480 wide and labels 100 and 50 wide, the right ends are at 430 and 480.
        for (std::size_t i = count - 1; i-- > 0;) {
            auto* label = m_labels->objectAt<engine::LabelTTF>(i);
            auto* next = m_labels->objectAt<engine::LabelTTF>(i + 1);
            label->setAnchorPoint(engine::Point(1, 0));
            label->setPosition(engine::Point(next->getPositionX() - next->boundingBox().size.width, next->getPositionY()));
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto* label = m_labels->objectAt<engine::LabelTTF>(i);
        label->setAnchorPoint(engine::Point(0, 0));
        if (i == 0) {
            label->setPosition(engine::Point(0, 0));
        } else {
            auto* prev = m_labels->objectAt<engine::LabelTTF>(i - 1);
            // Labels 100, 50 and 30 wide start at x 0, 100 and 150.
            label->setPosition(engine::Point(prev->getPositionX() + prev->boundingBox().size.width, prev->getPositionY()));
        }
    }
}

void VariableLabelTTF::refreshPosition() {
    // Summed afresh, since the widths added in addTTF may no longer hold.
    m_totalWidth = 0;
    for (engine::Ref* r : *m_labels) m_totalWidth += static_cast<engine::LabelTTF*>(r)->getContentSize().width;
    place(m_labels->count());
}

engine::LabelTTF* VariableLabelTTF::getLabelByID(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= m_labels->count()) return nullptr;
    return m_labels->objectAt<engine::LabelTTF>(static_cast<std::size_t>(i));
}
