// Tweens: move, rotate, scale, fade or drive a value to a target over a time with a named
// easing curve. Game time by default; real time when asked (dialogs of a frozen game).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace zs {
class GameObject;
class Engine;

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint, InSine, OutSine, InOutSine, InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc, InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce, Punch, Spring
};

// Eased progress for t in [0, 1]; every curve gives 0 at 0 and 1 at 1 (Punch gives 0 at both ends).
float Evaluate(Ease e, float t);
// "easeOutBack", "linear", ... as the content files name them; false when unknown.
bool EaseFromName(std::string_view name, Ease& out);

using TweenId = uint64_t;

struct TweenOptions {
    Ease ease = Ease::Linear;
    float delay = 0.0f;
    bool realTime = false;
    std::function<void()> onComplete;
};

// Which axes a move touches.
enum Axis : unsigned { AxisX = 1, AxisY = 2, AxisZ = 4, AxisAll = 7 };

class Tweens {
public:
    // Room for the tweens of a busy page made at start, not in the frame of a first tap.
    explicit Tweens(Engine* engine = nullptr) : engine_(engine) {
        tweens_.reserve(64);
        added_.reserve(16);
    }
    TweenId MoveLocal(GameObject* obj, Vec3 to, float seconds, TweenOptions o = {}, unsigned axes = AxisAll);
    TweenId MoveLocalX(GameObject* obj, float x, float seconds, TweenOptions o = {});
    TweenId MoveLocalY(GameObject* obj, float y, float seconds, TweenOptions o = {});
    TweenId MoveLocalZ(GameObject* obj, float z, float seconds, TweenOptions o = {});
    TweenId RotateLocal(GameObject* obj, Vec3 toEuler, float seconds, TweenOptions o = {});
    TweenId Scale(GameObject* obj, Vec3 to, float seconds, TweenOptions o = {});
    // Scale grows by `amount` and returns to the start scale, shaking like a punch.
    TweenId PunchScale(GameObject* obj, Vec3 amount, float seconds, TweenOptions o = {});
    // Alpha of the object's UI element (UiRect::alpha).
    TweenId Fade(GameObject* obj, float toAlpha, float seconds, TweenOptions o = {});
    TweenId Value(float from, float to, float seconds, std::function<void(float)> setter, TweenOptions o = {});

    void Cancel(TweenId id, bool callComplete = false);
    // Every tween on the object.
    void Cancel(const GameObject* obj, bool callComplete = false);
    bool IsTweening(const GameObject* obj) const;
    bool IsRunning(TweenId id) const;
    size_t size() const;

    // Driven by the Engine once per frame.
    void Update(float gameDt, float realDt);

private:
    enum class Kind { Move, Rotate, Scale, Punch, Fade, Value };
    struct Item {
        TweenId id;
        Kind kind;
        uint64_t object; // object id, 0 for value tweens
        Vec3 from, to;
        unsigned axes;
        float duration, elapsed;
        bool started;
        TweenOptions opt;
        std::function<void(float)> setter;
        bool dead;
    };
    TweenId Add(Item it);
    void Apply(Item& it, float k);
    GameObject* Find(uint64_t id) const;
    Engine* engine_;
    std::vector<Item> tweens_;
    std::vector<Item> added_; // started while the tweens update; they join after the pass
    bool updating_ = false;
    TweenId next_ = 1;
};
} // namespace zs
