/*
 * Checks the game's sound clips from two sides: the loader that fills the shared clip pointers in
 * Modules, and the recipe parser and synthesizer beneath it. Each loader test builds its own
 * engine on a simulated clock, loads first, and then walks the bound pointers. The synthesizer
 * tests need no engine, as they feed recipe text or note names straight in.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/state/AudioClips.h"
#include "core/state/Modules.h"
#include "engine/AudioSynth.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

namespace {

// Copies the pointers as they stand at the call, so call it after LoadAudioClips; a list taken
// earlier would not follow a later rebinding. A clip left out here escapes the checks of all three
// loader tests.
std::vector<const AudioClip*> BoundClips() {
    return {Modules::audioBackgrond, Modules::audioRoadBonus, Modules::audioButton, Modules::audioTapPlay,
            Modules::audioOpenBox, Modules::audioSwipeMove, Modules::audioSwipeUp, Modules::audioSwipeDown,
            Modules::audioUpSkis, Modules::audioCollider, Modules::audioColliderDie, Modules::audioSurprise,
            Modules::audioShowMessage, Modules::audioRocket, Modules::audioCable, Modules::audioTrapoline,
            Modules::audioBrokenGlass, Modules::audioParReborn, Modules::audioParColSkis, Modules::audioBonusText,
            Modules::audioEatBonusBox, Modules::audioPoStart, Modules::audioPoNear, Modules::audioPoFar,
            Modules::audioHighScore, Modules::audioKeyCollectingSound, Modules::audioScratchCard};
}
} // namespace

TEST(AudioClips, EveryClipHasARecipeAndLengthsNeedNoSamples) {
    SimClock clock;
    Engine engine(&clock);
    // With false, clips get their length from the recipe alone and their samples stay empty.
    const int made = LoadAudioClips(engine, ZANTHOR_DATA_DIR, false);
    EXPECT_EQ(made, 40); // 27 game sounds and 13 character voices
    for (const AudioClip* c : BoundClips()) {
        // ASSERT rather than EXPECT, because the next lines dereference the pointer.
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->length, 0.03f) << c->name;
        EXPECT_TRUE(c->samples.empty()) << c->name;
    }
    // Two different tunes: the bonus road must be heard as a change.
    EXPECT_GT(Modules::audioBackgrond->length, 4.0f);
    EXPECT_GT(Modules::audioRoadBonus->length, 4.0f);
    EXPECT_NE(Modules::audioBackgrond->length, Modules::audioRoadBonus->length);
    EXPECT_LT(Modules::audioButton->length, 0.2f); // a click, not a tune
}

TEST(AudioClips, SynthesizedSamplesMatchTheLengthAndStayInRange) {
    SimClock clock;
    Engine engine(&clock);
    LoadAudioClips(engine, ZANTHOR_DATA_DIR, true);
    for (const AudioClip* c : BoundClips()) {
        ASSERT_NE(c, nullptr);
        // A sample count is whole while length times rate need not be, hence the slack of two
        // samples.
        EXPECT_NEAR(static_cast<double>(c->samples.size()), c->length * c->sampleRate, 2.0) << c->name;
        float peak = 0;
        for (size_t i = 0; i < c->samples.size(); ++i) peak = std::max(peak, std::fabs(c->At(i)));
        EXPECT_GT(peak, 0.05f) << c->name << " is silent";
        EXPECT_LE(peak, 1.0f) << c->name;
    }
    // The music loops: its last samples must be near silence or the seam clicks.
    const AudioClip& music = *Modules::audioBackgrond;
    for (size_t i = music.samples.size() - 64; i < music.samples.size(); ++i) EXPECT_LT(std::fabs(music.At(i)), 0.05f);
}

TEST(AudioClips, MissingRecipeFileGivesSilentClipsNotNulls) {
    SimClock clock;
    Engine engine(&clock);
    // Zero counts the recipes made, yet each bound pointer must still lead to a clip of positive
    // length.
    EXPECT_EQ(LoadAudioClips(engine, "/nonexistent", true), 0);
    for (const AudioClip* c : BoundClips()) {
        ASSERT_NE(c, nullptr);
        EXPECT_GT(c->length, 0.0f);
    }
}

TEST(AudioSynth, BadLinesAreSkippedAndBadNumbersFallBack) {
    // Only the last two lines survive: "lonely" has no kind, "bogus" is no known kind, and "dur"
    // lacks its value. The unreadable f0=abc costs "ok" only that number, not the whole recipe.
    const auto recipes = ParseClipRecipes("# comment\n"
                                          "lonely\n"
                                          "x bogus dur=1\n"
                                          "y blip dur\n"
                                          "ok blip f0=abc dur=0.25\n"
                                          "chord chime notes=C5,E5,G5 step=0.1 dur=0.5\n",
                                          "test");
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].name, "ok");
    EXPECT_FLOAT_EQ(RecipeLength(recipes[0]), 0.25f);
    // Three notes start 0.1 apart, so the last begins at 0.2 and rings for 0.5.
    EXPECT_FLOAT_EQ(RecipeLength(recipes[1]), 0.7f); // two steps, then the last note's length
    const AudioClip a = SynthesizeClip(recipes[0], true), b = SynthesizeClip(recipes[0], true);
    EXPECT_EQ(a.samples, b.samples); // deterministic
}

TEST(AudioSynth, NoteNames) {
    const struct {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440.0f}, {"C4", 261.63f}, {"C#5", 554.37f}, {"Eb3", 155.56f}, {"A0", 27.5f}, {"H2", 0}, {"C", 0}, {"Cx4", 0}};
    // Names that don't parse give 0: an unknown letter (H2), a missing octave (C), a bad
    // accidental (Cx4).
    for (const auto& c : cases) EXPECT_NEAR(NoteFrequency(c.name), c.hz, 0.05f) << c.name;
}
