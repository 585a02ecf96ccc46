#pragma once
// A row of text labels laid end to end, each with its own font, size,
// colour and opacity. Aligning type 0 lays them from x 0 to the right
// (anchor bottom-left); type 1 right-aligns the row so that it ends at the
// window width (anchor bottom-right).

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Node.h"

class VariableLabelTTF : public engine::Node {
public:
    static constexpr int kAlignLeft = 0;
    static constexpr int kAlignRight = 1;

    static VariableLabelTTF* create();
    static VariableLabelTTF* create(int aligningType);
    ~VariableLabelTTF() override;
    bool initWithType(int aligningType);

    // Appends a label; returns it (null when it cannot be made).
    engine::LabelTTF* addTTF(const std::string& text, const std::string& font, float size);
    engine::LabelTTF* addTTF(const std::string& text, const std::string& font, float size, const engine::Color3B& color);
    engine::LabelTTF* addTTF(const std::string& text, const std::string& font, float size, const engine::Color3B& color,
                             uint8_t opacity);

    // Lays the labels out again after their texts changed; the total width
    // follows the new widths.
    void refreshPosition();

    // The i-th label from 0; null when i is out of range.
    engine::LabelTTF* getLabelByID(int i) const;
    int getLabelCount() const { return static_cast<int>(m_labels->count()); }
    // The sum of the labels' widths.
    float getTotalWidth() const { return m_totalWidth; }
    int getAligningType() const { return m_aligningType; }

    std::string typeName() const override { return "VariableLabelTTF"; }

private:
    VariableLabelTTF() = default;
    void place(std::size_t upTo);

    float m_totalWidth = 0;
    int m_aligningType = kAlignLeft;
    engine::RefPtr<engine::Array> m_labels;
};
