/*
 * Passes a component's requests on to the engine of the object that owns it, with the component
 * itself as the key for its timed calls and routines. The engine is reached through the owner, so
 * timers and routines need an owner set first, while enabling and the state queries also work
 * without one.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

namespace zs {
Engine& Component::engine() const { return owner_->engine(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already changed here, because the engine reads it when it relists the component.
    // Without an active owner no callback runs.
    if (owner_ && owner_->activeInHierarchy()) owner_->engine().OnComponentActive(this, on);
}

bool Component::destroyed() const { return destroyed_ || (owner_ && owner_->destroyed()); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::Invoke(std::string_view method, float delay) {
    Invoke(method, delay, nullptr);
}

void Component::Invoke(std::string_view method, float delay, std::function<void()> fn) {
    auto& e = engine();
    // Due times are absolute game time: at 10 s a delay of 2 is due at 12. The negative interval
    // sets a single call apart from a repeating one, whose interval is 0 or more.
    e.timedCalls().Add(this, method, e.time.Now() + delay, -1.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string_view method, float first, float every) {
    InvokeRepeating(method, first, every, nullptr);
}

void Component::InvokeRepeating(std::string_view method, float first, float every, std::function<void()> fn) {
    auto& e = engine();
    // A rate of 0 or less repeats once a frame.
    e.timedCalls().Add(this, method, e.time.Now() + first, every > 0.0f ? every : 0.0f, std::move(fn));
}

void Component::CancelInvoke(std::string_view method) { engine().timedCalls().Cancel(this, method); }
void Component::CancelInvoke() { engine().timedCalls().CancelAll(this); }
bool Component::IsInvoking(std::string_view method) const { return engine().timedCalls().Has(this, method); }

RoutineId Component::StartRoutine(Routine r) {
    auto& e = engine();
    return e.routines().Start(this, std::move(r), e.time);
}
void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAll(this); }
} // namespace zs
