// Resumes routines when their wait ends. Owned by the Engine.
// A routine may stop itself (or be stopped with its owner) while it runs: its frame is then
// destroyed only once it has suspended, never under its own feet.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Routine.h"

namespace zs {
class Component;
struct Time;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    uint64_t Start(Component* owner, Routine r, const Time& t);
    void Stop(uint64_t id);
    void StopAll(const Component* owner);
    // Stops every routine (the engine shutting down).
    void Clear();
    bool Running(uint64_t id) const;
    // Resumes routines whose wait has ended. `fixedStep` is true right after a physics step.
    void Resume(const Time& t, bool fixedStep);
    size_t size() const;

private:
    struct Entry {
        uint64_t id;
        Component* owner;
        Routine::Handle h;
        uint64_t resumeFrame; // a NextFrame wait ends in this frame at the earliest
    };
    struct Active {
        uint64_t id;
        const Component* owner;
        bool stop;
    };
    void Arm(Entry& e, const Time& t);
    bool Step(Entry& e, const Time& t); // true when finished (or stopped while it ran)
    bool MarkIfActive(uint64_t id, const Component* owner);
    std::vector<Entry> live_;
    uint64_t next_ = 1;
    bool resuming_ = false;
    std::vector<Entry> pending_;
    std::vector<Active> active_; // routines on the call stack right now, innermost last
};
} // namespace zs
