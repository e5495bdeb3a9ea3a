// Sound: clips with lengths and players that play them. The rules need only lengths and
// "is playing"; an output back end (SDL mixer, or none when headless) mirrors the players.
// A player stays busy for its clip's length even with no output, because the coin-pitch
// rule chooses free players.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"

namespace zs {
struct AudioClip {
    std::string name;
    float length = 0.0f;            // seconds at pitch 1
    // Mono, 44.1 kHz, 16 bits: half the room of floats (the two tunes alone are 3.6 MB
    // as floats) and as fine as a sound card plays. Empty when never synthesized (headless).
    std::vector<int16_t> samples;
    int sampleRate = 44100;

    static constexpr float kFullScale = 32767.0f;
    static int16_t ToSample(float v) { return static_cast<int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * kFullScale)); }
    float At(size_t i) const { return static_cast<float>(samples[i]) * (1.0f / kFullScale); }
};

class SoundPlayer : public Cloneable<SoundPlayer> {
public:
    const AudioClip* clip = nullptr;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    void Play();
    void Stop();
    bool isPlaying() const;
    double startedAt() const { return startedAt_; }
    uint64_t playCount() const { return playCount_; } // bumps on every Play: back ends see restarts
    void OnDestroy() override;
    void Awake() override;

private:
    double startedAt_ = -1.0;
    bool playing_ = false;
    uint64_t playCount_ = 0;
};

class IAudioOutput {
public:
    virtual ~IAudioOutput() = default;
    // Called once a frame with every live player; the back end starts, stops and re-pitches voices.
    virtual void Sync(const std::vector<SoundPlayer*>& players) = 0;
    virtual void SetPaused(bool paused) = 0;
};

class AudioSystem {
public:
    explicit AudioSystem(Engine* engine = nullptr) : engine_(engine) {}
    AudioClip* AddClip(AudioClip clip);
    AudioClip* FindClip(const std::string& name) const;
    const std::unordered_map<std::string, std::unique_ptr<AudioClip>>& clips() const { return clips_; }
    void SetOutput(IAudioOutput* out) { output_ = out; }
    IAudioOutput* output() const { return output_; }
    void Register(SoundPlayer* p);
    void Unregister(SoundPlayer* p);
    // Real seconds: sound goes on while game time is frozen, as a phone's would.
    double Now() const;
    void Update(); // pushes the players to the output back end

private:
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::vector<SoundPlayer*> players_;
    IAudioOutput* output_ = nullptr;
    Engine* engine_;
};
} // namespace zs
