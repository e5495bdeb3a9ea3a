/*
 * Moves, turns, scales and fades objects, or feeds a number to a setter, along easing curves over
 * time. The starting calls only fill in an item and queue it through Add; Update then adds the
 * frame's time, waits out the delay, reads the start value, eases the progress and has Apply write
 * the result. Objects are held by id and looked up again at each use, so a tween whose object has
 * gone ends by itself. Cancelled and finished items are only marked dead and stay in the lists
 * until the end of an Update. Tweens started while Update runs wait in a second list and first
 * advance in the next Update.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Engine.h"
#include "engine/Ui.h"

namespace zs {
namespace {
constexpr float kPi = 3.14159265358979f;
// Four parabolas of the same steepness, 7.5625 being 2.75 squared, so the first reaches 1 at t =
// 1/2.75. The later ones dip to 0.75, 0.9375 and 0.984375 and meet at 1. At t = 1 the last gives
// 7.5625 * (0.125/2.75)^2 + 0.984375 = 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
} // namespace

// Maps progress to a blend factor. Input is clamped to 0..1, but the result may leave that range
// for the back, elastic, punch and spring curves, so callers must accept overshoot. Curves run
// from 0 to 1, except Punch, which ends at 0.
float Evaluate(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // How far the back curves overshoot: OutBack at t = 0.5 gives 0.25 * (2.70158 * -0.5 +
    // 1.70158) + 1, about 1.088. The in-out form uses the larger s2.
    const float s = 1.70158f, s2 = s * 1.525f;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = t - 1; return 1 - u * u * u * u; }
    case Ease::InOutQuart: { if (t < 0.5f) return 8 * t * t * t * t; float u = t - 1; return 1 - 8 * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = t - 1; return 1 + u * u * u * u * u; }
    case Ease::InOutQuint: { if (t < 0.5f) return 16 * t * t * t * t * t; float u = t - 1; return 1 + 16 * u * u * u * u * u; }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    // The power alone would give 2^-10, about 0.001, at t = 0, so the end is pinned to keep the
    // start exact. OutExpo has the same gap at t = 1.
    case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t == 0 || t == 1) return t;
        return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: { float u = t - 1; return u * u * ((s + 1) * u + s) + 1; }
    case Ease::InOutBack: {
        float u = t * 2;
        if (u < 1) return 0.5f * (u * u * ((s2 + 1) * u - s2));
        u -= 2;
        return 0.5f * (u * u * ((s2 + 1) * u + s2) + 2);
    }
    // A sine with a period of 0.3 in t under an exponential envelope. The ends are returned
    // directly because the envelope never quite reaches zero.
    case Ease::InElastic:
        if (t == 0 || t == 1) return t;
        return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic:
        if (t == 0 || t == 1) return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
        if (t == 0 || t == 1) return t;
        const float c5 = (2 * kPi) / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                        : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Two half-size bounces, the first mirrored. At t = 0.25, OutBounce(0.5) is 0.765625, so the
    // result is (1 - 0.765625) / 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    // Two full swings around zero that shrink linearly: 0.875 at t = 0.125, and back to 0 at the
    // end so the punched value returns to its start.
    case Ease::Punch:
        if (t == 0 || t == 1) return 0;
        return std::sin(t * kPi * 4) * (1 - t);
    // Rises past the target and settles back; at t = 0.5 it is already about 1.05.
    case Ease::Spring: {
        const float v = (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
        return t == 1 ? 1 : v;
    }
    }
    // A value without a case above behaves as linear.
    return t;
}

// Names match exactly, including case. On an unknown name `out` is left untouched, so a caller can
// preset its own default.
bool EaseFromName(std::string_view name, Ease& out) {
    static const struct { const char* n; Ease e; } kNames[] = {
        {"linear", Ease::Linear}, {"easeInQuad", Ease::InQuad}, {"easeOutQuad", Ease::OutQuad},
        {"easeInOutQuad", Ease::InOutQuad}, {"easeInCubic", Ease::InCubic}, {"easeOutCubic", Ease::OutCubic},
        {"easeInOutCubic", Ease::InOutCubic}, {"easeInQuart", Ease::InQuart}, {"easeOutQuart", Ease::OutQuart},
        {"easeInOutQuart", Ease::InOutQuart}, {"easeInQuint", Ease::InQuint}, {"easeOutQuint", Ease::OutQuint},
        {"easeInOutQuint", Ease::InOutQuint}, {"easeInSine", Ease::InSine}, {"easeOutSine", Ease::OutSine},
        {"easeInOutSine", Ease::InOutSine}, {"easeInExpo", Ease::InExpo}, {"easeOutExpo", Ease::OutExpo},
        {"easeInOutExpo", Ease::InOutExpo}, {"easeInCirc", Ease::InCirc}, {"easeOutCirc", Ease::OutCirc},
        {"easeInOutCirc", Ease::InOutCirc}, {"easeInBack", Ease::InBack}, {"easeOutBack", Ease::OutBack},
        {"easeInOutBack", Ease::InOutBack}, {"easeInElastic", Ease::InElastic}, {"easeOutElastic", Ease::OutElastic},
        {"easeInOutElastic", Ease::InOutElastic}, {"easeInBounce", Ease::InBounce}, {"easeOutBounce", Ease::OutBounce},
        {"easeInOutBounce", Ease::InOutBounce}, {"punch", Ease::Punch}, {"easeSpring", Ease::Spring}, {"spring", Ease::Spring},
    };
    for (const auto& k : kNames)
        if (name == k.n) {
            out = k.e;
            return true;
        }
    return false;
}

// Overwrites the bookkeeping fields, whatever the caller put there. During Update the item goes to
// added_, because growing tweens_ could move the items Update holds a pointer to.
TweenId Tweens::Add(Item it) {
    it.id = next_++;
    it.elapsed = 0;
    it.started = false;
    it.dead = false;
    const TweenId id = it.id;
    (updating_ ? added_ : tweens_).push_back(std::move(it));
    return id;
}

// Null when there is no engine, when the id is 0 (no object) or when the engine finds no such
// object.
GameObject* Tweens::Find(uint64_t id) const {
    Engine* e = engine_ ? engine_ : Engine::TryGet();
    return (e && id) ? e->FindById(id) : nullptr;
}

// Counts waiting and delayed tweens too, but not those marked dead and still listed.
size_t Tweens::size() const {
    size_t n = 0;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list) n += t.dead ? 0 : 1;
    return n;
}


// Only the axes in the mask are written, so separate tweens can drive x and y of one object at
// once. A null object becomes id 0, and the tween then dies at its first Apply without calling
// onComplete.
TweenId Tweens::MoveLocal(GameObject* obj, Vec3 to, float seconds, TweenOptions o, unsigned axes) {
    Item it{};
    it.kind = Kind::Move;
    it.object = obj ? obj->id() : 0;
    it.to = to;
    it.axes = axes;
    it.duration = seconds;
    it.opt = std::move(o);
    return Add(std::move(it));
}
// The zeros for the other axes are never applied, as the mask leaves those out.
TweenId Tweens::MoveLocalX(GameObject* obj, float x, float s, TweenOptions o) { return MoveLocal(obj, Vec3(x, 0, 0), s, std::move(o), AxisX); }
TweenId Tweens::MoveLocalY(GameObject* obj, float y, float s, TweenOptions o) { return MoveLocal(obj, Vec3(0, y, 0), s, std::move(o), AxisY); }
TweenId Tweens::MoveLocalZ(GameObject* obj, float z, float s, TweenOptions o) { return MoveLocal(obj, Vec3(0, 0, z), s, std::move(o), AxisZ); }

// Blends the Euler angles as plain numbers and takes no shorter way round: from 350 to 10 passes
// through 180 halfway.
TweenId Tweens::RotateLocal(GameObject* obj, Vec3 to, float seconds, TweenOptions o) {
    Item it{};
    it.kind = Kind::Rotate;
    it.object = obj ? obj->id() : 0;
    it.to = to;
    it.axes = AxisAll;
    it.duration = seconds;
    it.opt = std::move(o);
    return Add(std::move(it));
}
TweenId Tweens::Scale(GameObject* obj, Vec3 to, float seconds, TweenOptions o) {
    Item it{};
    it.kind = Kind::Scale;
    it.object = obj ? obj->id() : 0;
    it.to = to;
    it.axes = AxisAll;
    it.duration = seconds;
    it.opt = std::move(o);
    return Add(std::move(it));
}
// Here `to` holds an offset from the starting scale, not a target, and the ease in the options is
// ignored. With scale 1 and amount 0.2, the scale is 1.175 an eighth of the way through.
TweenId Tweens::PunchScale(GameObject* obj, Vec3 amount, float seconds, TweenOptions o) {
    Item it{};
    it.kind = Kind::Punch;
    it.object = obj ? obj->id() : 0;
    it.to = amount;
    it.axes = AxisAll;
    it.duration = seconds;
    it.opt = std::move(o);
    return Add(std::move(it));
}
TweenId Tweens::Fade(GameObject* obj, float toAlpha, float seconds, TweenOptions o) {
    Item it{};
    it.kind = Kind::Fade;
    it.object = obj ? obj->id() : 0;
    it.to = Vec3(toAlpha);
    it.duration = seconds;
    it.opt = std::move(o);
    return Add(std::move(it));
}
// The start is given by the caller, so unlike the object tweens nothing is read when the tween
// begins.
TweenId Tweens::Value(float from, float to, float seconds, std::function<void(float)> setter, TweenOptions o) {
    Item it{};
    it.kind = Kind::Value;
    it.from = Vec3(from);
    it.to = Vec3(to);
    it.duration = seconds;
    it.setter = std::move(setter);
    it.opt = std::move(o);
    return Add(std::move(it));
}

// Leaves the value where the last Update put it, even when callComplete is set; only the callback
// runs. An unknown or already dead id does nothing.
void Tweens::Cancel(TweenId id, bool callComplete) {
    std::vector<std::function<void()>> done;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t.id == id && !t.dead) {
                // Marked rather than erased, since the call may come from a callback while Update
                // is walking tweens_ by index.
                t.dead = true;
                if (callComplete && t.opt.onComplete) done.push_back(t.opt.onComplete);
            }
    for (auto& fn : done) fn(); // after the walk: a callback may start tweens
}

// Ends tweens of all kinds on the object, including those still in their delay or waiting in
// added_.
void Tweens::Cancel(const GameObject* obj, bool callComplete) {
    if (!obj) return;
    std::vector<std::function<void()>> done;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t.object == obj->id() && !t.dead) {
                t.dead = true;
                if (callComplete && t.opt.onComplete) done.push_back(t.opt.onComplete);
            }
    for (auto& fn : done) fn();
}

// True during a tween's delay as well, before anything has moved.
bool Tweens::IsTweening(const GameObject* obj) const {
    if (!obj) return false;
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t.object == obj->id() && !t.dead) return true;
    return false;
}

// Already false inside the tween's own onComplete, because Update marks it dead first.
bool Tweens::IsRunning(TweenId id) const {
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t.id == id && !t.dead) return true;
    return false;
}

// Writes the value for blend factor k, which may lie outside 0..1. Value tweens return before the
// lookup because they have no object to find.
void Tweens::Apply(Item& it, float k) {
    if (it.kind == Kind::Value) {
        if (it.setter) it.setter(it.from.x + (it.to.x - it.from.x) * k);
        return;
    }
    GameObject* obj = Find(it.object);
    if (!obj || obj->destroyed()) {
        // Marking it dead here also keeps Update from calling onComplete for an object that is
        // gone.
        it.dead = true;
        return;
    }
    auto lerpAxes = [&](auto& v) { // one of the object's local vectors
        const Vec3 r = it.from + (it.to - it.from) * k;
        if (it.axes & AxisX) v.x = r.x;
        if (it.axes & AxisY) v.y = r.y;
        if (it.axes & AxisZ) v.z = r.z;
    };
    switch (it.kind) {
    case Kind::Move: lerpAxes(obj->localPosition); break;
    case Kind::Rotate: lerpAxes(obj->localEulerAngles); break;
    case Kind::Scale: lerpAxes(obj->localScale); break;
    case Kind::Punch: obj->localScale = it.from + it.to * k; break;
    // Without a UiRect nothing is written, yet the tween still runs its time and completes.
    case Kind::Fade:
        if (auto* r = obj->GetComponent<UiRect>()) r->alpha = it.from.x + (it.to.x - it.from.x) * k;
        break;
    case Kind::Value: break;
    }
}

// Real-time tweens advance by realDt, so they go on while game time stands still.
void Tweens::Update(float gameDt, float realDt) {
    updating_ = true;
    // The count holds for the whole walk: new tweens go to added_ and dead ones are removed only
    // afterwards.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].dead) continue;
        const float dt = tweens_[i].opt.realTime ? realDt : gameDt;
        Item* it = &tweens_[i];
        it->elapsed += dt;
        if (it->elapsed < it->opt.delay) continue;
        // The start value is read once the delay is over, not when the tween was made, so a
        // delayed tween continues from wherever an earlier one left the object.
        if (!it->started) {
            it->started = true;
            GameObject* obj = Find(it->object);
            if (it->object && !obj) {
                it->dead = true;
                continue;
            }
            if (obj) {
                switch (it->kind) {
                case Kind::Move: it->from = obj->localPosition; break;
                case Kind::Rotate: it->from = obj->localEulerAngles; break;
                case Kind::Scale:
                case Kind::Punch: it->from = obj->localScale; break;
                case Kind::Fade: {
                    auto* r = obj->GetComponent<UiRect>();
                    it->from = Vec3(r ? r->alpha : 1.0f);
                    break;
                }
                default: break;
                }
            }
        }
        // The delay is taken off first: with delay 0.5, duration 1 and elapsed 0.75, t is 0.25. A
        // duration of zero or less finishes on the first step after the delay.
        const float t = it->duration > 0 ? (it->elapsed - it->opt.delay) / it->duration : 1.0f;
        const float k = it->kind == Kind::Punch ? Evaluate(Ease::Punch, std::min(t, 1.0f))
                                                : Evaluate(it->opt.ease, std::min(t, 1.0f));
        // The last step uses exactly 1 so the target is met without rounding error. Punch is left
        // out, since its curve ends at 0 and 1 would leave the full offset on the scale.
        Apply(*it, t >= 1.0f && it->kind != Kind::Punch ? 1.0f : k);
        if (t >= 1.0f && !it->dead) {
            // Set before the callback, so a Cancel with callComplete from inside it cannot run
            // onComplete a second time.
            it->dead = true;
            auto done = it->opt.onComplete; // a callback may cancel or start tweens
            if (done) done();
        }
    }
    updating_ = false;
    // Merged only after the walk, so a tween started by a callback gets none of this frame's time.
    for (auto& t : added_) tweens_.push_back(std::move(t));
    added_.clear();
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Item& t) { return t.dead; }), tweens_.end());
}
} // namespace zs
