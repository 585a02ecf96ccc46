/*
 * Builds a row label by label and takes its height from the first one, which can stand for the
 * rest because add gives them all the same font and size.
 */
#include "legacy/LabelRow.h"

#include "engine/labels/LabelTTF.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

VariableLabelTTF* LabelRow::add(engine::Node* parent, std::initializer_list<Part> parts, float size,
                                const engine::Point& leftMiddle, int z) {
    VariableLabelTTF* row = VariableLabelTTF::create();
    if (!row) return nullptr;
    for (const Part& p : parts) row->addTTF(p.text, ScreenParts::kFont, size, p.color);
    // The height is known only once the labels are in, so placing comes last: a row 20 high with
    // leftMiddle.y 100 gets y 90.
    row->setPosition(leftMiddle.x, leftMiddle.y - height(row) / 2);
    if (parent) parent->addChild(row, z);
    return row;
}

float LabelRow::height(const VariableLabelTTF* row) {
    const engine::LabelTTF* first = row ? row->getLabelByID(0) : nullptr;
    return first ? first->getContentSize().height : 0;
}

std::string LabelRow::text(const VariableLabelTTF* row) {
    std::string out;
    for (int i = 0; row && i < row->getLabelCount(); ++i) out += row->getLabelByID(i)->getString();
    return out;
}
