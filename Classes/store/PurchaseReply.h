#pragma once
// The purchase reply's refusals, as every buyer of an item shows them:
// status 2 toasts "vip等级不足", status 3 opens the recharge prompt
// MoneyNoticeLayer (on the running scene, or pushed on the hub with the head
// bar hidden, as the bag, the item store and the key purchases do). Other
// statuses show nothing.

class PurchaseReply {
public:
    static constexpr int kBought = 1;
    static constexpr int kVipTooLow = 2;
    static constexpr int kNoGold = 3;

    enum class PromptPlace { RunningScene, Hub };

    static void showRefusal(int status, PromptPlace place = PromptPlace::RunningScene);
};
