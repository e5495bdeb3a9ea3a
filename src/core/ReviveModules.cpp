// The revive operations of the game record: paying for a revive, putting the hero back
// into the run, clearing the obstacles around it, and the one-time first-win bonus.
#include <algorithm>
#include <vector>

#include "core/MessageBonusFirst.h"
#include "core/MessageSaveMe.h"
#include "core/Modules.h"
#include "core/RunReport.h"
#include "core/MessageHooks.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/physics/Physics.h"
#include "platform/PluginManager.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"

// The price is read from timeSaveMe before RebornGame raises it, so this revive does not pay for
// its own count. Holding exactly the price is enough; with fewer keys nothing changes and the
// result is false.
bool Modules::HandleReborn() {
    const int price = MessageSaveMe::KeyPrice(timeSaveMe);
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();
    StartRebornGame();
    return true;
}

namespace {
HeroController* RunHero() { return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr; }
} // namespace

// For the hero's steps an installed hook wins over the HeroController on mainCharacter, and with
// neither the step is skipped. Power-ups are dropped through the hero first, then RebornGame
// clears the record's own flags.
void Modules::StartRebornGame() {
    auto& hooks = RunEndHooks::Get();
    if (hooks.heroResetItemUse) hooks.heroResetItemUse();
    else if (auto* hero = RunHero()) hero->ResetItemUse();
    RebornGame();
    RunReport::OnRevive();
    if (hooks.heroReStart) hooks.heroReStart();
    else if (auto* hero = RunHero()) hero->ReStart();
    if (parReborn)
        if (auto* par = parReborn->GetComponent<zs::ParticleEmitter>()) par->Play();
    PlayAudioClipFree(audioParReborn, false);
    DestroyObstacles();
    // The hero's status becomes run last, once the obstacles around it are gone.
    if (hooks.heroSetStatusRun) hooks.heroSetStatusRun();
    else if (auto* hero = RunHero()) hero->statusHero = StatusHero::run;
}

void Modules::RebornGame() {
    statusGame = StatusGame::play;
    speedAddMoreUse = 1.0f;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    distanceEnemy = 2;
    // The count stops at 1000000, so it cannot grow without limit.
    if (timeSaveMe < 1000000) ++timeSaveMe;
    if (panelCrackGlass) panelCrackGlass->SetActive(false);
    runGameOverEffect = false;
    getPointFirst = false;
}

namespace {
// Colliders of the active scene whose bounds touch the sphere. Walks the scene rather than
// asking the physics world, so the clearing does not depend on its broad phase; a revive
// is rare enough for the walk.
void CollidersInSphere(zs::Engine& engine, zs::Vec3 centre, float radius, std::vector<zs::Collider*>& out) {
    std::vector<zs::Collider*> all;
    for (zs::GameObject* root : engine.roots()) root->GetComponentsInChildren<zs::Collider>(all);
    for (zs::Collider* c : all) {
        if (!c->isActiveAndEnabled()) continue;
        const zs::Bounds b = c->bounds();
        // Clamping the centre to the box gives the box's nearest point. With the centre at x 0 and
        // a box from x 2 to 4, that point is x 2, and a radius of 2 still takes it. A centre
        // inside the box clamps to itself, at distance 0.
        const zs::Vec3 nearest = glm::clamp(centre, b.min, b.max);
        if (glm::length(nearest - centre) <= radius) out.push_back(c);
    }
}
} // namespace

void Modules::DestroyObstacles() {
    zs::Engine* engine = zs::Engine::TryGet();
    if (!engine) return;
    const zs::Vec3 centre = mainCharacter ? mainCharacter->position() : zs::Vec3(0.0f);
    std::vector<zs::Collider*> hits;
    // The cleared radius grows with the game's speed: twice the speed clears twice as far.
    CollidersInSphere(*engine, centre, rangeReborn * speedGame, hits);
    // Hiding an obstacle switches its colliders off; collect first, then act.
    std::vector<zs::GameObject*> obstacles, items;
    for (zs::Collider* c : hits) {
        zs::GameObject* o = c ? c->gameObject() : nullptr;
        if (!o) continue;
        // The barrier is looked up first, so an object under both kinds counts as an obstacle.
        // Barriers marked neverDestroy and nextGate items stay in place.
        if (auto* bi = o->GetComponentInParent<BarrierInformation>()) {
            if (bi->neverDestroy || !bi->parentBarrier) continue;
            // Several colliders can lead to the same parent; listing it once means it is reset and
            // hidden once.
            if (std::find(obstacles.begin(), obstacles.end(), bi->parentBarrier) == obstacles.end())
                obstacles.push_back(bi->parentBarrier);
        } else if (auto* ii = o->GetComponentInParent<ItemInformation>()) {
            if (ii->typeItem == TypeItems::nextGate) continue;
            if (std::find(items.begin(), items.end(), ii->gameObject()) == items.end()) items.push_back(ii->gameObject());
        }
    }
    for (zs::GameObject* parent : obstacles) {
        // The controller may sit above the parent, and it is reset while the parent is still
        // active.
        if (auto* bc = parent->GetComponentInParent<BarrierController>()) bc->ResetBarrier();
        parent->SetActive(false);
    }
    for (zs::GameObject* item : items) {
        if (auto* ii = item->GetComponent<ItemInformation>()) ii->ResetItem();
        item->SetActive(false);
    }
}

// Coins, board and the bonus mark are saved before the box opens, so closing the game on the
// dialog loses nothing. A board already owned is not listed twice, but the coins are added at each
// call: the caller decides whether the bonus is due.
void Modules::ShowBonusFirst() {
    totalCoin += 5000;
    SaveCoin();
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    MessageBonusFirst::ShowBox();
    MarkReachedPage("Bonus_Page");
}
