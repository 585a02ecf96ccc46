#pragma once
// Puts a general into one official post in two steps: pick a general from
// the list (11114), then compare the post's bonuses before and after
// (11117) and confirm (11115) or cancel. A success asks for the post list
// again (11111), which the page below answers, and closes the dialog.

#include <json/json.h>

#include "base/BaseDialogLayer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class InputMessage;
class ExtClickTabelView;
class MessageRoutes;

class AppointDialog : public BaseDialogLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kGeneralsMsg = 11114;
    static constexpr int kCompareMsg = 11117;
    static constexpr int kAppointMsg = 11115;
    static constexpr int kListMsg = 11111;
    static constexpr float kRowHeight = 34;
    static constexpr int kMinRows = 3;
    static constexpr int kBarTag = 100;

    static AppointDialog* create(engine::Ref* opener, int officerId);
    void onEnter() override;
    void onExit() override;

    void enterFirstLayer(InputMessage* message);
    void reLoadTableView(InputMessage* message);
    void setBtnIsWork();
    void sureSelectGeneral();
    void enterSecondLayer(InputMessage* message);
    void sureAppointGeneral();
    void cancelAppoint();
    void sureAppoint(InputMessage* message);

    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    ExtClickTabelView* getList() const { return m_list; }
    BaseButton* getOkButton() const { return m_okButton; }
    engine::Node* getContent() const { return m_content; }
    int getSelectedRow() const { return m_selectedRow; }
    int getSelectedGeneral() const { return m_selectedGeneral; }
    int getOfficerId() const { return m_officerId; }

    std::string typeName() const override { return "AppointDialog"; }

private:
    static const MessageRoutes& routes();
    AppointDialog() = default;
    bool initWithOfficer(engine::Ref* opener, int officerId);
    BaseButton* stepButton(const char* caption, const engine::Point& at, engine::SEL_EventHandler handler);
    void pressOk(engine::Ref* sender, unsigned int event);
    void pressAppoint(engine::Ref* sender, unsigned int event);
    void pressCancel(engine::Ref* sender, unsigned int event);
    float belowClose(float height, float gap) const;

    int m_officerId = 0;
    engine::Ref* m_opener = nullptr;       // the page below; kept, not called
    engine::Layer* m_content = nullptr;    // a child
    Json::Value m_generals{Json::arrayValue};
    Json::Value m_comparison;
    int m_generalCount = 0;
    ExtClickTabelView* m_list = nullptr;   // in the content
    engine::Size m_listSize;
    int m_selectedRow = -1;
    int m_selectedGeneral = 0;
    BaseButton* m_okButton = nullptr;      // in the content
};
