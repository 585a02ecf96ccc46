#pragma once
// Invitations from a team room: online friends or other online players in
// two tabs, each row with "邀请" (60018). Opened over a hidden room or a
// hidden team formation; leaving tells both to show again, then lets a
// formation hide the room once more.

#include <string>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class LabelTTF;
class TableView;
}
class InputMessage;
class MessageRoutes;
class RadioButton;

class TeamInviteLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kMsgPlayers = 60016;
    static constexpr int kMsgInvite = 60018;
    static constexpr int kMinRows = 4;
    static constexpr float kRowHeight = 68;
    static constexpr float kListHeight = 275;
    static constexpr const char* kTabGroup = "TeamInviteLayer_Btn_MSG";
    enum Mode { kFriends = 1, kOthers = 2 };
    enum ButtonId { kFriendsTab = 0, kOthersTab = 1, kChatId = 2 };

    static TeamInviteLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~TeamInviteLayer() override;

    // Keeps the team id and asks for the online friends.
    void showInfo(const std::string& teamId);
    void pressBtn(engine::Ref* sender, unsigned int event);

    void getTeamOnlinePlayerMsg(InputMessage* msg);  // 60016
    void getTeamInvitePlayerMsg(InputMessage* msg);  // 60018
    void waitInviteMsg(engine::Ref* args);
    void waitCloseMsg(engine::Ref* object);
    // Closes on the next frame: the screen shown again under this one has
    // its own close button under the finger, which would take the same touch.
    void closeBtnPressed(engine::Ref* sender, unsigned int event) override;
    void closeLater(float dt);

    int getMode() const { return m_mode; }
    engine::Array* getRecords() const { return m_records; }
    engine::TableView* getTableView() const { return m_table; }
    engine::LabelTTF* getEmptyLabel() const { return m_emptyLabel; }
    RadioButton* getTab(int id) const { return id == kFriendsTab ? m_tabs[0] : id == kOthersTab ? m_tabs[1] : nullptr; }
    BaseButton* getChatButton() const { return m_chat; }
    BaseButton* getCloseButton() const { return m_closeButton; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "TeamInviteLayer"; }

private:
    static const MessageRoutes& routes();
    TeamInviteLayer() = default;
    void askPlayers();
    void removeEmptyLabel();
    void close();

    engine::Size m_win;
    engine::RefPtr<engine::Array> m_records;
    engine::RefPtr<engine::String> m_teamId;
    int m_mode = kFriends;
    engine::TableView* m_table = nullptr;       // children, or null
    engine::LabelTTF* m_emptyLabel = nullptr;
    RadioButton* m_tabs[2] = {};
    BaseButton* m_chat = nullptr;
    engine::Rect m_clipRect;
    bool m_closed = false;
};
