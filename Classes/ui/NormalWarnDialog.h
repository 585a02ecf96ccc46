#pragma once
// An older warning dialog that no screen opens: it shows the dim layer, a
// fresh frame, the title "0019_0001.png" and the base's close button. The
// text, target and selector it is given are not used.

#include <string>

#include "base/BaseDialogLayer.h"
#include "engine/base/Selectors.h"

class NormalWarnDialog : public BaseDialogLayer {
public:
    static NormalWarnDialog* create(const std::string& text, engine::Ref* target, engine::SEL_EventHandler selector);

    using BaseDialogLayer::init;
    bool initWithText(const std::string& text, engine::Ref* target, engine::SEL_EventHandler selector);

    std::string typeName() const override { return "NormalWarnDialog"; }

protected:
    NormalWarnDialog() = default;
};
