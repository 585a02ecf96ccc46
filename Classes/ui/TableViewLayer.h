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

#include "base/TouchPriority.h"
#include "ui/ButtonBarLayer.h"

class TableViewLayer : public ButtonBarLayer {
public:
    // pairs may be null.
    static TableViewLayer* create(const engine::Point& position, const engine::Size& viewSize, float cellWidth,
                                  int count, engine::Array* normals, engine::Array* pressed, bool frameFlag,
                                  engine::Ref* target, engine::SEL_EventHandler selector, const engine::Rect& clipRect,
                                  engine::Array* pairs, int touchPriority);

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

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    void onEnter() override;

    std::string typeName() const override { return "TableViewLayer"; }

protected:
    TableViewLayer() = default;
    bool initBar(const engine::Point& position, const engine::Size& viewSize, float cellWidth, int count,
                 engine::Array* normals, engine::Array* pressed, bool frameFlag, engine::Ref* target,
                 engine::SEL_EventHandler selector, const engine::Rect& clipRect, engine::Array* pairs,
                 int touchPriority);
    void queue(engine::SEL_SCHEDULE selector);
    void applyScroll(float dt);
    void applyForceToOrigin(float dt);

    int m_touchPriority = TouchPriority::kScreen;
    bool m_forceToOrigin = false;

private:
    // Waiting for a frame in the scene.
    bool m_scrollPending = false;
    bool m_scrollWanted = true;
    bool m_forcePending = false;
};
