// The timed gift on the menu: a gift of one of three kinds becomes claimable a day after
// the last claim; the icon shows the kind, a countdown the wait. Its kind and whether it
// is claimable live in the game record (GameData.dat), the moment it comes due under
// "RandomGiftTime".
#pragma once
#include <array>

#include "core/state/Modules.h"
#include "engine/Component.h"

namespace zs {
class GameObject;
class UiText;
} // namespace zs

class RandomGiftTimer : public zs::Component {
public:
    static constexpr int64_t kGiftPeriod = 24 * 3600;

    std::array<zs::GameObject*, 3> mRandomGiftIcons{};
    zs::UiText* mTextTimer = nullptr;
    zs::GameObject* mButtonClaim = nullptr;
    zs::GameObject* mTimerSet = nullptr;
    bool randomGiftAvailable = false;
    int64_t mDiffTime = 0;
    DateTime mGiftTime;

    // The saved kind, 0..2; any other value reads as 0 (with a log line).
    static int GiftKind();

    void Show();
    void ButtonClaimClick();
    void OnEnable() override { Show(); }
    void Update(float dt) override;
};
