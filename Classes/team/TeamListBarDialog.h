#pragma once
// The confirmation of a member-row action of the team room: kind 1 hands the
// leadership over ([team id, player id]), kind 2 removes a player from a
// slot ([team id, slot]); "确定" posts the kind's notification with the
// arguments for the member list to send.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "team/TeamConfirmDialog.h"

class TeamListBarDialog : public TeamConfirmDialog {
public:
    enum Kind { kTransferLeader = 1, kClosePosition = 2 };

    static TeamListBarDialog* create();

    // Keeps a copy of the arguments.
    void showInfo(engine::Array* args, const std::string& text, int kind);

    int getKind() const { return m_kind; }
    engine::Array* getArgs() const { return m_args.get(); }

    std::string typeName() const override { return "TeamListBarDialog"; }

protected:
    void confirmed() override;

private:
    TeamListBarDialog() = default;

    engine::RefPtr<engine::Array> m_args;
    int m_kind = 0;
};
