#pragma once
// The help screen: the player's level at the top and two tabs whose
// contents come from the game server: tab 0 the advice on getting stronger
// (59000, blocks of tips under a name), tab 1 the play help (59001, titled
// paragraphs). It opens on tab 0. Each reply replaces the list, whichever
// tab is selected by then; the old list stays until the reply comes.
//
// The guidebook hub opens it with MainMenuLayer::addLayer(screen, true).

#include <json/json.h>

#include "base/GameBackLayer.h"

namespace engine {
class ScrollView;
class Sprite;
}
class InputMessage;
class MessageRoutes;
class RadioButton;

class GameHelpMainLayer : public GameBackLayer {
public:
    static constexpr int kStrongerMsg = 59000;
    static constexpr int kPlayMsg = 59001;

    static GameHelpMainLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The tabs: id 0 asks for 59000, id 1 for 59001.
    void selectLayer(engine::Ref* sender, unsigned int event);
    void reloadHelpStrongLayer(InputMessage* reply);
    void reloadGeneralPlayLayer(InputMessage* reply);

    RadioButton* getTab(int id) const { return id == 0 ? m_tab0 : id == 1 ? m_tab1 : nullptr; }
    engine::Sprite* getTabTitle(int id) const { return id == 0 ? m_tab0Title : id == 1 ? m_tab1Title : nullptr; }
    // Null until the first reply.
    engine::ScrollView* getList() const { return m_list; }
    // The level's digit pictures, most significant first.
    const std::vector<engine::Sprite*>& getLevelDigits() const { return m_digits; }

    // The sprite frame of one level digit.
    static std::string digitFrame(int digit);

    std::string typeName() const override { return "GameHelpMainLayer"; }

private:
    static const MessageRoutes& routes();
    GameHelpMainLayer() = default;

    struct ListLook {
        engine::Size view;
        float left;    // from the frame's left edge
        float bottom;  // from the window's middle
        float gap;     // between rows
    };
    template <class Row>
    void fillList(InputMessage* reply, const ListLook& look);
    void showLevel(int level);

    engine::Node* m_frame = nullptr;  // children
    RadioButton* m_tab0 = nullptr;
    RadioButton* m_tab1 = nullptr;
    engine::Sprite* m_tab0Title = nullptr;
    engine::Sprite* m_tab1Title = nullptr;
    engine::ScrollView* m_list = nullptr;
    std::vector<engine::Sprite*> m_digits;
};
