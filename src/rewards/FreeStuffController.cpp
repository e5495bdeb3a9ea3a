#include "rewards/FreeStuffController.h"

#include <string>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "platform/SDKManager.h"
#include "rewards/RewardCommon.h"

void FreeStuffController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void FreeStuffController::Show() {
    if (mScrollbar) mScrollbar->value = mScrollbar->maxValue;
    if (mTextVideosKeys) mTextVideosKeys->text = std::to_string(Modules::FreeStuffKeys()) + "/5";
    if (mTextVideosCoins) mTextVideosCoins->text = std::to_string(Modules::FreeStuffCoins()) + "/2";
    if (mTextItemsHoverboards) mTextItemsHoverboards->text = "总共 : " + std::to_string(Modules::totalSkis);
    if (mTextItemsWings) mTextItemsWings->text = "总共 : " + std::to_string(Modules::totalHeadStart);
}

void FreeStuffController::ButtonGetClick(int mIndex) {
    auto* sdk = SDKManager::Instance();
    if (!sdk || pending_ || mIndex < 0 || mIndex > 5) return;
    Modules::mOpenFreeStuff = true;
    mButtonIndex = mIndex;
    pending_ = mIndex;
    sdk->ShowReward("FreeStuff", [this] { ButtonGetSuccess(); }, [this] { pending_.reset(); });
    if (!sdk->VideoShowing()) pending_.reset(); // paid at once, or none started
}

void FreeStuffController::ButtonGetSuccess() {
    if (!pending_) return;
    const int index = *pending_;
    pending_.reset();
    Pay(index);
    Show();
}

void FreeStuffController::Pay(int index) {
    auto& store = zs::Engine::Get().store();
    switch (index) {
        case 0: rewards::Give({0, 2, 0, 0}); rewards::Toast("2 Keys Added Successfully"); break;
        case 1: rewards::Give({500, 0, 0, 0}); rewards::Toast("500 Coins Added Successfully"); break;
        case 2: rewards::Give({0, 0, 2, 0}); rewards::Toast("2 Hoverboards Added Successfully"); break;
        case 3: rewards::Give({0, 0, 0, 2}); rewards::Toast("2 Wings Added Successfully"); break;
        case 4: {
            int n = Modules::FreeStuffKeys() + 1;
            const bool full = n > 4;
            if (full) n = 0;
            Modules::SetFreeStuffKeys(n);
            if (full) {
                rewards::Give({0, 10, 0, 0}); // flushes the step with the keys
                rewards::Toast("10 Keys Added Successfully");
            } else {
                store.Flush();
            }
            break;
        }
        case 5: {
            int n = Modules::FreeStuffCoins() + 1;
            const bool full = n > 1;
            if (full) n = 0;
            Modules::SetFreeStuffCoins(n);
            if (full) {
                rewards::Give({1000, 0, 0, 0});
                rewards::Toast("1000 Coins Added Successfully");
            } else {
                store.Flush();
            }
            break;
        }
        default: break;
    }
}
