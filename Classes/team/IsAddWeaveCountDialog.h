#pragma once
// A yes/no question of the weaving screen (buying a weaving count, kicking a
// member): the rich-text question and "确 定", which calls the opener's action.

#include <string>

#include "team/WeaveDialog.h"

class IsAddWeaveCountDialog : public WeaveDialog {
public:
    static constexpr const char* kConfirmText = "确 定";

    static IsAddWeaveCountDialog* create(engine::Ref* target, engine::SEL_CallFunc action, const std::string& text);

    std::string typeName() const override { return "IsAddWeaveCountDialog"; }

private:
    IsAddWeaveCountDialog() = default;
};
