/*
 * Mixes the sounds of the game's players into a float buffer. Sync rebuilds the voice list from
 * the players' state, and Mix advances each voice and adds it to the output. Both hold mutex_, so
 * they can run on different threads without Mix seeing a half-built list.
 */
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace zs {
void Mixer::Sync(const std::vector<SoundPlayer*>& players) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Voice> next;
    next.reserve(players.size());
    for (const SoundPlayer* p : players) {
        auto it = std::find_if(voices_.begin(), voices_.end(), [p](const Voice& v) { return v.player == p; });
        // A player on an inactive object is silent, as when its object is switched off.
        if (!p || !p->clip || !p->isActiveAndEnabled() || !p->isPlaying()) {
            if (it != voices_.end() && !it->finished) { // fade out what was sounding
                Voice v = *it;
                // A negative release means the voice is not fading. Setting the count just then
                // keeps repeated Syncs from restarting the fade.
                if (v.release < 0) v.release = kReleaseSamples;
                next.push_back(v);
            }
            continue;
        }
        Voice v;
        // The same play of the same clip keeps its position and its finished mark. A new
        // playCount, another clip or a fade under way starts a fresh voice.
        if (it != voices_.end() && it->playCount == p->playCount() && it->clip == p->clip && it->release < 0) {
            v = *it;
        } else {
            v.player = p;
            v.clip = p->clip;
            v.playCount = p->playCount();
        }
        v.release = -1;
        v.pitch = std::clamp(p->pitch, 0.05f, 4.0f);
        v.volume = std::clamp(p->volume, 0.0f, 1.0f);
        v.loop = p->loop;
        next.push_back(v);
    }
    voices_.swap(next);
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = paused;
}

int Mixer::activeVoices() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.finished && v.release < 0; }));
}

void Mixer::Mix(float* out, int frames, int channels) {
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    std::lock_guard<std::mutex> lock(mutex_);
    // The buffer is already silent and no position moves, so sounds resume where they stopped.
    if (paused_) return;
    for (Voice& v : voices_) {
        if (v.finished || !v.clip || v.clip->samples.empty()) continue;
        const auto& s = v.clip->samples;
        const double n = static_cast<double>(s.size());
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device advances
        // by 0.5.
        const double step = v.pitch * static_cast<double>(v.clip->sampleRate) / deviceRate_;
        for (int f = 0; f < frames; ++f) {
            if (v.pos >= n) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // Keeping the overshoot, not resetting to 0, holds the loop's timing.
                v.pos = std::fmod(v.pos, n);
            }
            // Linear interpolation; the next sample wraps for loops so the seam stays smooth.
            const size_t i = static_cast<size_t>(v.pos);
            const float frac = static_cast<float>(v.pos - static_cast<double>(i));
            const size_t j = i + 1 < s.size() ? i + 1 : (v.loop ? 0 : i);
            float gain = v.volume;
            if (v.release >= 0) {
                if (v.release == 0) {
                    v.finished = true;
                    break;
                }
                // The gain falls linearly from full volume to 1/kReleaseSamples of it, and the
                // next frame ends the voice.
                gain *= static_cast<float>(v.release--) / kReleaseSamples;
            }
            const float a = static_cast<float>(s[i]), b = static_cast<float>(s[j]);
            const float value = (a + (b - a) * frac) * (gain * (1.0f / AudioClip::kFullScale));
            for (int c = 0; c < channels; ++c) out[static_cast<size_t>(f) * channels + c] += value;
            v.pos += step;
        }
    }
    // Voices add up, so the sum can leave the -1 to 1 range.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
} // namespace zs
