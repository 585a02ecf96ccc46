#pragma once
// A member's line-up, over the slot allotment: name, level and the heads of
// the generals now fielded. Its close button tells the allotment dialog to
// show again; the allotment's closing notifications close it too.

#include "base/BaseDialogLayer.h"

namespace engine {
class Dictionary;
}

class MessageRoutes;

class TeamDetailInfoDialog : public BaseDialogLayer {
public:
    // The panel holds five heads.
    static constexpr int kMaxHeads = 5;

    static TeamDetailInfoDialog* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void showInfo(const engine::Dictionary* record);
    void closeBtnPressed(engine::Ref* sender, unsigned int event);
    void waitCloseMsg(engine::Ref* object);

    std::string typeName() const override { return "TeamDetailInfoDialog"; }

private:
    static const MessageRoutes& routes();
    TeamDetailInfoDialog() = default;
    void close();
    bool m_closed = false;
};
