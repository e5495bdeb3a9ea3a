// Headless sound players stay busy for their clip's length; the seeded random source.
#include <gtest/gtest.h>

#include <set>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Random.h"

using namespace zs;

TEST(Audio, PlayersAreBusyForTheClipLengthInRealTime) {
    struct Case {
        float pitch;
        bool loop;
        float scale;
        double busyFor; // seconds
    };
    const Case cases[] = {{1.0f, false, 1.0f, 0.5}, {0.5f, false, 1.0f, 1.0}, {2.0f, false, 1.0f, 0.25},
                          {1.0f, false, 0.0f, 0.5}, {1.0f, true, 1.0f, 1e9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " loop " << c.loop << " scale " << c.scale);
        SimClock clock;
        Engine e(&clock);
        e.time.timeScale = c.scale; // sound goes on while the game is frozen
        AudioClip* clip = e.audio().AddClip({"coin", 0.5f, {}, 44100});
        auto* p = e.CreateObject("sfx")->AddComponent<SoundPlayer>();
        EXPECT_FALSE(p->isPlaying()); // nothing to play
        p->clip = clip;
        p->pitch = c.pitch;
        p->loop = c.loop;
        p->Play();
        double t = 0;
        while (t < 2.0) {
            EXPECT_EQ(p->isPlaying(), t < c.busyFor) << "at " << t;
            e.Frame(0.0625); // exact in binary: no rounding at the clip's end
            t += 0.0625;
        }
        p->Stop();
        EXPECT_FALSE(p->isPlaying());
    }
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random a(42), b(42), c(43);
    bool differs = false;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(-3, 4);
        EXPECT_EQ(x, b.Range(-3, 4));
        differs = differs || x != c.Range(-3, 4);
        ASSERT_GE(x, -3);
        ASSERT_LT(x, 4);
        seen.insert(x);
        const float f = a.Range(0.5f, 1.5f);
        EXPECT_EQ(f, b.Range(0.5f, 1.5f));
        c.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen.size(), 7u); // every value of the range comes up
    EXPECT_EQ(a.Range(5, 5), 5);  // empty range: its lower end
    EXPECT_EQ(a.Range(5, 2), 5);
    a.Seed(42);
    Random fresh(42);
    EXPECT_EQ(a.NextU64(), fresh.NextU64());
}
