#pragma once
// One general of a ten draw: the big card, command, valour and intellect,
// and the troop ability.

#include "base/BaseDialogLayer.h"

namespace engine {
class Dictionary;
}

class TenGeneralInfoDialog : public BaseDialogLayer {
public:
    static TenGeneralInfoDialog* create();
    bool init() override;

    // A record of BugTenGeneralDialog::drawnRecord; null shows nothing.
    void showInfo(const engine::Dictionary* record);

    std::string typeName() const override { return "TenGeneralInfoDialog"; }

private:
    TenGeneralInfoDialog() = default;
};
