// The free-rewards panel: six buttons, each paying for one rewarded video. Two of them
// count videos toward a bigger reward ("FreeStuffKeys" toward 10 keys in five, "FreeStuffCoins"
// toward 1000 coins in two); the counts survive restarts.
#pragma once
#include <optional>

#include "engine/Component.h"
#include "rewards/RewardContent.h"

namespace zs {
class UiText;
class UiSlider;
} // namespace zs

class FreeStuffController : public zs::Component {
public:
    inline static FreeStuffController* Instance = nullptr;

    zs::UiText *mTextVideosKeys = nullptr, *mTextVideosCoins = nullptr;
    zs::UiText *mTextItemsHoverboards = nullptr, *mTextItemsWings = nullptr;
    zs::UiSlider* mScrollbar = nullptr;
    int mButtonIndex = -1; // the button whose video is showing

    void Show();
    // Asks for a video for button `mIndex` (0..5); a tap while a video is showing changes
    // nothing, so the video pays the button that asked for it.
    void ButtonGetClick(int mIndex);
    // The showing video completed: pays its button once (also the placement's dispatch).
    void ButtonGetSuccess();
    // What button `index` pays for one completed video, saved at once.
    static void Pay(int index);
    // What each button pays (buttons 4 and 5 once their videos add up), as its row shows it.
    static constexpr Grant kRows[6] = {{0, 2, 0, 0}, {500, 0, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 2}, {0, 10, 0, 0}, {1000, 0, 0, 0}};

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void OnEnable() override { Show(); }

private:
    std::optional<int> pending_;
};
