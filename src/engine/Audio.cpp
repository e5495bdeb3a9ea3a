/*
 * Keeps each sound player's busy state on the engine's real-time clock, owns the clips by name,
 * and hands the registered players to the output back end on Update.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/Engine.h"

namespace zs {
void SoundPlayer::Awake() { engine().audio().Register(this); }
void SoundPlayer::OnDestroy() { engine().audio().Unregister(this); }

void SoundPlayer::Play() {
    if (!clip) return;
    startedAt_ = engine().audio().Now();
    playing_ = true;
    ++playCount_;
}

void SoundPlayer::Stop() { playing_ = false; }

bool SoundPlayer::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // The floor keeps a zero or negative pitch from dividing by zero or ending the sound at once.
    // A 0.4 s clip at pitch 2 is busy for 0.2 s.
    const float p = pitch > 0.01f ? pitch : 0.01f;
    return engine().audio().Now() - startedAt_ < clip->length / p;
}

AudioClip* AudioSystem::AddClip(AudioClip clip) {
    auto c = std::make_unique<AudioClip>(std::move(clip));
    AudioClip* raw = c.get();
    // Adding a name again frees the earlier clip, so no player may still point to it.
    clips_[raw->name] = std::move(c);
    return raw;
}

AudioClip* AudioSystem::FindClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

void AudioSystem::Register(SoundPlayer* p) { players_.push_back(p); }
void AudioSystem::Unregister(SoundPlayer* p) { players_.erase(std::remove(players_.begin(), players_.end(), p), players_.end()); }
double AudioSystem::Now() const { return (engine_ ? *engine_ : Engine::Get()).time.realtimeSinceStartup; }
void AudioSystem::Update() {
    if (output_) output_->Sync(players_);
}
} // namespace zs
