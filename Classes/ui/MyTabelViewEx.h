#pragma once
// The table view as a horizontal carousel: the cell nearest the window's
// middle is drawn large and opaque, cells further away shrink, fade and
// sink. When the finger lifts, the carousel glides in 0.2 s so that the
// middle cell's left edge sits at the view's centre and posts kMiddleMsg
// with that cell's index as text. The owner is the data source and the
// delegate; it sets the direction (horizontal), the delegate and the
// position, and reloads.
//
// With the out-of-drag flag a drag is not held at the ends: the content may
// be dragged past its first and last cells.

#include "engine/views/TableView.h"

class MyTabelViewEx : public engine::TableView {
public:
    static constexpr const char* kMiddleMsg = "MyTabelViewExMsg";
    static constexpr float kSnapSeconds = 0.2f;

    static MyTabelViewEx* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                                 const engine::Size& cellSize, int count);

    void setIsOutOfDrag(bool on) { m_outOfDrag = on; }
    bool getIsOutOfDrag() const { return m_outOfDrag; }
    // Restyles the built cells and updates the middle index.
    void setScaleAndOpacity();
    // Cell i's left edge to the view's centre at once, then restyles.
    void initContenOffsetByIndex(int idx);
    // The same over the seconds, restyling every frame until seconds + 0.1.
    void initContenOffsetAnimationByIndex(int idx, float seconds);
    int getCurMidFlag() const { return m_midFlag; }

    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    std::string typeName() const override { return "MyTabelViewEx"; }

protected:
    MyTabelViewEx() = default;
    // The middle index from the built cells: the last whose left edge lies
    // within half a cell of the window's centre.
    void updateMiddle();
    void restyleStep(float dt);

    int m_count = 0;
    float m_viewWidth = 0;
    engine::Size m_cellSize;
    bool m_outOfDrag = false;
    int m_midFlag = 0;
    float m_restyleLeft = 0;
};
