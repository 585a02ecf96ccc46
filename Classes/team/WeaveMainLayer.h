#pragma once
// The weaving screen: one frame panel and three pages built from the
// server's replies. Page 1, the lobby (61000, asked again every 5 s while
// it shows): the open teams, the player's weaving figures, help (61015),
// a count purchase (61010) and the way to create a team (61001). Page 2,
// the product page: the player's workers (rebirth 61009) and the cloth
// products; picking one creates a team (61002). Page 3, the team room
// (61002, 61003, push 61011): the product, the paid modes (61007), the
// members, and for the leader the start (61008), kicks (61005) and the
// dissolve (61006); members leave (61004). The room's pushes 61012 (kicked),
// 61013 (result) and 61014 (separated) and the player's own leave or
// dissolve end in the lobby.
//
// While the room is shown GlobalData's isExistWeaveTeam is 1 and the bottom
// menu refuses to leave the screen; every exit from the room, the lobby,
// the product page and the screen's destruction set it to 0.

#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "base/PartVisibleLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Scale9Sprite;
class TableView;
class TableViewCell;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class WeaveMainLayer : public PartVisibleLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    enum Page { kWaiting = 0, kLobby = 1, kProducts = 2, kRoom = 3 };
    // Lobby buttons.
    enum { kHelpId = 1, kCreateId = 2, kBuyId = 3 };
    // Room buttons.
    enum { kEnhancedId = 1, kPlatinumId = 2, kInviteId = 3, kStartId = 4, kDissolveId = 5, kLeaveId = 6 };
    static constexpr int kRebirthId = 11;
    static constexpr int kMaxWorkers = 5;
    static constexpr int kEnhancedTag = 10010;
    static constexpr int kPlatinumTag = 10011;
    static constexpr float kPollSeconds = 5;
    static constexpr float kClipAboveCentre = 128;
    static constexpr float kRowWidth = 320;
    static constexpr float kRowHeight = 31;
    static constexpr const char* kInviteSpeech = "纺织开组了，大家赶紧来组队织布。";

    ENGINE_CREATE_FUNC(WeaveMainLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~WeaveMainLayer() override;

    // ---- replies and pushes ---------------------------------------------------------
    void enterCreateTeamLayer(InputMessage* msg);      // 61000: the lobby
    void enterSelectMaterialLayer(InputMessage* msg);  // 61001: the product page
    void enterSelectModelLayer(InputMessage* msg);     // 61002, 61011: the room
    void isSucceedJoinTeam(InputMessage* msg);         // 61003: the room, the join dialog closed
    void teamDismiss(InputMessage* msg);               // 61006, 61004
    void tichuResult(InputMessage* msg);               // 61005
    void selectModelResult(InputMessage* msg);         // 61007
    void startWeave(InputMessage* msg);                // 61008
    void updataWorkerList(InputMessage* msg);          // 61009
    void addWeaveCountRequire(InputMessage* msg);      // 61010
    void downTichu(InputMessage* msg);                 // 61012
    void WeaveResult(InputMessage* msg);               // 61013
    void separateTeam(InputMessage* msg);              // 61014
    void helpMsg(InputMessage* msg);                   // 61015

    // ---- controls ---------------------------------------------------------------------
    void btnCallback(engine::Ref* sender, unsigned int event);
    void scrollBtnCallback(engine::Ref* sender, unsigned int event);
    void backCallback(engine::Ref* sender, unsigned int event);
    // Dialog actions.
    void sureBuyWeaveCount();
    void sendMsgJoin();
    void sureTichuPlayer();
    void pollLobby(float dt);

    // ---- state ------------------------------------------------------------------------
    int getPage() const { return m_page; }
    const Json::Value& getLastReply() const { return m_lastReply; }
    const std::string& getTeamId() const { return m_teamId; }
    int getGold() const { return m_gold; }
    int getWorkerIndex() const { return m_workerIndex; }
    int getRowCount() const { return m_rows; }
    engine::Node* getContent() const { return m_content; }
    engine::Scale9Sprite* getPanel() const { return m_panel; }
    engine::Node* getPlate() const { return m_plate; }
    engine::TableView* getTable() const { return m_table; }
    // The open join or purchase dialog, while it is on the screen.
    GameLayer* getOpenDialog();
    bool isPolling() const;

    // Table view.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "WeaveMainLayer"; }

private:
    static const MessageRoutes& routes();
    WeaveMainLayer() = default;
    // The first steps of every page: the old page gone, the poll stopped,
    // the page number and the reply's "m" kept.
    void switchPage(Page page, InputMessage* msg);
    // The frame panel's top edge and left edge.
    float panelTop() const;
    float panelLeft() const;
    void showLobby(const Json::Value& m);
    void showProducts(const Json::Value& m);
    void showRoom(const Json::Value& teamInfo);
    void scanWorkerInfo(const Json::Value& worker);
    void addTotalLevel(engine::Node* plate, float x, float y);
    void addModeBoxes(float dividerY);
    void addRoomButtons(float memberBottom, bool leader);
    void pressModeBox(BaseButton* box, BaseButton* other, int mode);
    // The list panel of a page and the table in it.
    engine::Scale9Sprite* addListPanel(float height, float centreBelow);
    void addHeaders(engine::Node* panel, const std::vector<std::pair<const char*, float>>& heads);
    void addTable(const engine::Size& viewSize, float left, float bottom, int stillRows);
    void fillRow(BaseButton* row, int entry);
    void openDialog(GameLayer* dialog);
    void closeOpenDialog();
    void stopPolling();
    void sendLobby();
    BaseButton* addButton(engine::Node* parent, const char* normal, const char* pressed, bool frames, int id, float x,
                          float y);

    engine::Scale9Sprite* m_panel = nullptr;  // children
    engine::Node* m_content = nullptr;
    engine::Node* m_plate = nullptr;          // in the content, on page 2
    engine::TableView* m_table = nullptr;     // in the content
    Page m_page = kWaiting;
    Json::Value m_lastReply;
    Json::Value m_workers;
    int m_workerIndex = 0;
    int m_rows = 0;
    std::string m_teamId;
    int m_gold = 0;
    int m_totalLevel = 0;
    int m_kickId = 0;
    bool m_leader = false;
    // Held so that a late reply never reaches a dialog already closed.
    engine::RefPtr<GameLayer> m_dialog;
};
