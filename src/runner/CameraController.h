// The run camera. While the camera's animator plays the menu states it holds the menu shot
// and the authored move to the run shot; once that move has ended it follows the hero (or a
// gate's camera point) with a critically damped offset, sits lower under roofs, and takes
// fixed shots for the bonus road. It moves only its own object, never the followed one.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace zs {
class Animator;
class DataErrors;
class Engine;
} // namespace zs

// One authored pose of the menu camera move.
struct CameraKey {
    float time = 0.0f;
    zs::Vec3 point{0.0f};
    zs::Vec3 angle{0.0f}; // pitch, yaw, roll in degrees
};

// The camera's authored numbers (data/camera.txt); the defaults here match that file.
struct CameraTuning {
    float timeFollow = 0.25f;
    zs::Vec3 originPoint{0.0f, 10.0f, -15.0f};
    zs::Vec3 originAngle{18.0f, 0.0f, 0.0f};
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15.0f;
    // The menu move: these poses, then the run shot (originPoint / originAngle) at the end.
    float menuMoveDuration = 1.2f;
    zs::Ease menuMoveEase = zs::Ease::InOutSine;
    std::vector<CameraKey> menuKeys{{0.0f, {-2.2f, 3.6f, -9.5f}, {6.0f, 14.0f, 0.0f}},
                                    {0.5f, {-1.2f, 6.5f, -12.0f}, {11.0f, 7.0f, 0.0f}}};
    std::string menuMoveEndEvent = "StartMainGame";
    float fieldOfView = 60.0f;
    float fogStart = 70.0f;
    float fogEnd = 130.0f;

    // Reads a tuning file over the defaults; every entry must be given (poses: one `key` line or more). A fault
    // (missing file, bad line, missing entry) is added to `errors` and leaves the default.
    static CameraTuning Load(const std::string& path, zs::DataErrors& errors);
    // The same, faults logged; `ok` tells whether everything was read.
    static CameraTuning Load(const std::string& path, bool* ok = nullptr);
    static std::string DefaultPath(); // <content dir>/camera.txt
};

class CameraController final : public zs::Cloneable<CameraController> {
public:
    // The camera animator's states and the page triggers that move between them.
    static constexpr const char* kStateMenu = "CameraMenuIdle";
    static constexpr const char* kStateMove = "CameraMenuPlay";
    static constexpr const char* kStateRun = "CameraMenuRun";
    static constexpr const char* kTriggerPlay = "TriPlay";
    static constexpr const char* kTriggerReset = "TriReset";
    // How often the hand-over looks at the animator.
    static constexpr float kCheckEvery = 0.1f;

    // --- follow state (the runner sets timeFollow and objectFollow directly)
    float timeFollow = 0.25f;
    float originTimeFollow = 0.25f;
    zs::Vec3 originPoint{0.0f};
    zs::Vec3 originAngle{0.0f};
    zs::Vec3 originDeltaPoint{0.0f};
    zs::Vec3 deltaPoint{0.0f};
    zs::Vec3 deltaAngle{0.0f};
    bool mesStartFollow = false;
    zs::Vec3 velocityPoint{0.0f};
    zs::Vec3 velocityRotate{0.0f};
    // A handle, not a pointer: the hero and a gate's camera point are destroyed under us.
    zs::ObjectHandle objectFollow;
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15.0f;
    bool allowFollow = true;

    // --- the menu move, sampled while the animator plays it
    std::vector<CameraKey> menuKeys;
    float menuMoveDuration = 1.2f;
    zs::Ease menuMoveEase = zs::Ease::InOutSine;

    // True while the hero's meshes are hidden for the bonus-road launch; the roof rule is off
    // then. Set by whoever owns the hero's component; unset counts as "not hidden".
    std::function<bool(const zs::GameObject& hero)> heroMeshHidden;

    // Copies the tuning into the fields (follow numbers, origin, menu move).
    void Apply(const CameraTuning& t);
    // Adds the menu states, their triggers and the end-of-move event to `animator`.
    static void BuildMenuAnimator(zs::Animator& animator, const CameraTuning& t);
    // "MainCamera" under `rig`: a zs::Camera (lens and fog from the tuning), the menu
    // animator and this controller, placed at the menu shot.
    static zs::GameObject* CreateMainCamera(zs::Engine& engine, zs::GameObject* rig, const CameraTuning& t);

    // The scene's run camera (first found under the roots, inactive ones included); null when
    // there is none. A scan of the scene: callers keep the pointer.
    static CameraController* Find(zs::Engine& engine);

    // --- operations
    void CallStart();          // run reset: start shot, wait for the menu move to end
    void CheckDoneAnimation(); // hands over when the animator is in kStateRun, else checks again
    void SetPointAngle(const zs::Vec3& newPoint, const zs::Vec3& newAngle, float timeStay, float newTimeFollow);
    void StartAllowFollow() { allowFollow = true; }
    void ResetPointAngle();
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(const zs::Vec3& addMore) { deltaPoint += addMore; }
    void SetObjectFollow(zs::GameObject* newObject) { objectFollow = newObject; }
    // A jolt of the view (a crash): `strength` 1 is the full shake, 0 none; it fades within
    // kShakeSeconds. View only: the camera's object does not move, so no run changes.
    void Shake(float strength);
    static constexpr float kShakeSeconds = 0.45f;
    static constexpr float kShakeMetres = 0.35f; // the full shake's first swing

    // The offset used this frame: deltaPoint, lowered under a roof for the hero.
    zs::Vec3 FollowOffset(const zs::GameObject& followed) const;
    // Where the follow is heading: followed position + FollowOffset.
    zs::Vec3 FollowTarget(const zs::GameObject& followed) const;
    // The menu shot / move / run shot pose for an animator state and its time; false for a
    // state this controller does not pose.
    bool MenuPose(std::string_view state, float stateTime, zs::Vec3& point, zs::Vec3& angle) const;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float dt) override;
    bool Call(std::string_view method) override;

private:
    zs::Animator* animator() const;
    void UpdateShake(float dt);
    float shakeLeft_ = 0.0f, shakeStrength_ = 0.0f;
    void Follow(zs::GameObject& followed, float dt);
};
