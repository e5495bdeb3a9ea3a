// The revive operations of the game record: paying for a revive, putting the hero back
// into the run (the clearing around it is Modules::DestroyObstacles, shared with the board
// break), and the one-time first-win bonus.
#include <algorithm>
#include <climits>
#include <vector>

#include "core/pages/MessageBonusFirst.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/pages/MessageHooks.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "platform/PluginManager.h"
#include "runner/HeroController.h"

// The price doubles with each step: timeSaveMe 0, 1, 2, 3 costs 1, 2, 4, 8 keys. From 31 on the
// shift would not fit a 32-bit int, so INT_MAX is returned.
int Modules::ReviveKeyPrice(int timeSaveMe) {
    if (timeSaveMe <= 0) return 1;
    if (timeSaveMe >= 31) return INT_MAX;
    return 1 << timeSaveMe;
}

// The price is read before StartRebornGame raises timeSaveMe. With 3 keys and timeSaveMe 2 the
// price is 4, so it returns false and changes nothing.
bool Modules::HandleReborn() {
    const int price = ReviveKeyPrice(timeSaveMe);
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();
    StartRebornGame();
    return true;
}

namespace {
HeroController* RunHero() { return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr; }
} // namespace

// Each hero step goes to its hook if one is set, otherwise to the HeroController if there is a
// hero. Obstacles are cleared before the hero is set running again.
void Modules::StartRebornGame() {
    auto& hooks = Services::Get().runEnd;
    if (hooks.heroResetItemUse) hooks.heroResetItemUse();
    else if (auto* hero = RunHero()) hero->ResetItemUse();
    RebornGame();
    if (auto& report = Services::Get().report.onRevive) report();
    if (hooks.heroReStart) hooks.heroReStart();
    else if (auto* hero = RunHero()) hero->ReStart();
    if (parReborn)
        if (auto* par = parReborn->GetComponent<zs::ParticleEmitter>()) par->Play();
    PlayAudioClipFree(audioParReborn, false);
    DestroyObstacles();
    if (hooks.heroSetStatusRun) hooks.heroSetStatusRun();
    else if (auto* hero = RunHero()) hero->statusHero = StatusHero::run;
}

void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    // The cap keeps the counter from overflowing; the price has long since reached INT_MAX by
    // then.
    if (timeSaveMe < 1000000) ++timeSaveMe;
    if (panelCrackGlass) panelCrackGlass->SetActive(false);
    runGameOverEffect = false;
    getPointFirst = false;
}

void Modules::ShowBonusFirst() {
    totalCoin += 5000;
    SaveCoin();
    // The list is searched first so that a board already owned is not entered twice.
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    MessageBonusFirst::ShowBox();
    MarkReachedPage("Bonus_Page");
}
