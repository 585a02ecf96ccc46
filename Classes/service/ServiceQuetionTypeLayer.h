#pragma once
// The picker pushed over a page of the service centre's stack: the nine
// question types of a ticket (kind 0) or the five reasons of a bad rating
// (kind 1), one row each, the first at the top. Choosing a row reports it
// to the opener, pops the stack and takes the picker away.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Array;
class TableView;
class TableViewCell;
}

class ServiceQuetionTypeLayer : public engine::Layer,
                                public engine::TableViewDataSource,
                                public engine::TableViewDelegate {
public:
    enum Kind { kQuestionTypes = 0, kBadRatingReasons = 1 };
    static constexpr float kCellWidth = 299;
    static constexpr float kCellHeight = 37;
    static constexpr float kTableHeight = 290;

    static ServiceQuetionTypeLayer* create();
    ~ServiceQuetionTypeLayer() override;
    bool init() override;

    // Fills the rows of the kind and shows them; another kind shows nothing.
    // The callback gets (the chosen row, a ServiceTTFBtn; the event code).
    void showQuetionType(int kind, engine::Ref* target, engine::SEL_EventHandler callback);
    void pressTTFBtn(engine::Ref* row, unsigned int event);

    int getRowCount() const;
    engine::TableView* getTable() const { return m_table; }

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "ServiceQuetionTypeLayer"; }

private:
    ServiceQuetionTypeLayer() = default;

    engine::Size m_winSize;
    engine::Ref* m_target = nullptr;  // not retained: the opener is the page under the picker
    engine::SEL_EventHandler m_callback = nullptr;
    engine::RefPtr<engine::Array> m_rows;  // dictionaries with "words" and "id"
    engine::TableView* m_table = nullptr;  // a child
};
