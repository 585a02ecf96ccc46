#pragma once
// The treasure shop of the team dungeon, over the hidden boss list: the
// player's points and a grid of treasures (three to a row) bought with them.
// A refresh after a purchase keeps the grid where the player scrolled it.
//
// While the shop exists GlobalData isBossListOrTeam is false, so the
// back-to-the-boss-list push (60029) is ignored.

#include <json/json.h>

#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"

namespace engine {
class ScrollView;
class Sprite;
}
class InputMessage;
class MessageRoutes;

class DuTreasureLayer : public engine::Layer {
public:
    static constexpr int kMsgList = 60026;
    static constexpr int kGridTag = 10099;
    static constexpr int kColumns = 3;
    static constexpr float kRowHeight = 85;

    static DuTreasureLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~DuTreasureLayer() override;

    void getDuJewelsListMsg(InputMessage* msg);   // 60026
    void waitRefreshMsg(engine::Ref* object);     // DuTreasureLayerRefleshJewelsMsg
    void closeBtnPressed(engine::Ref* sender, unsigned int event);

    engine::Sprite* getPanel() const { return m_panel; }
    engine::ScrollView* getGrid() const;

    std::string typeName() const override { return "DuTreasureLayer"; }

private:
    static const MessageRoutes& routes();
    DuTreasureLayer();
    void showInfo(const Json::Value& m);

    engine::Size m_win;
    engine::Sprite* m_panel = nullptr;  // a child, or null
    float m_offsetY = -1.0f;
    bool m_hasOffset = false;
};
