#pragma once
// The choice of the first general: the server's candidates as cards on a
// horizontal carousel (an empty cell at each end), the middle card lit and
// flat, the others greyed and turned away, and a panel with the middle
// general's attributes and troop. "确定" takes the middle general (11101),
// "听天由命" lets the server choose (11093); a success enters the hub and
// ends the login phase.
//
// While in the scene the screen claims and swallows every touch at
// kTouchPriority; the carousel, registered later at the same priority
// without swallowing, sees each touch first.

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Array;
class Scale9Sprite;
class TableViewCell;
}
class BaseButton;
class ExtTabelView;
class InputMessage;
class MessageRoutes;

class SelectFirstGeneralLayer : public GameLayer,
                                public engine::TableViewDataSource,
                                public engine::TableViewDelegate {
public:
    static constexpr int kCandidatesMsg = 11092;
    static constexpr int kServerChoiceMsg = 11093;
    static constexpr int kTakeGeneralMsg = 11101;
    static constexpr int kGuideStepMsg = 12005;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    static constexpr int kButtonPriority = TouchPriority::kDialog;
    static constexpr float kCellWidth = 90;
    static constexpr float kCellHeight = 270;
    static constexpr int kCardTag = 100;
    static constexpr float kLookInterval = 0.05f;
    static constexpr float kSnapSeconds = 0.2f;
    static constexpr int kSureButtonId = 0;
    static constexpr int kRandomButtonId = 1;
    // No candidate has stood in the middle yet.
    static constexpr int kNoGeneral = -1;

    ENGINE_CREATE_FUNC(SelectFirstGeneralLayer)
    ~SelectFirstGeneralLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    // Snaps the middle card to the middle of the screen.
    void onTouchEnded(engine::Touch* touch) override;

    // Replies.
    void initSelectGeneralList(InputMessage* msg);
    void getEnsureGeneralMsg(InputMessage* msg);
    // The carousel's look, every kLookInterval.
    void updatePosition(float dt);
    // The panel for candidate index (0-based); an index out of the list
    // empties it.
    void reflushProperty(int index);
    void sureCallback(engine::Ref* sender = nullptr, unsigned int event = 0);
    void randomCallback(engine::Ref* sender = nullptr, unsigned int event = 0);

    // Table view.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void scrollViewDidScroll(engine::ScrollView* view) override {}
    void scrollViewDidZoom(engine::ScrollView* view) override {}
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}

    ExtTabelView* getTable() const { return m_table; }
    int getMiddleIndex() const { return m_middle; }
    int getCellCount() const { return m_cellCount; }
    int getChosenGmId() const { return m_chosenGmId; }
    engine::Scale9Sprite* getPropertyPanel() const { return m_upperPanel; }
    // The strip's resting x for the middle index.
    float snapOffsetX() const;

    std::string typeName() const override { return "SelectFirstGeneralLayer"; }

private:
    static const MessageRoutes& routes();
    SelectFirstGeneralLayer() = default;
    void send(int id, engine::Array* args);
    void styleCell(engine::TableViewCell* cell, bool lit, float eyeX, float eyeZ, int z);
    void addButtons();

    ExtTabelView* m_table = nullptr;  // a child
    engine::TableViewCell* m_lastCell = nullptr;
    int m_middle = 0;
    int m_cellCount = 0;
    Json::Value m_generals{Json::arrayValue};
    engine::Scale9Sprite* m_lowerPanel = nullptr;
    engine::Scale9Sprite* m_upperPanel = nullptr;
    int m_chosenGmId = kNoGeneral;
    int m_snaps = 0;
    BaseButton* m_sureButton = nullptr;
    BaseButton* m_randomButton = nullptr;
};
