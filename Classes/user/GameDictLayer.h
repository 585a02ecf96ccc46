#pragma once
// The encyclopedia tabs (generals 11107, equipment 11108, skills): a grid
// of five framed cells per row under three tabs. No tab bar offers it.

#include <json/json.h>

#include "engine/nodes/Layer.h"
#include "engine/views/ScrollView.h"

class InputMessage;
class MessageRoutes;
class RadioButton;

class GameDictLayer : public engine::Layer {
public:
    static constexpr int kGeneralMsg = 11107;
    static constexpr int kEquipMsg = 11108;
    static constexpr const char* kRadioGroup = "GAME_DICTLAYER_MSG";
    static constexpr int kColumns = 5;
    static constexpr float kRowPitch = 64;

    static GameDictLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void addLayer(engine::Node* layer);
    void generalCallBack(engine::Ref* sender, unsigned int event);
    void equipCallBack(engine::Ref* sender, unsigned int event);
    void techCallBack(engine::Ref* sender, unsigned int event);
    void sendGeneralMsg(engine::Ref* sender);
    void sendEquipMsg(engine::Ref* sender);
    // The skills tab has no request of its own yet: it asks for 11107.
    void sendTechMsg(engine::Ref* sender);
    void getGeneralMsg(InputMessage* message);
    void getEquipMsg(InputMessage* message);
    void getTechMsg(InputMessage* message);
    engine::ScrollView* flushGeneral(InputMessage* message);
    engine::ScrollView* flushEquip(InputMessage* message);
    engine::ScrollView* flushTech(InputMessage* message);

    engine::Node* getContent() const { return m_content; }
    int getRowCount() const { return m_rows; }
    RadioButton* getTab(int id) const { return id >= 0 && id < 3 ? m_tabs[id] : nullptr; }

    std::string typeName() const override { return "GameDictLayer"; }

private:
    static const MessageRoutes& routes();
    GameDictLayer() = default;
    // picture empty: "03.png" or "Icon-Small-50.png" by the element's image.
    engine::ScrollView* grid(const Json::Value& items, const char* picture);

    engine::Node* m_content = nullptr;  // a child
    int m_rows = 0;
    RadioButton* m_tabs[3] = {};        // children
};
