/*
 * Pulls coins out of the track blocks towards a magnet or the hero and counts them on arrival.
 * MagnetController scans about ten times a second and gives each coin it accepts a MoveToMagnet,
 * which detaches the coin, moves it every physics step and collects it within radiusEnd. Collected
 * or released, the coin ends in DestroyMe, which puts it back on its block, switched off. The
 * pulledByMagnet flag keeps two magnets from taking the same coin.
 */
#include "runner/MagnetController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "runner/Effects.h"
#include "runner/ItemInformation.h"

namespace {
// An item without children counts as revealed; otherwise its first child must be active.
bool Revealed(zs::GameObject* item) { return item->childCount() == 0 || item->GetChild(0)->activeSelf(); }
} // namespace

void MagnetController::FixedUpdate(float) {
    const double now = engine().time.Now();
    // The small tolerance lets a scan run when the summed step times land a hair under 0.1 s. The
    // negative start value of oldTime makes the first step scan at once.
    if (oldTime >= 0.0 && now - oldTime < 0.1 - 1e-6) return;
    oldTime = now;
    // The weaker magnets stand down while a stronger one is on: sneakers for the magnet, the board
    // for the magnet or the sneakers.
    if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;
    if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
    Scan();
}

void MagnetController::Scan() {
    // One scratch list for every magnet (a magnet is made anew at each pick-up, and the scan
    // neither nests nor runs on two threads): scanning does not touch the heap.
    static std::vector<zs::Collider*> found;
    found.clear();
    const zs::Vec3 centre = gameObject()->position();
    engine().physics().OverlapSphere(centre, radiusMagnet, found);
    zs::GameObject* hero = Modules::mainCharacter;
    for (zs::Collider* c : found) {
        zs::GameObject* o = c->gameObject();
        if (!o) continue;
        auto* item = o->GetComponent<ItemInformation>();
        if (!item || item->typeItem != TypeItems::coin || item->pulledByMagnet || o->GetComponent<MoveToMagnet>() ||
            !o->activeInHierarchy() || !Revealed(o))
            continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(o, gameObject());
        } else if (hero) {
            const zs::Vec3 h = hero->position(), p = o->position();
            if (std::fabs(h.x - p.x) <= 0.5f && h.y > p.y && h.z > p.z) SetupCoins(o, hero);
        }
    }
}

void MagnetController::SetupCoins(zs::GameObject* coin, zs::GameObject* target) {
    if (auto* item = coin->GetComponent<ItemInformation>()) item->pulledByMagnet = true;
    auto* m = coin->AddComponent<MoveToMagnet>();
    m->myMagnet = target;
    m->speedMove = speedMove;
    m->radiusEnd = radiusEnd;
    // Detach at once: a second magnet scanning in the same step must not see it free.
    m->Start();
}

// SetupCoins calls this by hand, so the guard makes any later call do nothing; a second run would
// record the detached state as the coin's home.
void MoveToMagnet::Start() {
    if (started_) return;
    started_ = true;
    zs::GameObject* self = gameObject();
    oldParent = self->parent();
    // Taken before the detach, while the position is still relative to the block.
    oldLocalPosition = self->localPosition;
    self->SetParent(nullptr, true);
    if (auto* c = self->GetComponent<zs::Collider>()) c->SetEnabled(false);
}

void MoveToMagnet::FixedUpdate(float) {
    if (done_) return;
    zs::GameObject* target = myMagnet.Get();
    // A coin released here goes back to its block without being counted.
    if (!target || Modules::statusGame == StatusGame::over) return DestroyMe();
    zs::GameObject* self = gameObject();
    const zs::Vec3 to = target->position() - self->position();
    const float dist = glm::length(to);
    if (dist > radiusEnd) {
        const zs::Vec3 dir = to / dist;
        // The step is capped at the remaining distance, so the coin cannot overshoot. With the
        // default 0.1 for speed and end radius, a coin 0.25 away moves to 0.15, then 0.05, and is
        // collected on the third step.
        self->SetPosition(self->position() + dir * std::min(speedMove, dist));
        self->localEulerAngles.y = glm::degrees(std::atan2(dir.x, dir.z));
        return;
    }
    HighItemsController::EatCoins(self->position());
    Modules::coinPlayer += 1;
    if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
    Modules::AddingMissionsData(Missions::Coins, 0);
    DestroyMe();
}

void MoveToMagnet::DestroyMe() {
    if (done_) return;
    done_ = true;
    zs::GameObject* self = gameObject();
    // If the block has gone meanwhile, the coin keeps its flight position, but it is still reset
    // and switched off below.
    if (zs::GameObject* p = oldParent.Get()) {
        self->SetParent(p, false);
        self->localPosition = oldLocalPosition;
    }
    if (auto* c = self->GetComponent<zs::Collider>()) c->SetEnabled(true);
    if (auto* item = self->GetComponent<ItemInformation>()) {
        item->ResetItem();
        item->pulledByMagnet = false;
    }
    self->SetActive(false);
    // Removes only this component; the coin object stays for its block's next use.
    engine().Destroy(this);
}
