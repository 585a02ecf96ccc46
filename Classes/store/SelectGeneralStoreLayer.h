#pragma once
// The blessing recruit: a tab per rank (70202), a carousel of the rank's
// generals with the blessing value, the assault points needed and held, and
// a recruit button the server enables (70204). Recruiting sends 70205
// [rank, general of the middle cell]; resetting the blessing value (70203)
// is confirmed first. No control of the game opens the screen; leaving it
// posts "SelectGeneralLayerDialog_MSG".

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "store/SelectGeneralLayerDialog.h"
#include "ui/BaseButton.h"
#include "ui/MyTabelViewEx.h"
#include "ui/RadioViewLayer.h"

class InputMessage;
class MessageRoutes;

class SelectGeneralStoreLayer : public GameBackLayer,
                                public engine::TableViewDataSource,
                                public engine::TableViewDelegate {
public:
    static constexpr int kRanksMsg = 70202;
    static constexpr int kResetMsg = 70203;
    static constexpr int kPageMsg = 70204;
    static constexpr int kRecruitMsg = 70205;
    static constexpr int kHelpMsg = 70206;
    static constexpr const char* kLeaveMsg = "SelectGeneralLayerDialog_MSG";
    static constexpr const char* kResetText = "重置后累计的祝福值会被清空，是否重置？";
    // "button": 3 recruit allowed, 2 not allowed with the second label.
    static constexpr int kRecruitAllowed = 3;
    static constexpr int kRecruitRefused = 2;
    enum ButtonId { kResetId = 1, kHelpId = 2 };
    static constexpr int kCellButtonTag = 100;
    static constexpr int kCellPictureTag = 101;

    static SelectGeneralStoreLayer* create();
    ~SelectGeneralStoreLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 70202, 70204, 70205, 70203, 70206.
    void getRanks(InputMessage* msg);
    void getRankPage(InputMessage* msg);
    void getRecruitResult(InputMessage* msg);
    void getResetResult(InputMessage* msg);
    void popUpHelpDialog(InputMessage* msg);
    // "MyTabelViewExMsg": the middle cell's index as text.
    void setMiddleCell(engine::Ref* index);

    void selectRank(engine::Ref* sender, unsigned int event);
    void pressGeneral(engine::Ref* sender, unsigned int event);
    void recruit(engine::Ref* sender, unsigned int event);
    // The reset (id 1) and help (id 2) buttons.
    void pressBtn(engine::Ref* sender, unsigned int event);
    // The confirmation's "确 定".
    void sendReset(engine::Ref* sender, unsigned int event);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    const Json::Value& getPage() const { return m_page; }
    int getRankId() const { return m_rankId; }
    int getMiddleIndex() const { return m_middle; }
    MyTabelViewEx* getCarousel() const { return m_carousel; }
    RadioViewLayer* getTabBar() const { return m_tabBar; }
    BaseButton* getRecruitButton() const { return m_recruitBtn; }
    engine::Sprite* getRecruitLabel() const { return m_recruitLabel; }
    engine::Node* getContent() const { return m_content; }
    SelectGeneralLayerDialog* getConfirmation() const { return m_confirm; }

    std::string typeName() const override { return "SelectGeneralStoreLayer"; }

private:
    static const MessageRoutes& routes();
    SelectGeneralStoreLayer() = default;
    void closeConfirmation();
    void buildCarousel(int count);
    // The plate with the values and the blessing bar; its y.
    float buildPlate();
    void buildButtons(float plateY);
    int generalCount() const;

    Json::Value m_page;
    engine::Size m_viewSize;
    engine::Size m_cellSize{95, 240};
    engine::RefPtr<engine::Layer> m_content;
    int m_rankId = 0;
    int m_middle = 0;
    engine::RefPtr<SelectGeneralLayerDialog> m_confirm;
    engine::RefPtr<MyTabelViewEx> m_carousel;
    engine::RefPtr<RadioViewLayer> m_tabBar;
    engine::RefPtr<engine::Sprite> m_strip;
    engine::RefPtr<BaseButton> m_recruitBtn;
    engine::RefPtr<engine::Sprite> m_recruitLabel;
};
