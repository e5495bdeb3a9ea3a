// The pick-up effects: a sparkle on each coin as it is revealed, a burst where a coin or an
// item is taken. Pooled: a request takes the first idle effect; with every effect busy
// nothing plays.
#pragma once
#include <vector>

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

class EffectPools : public zs::Component {
public:
    std::vector<PlayParticle*> listParCoins;    // coin sparkles
    std::vector<PlayParticle*> listParEatCoins; // coin taken
    std::vector<PlayParticle*> listParEatItems; // item taken

    void PlayEffectEatCoins(const zs::Vec3& point);
    void PlayEffectEatItems(const zs::Vec3& point);
    void PlayEffectCoin(zs::GameObject* parent);

    void OnDestroy() override;

    // The pools of the scene (on Modules::poolOthers), or null.
    static EffectPools* Instance();
    // Shortcuts that do nothing without pools.
    static void EatCoins(const zs::Vec3& point);
    static void EatItems(const zs::Vec3& point);
    static void Coin(zs::GameObject* parent);
    // Builds the three pools on `holder` with the given sizes and sounds.
    static EffectPools* Build(zs::Engine& e, zs::GameObject* holder, int coins, int eatCoins, int eatItems,
                              const zs::AudioClip* coinSound, const zs::AudioClip* itemSound);
};
