// Clips (wrap once or loop, events at times, speed) and animators (triggers, states).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

namespace {
// Records the messages sent to its object in the order they arrive, so a test can count clip
// events. "Restart" is noted first and then starts "crash" from inside the event call itself,
// which puts Play in the middle of the player's own update. With no player set, as in the Animator
// tests, it just listens.
struct Listener : Component {
    std::vector<std::string> heard;
    ClipPlayer* player = nullptr;
    bool Call(std::string_view m) override {
        heard.emplace_back(m);
        if (m == "Restart" && player) player->Play("crash");
        return true;
    }
};

// One object with a listener and a player that knows two clips: "run" loops over 0.5 s, "crash"
// plays once over 1 s. The members are built in the order written, so the clock must stay above
// the engine that takes its address, and the engine above the object.
struct Fixture {
    SimClock clock;
    Engine e{&clock};
    GameObject* obj = e.CreateObject("hero");
    Listener* ears = obj->AddComponent<Listener>();
    ClipPlayer* clips = obj->AddComponent<ClipPlayer>();
    Fixture() {
        ClipDef run{"run", 0.5f, true, {{0.0f, "Step0"}, {0.25f, "Step1"}}};
        ClipDef crash{"crash", 1.0f, false, {{0.4f, "Hit"}, {1.0f, "End"}}};
        clips->AddClip(run);
        clips->AddClip(crash);
        ears->player = clips;
    }
    void Run(double seconds, double frame = 0.01) {
        // The small slack absorbs rounding in the summed steps: without it a t that lands a hair
        // under `seconds` would buy one more frame.
        for (double t = 0; t < seconds - 1e-9; t += frame) e.Frame(frame);
    }
    int Count(const std::string& m) const {
        int n = 0;
        for (auto& h : ears->heard) n += h == m;
        return n;
    }
};
} // namespace

// Counts come from clip time, which is seconds times speed. Looping "run" for 1.2 s passes "Step0"
// at 0, 0.5 and 1.0 and "Step1" at 0.25 and 0.75. At double speed 2.4 s of clip time pass, giving
// five of both. "crash" at half speed reaches 0.75, past "Hit" at 0.4 but short of "End" at 1.0.
TEST(ClipPlayer, WrapAndEventsPerPass) {
    struct Case {
        const char* name;
        const char* clip;
        float speed;
        double seconds;
        double frame;
        int step0, step1, hit, end;
        bool playing;
    };
    const Case cases[] = {
        // Loop of 0.5 s: "Step0" at every start (the first on Play), "Step1" mid-way.
        {"loop", "run", 1.0f, 1.2, 0.01, 3, 2, 0, 0, true},
        {"loop with big frames", "run", 1.0f, 1.2, 0.1, 3, 2, 0, 0, true},
        {"loop at double speed", "run", 2.0f, 1.2, 0.01, 5, 5, 0, 0, true},
        {"once", "crash", 1.0f, 1.5, 0.01, 0, 0, 1, 1, false},
        {"once, half speed, not yet at the end", "crash", 0.5f, 1.5, 0.01, 0, 0, 1, 0, true},
        {"once, one huge frame", "crash", 1.0f, 0.1, 0.1, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, so the listener's counts start from zero.
        Fixture f;
        ASSERT_TRUE(f.clips->Play(c.clip, c.speed));
        f.Run(c.seconds, c.frame);
        EXPECT_EQ(f.Count("Step0"), c.step0);
        EXPECT_EQ(f.Count("Step1"), c.step1);
        EXPECT_EQ(f.Count("Hit"), c.hit);
        EXPECT_EQ(f.Count("End"), c.end);
        EXPECT_EQ(f.clips->IsPlaying(), c.playing);
    }
}

// An unknown clip has length 0 and Play refuses it, leaving nothing playing.
TEST(ClipPlayer, LengthsTimeAndUnknownClips) {
    Fixture f;
    EXPECT_EQ(f.clips->ClipLength("crash"), 1.0f);
    EXPECT_EQ(f.clips->ClipLength("fly"), 0.0f);
    EXPECT_FALSE(f.clips->Play("fly"));
    EXPECT_FALSE(f.clips->IsPlaying());
    f.clips->Play("run");
    f.Run(0.6);
    EXPECT_NEAR(f.clips->time(), 0.1f, 1e-3f); // wrapped
    EXPECT_TRUE(f.clips->IsPlaying("run"));
    // Turning the loop off reaches the pass already under way: from about 0.1 another 0.5 s would
    // lead to 0.6, so the clip stops at its end and its time rests at exactly 0.5.
    EXPECT_TRUE(f.clips->SetClipLoop("run", false));
    f.Run(0.5);
    EXPECT_FALSE(f.clips->IsPlaying());
    EXPECT_EQ(f.clips->time(), 0.5f);
    // Play puts the time back to 0 from the 0.5 left by "run"; with the scale at 0 the frames that
    // follow must add nothing to it.
    f.clips->Play("crash");
    f.e.time.timeScale = 0.0f; // game clips stand still with the game
    f.Run(0.5);
    EXPECT_EQ(f.clips->time(), 0.0f);
}

TEST(ClipPlayer, AnEventThatRestartsTheClipStartsItOver) {
    Fixture f;
    // Adding a clip under a name already in the table replaces the old one, so "crash" now has
    // "Restart" as its sole event.
    f.clips->AddClip(ClipDef{"crash", 1.0f, false, {{0.3f, "Restart"}}});
    f.clips->Play("crash");
    f.Run(0.35);
    EXPECT_EQ(f.Count("Restart"), 1);
    // The restart comes at 0.3 and about 0.05 s remain. A player that stored its old time after
    // sending the event would stand at 0.35 here.
    EXPECT_LT(f.clips->time(), 0.1f); // from the start, not where the old pass was
    f.Run(0.3);
    EXPECT_EQ(f.Count("Restart"), 2);
}

// A copied player shares its clip table: a change to any one of them (wrap mode, a clip
// redefined or added) is that player's own, whichever of them makes it first.
TEST(ClipPlayer, CopiesShareTheirClipsUntilOneChangesThem) {
    Fixture f;
    // Both copies are taken before anything changes, so all three players begin with the same
    // clips.
    GameObject* copyObj = f.e.Instantiate(f.obj);
    GameObject* otherObj = f.e.Instantiate(f.obj);
    auto* copy = copyObj->GetComponent<ClipPlayer>();
    auto* other = otherObj->GetComponent<ClipPlayer>();
    ASSERT_TRUE(copy && other && copy != f.clips);
    EXPECT_TRUE(copy->SetClipLoop("run", false));
    copy->AddClip(ClipDef{"crash", 2.0f, false, {}});
    copy->AddClip(ClipDef{"wave", 0.5f, true, {}});
    // The template still has its looping "run", its 1 s "crash" and no "wave", although the copy
    // changed the table first.
    EXPECT_TRUE(f.clips->ClipLoops("run"));
    EXPECT_FLOAT_EQ(f.clips->ClipLength("crash"), 1.0f);
    EXPECT_FALSE(f.clips->HasClip("wave"));
    EXPECT_FALSE(copy->ClipLoops("run"));
    EXPECT_FLOAT_EQ(copy->ClipLength("crash"), 2.0f);
    // The template changing after the copies were made leaves them as they were.
    f.clips->SetClipLoop("crash", true);
    // This copy has changed nothing itself, so it is the one that would show a write by the
    // template into a table still shared.
    EXPECT_FALSE(other->ClipLoops("crash"));
    EXPECT_TRUE(other->ClipLoops("run"));
    EXPECT_FALSE(copy->ClipLoops("crash"));
}

namespace {
// Builds a panel with two resting states and two timed ones of 0.3 s that lead on to "Open" and
// "Closed" by themselves. A transition with an empty source applies from whatever state the panel
// is in; "TriClose" works from "Open" alone. The new object is handed back through `obj`.
Animator* MakePanel(Engine& e, GameObject*& obj) {
    obj = e.CreateObject("panel");
    auto* a = obj->AddComponent<Animator>();
    a->AddState({"Closed", 0.0f, "", {}});
    a->AddState({"Opening", 0.3f, "Open", {}});
    a->AddState({"Open", 0.0f, "", {}});
    a->AddState({"Closing", 0.3f, "Closed", {{0.3f, "Hidden"}}});
    a->AddTransition({"", "TriOpen", "Opening"});
    a->AddTransition({"Open", "TriClose", "Closing"});
    a->AddTransition({"", "TriReset", "Closed"});
    a->SetDefaultState("Closed");
    return a;
}
} // namespace

TEST(Animator, TriggersMoveBetweenNamedStates) {
    SimClock clock;
    Engine e(&clock);
    GameObject* obj = nullptr;
    Animator* a = MakePanel(e, obj);
    auto* ears = obj->AddComponent<Listener>();
    EXPECT_TRUE(a->IsInState("Closed"));
    a->SetTrigger("TriOpen");
    // The trigger acts within the call, before a frame has run.
    EXPECT_TRUE(a->IsInState("Opening"));
    // 20 frames of 0.02 s make 0.4 s, enough to pass the 0.3 s of "Opening".
    for (int i = 0; i < 20; ++i) e.Frame(0.02);
    EXPECT_TRUE(a->IsInState("Open"));
    // A trigger with no transition from here waits until the state allows it.
    a->SetTrigger("TriClose");
    EXPECT_TRUE(a->IsInState("Closing"));
    for (int i = 0; i < 20; ++i) e.Frame(0.02);
    EXPECT_TRUE(a->IsInState("Closed"));
    // "Hidden" sits at 0.3, the very end of "Closing", and must still be sent once before the
    // state moves on.
    EXPECT_EQ(ears->heard, std::vector<std::string>{"Hidden"});
    a->SetTrigger("TriClose"); // nothing to close: kept
    EXPECT_TRUE(a->IsTriggerSet("TriClose"));
    a->ResetTrigger("TriClose");
    EXPECT_FALSE(a->IsTriggerSet("TriClose"));
    // Play jumps straight to the state without a trigger or transition, which sets up the reset
    // from "Open".
    a->Play("Open");
    a->SetTrigger("TriReset");
    EXPECT_TRUE(a->IsInState("Closed"));
}

// Hiding and showing the object must both return the panel to its default state and drop waiting
// triggers. The second part shows only later, once the panel reaches a state where the old trigger
// would apply.
TEST(Animator, ShowingAgainStartsFromTheDefaultWithoutStaleTriggers) {
    SimClock clock;
    Engine e(&clock);
    GameObject* obj = nullptr;
    Animator* a = MakePanel(e, obj);
    a->SetTrigger("TriOpen");
    for (int i = 0; i < 20; ++i) e.Frame(0.02);
    a->Play("Closing");
    a->SetTrigger("TriClose"); // not consumed: the panel is already closing
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_TRUE(a->IsInState("Closed"));
    a->SetTrigger("TriOpen");
    for (int i = 0; i < 20; ++i) e.Frame(0.02);
    // A "TriClose" still waiting would fire on reaching "Open" at 0.3 s, and at 0.4 s the panel
    // would be in "Closing".
    EXPECT_TRUE(a->IsInState("Open")); // the stale close did not shut it again
}
