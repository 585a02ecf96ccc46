#pragma once
// The friends screen: the player's friend list (tab 0), the flower garden
// (tab 1, FlowerLayer) and the search for new friends (the search-tab
// button, mode 2). Rows open the friend dialog (FriendPopUpBox) or befriend
// a found player; the dialog's choices come back as notifications.
//
// Opened on the hub with MainMenuLayer::addLayer(FriendLayer::create(),
// true). Every friend-list reply moves the guide to step 1005 and asks the
// hub for the flower guide (12006); when the screen leaves, a guide step
// still at 1005 or the garden's 1015 goes back to what it was before the
// screen opened, unless a flower soft guide is showing.

#include <string>

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class LabelTTF;
class Sprite;
class TableView;
}
class BaseButton;
class FlowerLayer;
class GameEditBox;
class InputMessage;
class MessageRoutes;
class RadioViewLayer;

class FriendLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kMsgSearch = 21001;
    static constexpr int kMsgFriends = 21002;
    static constexpr int kMsgAdd = 21003;
    static constexpr int kMsgDelete = 21004;
    static constexpr int kMsgMessage = 40003;
    static constexpr int kMsgGuide = 12006;
    static constexpr int kGuideStep = 1005;
    static constexpr int kGardenGuideStep = 1015;
    static constexpr int kNameMaxLength = 5;
    static constexpr const char* kGroup = "FRIEND_LAYER_MSG";

    enum Mode { kFriendList = 0, kGarden = 1, kSearch = 2 };

    static FriendLayer* create();
    ~FriendLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The tabs (ids 0, 1) and the search-tab button (id 2).
    void radioUIBtnPressed(engine::Ref* sender, unsigned int event);
    // A row's button: the friend dialog (type 0) or befriending (type 1).
    void barBtnPressed(engine::Ref* row, unsigned int event);
    void searcheBtnPressed(engine::Ref* sender, unsigned int event);

    // Server replies.
    void getAllFriendInfoList(InputMessage* msg);  // 21002
    void getSearchFriendList(InputMessage* msg);   // 21001
    void getAddFriendMsg(InputMessage* msg);       // 21003
    void getDeleteFriendMsg(InputMessage* msg);    // 21004
    void getMessageMsg(InputMessage* msg);         // 40003
    // The friend dialog's notifications.
    void addFriendNotice(engine::Ref* idText);
    void deleteFriendNotice(engine::Ref* idText);
    void messageNotice(engine::Ref* message);

    // The table.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    int getMode() const { return m_mode; }
    engine::Array* getRecords() const { return m_records.get(); }
    engine::TableView* getTableView() const { return m_table; }
    engine::LabelTTF* getCountLabel() const { return m_countLabel; }
    engine::Node* getHint() const { return m_hint; }
    GameEditBox* getNameBox() const { return m_nameBox; }
    FlowerLayer* getFlowerLayer() const { return m_flower; }
    BaseButton* getSearchTabButton() const { return m_searchTab; }
    RadioViewLayer* getTabBar() const { return m_tabs; }

    std::string typeName() const override { return "FriendLayer"; }

private:
    static const MessageRoutes& routes();
    FriendLayer() = default;
    void clearFriendList();
    void clearSearch();
    void removeGarden();
    // Turns the reply's "friends" into records.
    void readRecords(const Json::Value& friends);
    void buildTable(float height);

    engine::Size m_win;
    int m_mode = kFriendList;
    engine::RefPtr<engine::Array> m_records;
    int m_shown = 0;
    engine::TableView* m_table = nullptr;      // a child, or null
    engine::Sprite* m_title = nullptr;         // a child
    engine::LabelTTF* m_limitLabel = nullptr;  // children of the friend list, or null
    engine::LabelTTF* m_countLabel = nullptr;
    engine::Node* m_hint = nullptr;
    GameEditBox* m_nameBox = nullptr;          // children of the search, or null
    BaseButton* m_searchBtn = nullptr;
    FlowerLayer* m_flower = nullptr;           // a child in mode 1, or null
    BaseButton* m_searchTab = nullptr;         // a child
    RadioViewLayer* m_tabs = nullptr;          // a child
    // The guide step before the screen opened.
    int m_guideStepBefore = 0;
};
