// The pick-up sounds: a short synthesized tone per kind, made once per engine, and the
// shared one-shot players when the scene has none. The coin chime climbs in pitch through
// Modules::PlayAudioClipFree.
#pragma once
#include "core/state/Enums.h"

namespace zs {
class Engine;
struct AudioClip;
} // namespace zs

namespace ItemSounds {
// Makes the clips, fills the record's pick-up and board sounds that are unset and gives
// Modules::audioSource four players when it is empty.
void Build(zs::Engine& e);
const zs::AudioClip* Coin();
const zs::AudioClip* ForKind(TypeItems kind); // null for kinds without a sound of their own
void PlayPickUp(TypeItems kind);
} // namespace ItemSounds
