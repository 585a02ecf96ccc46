#pragma once
// A message of the weaving screen (a weave's result) with one button, "返 回".

#include <string>

#include "team/WeaveDialog.h"

class getWarnDialog : public WeaveDialog {
public:
    static getWarnDialog* create(const std::string& text);

    std::string typeName() const override { return "getWarnDialog"; }

private:
    getWarnDialog() = default;
};
