#pragma once
// The newbie guide's farewell, pushed on the hub when the guide ends: the
// guiding maid says goodbye, the dialog asks for the first day's login
// rewards (10107), shows three of them and claims them at once (10108
// ["1"]); the claim's answer opens in the help popup and the dialog closes.
//
// A modal layer of its own: it claims and swallows every touch at the
// screen priority; its buttons, registered after it at that priority, are
// asked first. Until the rewards come only the close button works.
//
// 10107 and 10108 are also the activity centre's cumulative-login page's;
// whichever entered the scene last holds them.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

namespace engine {
class Sprite;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class LoginGiftGuideDialog : public GameLayer {
public:
    static constexpr int kRewardsMsg = 10107;
    static constexpr int kClaimMsg = 10108;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    enum ButtonId { kCloseId = 1, kClaimId = 2 };
    static constexpr int kShownRewards = 3;

    static LoginGiftGuideDialog* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 10107: the rewards of m.datas[0].items (those present, up to three)
    // and the claim button.
    void setGiftData(InputMessage* reply);
    // 10108: m.msg in the help popup, then the dialog closes.
    void getGift(InputMessage* reply);
    void btnCallback(engine::Ref* sender, unsigned int event);

    bool onTouchBegan(engine::Touch* touch) override;

    engine::Sprite* getPanel() const { return m_panel; }
    BaseButton* getCloseButton() const { return m_closeButton; }
    // Null until the rewards came.
    BaseButton* getClaimButton() const { return m_claimButton; }

    std::string typeName() const override { return "LoginGiftGuideDialog"; }

private:
    static const MessageRoutes& routes();
    LoginGiftGuideDialog() = default;
    void close();

    engine::Sprite* m_panel = nullptr;  // children
    BaseButton* m_closeButton = nullptr;
    BaseButton* m_claimButton = nullptr;
};
