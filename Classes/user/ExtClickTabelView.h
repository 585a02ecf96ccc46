#pragma once
// The appoint dialog's list: a table view whose moves shorter than 10
// points on both axes do not count as a drag, so a release after a small
// last step still taps the row under it. With dragging off it never
// scrolls and every release on a row is a tap.

#include "engine/views/TableView.h"

class ExtClickTabelView : public engine::TableView {
public:
    static constexpr float kTapStep = 10;

    static ExtClickTabelView* create(engine::TableViewDataSource* dataSource, const engine::Size& size);

    void onTouchMoved(engine::Touch* touch) override;

    void setDragEnabled(bool on) { m_drag = on; }
    bool isDragEnabled() const { return m_drag; }

    std::string typeName() const override { return "ExtClickTabelView"; }

private:
    ExtClickTabelView() = default;
    bool m_drag = true;
};
