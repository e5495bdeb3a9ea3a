// The coin line in the sky during a flight: one coin each time the last has come `distance`
// closer, lane runs of rangeChange coins, a half-lane coin where the line changes lane, and
// now and then sky items beside it (always with the trampoline). Nothing is created here:
// the coins and items are pooled and only moved, parented and shown.
#include <cmath>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/physics/Physics.h"
#include "runner/Effects.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"

namespace {
// FixedUpdate runs the line while this holds, so passing straight from one flight to another does
// not clear the sky.
bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }
constexpr float kCoinLift = 1.0f; // coins float a unit above the feet, as on the track

// Builds one hidden pick-up: a trigger sphere for the touch and a child mesh for the look. It has
// to start inactive, because FixedUpdate takes an inactive pool member to be free.
zs::GameObject* MakeSkyPickUp(zs::Engine& e, zs::GameObject* holder, TypeItems kind) {
    zs::GameObject* o = e.CreateObject(kind == TypeItems::coin ? "SkyCoin" : "SkyItem", holder);
    auto* info = o->AddComponent<ItemInformation>();
    info->typeItem = kind;
    info->heightItem = true;
    auto* col = o->AddComponent<zs::SphereCollider>();
    col->isTrigger = true;
    col->radius = kind == TypeItems::coin ? 0.9f : 1.2f;
    zs::GameObject* mesh = e.CreateObject("Mesh", o);
    auto* m = mesh->AddComponent<zs::MeshRenderer>();
    m->shape = kind == TypeItems::coin ? zs::Shape::Cylinder : zs::Shape::Sphere;
    m->size = kind == TypeItems::coin ? zs::Vec3(1.0f, 0.2f, 1.0f) : zs::Vec3(1.3f);
    m->color = kind == TypeItems::coin ? zs::Color::Hex(0xffc61a) : zs::Color::Hex(0x9be7ff);
    // The disc is thin along y (0.2), so a quarter turn about x stands it upright, with its flat
    // faces along z.
    if (kind == TypeItems::coin) m->euler = zs::Vec3(90.0f, 0.0f, 0.0f);
    info->meshShow = mesh;
    o->SetActive(false);
    return o;
}
} // namespace

// Room for all the pick-ups is reserved first, so adding them one by one does not regrow the
// holder's child list. A kind named twice in `items` gets two objects.
void HighItemsController::BuildSkyPools(zs::Engine& e, int coins, const std::vector<TypeItems>& items) {
    zs::GameObject* holder = gameObject();
    holder->ReserveChildren(holder->children().size() + static_cast<size_t>(coins) + items.size());
    for (int i = 0; i < coins; ++i) listCoins.push_back(MakeSkyPickUp(e, holder, TypeItems::coin));
    for (TypeItems k : items) listItems.push_back(MakeSkyPickUp(e, holder, k));
}

// Hides every pick-up and takes back those still hung on a track block.
void HighItemsController::ResetAllItems() {
    for (auto* list : {&listCoins, &listItems})
        for (zs::GameObject* o : *list) {
            if (!o) continue;
            o->SetActive(false);
            if (o->parent() != gameObject()) o->SetParent(gameObject(), false);
        }
}

// Takes back only what hangs on this block. Hiding the block alone would not free its pick-ups:
// their own activeSelf would stay true and the pool searches would keep skipping them.
void HighItemsController::ReleaseFrom(zs::GameObject* block) {
    if (!block) return;
    for (auto* list : {&listCoins, &listItems})
        for (zs::GameObject* o : *list)
            if (o && o->parent() == block) {
                o->SetActive(false);
                o->SetParent(gameObject(), false);
            }
}

void HighItemsController::ReleaseBlock(zs::GameObject* block) {
    if (auto* p = Instance()) p->ReleaseFrom(block);
}

namespace {
// Puts a pooled pick-up at `at` on the newest block and starts it.
void Place(zs::GameObject* o, zs::GameObject* block, const zs::Vec3& at) {
    // The parent is set before the position, so the position given holds under the new block.
    // CallStart comes last, when the pick-up is placed and active.
    o->SetParent(block, false);
    o->SetPosition(at);
    o->SetActive(true);
    if (auto* info = o->GetComponent<ItemInformation>()) info->CallStart();
}
} // namespace

void HighItemsController::FixedUpdate(float) {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Flying()) {
        // The lock makes the reset run once, on the first step of play without a flight, and not
        // again until another flight has cleared it.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    zs::GameObject* block = newestBlock ? newestBlock() : nullptr;
    if (!block || listCoins.empty()) return;
    zs::Random& rnd = engine().random;
    // Draws the length of the next run. The count starts at 1, so a total of 10 is reached after
    // nine more coins.
    auto beginRun = [&] {
        totalCoinLane = rnd.Range(static_cast<int>(std::lround(rangeChange.x)), static_cast<int>(std::lround(rangeChange.y)));
        runCoinLane = 1;
    };
    // An index outside the pool falls back to the first coin, which keeps the lookup below valid.
    if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
    zs::GameObject* c = listCoins[static_cast<size_t>(oldIndexCoins)];
    // An inactive last coin leaves nothing to measure the spacing from, so the line starts afresh
    // at farMaxItems.
    if (!c->activeSelf()) {
        // A new line: in the sky lane of the flight under way.
        if (Modules::mainCharacter)
            if (auto* h = Modules::mainCharacter->GetComponent<HeroController>()) {
                // The rocket is tested before the cable, and the jumper height is what remains.
                // The height found is kept in heighItems for the later coins and items of the
                // line.
                const float fly = Modules::useRocket ? h->jumpRocketHeight
                                  : Modules::useCable ? h->jumpCableHeight
                                                      : h->jumpJumperHeight;
                heighItems = fly + kCoinLift;
            }
        Place(c, block, zs::Vec3(5.0f * static_cast<float>(indexLane), heighItems, farMaxItems));
        beginRun();
        return;
    }
    // The last coin's z is the spacing clock: with farMaxItems 100 and distance 5, the next coin
    // waits until the last is at 95 or nearer.
    if (c->position().z > farMaxItems - distance) return;
    int free = -1;
    for (size_t i = 0; i < listCoins.size(); ++i)
        if (!listCoins[i]->activeSelf()) {
            free = static_cast<int>(i);
            break;
        }
    // With every coin in use nothing is placed and oldIndexCoins stays, so the search is repeated
    // on the next step.
    if (free < 0) return;
    float x = 5.0f * static_cast<float>(indexLane);
    // Lane changes always start or end in the middle, so the non-zero lane gives the side: from 0
    // to 1 the coin is at 2.5, from -1 to 0 at -2.5.
    if (oldLane != indexLane) {
        x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane); // half-way over
        oldLane = indexLane;
    }
    Place(listCoins[static_cast<size_t>(free)], block, zs::Vec3(x, heighItems, farMaxItems));
    oldIndexCoins = free;
    runCoinLane += 1;

    // The test is for equality, so items come at most once per run: with rangeChange.x at 10, when
    // the count reaches 5.
    if (runCoinLane == static_cast<int>(std::lround(rangeChange.x * 0.5f))) {
        const bool trampoline = Modules::useJumper;
        if (trampoline || rnd.Range(0, 100) < percentItems) {
            zs::GameObject* cand[16];
            int n = 0;
            for (zs::GameObject* it : listItems) {
                // Items still out on the track are passed over, and the candidates stop at the
                // size of `cand`.
                if (it->activeSelf() || n == 16) continue;
                const auto* info = it->GetComponent<ItemInformation>();
                const TypeItems k = info ? info->typeItem : TypeItems::coin;
                // A flight other than the trampoline's does not offer the items of these two
                // kinds.
                if (!trampoline && (k == TypeItems::jetpack || k == TypeItems::hoverbike)) continue;
                cand[n++] = it;
            }
            // Two items fill both lanes the coins are not in: with coins in lane -1, they go to 0
            // and 1.
            const bool two = trampoline || rnd.Range(0, 2) == 0;
            int lanes[2];
            int count = 0;
            if (two) {
                if (indexLane == -1) lanes[0] = 0, lanes[1] = 1;
                else if (indexLane == 1) lanes[0] = 0, lanes[1] = -1;
                else lanes[0] = -1, lanes[1] = 1;
                count = 2;
            } else {
                // A single item goes to the middle when the coins are at a side, otherwise to a
                // random side.
                lanes[0] = indexLane != 0 ? 0 : (rnd.Range(0, 2) == 0 ? -1 : 1);
                count = 1;
            }
            // It is all or nothing: when two are wanted and one is free, none is placed.
            if (n >= count)
                for (int k = 0; k < count; ++k) {
                    const int pick = rnd.Range(0, n);
                    zs::GameObject* it = cand[pick];
                    // The last candidate fills the gap, so the same object cannot be picked twice.
                    // With n at 3 and pick 0, entry 2 moves to 0 and n becomes 2.
                    cand[pick] = cand[--n];
                    Place(it, block, zs::Vec3(5.0f * static_cast<float>(lanes[k]), heighItems, farMaxItems));
                }
        }
    }
    // oldLane keeps the lane being left, and the next coin sees the difference and goes half-way.
    // A side lane leads back to the middle, so the line never crosses two lanes at once.
    if (runCoinLane >= totalCoinLane) {
        oldLane = indexLane;
        indexLane = indexLane != 0 ? 0 : (rnd.Range(0, 2) == 0 ? -1 : 1);
        beginRun();
    }
}
