#pragma once
// The part the tab bar and the button bar share: a layer that is the data
// source and delegate of one horizontal table view of cellWidth-wide cells,
// as high as the view. The bar's position is the x of its centre and the y
// of its bottom edge in the parent's space. Image names (and label nodes)
// come in engine::Array objects; without filter pairs the image arrays are
// copied and the labels retained, with pairs only the kept entries are held
// (see TabFilter). Subclasses make the cells.

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class TableView;
}

class ButtonBarLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    ~ButtonBarLayer() override;

    engine::TableView* getTableView() const { return m_tableView; }
    int getCellCount() const { return m_cellCount; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

protected:
    ButtonBarLayer() = default;
    // labels and pairs may be null; touchEnabled turns dragging on or off.
    bool initButtonBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                       engine::Array* normals, engine::Array* secondary, engine::Array* labels, bool frameFlag,
                       engine::Ref* target, engine::SEL_EventHandler selector, const engine::Rect& clipRect,
                       engine::Array* pairs, bool touchEnabled);
    // Cell idx has images to show.
    bool hasEntry(int idx) const;
    const char* normalAt(int idx) const;
    const char* secondaryAt(int idx) const;
    // The button id of cell idx: its pair's id, else idx.
    int idForIndex(int idx) const;

    // The cells' tap tolerance, both ways.
    static constexpr float kCellTolerance = 25;

    engine::Point m_position;
    engine::Size m_viewSize;
    engine::TableView* m_tableView = nullptr;  // a child
    int m_cellCount = 0;
    float m_cellWidth = 0;
    bool m_frameFlag = false;
    engine::RefPtr<engine::Array> m_normals;    // a copy
    engine::RefPtr<engine::Array> m_secondary;  // a copy: selected or pressed images
    engine::RefPtr<engine::Array> m_labels;
    engine::Ref* m_target = nullptr;       // not retained
    engine::SEL_EventHandler m_selector = nullptr;
    engine::Rect m_clipRect;
    engine::RefPtr<engine::Array> m_pairs;  // the kept pairs' ids
};
