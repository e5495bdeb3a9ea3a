// The pick-up effects: a sparkle on each coin as it is revealed, a burst where a coin or an
// item is taken. Pooled: a request takes the first idle effect; with every effect busy
// nothing plays.
#pragma once
#include <vector>

#include "core/state/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
class Engine;
struct AudioClip;
} // namespace zs

// An effect object: its children hold the particles; its sound plays with it.
class PlayParticle : public zs::Cloneable<PlayParticle> {
public:
    const zs::AudioClip* audioPlay = nullptr;
    void Play(bool isCoins);
    bool IsPlay() const; // the first child's particles are playing
};

// The sky-coin controller on Modules::poolOthers: the pick-up effect pools, and the line of
// coins (with a sky item now and then) laid in the sky lane while a flight is under way.
// The sky coins and items are the pool's own: they hang under the newest track block to
// move with it, and come back under the pool when that block is hidden or recycled.
class HighItemsController : public zs::Component {
public:
    // --- the sky line (SkyLine.cpp)
    // The sky lane sits a coin's lift above where the flights fly (the characters' flight
    // height, 20): the line is set from the hero's tuning when a line begins.
    float heighItems = 21.0f;
    float farMaxItems = 50.0f;
    zs::Vec2 rangeChange{15.0f, 30.0f};
    int percentItems = 5;
    float distance = 5.0f;
    std::vector<zs::GameObject*> listCoins, listItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0, runCoinLane = 0, totalCoinLane = 15, indexLane = 0, oldLane = 0;
    // The newest block of the track (set where the game is assembled); null: nothing laid.
    zs::GameObject* (*newestBlock)() = nullptr;

    void ResetAllItems();
    void FixedUpdate(float dt) override;
    // Hands back every sky coin and item on `block` (hidden or recycled by the track).
    void ReleaseFrom(zs::GameObject* block);
    static void ReleaseBlock(zs::GameObject* block); // does nothing without pools
    // The sky pools: `coins` coins and one item of each kind, hidden under the holder.
    void BuildSkyPools(zs::Engine& e, int coins, const std::vector<TypeItems>& items);

    std::vector<PlayParticle*> listParCoins;    // coin sparkles
    std::vector<PlayParticle*> listParEatCoins; // coin taken
    std::vector<PlayParticle*> listParEatItems; // item taken

    void PlayEffectEatCoins(const zs::Vec3& point);
    void PlayEffectEatItems(const zs::Vec3& point);
    void PlayEffectCoin(zs::GameObject* parent);

    void OnDestroy() override;

    // The pools of the scene (on Modules::poolOthers), or null.
    static HighItemsController* Instance();
    // Shortcuts that do nothing without pools.
    static void EatCoins(const zs::Vec3& point);
    static void EatItems(const zs::Vec3& point);
    static void Coin(zs::GameObject* parent);
    // Builds the three pools on `holder` with the given sizes and sounds.
    static HighItemsController* Build(zs::Engine& e, zs::GameObject* holder, int coins, int eatCoins, int eatItems,
                              const zs::AudioClip* coinSound, const zs::AudioClip* itemSound);
};
