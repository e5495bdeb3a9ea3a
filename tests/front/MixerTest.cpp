/*
 * Plays a short synthetic ramp through the mixer and checks the samples that come out, with no
 * audio device involved. A test changes the player, hands it to the mixer with Sync, then pulls
 * frames with Mix. Because the ramp climbs by a fixed step, a sample's level tells which clip
 * position was played.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/Mixer.h"
#include "engine/AudioSynth.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

namespace {
struct Fixture {
    static constexpr int kStep = 33;                                   // a ramp's rise a sample,
    static constexpr float kStepValue = kStep / AudioClip::kFullScale; // about 0.001
    SimClock clock;
    Engine engine{&clock};
    AudioClip clip;
    SoundPlayer* player = nullptr;
    Mixer mixer{44100};
    Fixture() {
        clip.name = "ramp";
        clip.sampleRate = 44100;
        clip.samples.resize(441); // 10 ms rising ramp: positions are easy to read back
        // Starts at 33 rather than 0, so a playing voice is never mistaken for silence; the last
        // value, 33 * 441 = 14553, still fits int16_t.
        for (size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = static_cast<int16_t>(kStep * (i + 1));
        clip.length = 0.01f;
        player = engine.CreateObject("p")->AddComponent<SoundPlayer>();
        player->clip = &clip;
    }
    void Sync() { mixer.Sync({player}); }
    // Two interleaved floats a frame: frame i has its first channel at index 2 * i.
    std::vector<float> Mix(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames, 2);
        return out;
    }
    // Sums magnitudes so that opposite signs can't cancel: 0 means total silence.
    static float Energy(const std::vector<float>& v) {
        float e = 0;
        for (float s : v) e += std::fabs(s);
        return e;
    }
};
} // namespace

TEST(Mixer, FollowsPlayStopAndRestart) {
    Fixture f;
    f.Sync();
    EXPECT_EQ(f.Fixture::Energy(f.Mix(64)), 0.0f); // nothing plays yet
    f.player->Play();
    f.Sync();
    auto a = f.Mix(4);
    EXPECT_FLOAT_EQ(a[0], Fixture::kStepValue); // starts at the clip's first sample, both channels
    EXPECT_FLOAT_EQ(a[1], Fixture::kStepValue);
    f.Mix(100);
    f.player->Play(); // a restart: the play count moves, so the voice starts over
    f.Sync();
    // 104 frames were already mixed, so a voice that simply went on would give 105 steps here, not
    // one.
    EXPECT_FLOAT_EQ(f.Mix(1)[0], Fixture::kStepValue);
    f.player->loop = true;
    f.Mix(200);
    f.player->Stop();
    f.Sync();
    const auto fade = f.Mix(300); // a stop fades out over a few milliseconds instead of clicking
    EXPECT_GT(std::fabs(fade[0]), 0.0f);
    // Unfaded, the ramp would be higher here: sample 402 against 202 at the stop.
    EXPECT_LT(std::fabs(fade[2 * 200]), std::fabs(fade[0]));
    EXPECT_EQ(fade[2 * 299], 0.0f);
    EXPECT_EQ(Fixture::Energy(f.Mix(64)), 0.0f);
    EXPECT_EQ(f.mixer.activeVoices(), 0);
}

TEST(Mixer, PitchVolumeLoopAndPause) {
    const struct {
        float pitch, volume;
        bool loop;
        // 441 samples divided by the pitch: at 2.0 that is 220.5, rounded up to 221. The loop's -1
        // is not read.
        int framesToEnd; // device frames until a one-shot ends
    } cases[] = {{1.0f, 1.0f, false, 441}, {2.0f, 0.5f, false, 221}, {0.5f, 1.0f, false, 882}, {1.0f, 1.0f, true, -1}};
    for (const auto& c : cases) {
        Fixture f;
        f.player->pitch = c.pitch;
        f.player->volume = c.volume;
        f.player->loop = c.loop;
        f.player->Play();
        f.Sync();
        const auto first = f.Mix(1);
        EXPECT_NEAR(first[0], Fixture::kStepValue * c.volume, 1e-6f);
        auto rest = f.Mix(2000);
        // One past the last frame that sounds; the check below adds 1 for the frame already taken
        // in first.
        const int last = [&] {
            for (int i = 1999; i >= 0; --i)
                if (rest[static_cast<size_t>(i) * 2] != 0.0f) return i + 1;
            return 0;
        }();
        if (c.loop) EXPECT_EQ(last, 2000) << "a loop never ends";
        else EXPECT_NEAR(last + 1, c.framesToEnd, 2) << "pitch " << c.pitch;
    }
    Fixture f;
    f.player->loop = true;
    f.player->Play();
    f.Sync();
    f.mixer.SetPaused(true);
    EXPECT_EQ(Fixture::Energy(f.Mix(64)), 0.0f);
    f.mixer.SetPaused(false);
    EXPECT_GT(Fixture::Energy(f.Mix(64)), 0.0f);
}

TEST(Mixer, APlayerThatIsGoneOrSwitchedOffIsSilent) {
    Fixture f;
    f.player->loop = true;
    f.player->Play();
    f.Sync();
    EXPECT_EQ(f.mixer.activeVoices(), 1);
    f.player->gameObject()->SetActive(false);
    f.Sync();
    EXPECT_EQ(f.mixer.activeVoices(), 0);
    // Play isn't called again: switching the object back on is enough.
    f.player->gameObject()->SetActive(true);
    f.Sync();
    EXPECT_EQ(f.mixer.activeVoices(), 1);
    // The player is still active and playing; being left out of the list is what ends its voice.
    f.mixer.Sync({});
    EXPECT_EQ(f.mixer.activeVoices(), 0);
}
