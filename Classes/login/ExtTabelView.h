#pragma once
// The table view of the first-general carousel. It takes touches as a
// targeted delegate at kTouchPriority without swallowing, so the screen that
// owns it (which claims every touch at the same priority, registered
// earlier) still sees each touch after it. A one-finger horizontal drag
// moves the strip by half the finger's movement.

#include "base/TouchPriority.h"
#include "engine/views/TableView.h"

class ExtTabelView : public engine::TableView {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;

    // Not retained: the data source. Content size laid out at once.
    static ExtTabelView* create(engine::TableViewDataSource* dataSource, const engine::Size& size);

    void onTouchMoved(engine::Touch* touch) override;

    std::string typeName() const override { return "ExtTabelView"; }

private:
    ExtTabelView() = default;
};
