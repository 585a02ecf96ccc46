#pragma once
// A test page for the carousel list: fifteen cells of 64 x 200, each one
// picture, starting half a cell to the left. Nothing constructs it.

#include "base/GameLayer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class MyTabelViewEx;

class TestMyTableViewLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kCellCount = 15;

    TestMyTableViewLayer();
    // Builds the carousel; false when the layer or the carousel cannot be made.
    bool initCarousel();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}
    void scrollViewDidScroll(engine::ScrollView* view) override {}
    void scrollViewDidZoom(engine::ScrollView* view) override {}

    MyTabelViewEx* getCarousel() const { return m_carousel; }

    std::string typeName() const override { return "TestMyTableViewLayer"; }

private:
    MyTabelViewEx* m_carousel = nullptr;  // a child
};
