/*
 * Synthesizes short sine sweeps and hands them out as pick-up sounds. Build comes first: it
 * registers one clip per row of kTones with the engine's audio, then points the record's empty
 * sound slots at them and adds players if there are none. After that ForKind and Coin look clips
 * up by name, and PlayPickUp passes the result to Modules::PlayAudioClipFree. The clip names are
 * the only link between table and lookups, so a renamed row must be renamed there too.
 */
#include "runner/ItemSounds.h"

#include <cmath>
#include <map>

#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/Engine.h"

namespace {
struct Tone {
    const char* name;
    float f0, f1, seconds; // start and end frequency (a sweep), length
};

// Each kind its own short figure: rising for power-ups, bright for keys, low for boxes.
const Tone kTones[] = {
    {"sfx_coin", 1320.0f, 1760.0f, 0.12f},   {"sfx_key", 990.0f, 1980.0f, 0.25f},
    {"sfx_sneaker", 440.0f, 880.0f, 0.3f},   {"sfx_magnet", 300.0f, 600.0f, 0.35f},
    {"sfx_jetpack", 180.0f, 720.0f, 0.5f},   {"sfx_trampoline", 260.0f, 1040.0f, 0.4f},
    {"sfx_xpoint", 660.0f, 1320.0f, 0.3f},   {"sfx_hoverboard", 520.0f, 780.0f, 0.3f},
    {"sfx_booster", 700.0f, 1400.0f, 0.25f}, {"sfx_headstart", 400.0f, 1200.0f, 0.35f},
    {"sfx_box", 220.0f, 330.0f, 0.35f},      {"sfx_hoverbike", 150.0f, 600.0f, 0.5f},
    {"sfx_collect", 880.0f, 1320.0f, 0.2f},  {"sfx_upskis", 330.0f, 990.0f, 0.3f},
};

// Returns the clip already registered under this name if there is one, so calling Build again adds
// no duplicates and a clip registered earlier under the same name wins.
const zs::AudioClip* Make(zs::AudioSystem& a, const Tone& t) {
    if (const zs::AudioClip* c = a.FindClip(t.name)) return c;
    zs::AudioClip clip;
    clip.name = t.name;
    clip.length = t.seconds;
    const int n = static_cast<int>(t.seconds * static_cast<float>(clip.sampleRate));
    clip.samples.resize(static_cast<size_t>(n));
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) / static_cast<float>(n);
        const float f = t.f0 + (t.f1 - t.f0) * k;
        // The phase is summed sample by sample because the frequency changes along the way:
        // sfx_coin is at 1540 Hz halfway from 1320 to 1760. Computing the sine from time times the
        // current frequency would sweep too far.
        phase += 2.0 * 3.14159265358979 * f / clip.sampleRate;
        // Fades in over the first 200 samples and falls linearly towards zero at the end, so the
        // tone neither starts nor stops with a click.
        const float env = (1.0f - k) * std::min(1.0f, static_cast<float>(i) / 200.0f);
        clip.samples[static_cast<size_t>(i)] = zs::AudioClip::ToSample(0.35f * env * static_cast<float>(std::sin(phase)));
    }
    return a.AddClip(std::move(clip));
}

const zs::AudioClip* Clip(const char* name) {
    zs::Engine* e = zs::Engine::TryGet();
    return e ? e->audio().FindClip(name) : nullptr;
}
} // namespace

namespace ItemSounds {
void Build(zs::Engine& e) {
    for (const Tone& t : kTones) Make(e.audio(), t);
    auto fill = [](const zs::AudioClip*& slot, const char* name) {
        if (!slot) slot = Clip(name);
    };
    fill(Modules::audioKeyCollectingSound, "sfx_key");
    fill(Modules::audioRocket, "sfx_jetpack");
    fill(Modules::audioCable, "sfx_hoverbike");
    fill(Modules::audioTrapoline, "sfx_trampoline");
    fill(Modules::audioUpSkis, "sfx_upskis");
    fill(Modules::audioEatBonusBox, "sfx_box");
    if (Modules::audioSource.empty()) {
        zs::GameObject* holder = e.CreateObject("ItemSoundPlayers");
        for (int i = 0; i < 4; ++i) Modules::audioSource.push_back(holder->AddComponent<zs::SoundPlayer>());
    }
}

const zs::AudioClip* Coin() { return Clip("sfx_coin"); }

const zs::AudioClip* ForKind(TypeItems kind) {
    switch (kind) {
    // The key goes through the record's slot first, so a sound the scene set there is preferred to
    // the synthesized one.
    case TypeItems::key: return Modules::audioKeyCollectingSound ? Modules::audioKeyCollectingSound : Clip("sfx_key");
    case TypeItems::sneaker: return Clip("sfx_sneaker");
    case TypeItems::magnet: return Clip("sfx_magnet");
    case TypeItems::xpoint: return Clip("sfx_xpoint");
    case TypeItems::hoverboard: return Clip("sfx_hoverboard");
    case TypeItems::scoreBooster: return Clip("sfx_booster");
    case TypeItems::headStart: return Clip("sfx_headstart");
    case TypeItems::mysteryBox: return Clip("sfx_box");
    case TypeItems::missions:
    case TypeItems::challenge:
    case TypeItems::hearts:
    case TypeItems::magicStick:
    case TypeItems::crown:
    case TypeItems::campanians:
    case TypeItems::carrots: return Clip("sfx_collect");
    default: return nullptr; // flights and the bonus road play their own take-off sounds
    }
}

void PlayPickUp(TypeItems kind) { Modules::PlayAudioClipFree(ForKind(kind), false); }
} // namespace ItemSounds
