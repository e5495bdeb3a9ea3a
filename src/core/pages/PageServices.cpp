#include "core/pages/PageServices.h"

#include "core/pages/MessageSaveMe.h"
#include "core/pages/PageMainGame.h"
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
    // The hero opens the revive offer a moment after a crash; without the dialog the run ends.
    p.reviveOffer = [] {
        if (MessageSaveMe::Instance) MessageSaveMe::ShowBoxSaveMe();
        else Modules::HandleGameOver();
    };
}
