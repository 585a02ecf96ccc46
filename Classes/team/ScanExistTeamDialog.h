#pragma once
// A weaving team of the lobby in detail: its cloth product, level, cost,
// success and critical rates, price and description; "加 入" calls the
// opener's join action.

#include <json/json.h>

#include "team/WeaveDialog.h"

class ScanExistTeamDialog : public WeaveDialog {
public:
    static constexpr const char* kJoinText = "加 入";

    // The entry `index` of `teams`; an index past the array shows no entry.
    static ScanExistTeamDialog* create(engine::Ref* target, engine::SEL_CallFunc action, const Json::Value& teams,
                                       int index);

    std::string typeName() const override { return "ScanExistTeamDialog"; }

private:
    ScanExistTeamDialog() = default;
    bool initWith(engine::Ref* target, engine::SEL_CallFunc action, const Json::Value& teams, int index);
    void showEntry(const Json::Value& entry);
};
