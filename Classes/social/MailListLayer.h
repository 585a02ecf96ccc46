#pragma once
// One page of a mail box on the mail screen: ten mails per page in a list,
// a check box per mail with a select-all box, "删除" for the ticked mails,
// "上一页" / "下一页" and the page counter. A row opens its mail.

#include <string>
#include <vector>

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class TableView;
}
class InputMessage;
class MessageRoutes;
class MultipleButton;
class VariableLabelTTF;

class MailListLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kMsgList = 40001;
    static constexpr int kMsgDelete = 40005;
    static constexpr int kPerPage = 10;
    static constexpr int kMinCells = 4;
    static constexpr float kRowHeight = 60;
    static constexpr const char* kTabPlusMsg = "Mail_Layer_MSG_Plus";
    enum ButtonId { kDelete = 0, kPrevious = 1, kNext = 2 };

    static MailListLayer* create();
    ~MailListLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Asks for a page of a box (tab 0 the system box "3", tab 1 the players' "2").
    void showMailList(int tab, int page);
    void showMailList(int tab) { showMailList(tab, 1); }

    void getMailListMsg(InputMessage* msg);           // 40001
    void getDeleteSelectedMailMsg(InputMessage* msg);  // 40005
    void pressPageDelBtn(engine::Ref* sender, unsigned int event);
    void pressedMultipleBtn(engine::Ref* sender, unsigned int event);
    void pressedBarMultipleBtn(engine::Ref* sender, unsigned int event);

    // Pages for a number of mails in a box: nothing for none (or a negative count).
    static int pageCount(int rows);
    // The box argument of a tab.
    static const char* boxOf(int tab);
    // A mail record of the reply as the list keeps it: every field as text
    // (numbers as "%d"; a "createTime" that is no number as ""), plus
    // "currentPage".
    static engine::Dictionary* mailRecord(const Json::Value& mail, int page);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}

    const std::vector<int>& getSelection() const { return m_selection; }
    const std::vector<int>& getPageIds() const { return m_pageIds; }
    int getCurrentPage() const { return m_currentPage; }
    int getTotalPages() const { return m_totalPages; }
    int getCurrentTab() const { return m_currentTab; }
    engine::TableView* getTableView() const { return m_list; }
    MultipleButton* getSelectAllBox() const { return m_selectAll; }
    VariableLabelTTF* getPageCounter() const { return m_pageCounter; }
    engine::Array* getRecords() const { return m_records.get(); }

    std::string typeName() const override { return "MailListLayer"; }

private:
    static const MessageRoutes& routes();
    MailListLayer() = default;
    void rebuildSelectAll();
    void rebuildPageCounter();

    engine::Size m_win;
    engine::Size m_listSize{299, 255};
    std::vector<int> m_selection;
    std::vector<int> m_pageIds;
    VariableLabelTTF* m_pageCounter = nullptr;  // a child
    int m_currentTab = 0;
    MultipleButton* m_selectAll = nullptr;      // a child
    engine::TableView* m_list = nullptr;        // a child
    int m_rowCount = 0;
    engine::RefPtr<engine::Array> m_records;
    int m_totalPages = 0;
    int m_currentPage = 0;
};
