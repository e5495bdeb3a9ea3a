// Tweens: every curve's end points, the curves named in content, and tweens on objects.
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

using namespace zs;

TEST(Tween, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Casting each integer up to Ease::Spring covers every curve only while Spring is the last
    // enumerator and the values have no gaps.
    for (int i = 0; i <= static_cast<int>(Ease::Spring); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(i);
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-5f);
        // Punch is the one curve that ends where it began, at 0, so it needs its own end value.
        EXPECT_NEAR(Evaluate(e, 1.0f), e == Ease::Punch ? 0.0f : 1.0f, 1e-5f);
        // Out of range progress is held at the ends.
        EXPECT_EQ(Evaluate(e, -0.5f), Evaluate(e, 0.0f));
        EXPECT_EQ(Evaluate(e, 1.5f), Evaluate(e, 1.0f));
    }
}

TEST(Tween, NamedCurvesHaveTheirShape) {
    struct Case {
        const char* name;
        Ease ease;
        float at;
        // Equal bounds pin an exact value up to the 1e-5 tolerance: easeInQuad at 0.5 gives 0.5 *
        // 0.5 = 0.25, and easeOutQuad gives 1 - 0.25 = 0.75.
        float lo, hi; // the value at `at` lies in [lo, hi]
    };
    const Case cases[] = {
        {"linear", Ease::Linear, 0.25f, 0.25f, 0.25f},
        {"easeOutBack", Ease::OutBack, 0.7f, 1.0f, 1.2f},     // overshoots before settling
        {"easeInBack", Ease::InBack, 0.3f, -0.2f, 0.0f},      // pulls back before going
        {"easeInOutBack", Ease::InOutBack, 0.1f, -0.2f, 0.0f},
        {"easeInOutBack", Ease::InOutBack, 0.9f, 1.0f, 1.2f},
        {"easeInOutBack", Ease::InOutBack, 0.5f, 0.5f, 0.5f},
        {"easeInQuad", Ease::InQuad, 0.5f, 0.25f, 0.25f},
        {"easeOutQuad", Ease::OutQuad, 0.5f, 0.75f, 0.75f},
        {"easeInOutSine", Ease::InOutSine, 0.5f, 0.5f, 0.5f},
        {"easeOutBounce", Ease::OutBounce, 0.5f, 0.7f, 0.8f},
        {"easeOutElastic", Ease::OutElastic, 0.1f, 1.0f, 1.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects Spring, so a lookup that returns true without writing its result fails
        // the comparison below.
        Ease e = Ease::Spring;
        ASSERT_TRUE(EaseFromName(c.name, e));
        EXPECT_EQ(e, c.ease);
        const float v = Evaluate(e, c.at);
        EXPECT_GE(v, c.lo - 1e-5f);
        EXPECT_LE(v, c.hi + 1e-5f);
    }
    Ease e = Ease::Linear;
    EXPECT_FALSE(EaseFromName("easeOutWobble", e));
}

namespace {
// Member order matters: the engine takes the clock's address and the object comes from the engine,
// so each must be built after the one it needs.
struct Fixture {
    SimClock clock;
    Engine e{&clock};
    GameObject* obj = e.CreateObject("o");
    void Run(double seconds) {
        // The small slack absorbs rounding in the summed 0.01 steps, so Run(0.15) gives 15 frames
        // and not sometimes 16.
        for (double t = 0; t < seconds - 1e-9; t += 0.01) e.Frame(0.01);
    }
};
} // namespace

TEST(Tween, ReachesItsTargetExactlyAndThenCompletes) {
    struct Case {
        const char* name;
        int kind; // 0 move all, 1 move y, 2 scale, 3 rotate, 4 punch, 5 fade
    };
    const Case cases[] = {{"move", 0}, {"move y", 1}, {"scale", 2}, {"rotate", 3}, {"punch", 4}, {"fade", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Only the fade case reads this rect, through its alpha; the other cases check the
        // object's transform.
        auto* rect = f.obj->AddComponent<UiRect>();
        // Three different nonzero coordinates make a single-axis move that disturbs another axis
        // show up.
        f.obj->localPosition = Vec3(1, 2, 3);
        int done = 0;
        TweenOptions o;
        // OutBack passes its target before settling, so the exact comparisons below prove that the
        // last update lands on the target and not on an overshot value.
        o.ease = Ease::OutBack;
        o.onComplete = [&] { ++done; };
        auto& tw = f.e.tweens();
        switch (c.kind) {
        case 0: tw.MoveLocal(f.obj, Vec3(4, 5, 6), 0.3f, o); break;
        case 1: tw.MoveLocalY(f.obj, 9, 0.3f, o); break;
        case 2: tw.Scale(f.obj, Vec3(2), 0.3f, o); break;
        case 3: tw.RotateLocal(f.obj, Vec3(0, 90, 0), 0.3f, o); break;
        case 4: tw.PunchScale(f.obj, Vec3(0.5f), 0.3f, o); break;
        case 5: tw.Fade(f.obj, 0.0f, 0.3f, o); break;
        }
        f.Run(0.15);
        EXPECT_EQ(done, 0);
        EXPECT_TRUE(tw.IsTweening(f.obj));
        // This brings the total to 0.35 s for a 0.3 s tween; the frames past the end would expose
        // a completion callback that fires twice.
        f.Run(0.2);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(tw.IsTweening(f.obj));
        const Vec3 pos = f.obj->localPosition;
        switch (c.kind) {
        case 0: EXPECT_EQ(pos, Vec3(4, 5, 6)); break;
        case 1: EXPECT_EQ(pos, Vec3(1, 9, 3)); break; // other axes untouched
        case 2: EXPECT_EQ(f.obj->localScale, Vec3(2)); break;
        case 3: EXPECT_EQ(f.obj->localEulerAngles, Vec3(0, 90, 0)); break;
        case 4: EXPECT_EQ(f.obj->localScale, Vec3(1)); break; // back where it started
        case 5: EXPECT_EQ(rect->alpha, 0.0f); break;
        }
    }
}

TEST(Tween, RealTimeTweensRunWhileTheGameIsFrozen) {
    for (bool realTime : {false, true}) {
        Fixture f;
        f.e.time.timeScale = 0.0f;
        TweenOptions o;
        o.realTime = realTime;
        f.e.tweens().MoveLocalX(f.obj, 10, 0.2f, o);
        // The run outlasts the 0.2 s tween, so the real-time move has ended exactly on 10, while
        // the game-time move has not left its start at 0.
        f.Run(0.3);
        EXPECT_EQ(f.obj->localPosition.x, realTime ? 10.0f : 0.0f);
    }
}

TEST(Tween, DelayCancelAndChainingFromCompletion) {
    Fixture f;
    auto& tw = f.e.tweens();
    TweenOptions o;
    o.delay = 0.2f;
    // The second move starts from where the first one ended, begun from its callback.
    o.onComplete = [&] { tw.MoveLocalX(f.obj, 20, 0.1f); };
    // This callback adds a tween from inside another tween's completion, so the tween list must
    // accept new entries while it is being updated.
    tw.MoveLocalX(f.obj, 10, 0.1f, o);
    f.Run(0.15);
    EXPECT_EQ(f.obj->localPosition.x, 0.0f); // still waiting out its delay
    // The total of 0.31 s sits just past the 0.2 s delay plus the 0.1 s move. A longer run would
    // let the chained move carry x beyond 10.
    f.Run(0.16);
    EXPECT_EQ(f.obj->localPosition.x, 10.0f);
    f.Run(0.2);
    EXPECT_EQ(f.obj->localPosition.x, 20.0f);

    int completed = 0;
    TweenOptions c;
    c.onComplete = [&] { ++completed; };
    const TweenId id = tw.MoveLocalX(f.obj, 0, 1.0f, c);
    f.Run(0.1);
    tw.Cancel(id);
    const float x = f.obj->localPosition.x;
    // Only about 0.9 s of the cancelled move was left, so a tween that survived the cancel would
    // both change x and complete within this run.
    f.Run(1.0);
    EXPECT_EQ(f.obj->localPosition.x, x);
    EXPECT_EQ(completed, 0);
    // Passing true makes the cancel run the completion callback inside the call itself: the count
    // is checked with no frame in between.
    tw.Cancel(tw.MoveLocalX(f.obj, 0, 1.0f, c), true);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, ValueTweensAndDestroyedTargets) {
    Fixture f;
    // Starting outside the range 2 to 4 makes the bounds below fail if the callback has not run.
    float v = -1;
    f.e.tweens().Value(2, 4, 0.1f, [&](float x) { v = x; });
    f.e.tweens().MoveLocalX(f.obj, 5, 1.0f);
    f.Run(0.05);
    EXPECT_GT(v, 2.0f);
    EXPECT_LT(v, 4.0f);
    f.e.Destroy(f.obj);
    // The value tween has no target object and runs to its end. The move had about 0.95 s to go,
    // so an empty list means it was dropped and not finished.
    f.Run(0.2);
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(f.e.tweens().size(), 0u); // the move went with its object
}
