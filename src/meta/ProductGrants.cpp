#include "meta/ProductGrants.h"

#include <functional>

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "meta/HeroUnlocks.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

namespace meta {
namespace {
void Toast(const std::string& text) {
    if (auto* p = PluginManager::Instance()) p->ShowToast(text);
}
void Coins(int n) {
    Modules::totalCoin += n;
    Modules::SaveCoin();
    Toast(std::to_string(n) + " Coins Added Successfully !");
}
void Keys(int n) {
    Modules::totalKey += n;
    Modules::SaveKey();
    Toast(std::to_string(n) + " Keys Added Successfully !");
}
void Run(const std::function<void()>& fn) {
    if (fn) fn();
}
} // namespace

bool StartPurchase(int product) {
    if (product < 0 || product > 27) return false;
    if (auto* sdk = SDKManager::Instance()) {
        sdk->Pay(product);
        return true;
    }
    Toast("The store is not available");
    return false;
}

bool ApplyProductGrant(int product) {
    // The character page shows the grant when it exists (Services::pages).
    auto& follow = Services::Get().pages;
    switch (product) {
    case 0: Coins(10000); return true;
    case 1: Coins(30000); return true;
    case 2: Coins(100000); return true;
    case 3: Keys(50); return true;
    case 4: Keys(300); return true;
    case 5: Keys(500); return true;
    case 9:
    case 10:
        GrantAllHeroes();
        Modules::Unicorn5Unlocked = true;
        Run(follow.allUnicornsGranted);
        Toast("All Unicorns Unlocked Successfully !");
        return true;
    case 11: {
        zs::Engine::Get().store().SetString(Modules::UnlockedUnicorn_2, "true");
        GrantHero("002");
        Run(follow.unicorn2Granted);
        Toast("Unicorn Unlocked Successfully !");
        return true;
    }
    case 12: {
        Modules::Unicorn5Unlocked = true;
        zs::Engine::Get().store().SetString(Modules::UnlockedUnicorn_5, "true");
        GrantHero("005");
        Run(follow.unicorn5Granted);
        Toast("Unicorn Unlocked Successfully !");
        return true;
    }
    default: return false;
    }
}

} // namespace meta
