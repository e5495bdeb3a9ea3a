#include "core/pages/PageServices.h"

#include "core/pages/MessageSaveMe.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageOpenMysteryBox.h"
#include "core/pages/PageShopItems.h"
#include "core/pages/RunFlowHooks.h"
#include "core/state/Modules.h"

void ProvidePageServices(Services& services) {
    auto& p = services.pages;
    p.handleGameOver = [] { RunFlow::HandleGameOver(); };
    p.runBanked = [] { return RunFlow::RunBanked(); };
    p.showPanelEffectAddPoint = [](int point) {
        Modules::ShowPanelEffectAddPoint(point, zs::Vec3(0.0f), Modules::containEffectAddPoint, 1.0f);
    };
    p.showMissionsChallenge = [] {
        if (PageMainGame* page = PageMainGame::Instance) page->ShowMissionsChallenge();
    };
    services.track.showMessageBonusRoad = [](int type) { Modules::ShowMessageBonusRoad(type); };
    // The hero opens the revive offer a moment after a crash; without the dialog the run ends.
    p.reviveOffer = [] {
        if (MessageSaveMe::Instance) MessageSaveMe::ShowBoxSaveMe();
        else Modules::HandleGameOver();
    };
    // The pages a run's end and the results page open (each root already shown).
    auto& r = services.runEnd;
    r.openMysteryBox = [] { if (auto* page = PageOpenMysteryBox::Find()) page->CallStart(); };
    r.openShop = [] { if (auto* page = PageShopItems::Find()) page->CallStart(); };
    r.openCharacterPage = [] { if (auto* page = PageConstructHero::Find()) page->CallStart(); };
}
