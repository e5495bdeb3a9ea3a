#include "engine/TimedCalls.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace zs {
namespace {
// Every name a call was ever scheduled under, kept for the process (a few dozen), in
// slots with room made at the first call: a name first scheduled in the middle of a run
// takes no heap memory. Past the slots (or a very long name) it goes to the heap.
struct Names {
    static constexpr size_t kSlots = 192, kRoom = 40;
    std::vector<std::string> slots = std::vector<std::string>(kSlots);
    size_t used = 0;
    std::set<std::string, std::less<>> more;
    Names() {
        for (auto& s : slots) s.reserve(kRoom);
    }
};
const std::string* Intern(std::string_view name) {
    static Names* names = new Names;
    for (size_t i = 0; i < names->used; ++i)
        if (names->slots[i] == name) return &names->slots[i];
    if (auto it = names->more.find(name); it != names->more.end()) return &*it;
    if (names->used < Names::kSlots && name.size() < Names::kRoom) {
        std::string& slot = names->slots[names->used++];
        slot.assign(name);
        return &slot;
    }
    return &*names->more.emplace(name).first;
}
} // namespace

void TimedCalls::Add(Component* owner, std::string_view name, double due, float repeat, std::function<void()> fn) {
    calls_.push_back(Call{owner, Intern(name), due, repeat, std::move(fn), seq_++, running_ ? batch_ : 0, false});
}

void TimedCalls::Cancel(const Component* owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == owner && *c.name == name) c.dead = true;
}

void TimedCalls::CancelAll(const Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.dead = true;
}

void TimedCalls::Clear() {
    for (auto& c : calls_) c.dead = true;
    if (!running_) calls_.clear();
}

bool TimedCalls::Has(const Component* owner, std::string_view name) const {
    for (auto& c : calls_)
        if (!c.dead && c.owner == owner && *c.name == name) return true;
    return false;
}

size_t TimedCalls::size() const {
    size_t n = 0;
    for (auto& c : calls_) n += c.dead ? 0 : 1;
    return n;
}

void TimedCalls::Run(double now) {
    ++batch_;
    running_ = true;
    for (;;) {
        // Earliest due call; ties go to the one scheduled first.
        size_t best = SIZE_MAX;
        for (size_t i = 0; i < calls_.size(); ++i) {
            Call& c = calls_[i];
            if (c.dead || c.due > now || c.batch == batch_) continue;
            if (c.owner && c.owner->destroyed()) {
                c.dead = true;
                continue;
            }
            if (best == SIZE_MAX || c.due < calls_[best].due ||
                (c.due == calls_[best].due && c.seq < calls_[best].seq))
                best = i;
        }
        if (best == SIZE_MAX) break;
        Call& c = calls_[best];
        Component* owner = c.owner;
        // The call may add calls (moving the vector) or cancel and test its own entry by
        // name, so the entry keeps its name and the call runs from outside the vector: the
        // name through a reused buffer, the function moved out and back (no heap traffic).
        // Indices stay valid: entries are only removed at the end of this pass.
        runName_.assign(*c.name);
        std::function<void()> fn = std::move(c.fn);
        if (c.repeat > 0.0f) {
            c.due += c.repeat;
            c.seq = seq_++;
        } else if (c.repeat == 0.0f) {
            c.batch = batch_; // once a frame, and never while game time stands still
            c.due = std::nextafter(now, HUGE_VAL);
            c.seq = seq_++;
        } else {
            c.dead = true;
        }
        if (fn) {
            fn();
            calls_[best].fn = std::move(fn);
        } else if (owner) {
            owner->Call(runName_);
        }
    }
    running_ = false;
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.dead; }), calls_.end());
}
} // namespace zs
