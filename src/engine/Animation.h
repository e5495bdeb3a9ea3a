// Clips and animators. A clip has a name, a length, a wrap mode and events at times; an
// event calls a named operation on the object (GameObject::SendMessage). The renderer reads
// the playing clip and its time to pose the model; the rules only need names and lengths.
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SharedList.h"

namespace zs {
struct ClipEvent {
    float time = 0.0f;
    std::string method;
};

struct ClipDef {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<ClipEvent> events;
};

// Plays one named clip at a time (the legacy "Animation" component of the hero and chaser).
class ClipPlayer : public Cloneable<ClipPlayer> {
public:
    void AddClip(const ClipDef& clip);
    const ClipDef* FindClip(const std::string& name) const;
    bool HasClip(const std::string& name) const { return FindClip(name) != nullptr; }
    // Starts a clip from its beginning; false when the clip is unknown.
    bool Play(const std::string& name, float speed = 1.0f);
    // Same as Play for a runner without blending; kept so callers say what they mean.
    bool CrossFade(const std::string& name, float fade, float speed = 1.0f);
    void Stop();
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
    const std::string& current() const { return current_; }
    float ClipLength(const std::string& name) const;
    float time() const { return time_; }           // seconds into the clip (wrapped for loops)
    float normalizedTime() const;
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    void SetTime(float t) { time_ = t; }
    // Wrap mode of a clip: loop, or once (stops at its end); false when the clip is unknown.
    // The mode is this player's own: a table shared with copies stays as it is.
    bool SetClipLoop(const std::string& name, bool loop);
    bool ClipLoops(const std::string& name) const; // the mode in force (false when unknown)
    const SharedList<ClipDef>& clips() const { return clips_; }
    bool useRealTime = false;

    void Update(float dt) override;

private:
    // A copied player shares its table with the one it was copied from until either changes it.
    SharedList<ClipDef> clips_;
    // Wrap modes set on this player for the first 64 clips, over the table's: a bit of
    // loopSet_ marks a clip whose mode is the bit of loopOn_.
    uint64_t loopSet_ = 0, loopOn_ = 0;
    bool Loops(size_t index) const;
    std::string current_;
    float time_ = 0.0f;
    float speed_ = 1.0f;
    bool playing_ = false;
    uint64_t serial_ = 0; // bumps on Play and Stop: an event that restarts the player ends the pass
};

// A small state machine: named states with lengths, transitions fired by named triggers
// (from a state or from any), and an automatic next state when a state's time runs out.
struct AnimatorState {
    std::string name;
    float length = 0.0f;       // 0: holds until a trigger
    std::string next;          // state entered when the length has run out ("" holds)
    std::vector<ClipEvent> events;
};
struct AnimatorTransition {
    std::string from; // "" = any state
    std::string trigger;
    std::string to;
};

class Animator : public Cloneable<Animator> {
public:
    void AddState(const AnimatorState& s);
    void AddTransition(const AnimatorTransition& t);
    void SetDefaultState(const std::string& name);
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    void Play(const std::string& state);
    bool IsInState(const std::string& name) const { return current_ == name; }
    bool HasState(const std::string& name) const { return Find(name) != nullptr; }
    bool IsTriggerSet(const std::string& trigger) const;
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }
    float normalizedTime() const;
    float speed = 1.0f;
    bool useRealTime = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    void Enter(const std::string& state);
    const AnimatorState* Find(const std::string& name) const;
    void ApplyTriggers();
    void ReserveRoom();
    // Recycled room: a copied panel's animator takes the room a destroyed one left.
    RecycledVector<AnimatorState> states_;
    RecycledVector<AnimatorTransition> transitions_;
    RecycledVector<std::string> triggers_;
    std::string default_;
    std::string current_;
    float time_ = 0.0f;
    AnimatorState stepState_; // the state being stepped, copied into kept room each frame
    std::string enterName_;   // the state a trigger leads to, in kept room
};
} // namespace zs
