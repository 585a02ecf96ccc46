#pragma once
// The "常见问题" page of the service centre: a search field over the FAQ
// categories, shown as an accordion of bars (ServiceFAQListBar) of which
// at most one is open. A question row asks for its answer, which opens in
// the help popup. A search replaces the accordion by the matching
// questions, the first result lowest, with a return button that brings the
// categories back.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Array;
class HttpClient;
class HttpResponse;
class ScrollView;
class TableView;
class TableViewCell;
}
class BaseButton;
class GameEditBox;
class ServiceFAQListBar;

class ServiceFAQ : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr float kViewHeight = 310;
    static constexpr float kBarSpacing = 60;
    static constexpr float kCellWidth = 299;
    static constexpr float kCellHeight = 37;
    static constexpr float kScrollSeconds = 0.5f;

    static ServiceFAQ* create();
    ~ServiceFAQ() override;
    bool init() override;

    void refleshFAQCategoryListData();
    void getFAQCategoryListData(engine::HttpClient* client, engine::HttpResponse* response);
    // Replaces the content by the accordion of the categories (dictionaries
    // with "Id" and "name").
    void showFAQ(engine::Array* categories);
    // A bar that has just opened or closed: moves the bars below it.
    void pressBarBtn(engine::Ref* bar, unsigned int event);
    // A question row of a bar, or of the search results: asks its answer.
    void pressBtn(engine::Ref* row, unsigned int event);
    void pressSearchBarBtn(engine::Ref* row, unsigned int event);
    void getFAQDetailData(engine::HttpClient* client, engine::HttpResponse* response);

    void addSearchDialog();
    void pressSearchBtn(engine::Ref* button, unsigned int event);
    void refleshFAQSearchData(const std::string& words);
    void getFAQSearchData(engine::HttpClient* client, engine::HttpResponse* response);
    void showSearchInfo();
    void pressReturnBtn(engine::Ref* button, unsigned int event);

    engine::Node* getContent() const { return m_content; }
    engine::ScrollView* getCategoryView() const { return m_scroll; }
    engine::Node* getBarContainer() const { return m_barContainer; }
    engine::Array* getBars() const { return m_bars; }
    ServiceFAQListBar* getBar(int index) const;
    int getOpenIndex() const { return m_openIndex; }
    float getContentHeight() const { return m_contentHeight; }
    engine::TableView* getSearchTable() const { return m_searchTable; }
    int getResultCount() const;
    GameEditBox* getSearchBox() const { return m_searchBox; }
    BaseButton* getReturnButton() const { return m_returnBtn; }

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "ServiceFAQ"; }

private:
    ServiceFAQ() = default;
    // Empties the content node (views, bars, any popup on it).
    void clearContent();
    void sendAnswerRequest(engine::Ref* row);
    // Moves the bars after index by dy.
    void moveBarsAfter(int index, float dy);
    // The content is at least the base height and as tall as the bars and
    // an open bar's questions need, so every question can be scrolled to.
    void fitContentHeight();

    engine::Size m_winSize;
    engine::Node* m_content = nullptr;          // a child
    engine::ScrollView* m_scroll = nullptr;     // in m_content
    engine::Node* m_barContainer = nullptr;     // in m_scroll
    engine::RefPtr<engine::Array> m_bars;
    int m_count = 0;
    float m_baseHeight = 0;
    float m_contentHeight = 0;
    int m_openIndex = -1;
    float m_lastExtra = 0;
    engine::RefPtr<engine::Array> m_results;    // "Id", "kind_id", "question"
    engine::TableView* m_searchTable = nullptr; // in m_content
    GameEditBox* m_searchBox = nullptr;         // a child
    BaseButton* m_returnBtn = nullptr;          // a child, while results are shown
};
