#include "rewards/BridgeManager_Quillmark.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "persistence/GameData.h"
#include "platform/PluginManager.h"
#include "util/EventManager.h"

namespace {
BridgeManager_Quillmark* g_bridge = nullptr;

void Toast(const char* text) {
    if (auto* p = PluginManager::Instance()) p->ShowToast(text);
}
void Coins(int n) {
    Modules::totalCoin += n;
    Modules::SaveCoin();
}
void Keys(int n) {
    Modules::totalKey += n;
    Modules::SaveKey();
}
void Boards(int n) {
    Modules::totalSkis += n;
    Modules::SaveSkis();
}
void HeadStarts(int n) {
    Modules::totalHeadStart += n;
    Modules::SaveHeadStart();
}
void Hearts(int n) {
    Modules::totalHearts += n;
    Modules::SaveHearts();
}
void Crowns(int n) {
    Modules::totalCrowns += n;
    Modules::SaveCrowns();
}
void Campanians(int n) {
    Modules::totalCampanians += n;
    Modules::SaveCampanians();
}
void MagicSticks(int n) {
    Modules::totalMagicSticks += n;
    Modules::SaveMagicSticks();
}
void CollectablesChanged() { Modules::CheckPromoCode(); }

void StoreFlag(const char* key) {
    if (auto* e = zs::Engine::TryGet()) {
        e->store().SetString(key, "true");
        e->store().Flush();
    }
}
void Own(const std::string& code) {
    auto& list = Modules::listHeroUnlock;
    if (std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
}
void HeroesChanged() {
    KestrelTools::EventManager::Instance().DispatchClientEvent(KestrelTools::ClientEventType::RefeshHeroUnLock);
}

void UnlockAll() {
    StoreFlag(Modules::AllUnicornsUnlocked);
    // The ten pack characters join those owned; a character earned another way (the
    // subscription's) is never taken away, as at start-up.
    for (int i = 1; i <= 10; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%03d", i);
        Own(code);
    }
    Modules::Unicorn5Unlocked = true;
    Modules::SaveListHeroUnlock();
    HeroesChanged();
}
void Unlock2() {
    StoreFlag(Modules::UnlockedUnicorn_2);
    Own("002");
    Modules::SaveListHeroUnlock();
    HeroesChanged();
}
void Unlock5() {
    Modules::Unicorn5Unlocked = true;
    StoreFlag(Modules::UnlockedUnicorn_5);
    Own("005");
    Modules::SaveListHeroUnlock();
    HeroesChanged();
}
} // namespace

BridgeManager_Quillmark* BridgeManager_Quillmark::Instance() { return g_bridge; }
void BridgeManager_Quillmark::SetInstance(BridgeManager_Quillmark* bridge) { g_bridge = bridge; }

bool BridgeManager_Quillmark::RestorePurchases(int index) {
    switch (index) {
        case 0: Coins(10000); Toast("10000 Coins Added Successfully !"); return true;
        case 1: Coins(30000); Toast("30000 Coins Added Successfully !"); return true;
        case 2: Coins(100000); Toast("100000 Coins Added Successfully !"); return true;
        case 3: Keys(50); Toast("50 Keys Added Successfully !"); return true;
        case 4: Keys(300); Toast("300 Keys Added Successfully !"); return true;
        case 5: Keys(500); Toast("500 Keys Added Successfully !"); return true;
        case 6:
            Hearts(50); Crowns(50); Coins(10000); CollectablesChanged();
            Toast("50 Hearts, 50 Crowns & 10000 Coins Added Successfully !");
            return true;
        case 7:
            Campanians(50); MagicSticks(50); Coins(10000); CollectablesChanged();
            Toast("50 Campanians, 50 MagicSticks & 10000 Coins Added Successfully !");
            return true;
        case 8: {
            auto& h = GameDataHandler::Instance();
            h.GameData.NoadsPurchased = true;
            h.Save();
            return true;
        }
        case 9:
        case 10: UnlockAll(); Toast("All Unicorns Unlocked Successfully !"); return true;
        case 11: Unlock2(); Toast("Unicorn Unlocked Successfully !"); return true;
        case 12: Unlock5(); Toast("Unicorn Unlocked Successfully !"); return true;
        case 13: Hearts(50); CollectablesChanged(); Toast("50 Hearts Added Successfully !"); return true;
        case 14: Crowns(50); CollectablesChanged(); Toast("50 Crowns Added Successfully !"); return true;
        case 15: Campanians(50); CollectablesChanged(); Toast("50 Campanians Added Successfully !"); return true;
        case 16: MagicSticks(50); CollectablesChanged(); Toast("50 MagicSticks Added Successfully !"); return true;
        case 17: Keys(25); Toast("25 Keys Added Successfully !"); return true;
        case 18:
            Unlock5();
            if (Modules::menuOfferButton) Modules::menuOfferButton->SetActive(false);
            Toast("Unicorn Unlocked Successfully !");
            return true;
        case 19:
            Coins(10000); Keys(50); Boards(5); HeadStarts(5);
            Toast("10000 coins, 50 Keys, 5 Hoveboards & 5 Wings Added Successfully !");
            return true;
        case 20: Coins(250000); Toast("250000 Coins Added Successfully !"); return true;
        case 21: Keys(150); Toast("150 Keys Added Successfully !"); return true;
        case 22:
            Coins(10000); Boards(2); Keys(2);
            Toast("10000 Coins, 2 Hoverboards, 2 Keys Added Successfully !");
            return true;
        case 23: Coins(2500); Toast("2500 Coins Added Successfully !"); return true;
        case 24: Coins(5000); Toast("5000 Coins Added Successfully !"); return true;
        default: return false;
    }
}
