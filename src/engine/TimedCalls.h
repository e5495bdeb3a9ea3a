// Timed calls by name on a component, in game time: after N s, or every N s after M s.
// Due calls run in due order (ties in scheduling order); a frozen game time fires nothing.
// A call scheduled while the calls run waits for the next frame, so a call that schedules
// itself again with no delay cannot lock the frame.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zs {
class Component;

class TimedCalls {
public:
    TimedCalls() { calls_.reserve(128); } // room for every call waiting at once, made at start
    // repeat < 0: once; repeat == 0: every frame; repeat > 0: every `repeat` seconds.
    void Add(Component* owner, std::string_view name, double due, float repeat, std::function<void()> fn);
    void Cancel(const Component* owner, std::string_view name);
    void CancelAll(const Component* owner);
    void Clear();
    bool Has(const Component* owner, std::string_view name) const;
    // Runs every call due at or before `now`.
    void Run(double now);
    size_t size() const;

private:
    struct Call {
        Component* owner;
        const std::string* name; // interned: scheduling a call copies no text
        double due;
        float repeat; // < 0: once
        std::function<void()> fn;
        uint64_t seq;   // order among calls due at the same time
        uint64_t batch; // Run pass in which it was scheduled
        bool dead;
    };
    std::vector<Call> calls_;
    uint64_t seq_ = 0;
    uint64_t batch_ = 0;
    bool running_ = false;
    std::string runName_; // name of the call being run (a reused buffer)
};
} // namespace zs
