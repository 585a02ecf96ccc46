#pragma once
// "是否要离开当前队伍？": "确定" asks the team room to leave the team.

#include <string>

#include "team/TeamConfirmDialog.h"

class TeamLeaveDialog : public TeamConfirmDialog {
public:
    static TeamLeaveDialog* create();
    bool init() override;

    std::string typeName() const override { return "TeamLeaveDialog"; }

protected:
    void confirmed() override;

private:
    TeamLeaveDialog() = default;
};
