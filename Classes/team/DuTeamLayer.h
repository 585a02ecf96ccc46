#pragma once
// The teams waiting for one boss of the team dungeon, over the hidden boss
// list: asked for when opened and every kPollSeconds (60000 in mode 1,
// 60033 in mode 2, the challenge paid with a token), with "返  回",
// "创  建" (60003) and "快速加入" (60022), and a join button on each row
// (60004). Getting into a team opens the team room above the dungeon; the
// list then hides with its poll stopped until the room leaves the scene.
//
// A list reply of status 0, 2 or 3 ends the list: the dungeon's content is
// rebuilt as a fresh boss list (status 2 with the token dialog on top).

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class TableView;
}
class BaseButton;
class InputMessage;
class MessageRoutes;
class VariableLabelTTF;

class DuTeamLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kMsgList = 60000;
    static constexpr int kMsgTokenList = 60033;
    static constexpr int kMsgCreate = 60003;
    static constexpr int kMsgJoin = 60004;
    static constexpr int kMsgFastJoin = 60022;
    // Mode 1: the free challenge; mode 2: the challenge paid with a token.
    static constexpr int kModeFree = 1;
    static constexpr int kModeToken = 2;
    static constexpr float kPollSeconds = 5;
    static constexpr int kMinRows = 4;
    static constexpr float kTableHeight = 224;
    static constexpr float kCellHeight = 73;
    enum ButtonId { kBackId = 1, kCreateId = 2, kFastJoinId = 3 };

    // An empty list: no table, no buttons.
    static DuTeamLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~DuTeamLayer() override;

    // Keeps both, builds the buttons, asks for the teams and starts the poll.
    void showInfo(int bossId, int mode);
    // "返  回", "创  建", "快速加入".
    void pressBtn(engine::Ref* sender, unsigned int event);
    // The poll: the list request of the mode.
    void sendListRequest(float dt = 0);

    // 60000 and 60033 (the same).
    void getDuTeamListMsg(InputMessage* msg);
    void getDuTeamListMsgPlus(InputMessage* msg);
    void getDuCreateTeamMsg(InputMessage* msg);
    void getDuJoinTeamMsg(InputMessage* msg);
    void getDuFastJoinTeamMsg(InputMessage* msg);
    // DuTeamBarMsg: [team id, "*"] from a row.
    void waitJoinTeamMsg(engine::Ref* args);
    // DuTeamRefleshListMsg: "1" back and polling, other hidden and stopped.
    void waitRefleshListMsg(engine::Ref* value);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    int getBossId() const { return m_bossId; }
    int getMode() const { return m_mode; }
    engine::Array* getRecords() const { return m_records.get(); }
    int getTeamCount() const { return m_teamCount; }
    engine::TableView* getTableView() const { return m_table; }
    VariableLabelTTF* getNote() const { return m_note; }
    // The team being joined; "" before the first join.
    std::string getTeamId() const;
    bool isPolling() const { return m_polling; }
    BaseButton* getButton(ButtonId id) const;

    std::string typeName() const override { return "DuTeamLayer"; }

private:
    static const MessageRoutes& routes();
    DuTeamLayer() = default;
    void readTeamList(InputMessage* msg);
    void showList();
    void removeNote();
    void keepTeamId(const std::string& teamId);
    void startPoll();
    void stopPoll();
    // Into the team: the list stops and hides, the room opens.
    void enterRoom(const std::string& teamId);

    engine::Size m_win;
    int m_bossId = 0;
    int m_mode = 0;
    engine::RefPtr<engine::Array> m_records;
    int m_teamCount = 0;
    engine::TableView* m_table = nullptr;  // a child, or null
    engine::Rect m_clipRect;
    VariableLabelTTF* m_note = nullptr;  // a child, or null
    engine::RefPtr<engine::String> m_teamId;
    bool m_polling = false;
    BaseButton* m_buttons[3] = {};  // children, by id - 1
};
