#pragma once
// One formation as a 3 x 3 grid of places (1-9, row by row from the top
// left): the usable places carry a "选择武将" button, placed generals their
// portrait. The player drags a portrait to another place or off the grid,
// fills a place through the general picker, takes every general down,
// switches formation in the strip at the top and puts the formation to use.
// Every change is a request; the screen redraws only from the reply 20011.
//
// Children: each grid cell is tagged with its place; in the container, the
// place buttons are tagged 1, 2, ... in place order and the portrait on
// place p is tagged p + 100 (its name label carries the general id).

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "fight/FormationRecords.h"

namespace engine {
class LabelTTF;
class Layer;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class FormationDetailLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kShowMsg = 20011;
    static constexpr int kPlaceMsg = 20008;
    static constexpr int kAllDownMsg = 20013;
    static constexpr int kUseMsg = 20014;
    static constexpr int kPickerMsg = 20015;
    static constexpr int kPortraitTagBase = 100;
    static constexpr int kNoGeneral = -1;
    static constexpr const char* kPickedMsg = "GENERAL_UPGRADE_RADIOBTN_MSG";
    static constexpr const char* kLeaveMsg = "GENERAL_REFLESH_MSG";

    // back is called on target when the back button is pressed. Sends 20011.
    static FormationDetailLayer* create(engine::Ref* target, int formationId, engine::SEL_CallFunc back);
    bool init(engine::Ref* target, int formationId, engine::SEL_CallFunc back);
    void onEnter() override;
    void onExit() override;

    void reflushLayer(InputMessage* msg);        // 20011
    void getMsgUpDown(InputMessage* msg);        // 20008
    void isDownSecuss(InputMessage* msg);        // 20013
    void isUseFormtionSecuss(InputMessage* msg); // 20014

    // 20008 [formation id, place, picked general or -1]; forgets the pick.
    void sendMsgUpDown(int place, bool move);
    void sendMsgAllDown(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sendMsgUseFormation(engine::Ref* sender = nullptr, unsigned int event = 0);
    void selectGeneral(engine::Ref* sender = nullptr, unsigned int event = 0);
    void selectFormation(engine::Ref* sender, unsigned int event = 0);
    // The picker's answer: the chosen general id as text.
    void getGenaralID(engine::Ref* text);
    void backPressed(engine::Ref* sender, unsigned int event);

    // A node's box: (x - width / 2, y - height / 2, width, height).
    static engine::Rect getRect(const engine::Node* node);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    int getFormationId() const { return m_formationId; }
    int getPickedPlace() const { return m_pickedPlace; }
    int getPickedGeneral() const { return m_pickedGeneral; }
    engine::Node* getContainer() const { return m_container; }
    engine::Node* getCell(int place) const { return getChildByTag(place); }
    engine::Node* getPortrait(int place) const;
    BaseButton* getUseButton() const { return m_useBtn; }
    BaseButton* getAllDownButton() const { return m_allDownBtn; }
    BaseButton* getBackButton() const { return m_backBtn; }
    engine::LabelTTF* getCountLabel() const { return m_countLabel; }
    engine::LabelTTF* getIntroLabel() const { return m_introLabel; }
    engine::TableView* getStrip() const { return m_strip; }
    const engine::Rect& getGridRect() const { return m_gridRect; }

    std::string typeName() const override { return "FormationDetailLayer"; }
    ~FormationDetailLayer() override;

private:
    static const MessageRoutes& routes();
    FormationDetailLayer() = default;
    // The place whose cell box holds the point (the screen's space), 0 for none.
    int placeAt(const engine::Point& p) const;
    void addUsablePlaces(const FormationRecords::Places& places);
    void addPortrait(const Json::Value& general);

    engine::Ref* m_target = nullptr;  // the list below; it outlives this screen
    engine::SEL_CallFunc m_back = nullptr;
    int m_formationId = 0;
    engine::RefPtr<engine::Layer> m_container;
    engine::LabelTTF* m_countLabel = nullptr;  // a child
    engine::LabelTTF* m_introLabel = nullptr;  // a child
    BaseButton* m_useBtn = nullptr;            // a child
    BaseButton* m_allDownBtn = nullptr;        // a child
    BaseButton* m_backBtn = nullptr;           // a child
    engine::TableView* m_strip = nullptr;      // a child
    Json::Value m_formationDto;
    int m_dtoCount = 0;
    int m_shownIndex = -1;
    int m_pickedPlace = 0;
    engine::Point m_lastPoint;
    engine::Rect m_gridRect;
    int m_pickedGeneral = kNoGeneral;
    int m_placeButtonCount = 0;
    bool m_playSound = false;
};
