#include "engine/Routines.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/Web.h"

namespace zs {
RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    std::vector<Routine::Handle> doomed;
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list) {
            if (e.h && !MarkIfActive(e.id, nullptr)) doomed.push_back(e.h);
            e.h = nullptr;
        }
    live_.clear();
    pending_.clear();
    for (auto h : doomed) h.destroy();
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

// A routine that is running right now (it, or one it started, asked to stop it) is only
// marked; Step destroys it when it has suspended.
bool RoutineScheduler::MarkIfActive(uint64_t id, const Component* owner) {
    bool any = false;
    for (auto& a : active_)
        if ((owner && a.owner == owner) || (!owner && a.id == id)) {
            a.stop = true;
            any = true;
        }
    return any;
}

void RoutineScheduler::Stop(uint64_t id) {
    if (id == 0) return;
    const bool running = MarkIfActive(id, nullptr);
    Routine::Handle doomed = nullptr; // ids are never reused: one entry at most
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list)
            if (e.id == id && e.h) {
                if (!running) doomed = e.h;
                e.h = nullptr;
            }
    // Destroyed after the walk: a frame's destructors may start or stop routines.
    if (doomed) doomed.destroy();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (!owner) return;
    MarkIfActive(0, owner);
    std::vector<Routine::Handle> doomed;
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list)
            if (e.owner == owner && e.h) {
                bool running = false;
                for (auto& a : active_) running = running || a.id == e.id;
                if (!running) doomed.push_back(e.h);
                e.h = nullptr;
            }
    for (auto h : doomed) h.destroy();
}

bool RoutineScheduler::Running(uint64_t id) const {
    for (auto& a : active_)
        if (a.id == id) return !a.stop;
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list)
            if (e.id == id && e.h) return true;
    return false;
}

size_t RoutineScheduler::size() const {
    size_t n = 0;
    for (auto* list : {&live_, &pending_})
        for (auto& e : *list) n += e.h ? 1 : 0;
    return n;
}

void RoutineScheduler::Arm(Entry& e, const Time& t) {
    auto& p = e.h.promise();
    // A wait begun inside a physics step counts from that step's time.
    const double now = t.inFixedStep ? t.fixedTime : t.time;
    if (p.wait == WaitKind::GameSeconds) p.until = now + p.seconds;
    else if (p.wait == WaitKind::RealSeconds) p.until = t.realtimeSinceStartup + p.seconds;
    // Asked during a frame: the next one; asked between frames: the coming one.
    e.resumeFrame = t.inFrame ? t.frameCount + 1 : t.frameCount;
}

bool RoutineScheduler::Step(Entry& e, const Time& t) {
    e.h.promise().wait = WaitKind::None;
    active_.push_back(Active{e.id, e.owner, false});
    e.h.resume();
    const bool stopped = active_.back().stop;
    active_.pop_back();
    if (stopped || e.h.done()) return true;
    Arm(e, t);
    return false;
}

void RoutineScheduler::Resume(const Time& t, bool fixedStep) {
    resuming_ = true;
    for (size_t i = 0; i < live_.size(); ++i) {
        if (!live_[i].h) continue;
        if (live_[i].owner && live_[i].owner->destroyed()) continue; // stopped at the end of the frame
        auto& p = live_[i].h.promise();
        bool ready = false;
        switch (p.wait) {
        case WaitKind::None: ready = true; break;
        case WaitKind::NextFrame: ready = !fixedStep && t.frameCount >= live_[i].resumeFrame; break;
        case WaitKind::NextFixedStep: ready = fixedStep; break;
        case WaitKind::GameSeconds: ready = !fixedStep && t.time >= p.until; break;
        case WaitKind::RealSeconds: ready = !fixedStep && t.realtimeSinceStartup >= p.until; break;
        case WaitKind::Until:
            if (!fixedStep && p.condition) {
                // The condition runs inside the routine's frame: a stop from there waits.
                active_.push_back(Active{live_[i].id, live_[i].owner, false});
                ready = p.condition();
                const bool stopped = active_.back().stop;
                active_.pop_back();
                if (stopped) {
                    if (live_[i].h) live_[i].h = nullptr;
                    Routine::Handle h = Routine::Handle::from_promise(p);
                    h.destroy();
                    continue;
                }
            } else {
                ready = !fixedStep;
            }
            break;
        case WaitKind::Web: ready = !fixedStep && (!p.request || p.request->done); break;
        case WaitKind::Routine: ready = !fixedStep && !Running(p.routine); break;
        }
        if (!ready || !live_[i].h) continue; // a condition may have stopped it
        Entry copy = live_[i];
        const bool finished = Step(copy, t);
        // live_ does not move while resuming (new routines wait in pending_), but the
        // entry may have been stopped from inside: its handle is then already cleared.
        if (finished) {
            copy.h.destroy();
            live_[i].h = nullptr;
        } else if (live_[i].h) {
            live_[i].resumeFrame = copy.resumeFrame;
        } else {
            copy.h.destroy(); // stopped by someone else while suspended in a nested step
        }
    }
    resuming_ = false;
    live_.erase(std::remove_if(live_.begin(), live_.end(), [](const Entry& e) { return !e.h; }), live_.end());
    for (auto& e : pending_)
        if (e.h) live_.push_back(e);
    pending_.clear();
}
} // namespace zs
