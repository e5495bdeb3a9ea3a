#include "runner/CameraController.h"

#include <algorithm>
#include <cmath>

#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "util/DataReader.h"

namespace {
// Euler degrees (pitch, yaw, roll) of a rotation built as Y * X * Z, the objects' order.
zs::Vec3 EulerFromQuat(const zs::Quat& q) {
    const zs::Mat4 m = glm::mat4_cast(q); // m[column][row]
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sx);
    float yaw, roll;
    if (std::abs(sx) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else { // looking straight up or down: roll folds into yaw
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return glm::degrees(zs::Vec3(pitch, yaw, roll));
}

// World Euler angles of an object. Under unrotated parents (the usual case: the hero under
// the page root) the object's own numbers are used as they stand.
zs::Vec3 WorldEuler(const zs::GameObject& obj) {
    for (const zs::GameObject* p = obj.parent(); p; p = p->parent())
        if (p->localEulerAngles != zs::Vec3(0.0f)) return EulerFromQuat(obj.rotation());
    return obj.localEulerAngles;
}

} // namespace

// ---------------------------------------------------------------- tuning file

std::string CameraTuning::DefaultPath() {
    return GameSettings::Get().ResolvedContentDir() + "/camera.txt";
}

CameraTuning CameraTuning::Load(const std::string& path, zs::DataErrors& errors) {
    CameraTuning t;
    zs::DataReader r(errors);
    if (!r.Open(path)) return t;
    const CameraTuning defaults;
    const zs::Range place = zs::Range::Between(-100, 100), turn = zs::Range::Between(-360, 360);
    std::vector<CameraKey> keys;
    float point[3] = {t.originPoint.x, t.originPoint.y, t.originPoint.z};
    float angle[3] = {t.originAngle.x, t.originAngle.y, t.originAngle.z};
    zs::DataFields()
        .Float("timeFollow", t.timeFollow, zs::Range::Above(0, 5))
        .Floats("originPoint", point, 3, place)
        .Floats("originAngle", angle, 3, turn)
        .Float("heightBasic", t.heightBasic, place)
        .Float("heightUnder", t.heightUnder, place)
        .Float("numConver", t.numConver, zs::Range::Above(0, 100)) // divides: never 0
        .Float("heightMaxAllow", t.heightMaxAllow, zs::Range::Between(0, 100))
        .Float("menuMoveDuration", t.menuMoveDuration, zs::Range::Above(0, 10))
        .Line("menuMoveEase", [&t](zs::DataReader& rd, const zs::DataLine& l) {
            if (!rd.Words(l, 2, 2, l.words[0], "one easing name")) return false;
            if (zs::EaseFromName(l.words[1], t.menuMoveEase)) return true;
            return rd.Error(l.number, l.words[0], "'" + l.words[1] + "' is not an easing curve");
        })
        .Word("menuMoveEndEvent", t.menuMoveEndEvent)
        .Line("key", [&keys, place, turn](zs::DataReader& rd, const zs::DataLine& l) {
            float v[7];
            if (!rd.Words(l, 8, 8, "key", "key <time> <x y z> <pitch yaw roll>") ||
                !rd.Float(l.number, "key", l.words[1], v[0], zs::Range::Between(0, 10)) ||
                !rd.Floats(l, 2, 3, "key", v + 1, place) || !rd.Floats(l, 5, 3, "key", v + 4, turn))
                return false;
            // Poses come in time order; a key out of order would make the move jump back.
            if (!keys.empty() && v[0] <= keys.back().time)
                return rd.Error(l.number, "key", "time " + l.words[1] + " is not after the previous key's");
            keys.push_back({v[0], zs::Vec3(v[1], v[2], v[3]), zs::Vec3(v[4], v[5], v[6])});
            return true;
        }, true, true)
        .Float("fieldOfView", t.fieldOfView, zs::Range::Between(1, 179))
        .Float("fogStart", t.fogStart, zs::Range::Between(0, 10000))
        .Float("fogEnd", t.fogEnd, zs::Range::Above(0, 10000))
        .Read(r);
    t.originPoint = zs::Vec3(point[0], point[1], point[2]);
    t.originAngle = zs::Vec3(angle[0], angle[1], angle[2]);
    if (!keys.empty()) t.menuKeys = keys;
    const int end = std::max(1, r.lastLine());
    // The move must end after its last authored pose, or the run shot would never be reached smoothly.
    if (!t.menuKeys.empty() && t.menuKeys.back().time >= t.menuMoveDuration) {
        r.Error(end, "menuMoveDuration", "the last key lies at or past the move's end");
        t.menuKeys = defaults.menuKeys;
        t.menuMoveDuration = defaults.menuMoveDuration;
    }
    if (t.fogStart >= t.fogEnd) {
        r.Error(end, "fogStart", "is not before fogEnd");
        t.fogStart = defaults.fogStart;
        t.fogEnd = defaults.fogEnd;
    }
    return t;
}

CameraTuning CameraTuning::Load(const std::string& path, bool* ok) {
    zs::DataErrors errors;
    CameraTuning t = Load(path, errors);
    for (const auto& line : errors.lines()) ZS_LOG_WARN("camera: %s; keeping the default", line.c_str());
    if (ok) *ok = errors.empty();
    return t;
}

// ---------------------------------------------------------------- set-up

void CameraController::Apply(const CameraTuning& t) {
    timeFollow = originTimeFollow = t.timeFollow;
    originPoint = t.originPoint;
    originAngle = t.originAngle;
    heightBasic = t.heightBasic;
    heightUnder = t.heightUnder;
    numConver = t.numConver;
    heightMaxAllow = t.heightMaxAllow;
    menuKeys = t.menuKeys;
    menuMoveDuration = t.menuMoveDuration;
    menuMoveEase = t.menuMoveEase;
}

void CameraController::BuildMenuAnimator(zs::Animator& animator, const CameraTuning& t) {
    animator.AddState({kStateMenu, 0.0f, "", {}});
    zs::AnimatorState move{kStateMove, t.menuMoveDuration, kStateRun, {}};
    if (!t.menuMoveEndEvent.empty()) move.events.push_back({t.menuMoveDuration, t.menuMoveEndEvent});
    animator.AddState(move);
    animator.AddState({kStateRun, 0.0f, "", {}});
    animator.AddTransition({"", kTriggerReset, kStateMenu});
    // Only from the menu shot: a second tap during the move must not start it again.
    animator.AddTransition({kStateMenu, kTriggerPlay, kStateMove});
    animator.SetDefaultState(kStateMenu);
}

zs::GameObject* CameraController::CreateMainCamera(zs::Engine& engine, zs::GameObject* rig, const CameraTuning& t) {
    zs::GameObject* obj = engine.CreateObject("MainCamera", rig);
    auto* cam = obj->AddComponent<zs::Camera>();
    cam->fieldOfView = t.fieldOfView;
    cam->fog = true;
    cam->fogStart = t.fogStart;
    cam->fogEnd = t.fogEnd;
    BuildMenuAnimator(*obj->AddComponent<zs::Animator>(), t);
    auto* ctl = obj->AddComponent<CameraController>();
    ctl->Apply(t);
    zs::Vec3 p, a;
    if (ctl->MenuPose(kStateMenu, 0.0f, p, a)) {
        obj->localPosition = p;
        obj->localEulerAngles = a;
    }
    return obj;
}

CameraController* CameraController::Find(zs::Engine& engine) {
    for (zs::GameObject* r : engine.roots())
        if (auto* c = r->GetComponentInChildren<CameraController>(true)) return c;
    return nullptr;
}

zs::Animator* CameraController::animator() const { return gameObject()->GetComponent<zs::Animator>(); }

// ---------------------------------------------------------------- life cycle

void CameraController::Start() {
    originTimeFollow = timeFollow;
    allowFollow = true;
}

void CameraController::OnEnable() {
    CancelInvoke();
    Invoke("CheckDoneAnimation", kCheckEvery);
}

void CameraController::OnDisable() { CancelInvoke(); }

bool CameraController::Call(std::string_view method) {
    if (method == "CheckDoneAnimation") CheckDoneAnimation();
    else if (method == "StartAllowFollow") StartAllowFollow();
    else if (method == "CallStart") CallStart();
    else if (method == "ResetPointAngle") ResetPointAngle();
    else if (method == "ResetTimeFollow") ResetTimeFollow();
    else if (method == "ResetDeltaPoint") ResetDeltaPoint();
    else return false;
    return true;
}

// ---------------------------------------------------------------- operations

void CameraController::CallStart() {
    CancelInvoke();
    deltaPoint = zs::Vec3(0.0f);
    deltaAngle = zs::Vec3(0.0f);
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    // Back to waiting for the menu move: the last run's target is gone or about to be, and
    // its smoothing speeds mean nothing for the next hand-over.
    mesStartFollow = false;
    velocityPoint = velocityRotate = zs::Vec3(0.0f);
    // A play trigger left over from the last run would start the move on its own.
    if (auto* a = animator()) a->ResetTrigger(kTriggerPlay);
    Invoke("CheckDoneAnimation", kCheckEvery);
}

void CameraController::CheckDoneAnimation() {
    zs::Animator* a = animator();
    if (!a || !a->IsInState(kStateRun)) {
        // No animator: nothing to wait for but nothing to hand over from either; keep looking,
        // the page may add it later.
        Invoke("CheckDoneAnimation", kCheckEvery);
        return;
    }
    objectFollow = Modules::mainCharacter;
    a->SetEnabled(false);
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    mesStartFollow = true;
}

void CameraController::SetPointAngle(const zs::Vec3& newPoint, const zs::Vec3& newAngle, float timeStay,
                                     float newTimeFollow) {
    timeFollow = newTimeFollow;
    allowFollow = false;
    gameObject()->localPosition = newPoint;
    gameObject()->localEulerAngles = newAngle;
    // The camera jumped: speeds from before the shot would throw it when following resumes.
    velocityPoint = velocityRotate = zs::Vec3(0.0f);
    CancelInvoke("StartAllowFollow");
    Invoke("StartAllowFollow", timeStay);
}

void CameraController::ResetPointAngle() {
    gameObject()->localPosition = originPoint;
    gameObject()->localEulerAngles = originAngle;
}

// ---------------------------------------------------------------- per frame

zs::Vec3 CameraController::FollowOffset(const zs::GameObject& followed) const {
    zs::Vec3 o = deltaPoint;
    const bool flying = Modules::useJumper || Modules::useRocket || Modules::useCable ||
                        Modules::statusGame == StatusGame::flyScene;
    const bool isHero = &followed == Modules::mainCharacter;
    // allowUseHoverbike is cleared by the ceiling check: a roof or tunnel is overhead.
    if (!flying && isHero && !(heroMeshHidden && heroMeshHidden(followed)) && !Modules::allowUseHoverbike) {
        const float y = followed.position().y;
        const float h = y < heightBasic ? heightUnder : heightBasic;
        if (y < h + heightMaxAllow) o.y = deltaPoint.y - (y - h) / numConver;
    }
    return o;
}

zs::Vec3 CameraController::FollowTarget(const zs::GameObject& followed) const {
    return followed.position() + FollowOffset(followed);
}

bool CameraController::MenuPose(std::string_view state, float stateTime, zs::Vec3& point, zs::Vec3& angle) const {
    if (state != kStateMenu && state != kStateMove && state != kStateRun) return false;
    if (state == kStateRun || menuKeys.empty()) { // no authored move: the menu shot is the run shot
        point = originPoint;
        angle = originAngle;
        return true;
    }
    const float t = state == kStateMenu ? 0.0f : stateTime;
    if (t <= menuKeys.front().time) {
        point = menuKeys.front().point;
        angle = menuKeys.front().angle;
        return true;
    }
    // Segments between the authored keys, then the last key to the run shot.
    for (size_t i = 0; i < menuKeys.size(); ++i) {
        const CameraKey& from = menuKeys[i];
        const bool last = i + 1 == menuKeys.size();
        const float toTime = last ? menuMoveDuration : menuKeys[i + 1].time;
        if (t >= toTime && !last) continue;
        const zs::Vec3 toPoint = last ? originPoint : menuKeys[i + 1].point;
        const zs::Vec3 toAngle = last ? originAngle : menuKeys[i + 1].angle;
        const float span = toTime - from.time;
        const float u = span > 0.0f ? std::clamp((t - from.time) / span, 0.0f, 1.0f) : 1.0f;
        const float k = zs::Evaluate(menuMoveEase, u);
        point = glm::mix(from.point, toPoint, k);
        angle = glm::mix(from.angle, toAngle, k);
        return true;
    }
    point = originPoint;
    angle = originAngle;
    return true;
}

void CameraController::Shake(float strength) {
    if (strength <= 0.0f) return;
    shakeStrength_ = std::max(shakeLeft_ > 0.0f ? shakeStrength_ : 0.0f, std::min(strength, 1.0f));
    shakeLeft_ = kShakeSeconds;
}

void CameraController::UpdateShake(float dt) {
    auto* cam = gameObject()->GetComponent<zs::Camera>();
    if (!cam) return;
    if (shakeLeft_ <= 0.0f) {
        cam->shake = zs::Vec3(0.0f);
        return;
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // A fading swing on two axes at unrelated rates: a jolt, not a wobble. No randomness, so
    // the view's own stream stays untouched.
    const float t = kShakeSeconds - shakeLeft_, fade = shakeLeft_ / kShakeSeconds;
    const float a = kShakeMetres * shakeStrength_ * fade * fade;
    cam->shake = zs::Vec3(a * std::sin(t * 71.0f), a * 0.7f * std::sin(t * 53.0f + 1.3f), 0.0f);
}

void CameraController::LateUpdate(float dt) {
    UpdateShake(dt);
    // While the menu animator runs it owns the shot.
    if (zs::Animator* a = animator(); a && a->enabled()) {
        zs::Vec3 p, ang;
        if (MenuPose(a->currentState(), a->stateTime(), p, ang)) {
            gameObject()->localPosition = p;
            gameObject()->localEulerAngles = ang;
        }
        return;
    }
    if (!mesStartFollow || !allowFollow) return;
    zs::GameObject* followed = objectFollow.Get();
    if (!followed) return;
    Follow(*followed, dt);
}

void CameraController::Follow(zs::GameObject& followed, float dt) {
    zs::GameObject& self = *gameObject();

    const zs::Vec3 target = FollowTarget(followed);
    zs::Vec3 pos = self.position();
    for (int i = 0; i < 3; ++i) pos[i] = zs::SmoothDamp(pos[i], target[i], velocityPoint[i], timeFollow, dt);
    self.SetPosition(pos);

    // Angles are smoothed along the short way round: -1 and 359 are the same heading.
    zs::Vec3 targetAngle = WorldEuler(followed) + deltaAngle;
    if (const zs::GameObject* parent = self.parent(); parent && parent->rotation() != zs::Quat(1, 0, 0, 0))
        targetAngle = EulerFromQuat(glm::inverse(parent->rotation()) * zs::QuatFromEuler(targetAngle));
    auto& ang = self.localEulerAngles;
    for (int i = 0; i < 3; ++i)
        ang[i] = zs::SmoothDampAngle(ang[i], targetAngle[i], velocityRotate[i], timeFollow, dt);
}
