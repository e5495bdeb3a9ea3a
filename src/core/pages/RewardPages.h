// The reward screens and the menu's reward buttons: the spin wheel page, the daily bonus
// calendar, the free-rewards panel, the beginner's gift page, and on the menu the spin
// button, the gift button, the free-rewards button and the timed gift. Their behaviour is
// in rewards/; this builds their look and connects their controls.
#pragma once

namespace zs {
class Engine;
class GameObject;
} // namespace zs

struct RewardPages {
    zs::GameObject* spinPage = nullptr;
    zs::GameObject* dailyBonusPage = nullptr;
    zs::GameObject* freeStuffPage = nullptr;
    zs::GameObject* giftPage = nullptr;
    zs::GameObject* menuSpinButton = nullptr;
    zs::GameObject* menuGiftButton = nullptr;
    zs::GameObject* menuFreeStuffButton = nullptr;
    zs::GameObject* timedGift = nullptr;
};

// Builds them once the main page exists (the menu's buttons go on its menu panel).
RewardPages BuildRewardPages(zs::Engine& engine);

// The menu was shown again: its reward buttons follow the saves, and a free spin asked for
// on the results page opens the wheel.
void RewardMenuShown();
