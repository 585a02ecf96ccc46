#pragma once
// The bag's type filter: nine buttons (all, then the eight types) in two
// columns; a press posts kChosenMsg with the type as text and closes.

#include "base/BaseDialogLayer.h"

class AllEquipmentDialg : public BaseDialogLayer {
public:
    static constexpr const char* kChosenMsg = "AllEquipmentDialgMsg";

    ENGINE_CREATE_FUNC(AllEquipmentDialg)
    bool init() override;
    // One filter button: the type's picture as overlay, the caption, id = type.
    BaseButton* createBtn(const char* icon, const std::string& caption, int type);
    void showInfo();
    void pressBtn(engine::Ref* sender, unsigned int event);

    // The filter button of a type, or null.
    BaseButton* getTypeButton(int type) const;

    std::string typeName() const override { return "AllEquipmentDialg"; }

private:
    AllEquipmentDialg() = default;
};
