#pragma once
// The ticket list of the sub-tabs "已处理" and "未处理": the player's tickets
// of one status, the first at the top, at least seven rows. Each row has a
// check box; a select-all box and a delete button act on the ticked
// tickets. A tap on a row pushes the ticket's detail on the page stack;
// whenever a page above the list is popped the list asks for its tickets
// again.

#include <string>
#include <vector>

#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Array;
class HttpClient;
class HttpResponse;
class TableView;
class TableViewCell;
}
class MessageRoutes;
class MultipleButton;

// The status filter of a ticket list: unanswered or answered tickets.
enum _ServiceQuestionType { kServiceQuestionUnanswered = 0, kServiceQuestionAnswered = 3 };

class ServiceQuestionLayer : public engine::Layer,
                             public engine::TableViewDataSource,
                             public engine::TableViewDelegate {
public:
    static constexpr float kTableWidth = 299;
    static constexpr float kTableHeight = 255;
    static constexpr float kRowHeight = 37;
    static constexpr int kMinRows = 7;
    enum ButtonId { kSelectAllId = 0, kDeleteId = 1 };

    static ServiceQuestionLayer* create();
    ~ServiceQuestionLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Stores the filter, asks for the list, builds the select-all box and
    // the delete button.
    void showMsg(_ServiceQuestionType type);
    // Also the observer of the stack's refresh notification.
    void refleshServeiceQuestionOrderListData(engine::Ref* notification = nullptr);
    void getServeiceQuestionOrderListData(engine::HttpClient* client, engine::HttpResponse* response);
    void showList();
    // A row: pushes the ticket's detail.
    void pressBarBtn(engine::Ref* bar, unsigned int event);
    // A row's check box, after it toggled.
    void pressBarMutableBtn(engine::Ref* check, unsigned int event);
    // The select-all box (after it toggled) or the delete button.
    void pressedBtn(engine::Ref* button, unsigned int event);
    // Sends the ids that belong to the list shown; nothing for none.
    void sendServeiceDeleteQuestionData(std::vector<int> ids);
    void getServeiceDeleteQuestionData(engine::HttpClient* client, engine::HttpResponse* response);

    int getType() const { return m_type; }
    engine::Array* getTickets() const { return m_tickets; }
    const std::vector<int>& getTickedIds() const { return m_ticked; }
    const std::vector<int>& getAllIds() const { return m_allIds; }
    MultipleButton* getSelectAll() const { return m_selectAll; }
    engine::TableView* getTable() const { return m_table; }

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "ServiceQuestionLayer"; }

private:
    static const MessageRoutes& routes();
    ServiceQuestionLayer() = default;
    // A fresh unticked select-all box in place of the old one.
    void replaceSelectAll();
    void removeTable();

    engine::Size m_winSize;
    int m_type = kServiceQuestionUnanswered;
    engine::Array* m_tickets = nullptr;  // retained; "title", "update_time", "id", "ev", "status"
    MultipleButton* m_selectAll = nullptr;  // a child
    std::vector<int> m_ticked;
    std::vector<int> m_allIds;
    engine::TableView* m_table = nullptr;  // a child
    int m_count = 0;
};
