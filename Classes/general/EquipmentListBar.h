#pragma once
// One row of the equipment list for a slot: the item's picture, name (with
// its wearer), level, bonus and wearing limit, and a radio choice over most
// of the row.

#include "engine/base/Selectors.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Dictionary;
}
class BaseButton;
class RadioButton;

class EquipmentListBar : public engine::Sprite {
public:
    static constexpr const char* kImage = "MainView/0048_0001.png";

    // Null when the row's picture cannot be loaded.
    static EquipmentListBar* create();
    // row: a candidate-equipment row; the choice shows selected when its id
    // is selectedId and calls target->member(choice, event).
    void addEquipmentListInfo(int selectedId, const engine::Dictionary* row, engine::Ref* target,
                              engine::SEL_EventHandler member);

    BaseButton* getPicture() const { return m_picture; }
    RadioButton* getChoice() const { return m_choice; }

    std::string typeName() const override { return "EquipmentListBar"; }

private:
    EquipmentListBar() = default;

    BaseButton* m_picture = nullptr;  // children
    RadioButton* m_choice = nullptr;
};
