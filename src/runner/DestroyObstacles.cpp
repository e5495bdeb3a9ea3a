// Clearing the way around the hero (a revive, a board break, a balloon landing): every
// obstacle and pick-up within rangeReborn × speedGame is stopped and hidden. Walls, water and
// walkable pieces (neverDestroy) and the gate and tunnel markers stay, or the track would
// lose its sides, its gaps and its scene changes.
#include <algorithm>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/ItemInformation.h"

namespace {
bool IsMarker(TypeItems t) {
    return t == TypeItems::nextGate || t == TypeItems::startTunner || t == TypeItems::endTunner;
}
void AddOnce(std::vector<zs::GameObject*>& list, zs::GameObject* o) {
    if (std::find(list.begin(), list.end(), o) == list.end()) list.push_back(o);
}

// Kept room (a revive costs no allocation), made with the program rather than in the frame
// of the first revive: far more than a clearing ever holds. Nothing below comes back here.
struct ClearingRoom {
    std::vector<zs::Collider*> hits;
    std::vector<zs::GameObject*> obstacles, items;
    ClearingRoom() {
        hits.reserve(256);
        obstacles.reserve(256);
        items.reserve(256);
    }
};
ClearingRoom g_room;
} // namespace

void Modules::DestroyObstacles() {
    zs::Engine* engine = zs::Engine::TryGet();
    if (!engine || !mainCharacter) return;
    auto& [hits, obstacles, items] = g_room;
    hits.clear();
    obstacles.clear();
    items.clear();
    engine->physics().OverlapSphere(mainCharacter->position(), rangeReborn * speedGame, hits);
    // Hiding switches colliders off: decide on everything first, then hide.
    for (zs::Collider* c : hits) {
        zs::GameObject* o = c ? c->gameObject() : nullptr;
        if (!o || !c->isActiveAndEnabled()) continue;
        if (const auto* bi = o->GetComponent<BarrierInformation>()) {
            if (bi->parentBarrier && !bi->neverDestroy) AddOnce(obstacles, bi->parentBarrier);
        } else if (const auto* it = o->GetComponent<ItemInformation>()) {
            if (!IsMarker(it->typeItem)) AddOnce(items, o);
        }
    }
    for (zs::GameObject* parent : obstacles) {
        if (auto* bc = parent->GetComponent<BarrierController>()) bc->ResetBarrier();
        parent->SetActive(false);
    }
    for (zs::GameObject* o : items) {
        if (auto* it = o->GetComponent<ItemInformation>()) it->ResetItem();
        o->SetActive(false);
    }
}
