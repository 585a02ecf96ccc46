#pragma once
// A power's star reward (the carousel's reward card): the condition, the
// rating, the reward item and a claim button. A power rated 3 whose reward
// is still there can be claimed (20005 [power id]); the reply is toasted,
// the button then reads "已领取" and the campaign reloads the power's
// stages. The dialog holds 20005 while it is in the scene.

#include "base/BaseDialogLayer.h"

namespace engine {
class Dictionary;
}
class InputMessage;
class MessageRoutes;

class MissionAwardDialog : public BaseDialogLayer {
public:
    static constexpr int kRewardMsg = 20005;
    static constexpr const char* kFrameImage = "MainView/0004_0031.png";

    static MissionAwardDialog* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Fills the dialog from the reward record.
    void showInfo(engine::Dictionary* record);
    void pressBtn(engine::Ref* sender, unsigned int event);
    void sendRewardMsg(int powerId);
    void getRewardMsg(InputMessage* message);
    // Built in, called by nobody: n stars in a row beside the reward name.
    void addStarByCount(int n);

    BaseButton* getClaimButton() const { return m_claimBtn; }

    std::string typeName() const override { return "MissionAwardDialog"; }

private:
    static const MessageRoutes& routes();
    MissionAwardDialog() = default;
    void showClaimed();

    BaseButton* m_claimBtn = nullptr;  // a child
};
