// Timed calls by name on a component, in game time: after N s, or every N s after M s.
// Due calls run in due order (ties in scheduling order); a frozen game time fires nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zs {
class Component;

class TimedCalls {
public:
    void Add(Component* owner, const std::string& name, double due, float repeat, std::function<void()> fn);
    void Cancel(const Component* owner, const std::string& name);
    void CancelAll(const Component* owner);
    bool Has(const Component* owner, const std::string& name) const;
    // Runs every call due at or before `now`.
    void Run(double now);
    size_t size() const { return calls_.size(); }

private:
    struct Call {
        Component* owner;
        std::string name;
        double due;
        float repeat; // < 0: once
        std::function<void()> fn;
        uint64_t seq;
        bool dead;
    };
    std::vector<Call> calls_;
    uint64_t seq_ = 0;
};
} // namespace zs
