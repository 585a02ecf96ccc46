#pragma once
// The team formation, for the leader: one of the team's formations on the
// 3 x 3 grid, the formation list to switch the one shown (60012), the
// generals dragged between open positions (60007) and the button that makes
// the shown formation the one in use (60013). The screen asks for its state
// every 5 s while it exists, also while hidden under the invitations it
// opens from a free position.
//
// The room stays hidden while this screen is up; leaving shows it again.

#include <string>

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class TableView;
}
class InputMessage;
class MessageRoutes;

class TeamFormationLayer : public GameBackLayer,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate {
public:
    static constexpr int kMsgMove = 60007;
    static constexpr int kMsgState = 60012;
    static constexpr int kMsgUse = 60013;
    static constexpr int kMsgAllDown = 20013;
    static constexpr int kCells = 9;
    static constexpr int kPortraitTag = 100;  // + cell
    static constexpr float kPollSeconds = 5;
    static constexpr int kScrollingFrom = 4;

    static TeamFormationLayer* create(int formationId, const std::string& teamId);
    bool initWithIds(int formationId, const std::string& teamId);
    void onEnter() override;
    void onExit() override;
    ~TeamFormationLayer() override;

    // Replies.
    void reflushLayer(InputMessage* msg);       // 60012
    void getMsgUpDown(InputMessage* msg);       // 60007
    void isUseFormtionSecuss(InputMessage* msg);  // 60013
    void isDownSecuss(InputMessage* msg);       // 20013
    // Notifications.
    void waitHideOrShowMsg(engine::Ref* value);
    void waitInviteLeftMsg(engine::Ref* object);
    void waitCloseMsg(engine::Ref* object);
    // Closes on the next frame: the screen shown again under this one has
    // its own close button under the finger, which would take the same touch.
    void closeBtnPressed(engine::Ref* sender, unsigned int event) override;
    void closeLater(float dt);
    // Buttons: the use button, an open position, a formation of the list.
    void sendMsgUseFormation(engine::Ref* sender, unsigned int event);
    void selectGeneral(engine::Ref* sender, unsigned int event);
    void selectFormation(engine::Ref* sender, unsigned int event);
    void requestState(float dt = 0);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    int getFormationId() const { return m_formationId; }
    std::string getTeamId() const { return m_teamId ? m_teamId->getString() : std::string(); }
    int getShownIndex() const { return m_shownIndex; }
    int getOpenCount() const { return m_openCount; }
    engine::Node* getContent() const { return m_content; }
    engine::Node* getCell(int cell) const;
    engine::TableView* getFormationList() const { return m_list; }
    BaseButton* getUseButton() const { return m_useButton; }
    BaseButton* getCloseButton() const { return m_closeButton; }
    int getTouchedCell() const { return m_touchedCell; }
    int getTouchedGeneral() const { return m_touchedGeneral; }
    const engine::Rect& getGridRect() const { return m_gridRect; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "TeamFormationLayer"; }

private:
    static const MessageRoutes& routes();
    TeamFormationLayer() = default;
    void close();
    void showFormation(const Json::Value& formation);
    // The cell (1 to 9) whose image holds the point, the last of them; 0 none.
    int cellAt(const engine::Point& point, bool withPortrait) const;
    engine::Node* portraitAt(int cell) const;
    engine::Point cellCentre(int cell) const;

    int m_formationId = 0;
    engine::RefPtr<engine::String> m_teamId;
    Json::Value m_formations{Json::arrayValue};
    int m_shownIndex = 0;
    int m_openCount = 0;
    engine::Node* m_content = nullptr;      // children
    BaseButton* m_useButton = nullptr;
    engine::TableView* m_list = nullptr;    // a child once the first reply came
    engine::Rect m_gridRect;
    int m_touchedCell = 0;
    int m_touchedGeneral = -1;
    engine::Point m_lastPoint;
    bool m_closed = false;
};
