// The character files: the shipped unicorn loads clean and plays brisk; every content error
// is reported with file, line and entry and leaves the default in place.
#include <gtest/gtest.h>

#include "runner/CharacterData.h"
#include "runner/HeroLook.h"

TEST(CharacterData, ShippedCharacterLoadsCleanWithEveryClipPosed) {
    CharacterData d;
    testing::internal::CaptureStderr();
    const int errors = LoadCharacterFile(CharacterDataDir() + "/001.txt", d);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors, 0) << log;
    EXPECT_EQ(d.code, "001");
    EXPECT_EQ(d.codeBody, "N01");
    // Goes through every clip list by member pointer, so a list added to Fields() is checked
    // without changing this test. Each name needs both a definition in the file and a pose to
    // draw.
    for (const auto& f : HeroClipSet::Fields())
        for (const auto& name : d.clips.*f.member) {
            EXPECT_NE(d.FindClip(name), nullptr) << f.name;
            HeroPose p;
            EXPECT_TRUE(HeroPoseFor(name, 0.5f, p)) << name;
        }
    EXPECT_EQ(d.clips.aniJumpNormal.size(), 2u); // two jump variants drawn at random
    // Brisk: the lane change and the roll the players feel.
    const HeroTuning& t = d.tuning;
    // Seconds for one lane change: the distance divided by the scaled speed. A distance of 5 at an
    // effective 25 would take 0.2 s, in the middle of the allowed range.
    const float lane = t.moveLeftRight / (t.numSpeedAct * t.speedMoveLeftRight);
    EXPECT_GE(lane, 0.15f);
    EXPECT_LE(lane, 0.25f);
    // Playing a clip at numSpeedAni shortens it, so its length is divided by that speed.
    EXPECT_FLOAT_EQ(d.FindClip(d.clips.aniDownNormal[0])->length / t.numSpeedAni, 0.7f);
    EXPECT_TRUE(d.FindClip(d.clips.aniRunNormal[0])->loop);
    EXPECT_FALSE(d.FindClip(d.clips.aniDownNormal[0])->loop);
}

TEST(CharacterData, RosterHoldsTheShippedCharacters) {
    const auto roster = LoadCharacterRoster();
    ASSERT_FALSE(roster.empty());
    EXPECT_EQ(roster.front().code, "001");
    for (const auto& c : roster) EXPECT_FALSE(c.clipDefs.empty()) << c.code;
}

TEST(CharacterData, ContentErrorsNameFileLineAndEntryAndKeepTheDefault) {
    struct Case {
        // The rows cover a value that is no number, values and names that are not accepted, a bad
        // clip length or mode, and a clip used without ever being defined. In the event row the
        // event at 0.9 lies beyond the clip's length of 0.5.
        const char* line;
        const char* mentions;
    } cases[] = {
        {"tune speedJumpNormal fast", "speedJumpNormal"},
        {"tune speedJumpNormal -2", "speedJumpNormal"},
        {"tune jumpHigher 3", "jumpHigher"},
        {"clip aniRunNormal gallop -1 loop", "aniRunNormal"},
        {"clip aniRunNormal gallop 0.5 sometimes", "aniRunNormal"},
        {"clip aniRunFaster gallop 0.5 loop", "aniRunFaster"},
        {"clip aniRunMagnet neverDefined", "aniRunMagnet"},
        {"clip aniRunNormal gallop 0.5 loop event 0.9 Step", "aniRunNormal"},
        {"look body pink", "look"},
        {"dance 3", "dance"},
    };
    for (const auto& c : cases) {
        CharacterData d;
        const std::string text = std::string("character 002\n") + c.line + "\n";
        testing::internal::CaptureStderr();
        const int errors = ParseCharacterText(text, "bad.txt", d);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_GE(errors, 1) << c.line;
        EXPECT_NE(log.find(std::string("bad.txt:2: ") + c.mentions), std::string::npos) << c.line << "\n" << log;
        EXPECT_EQ(d.tuning.speedJumpNormal, HeroTuning{}.speedJumpNormal) << c.line;
        // A rejected line must leave nothing behind: a list filled in before the error was found
        // would fail here.
        EXPECT_TRUE(d.clips.aniRunNormal.empty()) << c.line;
    }
}

TEST(CharacterData, EventsAndSharedClipsAreRead) {
    CharacterData d;
    testing::internal::CaptureStderr();
    ParseCharacterText("clip aniRunNormal gallop 0.5 loop event 0.25 Step event 0.5 Step # why\n"
                       "clip aniRunMagnet gallop\n",
                       "t.txt", d);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(d.FindClip("gallop"), nullptr);
    EXPECT_EQ(d.FindClip("gallop")->events.size(), 2u);
    EXPECT_FLOAT_EQ(d.FindClip("gallop")->events[0].time, 0.25f);
    // The second line names gallop without a length, so it reuses the first definition and adds
    // none. The text after # is ignored.
    EXPECT_EQ(d.clipDefs.size(), 1u);
    EXPECT_EQ(d.clips.aniRunMagnet, ClipList{"gallop"});
    // A copy (a hero copied for a page) shares the lists; adding to one leaves the other.
    CharacterData copy = d;
    copy.clips.aniRunMagnet.push_back("trot");
    d.clips.aniRunNormal.push_back("canter");
    EXPECT_EQ(d.clips.aniRunMagnet, ClipList{"gallop"});
    EXPECT_EQ(copy.clips.aniRunMagnet, (ClipList{"gallop", "trot"}));
    EXPECT_EQ(copy.clips.aniRunNormal, ClipList{"gallop"});
    EXPECT_EQ(d.clips.aniRunNormal, (ClipList{"gallop", "canter"}));
}

TEST(CharacterData, MissingFileOrForeignCodeFallsBackToTheDefaults) {
    testing::internal::CaptureStderr();
    // A code that is not a plain name yields the default character, seen here by its lack of
    // clips.
    const CharacterData far = LoadCharacter("../001");
    CharacterData none;
    const int errors = LoadCharacterFile(CharacterDataDir() + "/999.txt", none);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(far.clipDefs.empty());
    // A file that can't be found counts as exactly one error, and its name must appear in the log.
    EXPECT_EQ(errors, 1);
    EXPECT_NE(log.find("999.txt"), std::string::npos);
    EXPECT_EQ(none.tuning.moveLeftRight, 5.0f);
}
