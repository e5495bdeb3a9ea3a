#include "core/pages/PageServices.h"

#include "core/pages/MessageSaveMe.h"
#include "core/pages/MissionsBoxes.h"
#include "core/pages/PageMissions.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageOpenMysteryBox.h"
#include "core/pages/PageShopItems.h"
#include "core/pages/RunFlowHooks.h"
#include "core/state/Modules.h"
#include "engine/GameObject.h"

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
    p.showRewardPopup = [](int kind, int amount) {
        if (kind < 0 || !Modules::dailyChallengePopup) return;
        if (auto* popup = Modules::dailyChallengePopup->GetComponent<DailyChallengePopup>()) popup->Show(kind, amount);
    };
    p.missionAchieved = [] {
        if (MissionCompleteToast* toast = MissionCompleteToast::Instance()) toast->ShowMissionCompletedToast();
    };
    // Head starts and boosters granted during a run get their buttons at once.
    p.rebuildItemBuyButtons = [] {
        if (PageMainGame* page = PageMainGame::Instance; page && Modules::statusGame != StatusGame::menu)
            page->ReCreateButtonItemBuys();
    };
    // The pages a run's end and the results page open (each root already shown).
    auto& r = services.runEnd;
    r.openMysteryBox = [] { if (auto* page = PageOpenMysteryBox::Find()) page->CallStart(); };
    r.openShop = [] { if (auto* page = PageShopItems::Find()) page->CallStart(); };
    r.openCharacterPage = [] { if (auto* page = PageConstructHero::Find()) page->CallStart(); };
}
