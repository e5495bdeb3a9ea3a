// Our own small mixer: one voice per sound player, mirrored from the players once a frame
// (Sync, main thread) and mixed into the device buffer (Mix, audio thread). Holds no SDL:
// the device glue in SdlAudio feeds it, and tests mix into plain buffers.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/Audio.h"

namespace zs {
class Mixer final : public IAudioOutput {
public:
    explicit Mixer(int deviceRate = 44100) : deviceRate_(deviceRate) {}
    void SetDeviceRate(int rate) { deviceRate_ = rate; }

    // Starts a voice for a player that began playing (or restarted: its play count moved),
    // stops voices whose player stopped or is gone, and follows pitch, volume and loop.
    void Sync(const std::vector<SoundPlayer*>& players) override;
    void SetPaused(bool paused) override;
    bool paused() const { return paused_; }

    // Adds `frames` interleaved frames of `channels` channels to `out` (which it clears first).
    void Mix(float* out, int frames, int channels);
    int activeVoices() const;

private:
    struct Voice {
        const SoundPlayer* player = nullptr;
        const AudioClip* clip = nullptr;
        uint64_t playCount = 0;
        double pos = 0.0; // in clip samples
        float pitch = 1.0f, volume = 1.0f;
        bool loop = false;
        bool finished = false; // ran off the end; kept so the same play is not restarted
        int release = -1;      // samples of fade left after a stop (-1: not stopping)
    };
    static constexpr int kReleaseSamples = 256; // ~6 ms: a stopped sound fades instead of clicking
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    int deviceRate_;
    bool paused_ = false;
};
} // namespace zs
