#pragma once
// The upper part of a team room: the header (formation map, leader, target
// boss, size, the countdown, auto fight for the leader and the buttons
// "队伍设置", "邀请好友", "发动攻击") and the five member slots below it.
// Everything is rebuilt from each team state the server sends (the reply to
// 60002 and every push 60009); the table keeps its scroll position across
// team states. It stays in the scene while the room is hidden, so it keeps
// its ids under the screens over the room and during battles.
//
// Auto fight: while the switch is on, the leader's client attacks (60023)
// each time the header's countdown runs out.

#include <string>

#include <json/json.h>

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
class CountDownLabel;
class InputMessage;
class MessageRoutes;
class MultipleButton;

class TeamListLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kMsgTeamInfo = 60002;
    static constexpr int kMsgTeamPush = 60009;
    static constexpr int kMsgAttack = 60023;
    static constexpr int kMsgTransfer = 60008;
    static constexpr int kMsgClosePosition = 60006;
    static constexpr int kMsgAllocate = 60015;
    static constexpr int kMsgGeneralList = 60010;
    static constexpr int kMsgReplaceGeneral = 60011;
    static constexpr int kRows = 5;
    static constexpr float kCellHeight = 78;
    enum ListMode { kShortList = 0, kTallList = 1 };
    enum HeaderButton { kSettingsId = 1, kInviteId = 2, kAttackId = 3 };

    static TeamListLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~TeamListLayer() override;

    // Sends 60002 [team id].
    void showInfo(const char* teamId);
    // The team info record of a "teamInfo" object: texts, "tech" a record,
    // "members" the records of slots "1" to "5" (keyed by the slot).
    static engine::Dictionary* buildTeamInfo(const Json::Value& teamInfo);

    // Server messages.
    void getTeamInfoMsg(InputMessage* msg);              // 60002
    void getTeamRefleshInfoMsg(InputMessage* msg);       // 60009
    void getTeamAttackMsg(InputMessage* msg);            // 60023
    void getTransferTeamMsg(InputMessage* msg);          // 60008
    void getTeamClosePositionMsg(InputMessage* msg);     // 60006
    void getTeamAllocatePositionMsg(InputMessage* msg);  // 60015
    void getTeamGeneralListMsg(InputMessage* msg);       // 60010
    void getTeamReplaceGeneralMsg(InputMessage* msg);    // 60011
    // Notifications.
    void waitChatPanelMsg(engine::Ref* value);
    void waitReplaceGeneralMsg(engine::Ref* change);
    void waitGeneralPickedMsg(engine::Ref* generalId);
    void waitTransferMsg(engine::Ref* args);
    void waitClosePositionMsg(engine::Ref* args);
    void waitAllocateMsg(engine::Ref* args);

    // The header's buttons, the auto-fight box and the countdown's end.
    void pressBtn(engine::Ref* sender, unsigned int event);
    void autoFightPressed(engine::Ref* sender, unsigned int event);
    void countDownEnd(engine::Ref* label);

    engine::Dictionary* getTeamInfo() const { return m_teamInfo.get(); }
    engine::Dictionary* getPendingChange() const { return m_pending.get(); }
    engine::TableView* getTableView() const { return m_table; }
    engine::Node* getHeader() const { return m_header; }
    int getListMode() const { return m_listMode; }
    bool getAutoFight() const { return m_autoFight; }
    bool isReady() const { return m_ready; }
    // The header's parts of the last team state; null when not shown.
    BaseButton* getHeaderButton(HeaderButton id) const;
    MultipleButton* getAutoFightBox() const { return m_autoBox; }
    CountDownLabel* getCountDown() const { return m_countDown; }
    bool isLeader() const;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "TeamListLayer"; }

private:
    static const MessageRoutes& routes();
    TeamListLayer() = default;
    void readTeamInfo(InputMessage* msg);
    void showList();
    void addFormation();
    // The leader's team formation and the invitations, over the hidden room.
    void openFormation();
    void openInvitations();
    // 60023 when the player leads the team, else the refusal's toast.
    bool attack();
    std::string teamId() const;
    void toastStatus(InputMessage* msg, const char* success, const char* failure);

    engine::Size m_win;
    engine::RefPtr<engine::Dictionary> m_teamInfo;
    engine::RefPtr<engine::Dictionary> m_pending;
    engine::Node* m_header = nullptr;      // a child
    engine::TableView* m_table = nullptr;  // a child, or null
    engine::Rect m_clipRect;
    int m_listMode = kTallList;
    bool m_hasOffset = false;
    float m_offsetY = 0;
    bool m_autoFight = false;
    bool m_ready = false;
    BaseButton* m_headerButtons[3] = {};  // in the header, or null
    MultipleButton* m_autoBox = nullptr;
    CountDownLabel* m_countDown = nullptr;
};
