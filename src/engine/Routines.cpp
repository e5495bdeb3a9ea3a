#include "engine/Routines.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/Web.h"

namespace zs {
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : live_)
        if (e.h) e.h.destroy();
    for (auto& e : pending_)
        if (e.h) e.h.destroy();
}

uint64_t RoutineScheduler::Start(Component* owner, Routine r, const Time& t) {
    Entry e{next_++, owner, r.Release(), t.frameCount};
    if (!e.h) return 0;
    // Runs at once up to its first wait, as a routine started from game code expects.
    if (Step(e, t)) {
        e.h.destroy();
        return e.id;
    }
    (resuming_ ? pending_ : live_).push_back(e);
    return e.id;
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list)
            if (e.id == id && e.h) {
                e.h.destroy();
                e.h = nullptr;
            }
}

void RoutineScheduler::StopAll(const Component* owner) {
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list)
            if (e.owner == owner && e.h) {
                e.h.destroy();
                e.h = nullptr;
            }
}

bool RoutineScheduler::Running(uint64_t id) const {
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list)
            if (e.id == id && e.h) return true;
    return false;
}

void RoutineScheduler::Arm(Entry& e, const Time& t) {
    auto& p = e.h.promise();
    if (p.wait == WaitKind::GameSeconds) p.until = t.time + p.seconds;
    else if (p.wait == WaitKind::RealSeconds) p.until = t.realtimeSinceStartup + p.seconds;
    e.frameStarted = t.frameCount;
}

bool RoutineScheduler::Step(Entry& e, const Time& t) {
    e.h.promise().wait = WaitKind::None;
    e.h.resume();
    if (e.h.done()) return true;
    Arm(e, t);
    return false;
}

void RoutineScheduler::Resume(const Time& t, bool fixedStep) {
    resuming_ = true;
    for (size_t i = 0; i < live_.size(); ++i) {
        Entry& e = live_[i];
        if (!e.h) continue;
        auto& p = e.h.promise();
        bool ready = false;
        switch (p.wait) {
        case WaitKind::None: ready = true; break;
        case WaitKind::NextFrame: ready = !fixedStep && t.frameCount > e.frameStarted; break;
        case WaitKind::NextFixedStep: ready = fixedStep; break;
        case WaitKind::GameSeconds: ready = !fixedStep && t.time >= p.until; break;
        case WaitKind::RealSeconds: ready = !fixedStep && t.realtimeSinceStartup >= p.until; break;
        case WaitKind::Until: ready = !fixedStep && (!p.condition || p.condition()); break;
        case WaitKind::Web: ready = !fixedStep && (!p.request || p.request->done); break;
        case WaitKind::Routine: ready = !fixedStep && !Running(p.routine); break;
        }
        if (!ready) continue;
        Entry copy = e;
        if (Step(copy, t)) {
            if (live_[i].h) live_[i].h.destroy();
            live_[i].h = nullptr;
        } else {
            live_[i].frameStarted = copy.frameStarted;
        }
    }
    resuming_ = false;
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Entry& e) { return !e.h; }), live_.end());
    for (auto& e : pending_) live_.push_back(e);
    pending_.clear();
}
} // namespace zs
