#pragma once
// The small panel of the battle playback that shows the name, level, hp and
// rage of the touched card. It follows that card: a state on it refreshes
// the panel at once.

#include "engine/nodes/Layer.h"

namespace engine {
class LabelTTF;
class Sprite;
}
class FightRole;

class GameFightInfo : public engine::Layer {
public:
    static GameFightInfo* create();
    bool init() override;

    // Shows the card's data and remembers the card.
    void setGeneralInfo(FightRole* card);
    // The card shown (not retained: the playback owns its cards), or null.
    FightRole* getShownCard() const { return m_card; }
    int getGeneralId() const { return m_generalId; }

    engine::LabelTTF* getNameLabel() const { return m_name; }
    engine::LabelTTF* getHpLabel() const { return m_hpText; }
    engine::LabelTTF* getRageLabel() const { return m_rageText; }
    engine::Sprite* getHpBar() const { return m_hpBar; }
    engine::Sprite* getRageBar() const { return m_rageBar; }

    std::string typeName() const override { return "GameFightInfo"; }

private:
    GameFightInfo() = default;

    engine::LabelTTF* m_name = nullptr;      // children
    engine::LabelTTF* m_hpText = nullptr;
    engine::LabelTTF* m_rageText = nullptr;
    engine::Sprite* m_hpBar = nullptr;
    engine::Sprite* m_rageBar = nullptr;
    int m_generalId = 0;
    FightRole* m_card = nullptr;
};
