#pragma once
// The active-bonuses dialog (39500): the PvP bonuses ("pvpList") in the
// upper panel and the campaign bonuses ("pveList") in the lower one, each
// with its name and a countdown of its remaining time. Nothing opens it.

#include "base/BaseDialogLayer.h"

class InputMessage;
namespace Json {
class Value;
}

class AddStatusDialog : public BaseDialogLayer {
public:
    static AddStatusDialog* create(InputMessage* message);

    std::string typeName() const override { return "AddStatusDialog"; }

private:
    AddStatusDialog() = default;
    bool initWithMessage(InputMessage* message);
    void addPanel(const engine::Rect& panel, const char* heading, const Json::Value& list, bool green);
};
