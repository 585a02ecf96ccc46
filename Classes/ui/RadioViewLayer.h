#pragma once
// A horizontal tab bar: a layer that is the data source and delegate of one
// table view whose cells each hold a RadioButton of the bar's group.
//
// The bar's position is the x of its centre and the y of its bottom edge in
// the parent's space. Cell i (cellWidth wide, as high as the view) holds a
// button only while i is below the number of images: id i (or the id of
// its filter pair), label labels[i] when labels are given, the bar's clip
// rectangle, callback and a 25 x 25 tap tolerance, anchor (0, 0) at the
// cell's origin. Cells are made afresh whenever they come into view; the
// bar keeps the selected id up to date from the group's notifications
// (observed while it is in the scene), so a re-made cell shows the right
// tab.
//
// Filter pairs are arrays [id text, visible text]: only the entries whose
// visible text is "1" are kept, in order, each with its own images, label
// and the pair's id; the count argument is then the number of pairs.
//
// Image names and label nodes come in engine::Array objects (String names,
// LabelTTF labels); the arrays are copied or retained.

#include <string>

#include "ui/ButtonBarLayer.h"

class RadioViewLayer : public ButtonBarLayer {
public:
    static RadioViewLayer* create(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                  int count, engine::Array* normals, engine::Array* selecteds, bool frameFlag,
                                  engine::Array* labels, engine::Ref* target, engine::SEL_EventHandler selector,
                                  bool scrollable, const std::string& group, int selectedId,
                                  const engine::Rect& clipRect);
    // Top-image mode (selecteds hold the overlays) and filter pairs (may be
    // null); always scrollable.
    static RadioViewLayer* create(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                  int count, engine::Array* normals, engine::Array* selecteds, bool frameFlag,
                                  engine::Array* labels, engine::Ref* target, engine::SEL_EventHandler selector,
                                  const std::string& group, int selectedId, const engine::Rect& clipRect,
                                  bool topImageMode, engine::Array* pairs);

    int getSelectedId() const { return m_selectedId; }

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    void onEnter() override;
    void onExit() override;

    std::string typeName() const override { return "RadioViewLayer"; }

protected:
    RadioViewLayer() = default;
    bool initBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                 engine::Array* normals, engine::Array* selecteds, bool frameFlag, engine::Array* labels,
                 engine::Ref* target, engine::SEL_EventHandler selector, bool scrollable, const std::string& group,
                 int selectedId, const engine::Rect& clipRect, bool topImageMode, engine::Array* pairs);
    void waitGroupMsg(engine::Ref* sender);
    void waitGroupPlusMsg(engine::Ref* idString);

    bool m_scrollable = false;
    int m_selectedId = -1;
    std::string m_group;
    bool m_topImageMode = false;
};
