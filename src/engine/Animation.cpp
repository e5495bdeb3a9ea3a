#include "engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace zs {
namespace {
// Fires the events whose time lies in (from, to] of one pass through a clip.
void FireEvents(GameObject* obj, const std::vector<ClipEvent>& events, float from, float to, bool includeStart) {
    for (const auto& ev : events) {
        const bool in = includeStart ? (ev.time >= from && ev.time <= to) : (ev.time > from && ev.time <= to);
        if (in && obj) obj->SendMessage(ev.method);
    }
}
} // namespace

void ClipPlayer::AddClip(const ClipDef& clip) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == clip.name) {
            clips_.Edit()[i] = clip;
            if (i < 64) loopSet_ &= ~(uint64_t{1} << i); // the new definition's mode holds
            return;
        }
    clips_.push_back(clip);
}

bool ClipPlayer::Loops(size_t index) const {
    if (index < 64 && (loopSet_ >> index & 1u)) return (loopOn_ >> index & 1u) != 0;
    return clips_[index].loop;
}

bool ClipPlayer::ClipLoops(const std::string& name) const {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return Loops(i);
    return false;
}

const ClipDef* ClipPlayer::FindClip(const std::string& name) const {
    for (auto& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

bool ClipPlayer::Play(const std::string& name, float speed) {
    const ClipDef* c = FindClip(name);
    if (!c) return false;
    current_ = name;
    time_ = 0.0f;
    speed_ = speed;
    playing_ = true;
    ++serial_;
    const auto held = clips_.Hold(); // an event may change the clips: they then go to a new table
    FireEvents(gameObject(), c->events, 0.0f, 0.0f, true);
    return true;
}

bool ClipPlayer::SetClipLoop(const std::string& name, bool loop) {
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) {
            if (i < 64) {
                const uint64_t bit = uint64_t{1} << i;
                loopSet_ |= bit;
                loopOn_ = loop ? (loopOn_ | bit) : (loopOn_ & ~bit);
            } else if (clips_[i].loop != loop) {
                clips_.Edit()[i].loop = loop; // a shared table stays as it is
            }
            return true;
        }
    return false;
}

bool ClipPlayer::CrossFade(const std::string& name, float, float speed) { return Play(name, speed); }

void ClipPlayer::Stop() {
    playing_ = false;
    ++serial_;
}

float ClipPlayer::ClipLength(const std::string& name) const {
    const ClipDef* c = FindClip(name);
    return c ? c->length : 0.0f;
}

float ClipPlayer::normalizedTime() const {
    const ClipDef* c = FindClip(current_);
    return (c && c->length > 0) ? time_ / c->length : 0.0f;
}

void ClipPlayer::Update(float gameDt) {
    if (!playing_) return;
    const ClipDef* found = FindClip(current_);
    if (!found) {
        playing_ = false;
        return;
    }
    const float dt = (useRealTime ? engine().time.unscaledDeltaTime : gameDt) * speed_;
    if (dt <= 0.0f) return;
    // Events run game code, which may play another clip, stop this one or add clips: work
    // on the table as it is now (a change goes to a new one) and end the pass as soon as the
    // player was restarted or stopped.
    const auto held = clips_.Hold();
    const ClipDef& c = *found;
    const bool loop = Loops(static_cast<size_t>(found - clips_.begin()));
    const uint64_t serial = serial_;
    auto still = [&] { return serial_ == serial; };
    const float before = time_;
    float after = before + dt;
    if (loop && c.length > 0.0f) {
        float from = before;
        while (after > c.length) {
            FireEvents(gameObject(), c.events, from, c.length, false);
            if (!still()) return;
            after -= c.length;
            from = 0.0f;
            FireEvents(gameObject(), c.events, 0.0f, 0.0f, true); // the clip starts over
            if (!still()) return;
        }
        FireEvents(gameObject(), c.events, from, after, false);
        if (still()) time_ = after;
    } else {
        after = std::min(after, c.length);
        time_ = after;
        FireEvents(gameObject(), c.events, before, after, false);
        if (still() && time_ >= c.length) playing_ = false;
    }
}

void Animator::AddState(const AnimatorState& s) {
    states_.push_back(s);
    ReserveRoom();
}
void Animator::AddTransition(const AnimatorTransition& t) {
    transitions_.push_back(t);
    ReserveRoom();
}
void Animator::SetDefaultState(const std::string& name) {
    default_ = name;
    if (current_.empty()) Enter(name);
}

void Animator::SetTrigger(const std::string& trigger) {
    if (std::find(triggers_.begin(), triggers_.end(), trigger) == triggers_.end()) triggers_.push_back(trigger);
    ApplyTriggers();
}

void Animator::ResetTrigger(const std::string& trigger) {
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
}

void Animator::Play(const std::string& state) { Enter(state); }

float Animator::normalizedTime() const {
    const AnimatorState* s = Find(current_);
    return (s && s->length > 0) ? time_ / s->length : 1.0f;
}

void Animator::OnEnable() {
    ReserveRoom();
    // Re-entering the default state on activation, as a freshly shown panel does; a
    // trigger set while it was off then takes it on from there.
    if (!default_.empty()) Enter(default_);
    ApplyTriggers();
}

// Triggers nobody consumed before the object went away are forgotten, or a stale
// "TriClose" would shut a panel the moment it is shown again.
void Animator::OnDisable() { triggers_.clear(); }

bool Animator::IsTriggerSet(const std::string& trigger) const {
    return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

const AnimatorState* Animator::Find(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// The kept texts get room for the longest state name as states are added (at load for the
// scene's own) and again when a copy is switched on, so a first trigger in a run builds no
// text.
void Animator::ReserveRoom() {
    size_t longest = 0, events = 0;
    for (const AnimatorState& s : states_) {
        longest = std::max({longest, s.name.size(), s.next.size()});
        events = std::max(events, s.events.size());
    }
    for (const AnimatorTransition& t : transitions_) longest = std::max(longest, t.to.size());
    for (std::string* t : {&current_, &enterName_, &stepState_.name, &stepState_.next})
        if (t->capacity() < longest) t->reserve(longest);
    if (stepState_.events.capacity() < events) stepState_.events.reserve(events);
}

void Animator::Enter(const std::string& state) {
    current_ = state;
    time_ = 0.0f;
    if (const AnimatorState* s = Find(state)) {
        const std::vector<ClipEvent> events = s->events; // an event may add states
        FireEvents(gameObject(), events, 0.0f, 0.0f, true);
    }
}

// One transition per call, the first set trigger that has one from the current state;
// a trigger with none waits (until it is reset or the animator is switched off).
void Animator::ApplyTriggers() {
    for (size_t i = 0; i < triggers_.size(); ++i) {
        for (const auto& t : transitions_) {
            if (t.trigger != triggers_[i]) continue;
            if (!t.from.empty() && t.from != current_) continue;
            triggers_.erase(triggers_.begin() + static_cast<long>(i));
            // Entering runs events that may add transitions: the name goes through kept room
            // (Enter reads it before any event runs).
            enterName_.assign(t.to);
            Enter(enterName_);
            return;
        }
    }
}

void Animator::Update(float gameDt) {
    const float dt = (useRealTime ? engine().time.unscaledDeltaTime : gameDt) * speed;
    ApplyTriggers();
    const AnimatorState* found = Find(current_);
    if (!found || dt <= 0.0f) return;
    stepState_ = *found; // events may change the states; the copy reuses its room
    const AnimatorState& s = stepState_;
    const float before = time_;
    time_ += dt;
    if (s.length > 0.0f) {
        FireEvents(gameObject(), s.events, before, std::min(time_, s.length), false);
        if (current_ != s.name) return;
        if (time_ >= s.length && !s.next.empty()) Enter(s.next);
        else if (time_ >= s.length) time_ = s.length;
    }
}
} // namespace zs
