#pragma once
// A horizontal bar of plain buttons that selects nothing (the home screen's
// feature bar): a layer that is the data source and delegate of one table
// view. Position, cells and filter pairs work as in RadioViewLayer; each
// cell's BaseButton has id i (or its pair's id), the bar's touch priority,
// callback and clip rectangle and a 25 x 25 tap tolerance. Dragging is on
// unless turned off.
//
// setScroll / setNotScroll and isForceToOriginP(true) act on the first
// frame after the call that the bar spends in the scene; a later call
// replaces a pending one.

#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Array;
class TableView;
}

class TableViewLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    // pairs may be null.
    static TableViewLayer* create(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                  int count, engine::Array* normals, engine::Array* pressed, bool frameFlag,
                                  engine::Ref* target, engine::SEL_EventHandler selector, const engine::Rect& clipRect,
                                  engine::Array* pairs, int touchPriority);
    ~TableViewLayer() override;

    engine::TableView* getTableView() const { return m_tableView; }
    int getCellCount() const { return m_cellCount; }

    // Content offset (0, 0) at once.
    void updatePosition();
    // Dragging on / off at once.
    void addScroll();
    void removeScroll();
    // Dragging on / off on the next frame.
    void setScroll();
    void setNotScroll();
    // true: on the next frame, a content offset off x 0 stops its motion and
    // goes to (0, 0) without animation; false: cancels that.
    void isForceToOriginP(bool on);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    void onEnter() override;

    std::string typeName() const override { return "TableViewLayer"; }

protected:
    TableViewLayer() = default;
    bool initBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                 engine::Array* normals, engine::Array* pressed, bool frameFlag, engine::Ref* target,
                 engine::SEL_EventHandler selector, const engine::Rect& clipRect, engine::Array* pairs,
                 int touchPriority);
    int idForIndex(int idx) const;
    void queue(engine::SEL_SCHEDULE selector);
    void applyScroll(float dt);
    void applyForceToOrigin(float dt);

    engine::Point m_position;
    engine::Size m_viewSize;
    engine::TableView* m_tableView = nullptr;  // a child
    int m_cellCount = 0;
    float m_cellWidth = 0;
    bool m_frameFlag = false;
    engine::Array* m_normals = nullptr;  // retained copy
    engine::Array* m_pressed = nullptr;  // retained copy
    engine::Ref* m_target = nullptr;     // not retained
    engine::SEL_EventHandler m_selector = nullptr;
    engine::Rect m_clipRect;
    engine::Array* m_pairs = nullptr;  // retained, the kept pairs' ids
    int m_touchPriority = -127;
    bool m_forceToOrigin = false;

private:
    // Waiting for a frame in the scene.
    bool m_scrollPending = false;
    bool m_scrollWanted = true;
    bool m_forcePending = false;
};
