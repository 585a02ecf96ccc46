#pragma once
// The slot allotment dialog of a team room: the leader picks the member who
// gets one free place of the line-up (a radio button per row) and confirms;
// the member list then sends 60015. Pressing a row shows that member's
// line-up (TeamDetailInfoDialog), during which this dialog hides. Closes on
// its close button, on "确定" with a choice, when the room leaves the scene
// or when the team is sent back to the boss list.

#include <string>

#include <json/json.h>

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class TableView;
}
class InputMessage;
class MessageRoutes;

class TeamAllocateLayer : public BaseDialogLayer,
                          public engine::TableViewDataSource,
                          public engine::TableViewDelegate {
public:
    static constexpr int kMsgList = 60014;
    static constexpr int kMinRows = 3;
    static constexpr float kRowHeight = 40;
    static constexpr int kConfirmId = 0;

    static TeamAllocateLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~TeamAllocateLayer() override;

    // Keeps the team id and asks for the members (60014 [team id, slot]).
    void showInfo(const std::string& teamId, int index);

    void getTeamAllocateListMsg(InputMessage* msg);  // 60014
    void pressBtn(engine::Ref* sender, unsigned int event);
    // TeamAllocateBar_Msg, TeamDetailInfoDialog_Msg, the two closing notifications.
    void waitChoiceMsg(engine::Ref* args);
    void waitLineUpMsg(engine::Ref* value);
    void waitCloseMsg(engine::Ref* object);

    // The member record of a 60014 "data" entry (texts; "zhenrong" an array
    // of general records).
    static engine::Dictionary* memberRecord(const Json::Value& member);
    // Replaces a dialog's frame by the nine-patch at its own size, centred on
    // the window; the close button goes into its top-right corner, topInset
    // points down, its hit box grown left and down by half its size and
    // right and up by its full size.
    static engine::Scale9Sprite* dialogFrame(engine::Node* dialog, engine::Scale9Sprite* old, BaseButton* close,
                                             const char* image, float topInset);

    engine::Dictionary* getListData() const { return m_data; }
    engine::Array* getChoice() const { return m_choice; }
    engine::TableView* getTableView() const { return m_table; }
    BaseButton* getConfirmButton() const { return m_confirm; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "TeamAllocateLayer"; }

private:
    static const MessageRoutes& routes();
    TeamAllocateLayer() = default;
    void close();
    void registerListTouch(float dt);
    engine::Array* members() const;

    engine::RefPtr<engine::Dictionary> m_data;
    engine::RefPtr<engine::String> m_teamId;
    engine::RefPtr<engine::Array> m_choice;
    engine::Node* m_texts = nullptr;       // a child holding the note and the counts, or null
    engine::TableView* m_table = nullptr;  // a child, or null
    BaseButton* m_confirm = nullptr;       // a child, or null
    engine::Rect m_clipRect;
    int m_memberCount = 0;
    bool m_closed = false;
};
