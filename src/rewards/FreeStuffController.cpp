/*
 * Pays the free-rewards panel's buttons for rewarded videos. ButtonGetClick keeps the tapped index
 * in pending_ while its video shows; ButtonGetSuccess takes it out, has Pay grant the reward or
 * add to a stored count, and calls Show to refresh the numbers. An empty pending_ means that
 * nothing is owed, so a repeated success call pays nothing.
 */
#include "rewards/FreeStuffController.h"

#include <string>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "localization/AllLanguages.h"
#include "localization/Counting.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCommon.h"

void FreeStuffController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FreeStuffController::Show() {
    if (mScrollbar) mScrollbar->value = mScrollbar->maxValue;
    if (mTextVideosKeys) mTextVideosKeys->text = std::to_string(Modules::FreeStuffKeys()) + "/5";
    if (mTextVideosCoins) mTextVideosCoins->text = std::to_string(Modules::FreeStuffCoins()) + "/2";
    const std::string& total = AllLanguages::rewardTotal[static_cast<size_t>(Localization::SafeLanguageIndex(Modules::indexLanguage))];
    if (mTextItemsHoverboards) mTextItemsHoverboards->text = Localization::FillField(total, "n", std::to_string(Modules::totalSkis));
    if (mTextItemsWings) mTextItemsWings->text = Localization::FillField(total, "n", std::to_string(Modules::totalHeadStart));
}

void FreeStuffController::ButtonGetClick(int mIndex) {
    auto* sdk = SDKManager::Instance();
    if (!sdk || pending_ || mIndex < 0 || mIndex > 5) return;
    Modules::mOpenFreeStuff = true;
    mButtonIndex = mIndex;
    // Stored before the request, because ButtonGetSuccess pays by it and may be called before
    // ShowReward returns.
    pending_ = mIndex;
    sdk->ShowReward("FreeStuff", [this] { ButtonGetSuccess(); }, [this] { pending_.reset(); });
    if (!sdk->VideoShowing()) pending_.reset(); // paid at once, or none started
}

void FreeStuffController::ButtonGetSuccess() {
    if (!pending_) return;
    const int index = *pending_;
    // Emptied before paying, so one video is used up by one payment.
    pending_.reset();
    Pay(index);
    Show();
}

namespace {
void Give(int row) {
    const Grant& g = FreeStuffController::kRows[row];
    rewards::Give(g);
    rewards::Toast(GrantToast(g, Modules::indexLanguage));
}
} // namespace

void FreeStuffController::Pay(int index) {
    auto& store = zs::Engine::Get().store();
    switch (index) {
        case 0:
        case 1:
        case 2:
        case 3: Give(index); break;
        case 4: {
            int n = Modules::FreeStuffKeys() + 1;
            // With 3 stored, n is 4 and the panel shows 4/5. With 4 stored, n is 5, so the count
            // goes back to 0 and row 4 pays.
            const bool full = n > 4;
            if (full) n = 0;
            Modules::SetFreeStuffKeys(n);
            if (full) {
                Give(4); // flushes the step with the reward
            } else {
                store.Flush();
            }
            break;
        }
        case 5: {
            int n = Modules::FreeStuffCoins() + 1;
            // The first video stores 1; the second makes 2, stores 0 and pays row 5.
            const bool full = n > 1;
            if (full) n = 0;
            Modules::SetFreeStuffCoins(n);
            if (full) {
                Give(5); // flushes the step with the reward
            } else {
                store.Flush();
            }
            break;
        }
        default: break;
    }
}
