/*
 * Plays short particle effects from fixed pools. Build fills three lists through MakeEffect; a
 * request goes through a static shortcut to Instance, which finds the pools, and then takes the
 * first idle entry, places it and starts it. An entry counts as idle once its first child's
 * emitter stops, so nothing has to be handed back.
 */
#include "runner/Effects.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

namespace {
// Cached by Build or Instance and cleared by OnDestroy, so the pools need not be looked up for
// every effect.
HighItemsController* g_pools = nullptr;

PlayParticle* FirstIdle(const std::vector<PlayParticle*>& pool) {
    for (auto* p : pool)
        if (p && !p->IsPlay()) return p;
    return nullptr;
}

PlayParticle* MakeEffect(zs::Engine& e, zs::GameObject* parent, const char* name, zs::ParticleKind kind,
                         zs::Color color, float duration, const zs::AudioClip* sound) {
    // The emitter goes on a child because Play and IsPlay look for emitters among the children,
    // not on the object itself.
    zs::GameObject* o = e.CreateObject(name, parent);
    zs::GameObject* ps = e.CreateObject("Particles", o);
    auto* em = ps->AddComponent<zs::ParticleEmitter>();
    em->kind = kind;
    em->color = color;
    em->duration = duration;
    auto* pp = o->AddComponent<PlayParticle>();
    pp->audioPlay = sound;
    return pp;
}
} // namespace

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    for (auto* ch : gameObject()->children())
        if (auto* em = ch->GetComponent<zs::ParticleEmitter>()) em->Play();
}

bool PlayParticle::IsPlay() const {
    if (gameObject()->childCount() == 0) return false;
    auto* em = gameObject()->GetChild(0)->GetComponent<zs::ParticleEmitter>();
    return em && em->isPlaying();
}

// With the whole pool busy the sound is dropped along with the burst, since Play starts both.
void HighItemsController::PlayEffectEatCoins(const zs::Vec3& point) {
    if (PlayParticle* p = FirstIdle(listParEatCoins)) {
        p->gameObject()->SetPosition(point);
        p->Play(true);
    }
}

void HighItemsController::PlayEffectEatItems(const zs::Vec3& point) {
    if (PlayParticle* p = FirstIdle(listParEatItems)) {
        p->gameObject()->SetPosition(point);
        p->Play(false);
    }
}

// Hangs the sparkle at the parent's origin so that it moves with it. The emitters are started here
// directly, not through Play, so no sound is requested.
void HighItemsController::PlayEffectCoin(zs::GameObject* parent) {
    if (!parent) return;
    if (PlayParticle* p = FirstIdle(listParCoins)) {
        p->gameObject()->SetParent(parent, false);
        p->gameObject()->localPosition = zs::Vec3(0.0f);
        p->gameObject()->SetActive(true);
        for (auto* ch : p->gameObject()->children())
            if (auto* em = ch->GetComponent<zs::ParticleEmitter>()) em->Play();
    }
}

void HighItemsController::OnDestroy() {
    // Newer pools may already have taken the cache; destroying older ones must not clear it.
    if (g_pools == this) g_pools = nullptr;
}

HighItemsController* HighItemsController::Instance() {
    // Cached pools are returned at once if they belong to the current engine; otherwise the
    // component on poolOthers is looked up and cached.
    if (g_pools && zs::Engine::TryGet() && &g_pools->engine() == zs::Engine::TryGet()) return g_pools;
    if (Modules::poolOthers) g_pools = Modules::poolOthers->GetComponent<HighItemsController>();
    return g_pools;
}

void HighItemsController::EatCoins(const zs::Vec3& point) {
    if (auto* p = Instance()) p->PlayEffectEatCoins(point);
}
void HighItemsController::EatItems(const zs::Vec3& point) {
    if (auto* p = Instance()) p->PlayEffectEatItems(point);
}
void HighItemsController::Coin(zs::GameObject* parent) {
    if (auto* p = Instance()) p->PlayEffectCoin(parent);
}

HighItemsController* HighItemsController::Build(zs::Engine& e, zs::GameObject* holder, int coins, int eatCoins, int eatItems,
                                const zs::AudioClip* coinSound, const zs::AudioClip* itemSound) {
    auto* pools = holder->AddComponent<HighItemsController>();
    for (int i = 0; i < coins; ++i)
        pools->listParCoins.push_back(
            MakeEffect(e, holder, "ParCoin", zs::ParticleKind::CoinSparkle, zs::Color::Hex(0xfff2a8), 0.5f, nullptr));
    for (int i = 0; i < eatCoins; ++i)
        pools->listParEatCoins.push_back(MakeEffect(e, holder, "ParEatCoin", zs::ParticleKind::PickupBurst,
                                                    zs::Color::Hex(0xffd21a), 0.4f, coinSound));
    for (int i = 0; i < eatItems; ++i)
        pools->listParEatItems.push_back(MakeEffect(e, holder, "ParEatItem", zs::ParticleKind::PickupBurst,
                                                    zs::Color::Hex(0x9be7ff), 0.6f, itemSound));
    g_pools = pools;
    return pools;
}
