// Step-wise routines: game-time waits freeze with the game, real-time waits do not; a
// routine stops by handle, from inside itself, and with its owner.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Web.h"

using namespace zs;

namespace {
struct Host : Component {};

// Counts how often a routine's locals were destroyed: a frame destroyed twice or while it
// runs shows up here (and under a sanitizer).
struct Guard {
    int* destroyed;
    explicit Guard(int* d) : destroyed(d) {}
    ~Guard() { ++*destroyed; }
};

struct Log {
    std::vector<int> marks;
    int destroyed = 0;
};

Routine Waits(Log* log, int kind, float seconds) {
    Guard g(&log->destroyed);
    log->marks.push_back(0);
    if (kind == 0) co_await WaitSeconds(seconds);
    else co_await WaitRealSeconds(seconds);
    log->marks.push_back(1);
}

Routine StopsItself(Log* log, Component* owner, RoutineId* self, int how) {
    Guard g(&log->destroyed);
    co_await NextFrame();
    log->marks.push_back(1);
    if (how == 0) owner->StopRoutine(*self);
    else if (how == 1) owner->StopAllRoutines();
    else owner->gameObject()->SetActive(false); // switching the owner off stops its routines
    log->marks.push_back(2); // runs on to its next wait, as a stop from outside would not
    co_await NextFrame();
    log->marks.push_back(3); // never reached
}

Routine Sequence(Log* log, std::shared_ptr<WebRequest> req, bool* flag) {
    log->marks.push_back(1);
    co_await NextFrame();
    log->marks.push_back(2);
    co_await NextFixedStep();
    log->marks.push_back(3);
    co_await WaitUntil([flag] { return *flag; });
    log->marks.push_back(4);
    co_await WaitWeb(req);
    log->marks.push_back(5);
}

Routine Outer(Log* log, Component* owner) {
    log->marks.push_back(1);
    Log* inner = log;
    co_await WaitRoutine(owner->StartRoutine(Waits(inner, 0, 0.1f)));
    log->marks.push_back(2);
}

struct Fixture {
    SimClock clock;
    Engine e{&clock};
    Host* host = e.CreateObject("host")->AddComponent<Host>();
};
} // namespace

TEST(Routines, GameWaitsFreezeRealWaitsDoNot) {
    struct Case {
        const char* name;
        int kind; // 0 game seconds, 1 real seconds
        float scale;
        bool done; // after 1.2 s of frames, asked for 1 s
    };
    const Case cases[] = {
        {"game wait, running", 0, 1.0f, true},
        {"game wait, frozen", 0, 0.0f, false},
        {"game wait, half speed", 0, 0.5f, false},
        {"real wait, running", 1, 1.0f, true},
        {"real wait, frozen", 1, 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Log log;
        f.e.time.timeScale = c.scale;
        f.host->StartRoutine(Waits(&log, c.kind, 1.0f));
        EXPECT_EQ(log.marks, std::vector<int>{0}); // ran to its first wait at once
        for (int i = 0; i < 72; ++i) f.e.Frame(1.0 / 60);
        EXPECT_EQ(log.marks.size(), c.done ? 2u : 1u);
        EXPECT_EQ(log.destroyed, c.done ? 1 : 0);
    }
}

TEST(Routines, WaitEndsOnTheFirstFrameAtOrAfterItsTime) {
    Fixture f;
    Log log;
    f.host->StartRoutine(Waits(&log, 0, 0.5f));
    for (int i = 0; i < 29; ++i) f.e.Frame(1.0 / 60);
    EXPECT_EQ(log.marks.size(), 1u);
    f.e.Frame(1.0 / 60);
    f.e.Frame(1.0 / 60);
    EXPECT_EQ(log.marks.size(), 2u);
}

TEST(Routines, EachWaitKindInTurn) {
    Fixture f;
    Log log;
    bool flag = false;
    auto req = std::make_shared<WebRequest>();
    const RoutineId id = f.host->StartRoutine(Sequence(&log, req, &flag));
    EXPECT_EQ(log.marks, std::vector<int>({1}));
    f.e.Frame(0.001); // a frame with no physics step
    EXPECT_EQ(log.marks, std::vector<int>({1, 2}));
    f.e.Frame(0.001);
    EXPECT_EQ(log.marks.size(), 2u); // still no step
    f.e.Frame(0.02);
    EXPECT_EQ(log.marks, std::vector<int>({1, 2, 3}));
    f.e.Frame(0.02);
    EXPECT_EQ(log.marks.size(), 3u);
    flag = true;
    f.e.Frame(0.02);
    EXPECT_EQ(log.marks.size(), 4u);
    f.e.Frame(0.02);
    EXPECT_EQ(log.marks.size(), 4u);
    EXPECT_TRUE(f.e.routines().Running(id));
    req->done = true;
    f.e.Frame(0.02);
    EXPECT_EQ(log.marks, std::vector<int>({1, 2, 3, 4, 5}));
    EXPECT_FALSE(f.e.routines().Running(id));
}

TEST(Routines, WaitRoutineResumesWhenTheOtherEnds) {
    Fixture f;
    Log log;
    f.host->StartRoutine(Outer(&log, f.host));
    EXPECT_EQ(log.marks, std::vector<int>({1, 0}));
    for (int i = 0; i < 4; ++i) f.e.Frame(0.02);
    EXPECT_EQ(log.marks.size(), 2u);
    for (int i = 0; i < 4; ++i) f.e.Frame(0.02);
    EXPECT_EQ(log.marks, std::vector<int>({1, 0, 1, 2})); // inner done at 0.1 s, then outer
}

TEST(Routines, StoppingFromInsideWaitsForTheNextSuspension) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how == 0 ? "StopRoutine(own id)" : how == 1 ? "StopAllRoutines" : "owner switched off");
        Fixture f;
        Log log;
        RoutineId id = 0;
        id = f.host->StartRoutine(StopsItself(&log, f.host, &id, how));
        for (int i = 0; i < 5; ++i) f.e.Frame(1.0 / 60);
        EXPECT_EQ(log.marks, std::vector<int>({1, 2}));
        EXPECT_EQ(log.destroyed, 1);
        EXPECT_FALSE(f.e.routines().Running(id));
        EXPECT_EQ(f.e.routines().size(), 0u);
    }
}

TEST(Routines, StopByHandleAndWithTheOwner) {
    struct Case {
        const char* name;
        int how; // 0 handle, 1 owner destroyed, 2 owner's object hidden, 3 component disabled
    };
    const Case cases[] = {{"by handle", 0}, {"owner destroyed", 1}, {"object hidden", 2}, {"disabled", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Log log, other;
        const RoutineId id = f.host->StartRoutine(Waits(&log, 0, 0.1f));
        auto* bystander = f.e.CreateObject("other")->AddComponent<Host>();
        bystander->StartRoutine(Waits(&other, 0, 0.1f));
        f.e.Frame(0.02);
        if (c.how == 0) f.host->StopRoutine(id);
        else if (c.how == 1) f.e.Destroy(f.host->gameObject());
        else if (c.how == 2) f.host->gameObject()->SetActive(false);
        else f.host->SetEnabled(false);
        for (int i = 0; i < 10; ++i) f.e.Frame(0.02);
        EXPECT_EQ(log.marks, std::vector<int>{0});
        EXPECT_EQ(log.destroyed, 1);
        EXPECT_EQ(other.marks, std::vector<int>({0, 1})); // the other owner's routine is untouched
    }
}

TEST(Routines, EngineShutdownDestroysSuspendedFramesOnce) {
    Log log;
    {
        Fixture f;
        f.host->StartRoutine(Waits(&log, 0, 100.0f));
        f.e.Frame(0.02);
    }
    EXPECT_EQ(log.destroyed, 1);
}
