// Timed calls by name: order, repeat, cancel, frozen game time, life with the component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"

using namespace zs;

namespace {
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    bool Call(std::string_view m) override {
        if (m != "A" && m != "B" && m != "C") return false;
        log->push_back(std::string(m) + "@" + std::to_string(static_cast<int>(std::lround(engine().time.time * 100))));
        return true;
    }
};

struct Fixture {
    SimClock clock;
    Engine e{&clock};
    std::vector<std::string> log;
    Recorder* r = nullptr;
    Fixture() {
        r = e.CreateObject("r")->AddComponent<Recorder>();
        r->log = &log;
    }
    void Run(double seconds, double frame = 0.01) {
        for (double t = 0; t < seconds - 1e-9; t += frame) e.Frame(frame);
    }
};
} // namespace

TEST(TimedCalls, RunInDueOrderThenSchedulingOrder) {
    Fixture f;
    f.r->Invoke("B", 0.05f);
    f.r->Invoke("A", 0.03f);
    f.r->Invoke("C", 0.05f); // same time as B, scheduled later
    f.r->Invoke("A", 0.15f);
    f.Run(0.2, 0.1); // everything falls due inside the first two frames
    EXPECT_EQ(f.log, (std::vector<std::string>{"A@10", "B@10", "C@10", "A@20"}));
}

TEST(TimedCalls, RepeatCancelAndFrozenTime) {
    struct Case {
        const char* name;
        float first, every;
        float cancelAt;      // < 0: never
        bool cancelAll;
        float freezeFrom;    // < 0: never frozen
        int expected;        // calls in 1.05 s of frames of 0.01 s
    };
    const Case cases[] = {
        {"every 0.1 from 0.1", 0.1f, 0.1f, -1, false, -1, 10},
        {"every 0.25 from 0", 0.0f, 0.25f, -1, false, -1, 5}, // 0 (first frame), .25, .5, .75, 1
        {"cancelled by name", 0.1f, 0.1f, 0.35f, false, -1, 3},
        {"cancelled all", 0.1f, 0.1f, 0.55f, true, -1, 5},
        {"frozen after 0.45", 0.1f, 0.1f, -1, false, 0.455f, 4},
        {"every frame", 0.0f, 0.0f, -1, false, -1, 105},
        {"every frame, frozen after 0.5", 0.0f, 0.0f, -1, false, 0.505f, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.r->InvokeRepeating("A", c.first, c.every);
        f.r->InvokeRepeating("B", 0.0f, 0.3f); // another name on the same component
        int b = 0;
        for (int i = 0; i < 105; ++i) {
            const double now = (i + 1) * 0.01;
            if (c.freezeFrom >= 0 && now > c.freezeFrom) f.e.time.timeScale = 0.0f;
            f.e.Frame(0.01);
            if (c.cancelAt >= 0 && std::abs(now - c.cancelAt) < 0.005) {
                if (c.cancelAll) f.r->CancelInvoke();
                else f.r->CancelInvoke("A");
                EXPECT_FALSE(f.r->IsInvoking("A"));
                EXPECT_EQ(f.r->IsInvoking("B"), !c.cancelAll);
            }
        }
        int a = 0;
        for (auto& s : f.log) (s[0] == 'A' ? a : b)++;
        EXPECT_EQ(a, c.expected);
        EXPECT_GT(b, 0); // "B" kept going until cancelled or frozen
    }
}

TEST(TimedCalls, FunctionOverloadAndSelfRescheduling) {
    Fixture f;
    int n = 0;
    // A call that schedules itself again at once runs once a frame, not forever in one.
    std::function<void()> again = [&] {
        ++n;
        f.r->Invoke("again", 0.0f, again);
    };
    f.r->Invoke("again", 0.0f, again);
    f.Run(0.05);
    EXPECT_EQ(n, 5);
    f.r->CancelInvoke("again");
    f.Run(0.05);
    EXPECT_EQ(n, 5);
}

TEST(TimedCalls, GoWithTheirComponent) {
    Fixture f;
    f.r->InvokeRepeating("A", 0.0f, 0.01f);
    f.Run(0.03);
    const size_t before = f.log.size();
    EXPECT_GT(before, 0u);
    f.e.Destroy(f.r->gameObject()); // takes effect at the end of the frame, but the
    f.Run(0.05);                      // component is already out of reach
    EXPECT_EQ(f.log.size(), before);
    EXPECT_EQ(f.e.timedCalls().size(), 0u);
}

TEST(TimedCalls, DelayCountsFromThePhysicsStepThatAsked) {
    SimClock clock;
    Engine e(&clock);
    struct Stepper : Component {
        double firedAt = -1;
        bool asked = false;
        bool clockIsTheSteps = true;
        void FixedUpdate(float) override {
            const Time& t = engine().time;
            clockIsTheSteps = clockIsTheSteps && t.time == t.fixedTime && t.deltaTime == t.fixedDeltaTime;
            if (!asked) {
                asked = true;
                Invoke("x", 0.1f, [this] { firedAt = engine().time.time; });
            }
        }
    };
    auto* s = e.CreateObject("s")->AddComponent<Stepper>();
    for (int i = 0; i < 8; ++i) e.Frame(0.05);
    // Frame 2 runs the steps at 0.06, 0.08 and 0.10 s while the frame's own time is still
    // 0.05 s: asked at 0.06 s, the call is due at 0.16 s, in the frame that ends at 0.20 s.
    EXPECT_NEAR(s->firedAt, 0.20, 1e-4);
    EXPECT_TRUE(s->clockIsTheSteps); // inside a step, the clock reads the step's time
}

TEST(TimedCalls, ACallThatSchedulesManyAndTestsItselfKeepsItsFunction) {
    Fixture f;
    int runs = 0, seenSelf = 0;
    // Each run schedules enough calls to move the list, and looks itself up by its (long) name.
    const std::string self = "a repeating call with a long name";
    f.r->InvokeRepeating(self, 0.0f, 0.01f, [&] {
        ++runs;
        for (int i = 0; i < 40; ++i) f.r->Invoke("B", 10.0f);
        if (f.r->IsInvoking(self)) ++seenSelf;
        if (runs == 3) f.r->CancelInvoke(self);
    });
    f.Run(0.1);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(seenSelf, 3);
    EXPECT_FALSE(f.r->IsInvoking(self));
    EXPECT_TRUE(f.r->IsInvoking("B"));
}
