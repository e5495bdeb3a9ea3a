// The two ways off the ordinary track: the balloon that lifts the hero into the fog and sets
// it down on another scene, and the bonus road (launch, the covered change onto the bonus
// scene, its end and the return). Every delay here is a timed call on the hero, so the run
// reset and home from pause (CancelSkyCalls) stop all of them at once.
#include <algorithm>

#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "runner/BonusRoadDown.h"
#include "runner/CameraController.h"
#include "runner/Effects.h"
#include "runner/HeroController.h"
#include "runner/PanelShowUseItem.h"
#include "runner/ShadowFixed.h"
#include "util/UiFactory.h"

namespace {
// The balloon climbs this many units a second per unit of speedBalloonFly: over the rise
// clip and the hold (about 1.35 s) that is ~54 units, past the height where the fog is
// closest (50), so the whole fade is seen before the scene changes.
constexpr float kBalloonClimb = 40.0f;
// The bonus road's fixed shot, held while the bonus scene turns toward the hero.
const zs::Vec3 kBonusShotPoint(0.0f, 19.5f, -5.5f);
const zs::Vec3 kBonusShotAngle(25.0f, 0.0f, 0.0f);
// Names of the timed calls and the covering state, made once: a name this long would be a
// heap string at every call, and nothing may be created in a flight or on the bonus road.
const std::string kCoverState = "BGEffectBonusRoadShow";
const std::string kCheckCover = "CheckEffectBonusDone";
const std::string kTeleport = "ResetTelopertState";
const std::string kClearLater = "DestroyObstacleDelay";
const std::string kSmoke = "ShowSmokeEffect";

void Trigger(zs::GameObject* panel, const char* trigger) {
    if (!panel) return;
    panel->SetActive(true);
    if (auto* a = panel->GetComponent<zs::Animator>()) a->SetTrigger(trigger);
}

zs::GameObject* g_balloonModel = nullptr; // one for the game, built with the items

// Forgets the model with its engine (tests and benches make several).
class BalloonHolder : public zs::Component {
public:
    void OnDestroy() override {
        if (g_balloonModel == gameObject()) g_balloonModel = nullptr;
    }
};

void ShowBalloon(bool on) {
    if (g_balloonModel) g_balloonModel->SetActive(on);
}
} // namespace

// The balloon the hero hangs under: a round envelope, a basket string. Built once, moved
// with the hero while it flies.
void BuildBalloonModel(zs::Engine& e) {
    if (g_balloonModel && &g_balloonModel->engine() == &e) return;
    g_balloonModel = e.CreateObject("BalloonModel");
    g_balloonModel->AddComponent<BalloonHolder>();
    auto* env = g_balloonModel->AddComponent<zs::MeshRenderer>();
    env->shape = zs::Shape::Sphere;
    env->color = zs::Color::Hex(0xff5599);
    env->offset = zs::Vec3(0.0f, 5.0f, 0.0f);
    env->size = zs::Vec3(3.6f, 4.2f, 3.6f);
    zs::GameObject* line = e.CreateObject("String", g_balloonModel);
    auto* m = line->AddComponent<zs::MeshRenderer>();
    m->shape = zs::Shape::Cylinder;
    m->color = zs::Color::Hex(0xf0f0f0);
    m->offset = zs::Vec3(0.0f, 2.3f, 0.0f);
    m->size = zs::Vec3(0.08f, 1.6f, 0.08f);
    g_balloonModel->SetActive(false);
}
zs::GameObject* BalloonModel() { return g_balloonModel; }

bool HeroController::CoverShown() {
    zs::GameObject* p = Modules::panelBGEffectBonus;
    auto* a = p ? p->GetComponent<zs::Animator>() : nullptr;
    return a && a->IsInState(kCoverState);
}

// ---------------------------------------------------------------- balloon

void HeroController::SetBalloonState() {
    RemoveEffectItemFly();
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
    Modules::distanceEnemy = 2;
    Modules::statusGame = StatusGame::flyScene;
    balloonScenes = 0;
    SetAniAddBalloon();
    if (auto* sky = HighItemsController::Instance()) sky->ResetAllItems();
    if (auto& fog = Services::Get().scenery.heightFog) fog(true);
    ShowBalloon(true);
    SetCameraFollow(0.08f); // the camera keeps up with the climb, so the balloon stays in view
    if (zs::Rigidbody* b = body()) {
        b->velocity = zs::Vec3(0.0f);
        b->isKinematic = true;
        b->useGravity = false;
    }
    Invoke(kSmoke, 0.5f);
}

void HeroController::SetAniAddBalloon() {
    for (auto* p : PanelShowUseItem::Live())
        if (p->codeItemNow == TypeItems::jetpack || p->codeItemNow == TypeItems::hoverbike) p->RemovePanel(false);
    if (skisHide) skisHide->SetActive(false);
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    if (Modules::useJumper) RemoveJumperItem(false);
    SetAniAfterFall();
    // The rise clip of the character (its first normal jump clip when it has none). A
    // missing clip must not hold the flight: the check below then sees the rise as ended.
    if (aniHero) aniHero->Stop();
    CallAniNew(aniMoveUp.empty() ? PickClip(aniJumpNormal) : aniMoveUp.front(), TypeAniRun::balloonUp, false, 1.0f,
               0.0f, -1.0f);
    mesAniRunNow = TypeAniRun::balloonUp;
}

void HeroController::CheckBalloonClips() {
    if (aniHero && aniHero->IsPlaying()) return;
    if (mesAniRunNow == TypeAniRun::balloonUp) {
        CallAniNew(aniDriver, TypeAniRun::balloonDriver, true, 1.0f, 0.0f, Modules::maxSpeedAni);
        mesAniRunNow = TypeAniRun::balloonDriver;
        Invoke(kTeleport, 0.35f);
    } else if (mesAniRunNow == TypeAniRun::balloonDown) {
        SetReturnRunBasic(true);
        Modules::statusGame = StatusGame::play;
    }
}

// The balloon's climb, every frame of the flight until the scene changes.
void HeroController::StepBalloon(float dt) {
    if (Modules::statusGame != StatusGame::flyScene) return;
    const zs::Vec3 p = Position();
    if (g_balloonModel) g_balloonModel->SetPosition(p);
    if (mesAniRunNow != TypeAniRun::balloonUp && mesAniRunNow != TypeAniRun::balloonDriver) return;
    const float y = std::min(p.y + kBalloonClimb * speedBalloonFly * dt, balloonHeight);
    SetPosition(zs::Vec3(p.x, y, p.z));
}

namespace {
void LandAfterBalloon(HeroController& h) {
    ShowBalloon(false);
    h.HandleOnTerrain();
    h.CallAniNew(h.aniMoveDown, TypeAniRun::balloonDown, false, 1.0f, 0.0f, -1.0f);
    h.mesAniRunNow = TypeAniRun::balloonDown;
    if (auto& fog = Services::Get().scenery.heightFog) fog(false);
    Modules::DestroyObstacles();
    h.Invoke(kClearLater, 0.5f);
}
} // namespace

void HeroController::ResetTelopertState() {
    if (Modules::statusGame != StatusGame::flyScene || balloonScenes > 0) return;
    balloonScenes += 1;
    if (auto& scene = Services::Get().scenery.setNewScene) scene(-1);
    // Down onto the new scene: from the height of a flight, over the lane it left, falling.
    const zs::Vec3 p = Position();
    SetPosition(zs::Vec3(LaneX(), std::min(p.y, jumpCableHeight), 0.0f));
    LandAfterBalloon(*this);
    SetRigibodyNormal();
    AddForceHero(7.0f);
    checkFalling = true;
}

void HeroController::BalloonLandEarly() {
    // Ground came first: the scene switch still pending would put the running hero on
    // another scene and land it a second time.
    CancelInvoke(kTeleport);
    balloonScenes += 1;
    LandAfterBalloon(*this);
    SetRigibodyNormal();
}

void HeroController::ShowSmokeEffect() {
    zs::GameObject* smoke = Modules::parReborn;
    if (!smoke) return;
    smoke->SetActive(true);
    smoke->SetPosition(Position());
    if (auto* em = smoke->GetComponent<zs::ParticleEmitter>()) em->Play();
    for (auto* ch : smoke->children())
        if (auto* em = ch->GetComponent<zs::ParticleEmitter>()) em->Play();
}

void HeroController::DestroyObstacleDelay() { Modules::DestroyObstacles(); }

// ---------------------------------------------------------------- bonus road

void HeroController::BonusApex(float dt) {
    if (Modules::statusGame != StatusGame::bonusEffect || overBonusRoad) return;
    if (!hideMeshBonus) coverWaited += dt;
    const zs::Vec3 p = Position();
    if (Modules::startBonusRoad) {
        Modules::statusGame = StatusGame::play;
        Modules::startBonusRoad = false;
        mesStartMove = mesStartBack = false;
        doneMoveLeftRight = doneBackHero = true;
        hideMeshBonus = false;
        if (auto* sh = gameObject()->GetComponent<ShadowFixed>()) sh->SetActiveShadow(true);
        for (auto* ch : gameObject()->children()) ch->SetActive(true);
        SetAniFalling();
        ResetCameraFollow();
        return; // the normal hang and fall drop the hero onto the bonus road
    }
    if (!hideMeshBonus && (CoverShown() || coverWaited >= timeCoverBonus || !Modules::panelBGEffectBonus)) {
        hideMeshBonus = true;
        coverWaited = 0.0f;
        if (auto* sh = gameObject()->GetComponent<ShadowFixed>()) sh->SetActiveShadow(false);
        for (auto* ch : gameObject()->children()) ch->SetActive(false);
        numberLaneOld = numberLaneNew = 0;
        SetPosition(zs::Vec3(0.0f, p.y, 0.0f));
        oldPointBefore = Position();
        const auto& lay = Services::Get().scenery.setBonusScene;
        const bool laid = lay && lay();
        if (CameraController* cam = RunCamera())
            cam->SetPointAngle(kBonusShotPoint, kBonusShotAngle, Modules::timeShowChest, 1.0f);
        Modules::PlayAudioClipLoop(Modules::audioRoadBonus, RunCamera() ? RunCamera()->gameObject() : nullptr);
        Trigger(Modules::panelBGEffectBonus, "TriClose");
        if (!laid) {
            // Nothing to run on: the launch ends here rather than holding the hero up for ever.
            hideMeshBonus = false;
            for (auto* ch : gameObject()->children()) ch->SetActive(true);
            Modules::statusGame = StatusGame::play;
            SetDownBonusRoad(0);
        }
    }
    SetPosition(zs::Vec3(Position().x, jumpBonusHeight, 0.0f));
}

void HeroController::SetDownBonusRoad(int typeAni) {
    if (Modules::statusGame == StatusGame::bonusEffect) return;
    overBonusRoad = true;
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::startBonusRoad = false;
    if (typeAni == 1) CallAniNew(aniDieBack, TypeAniRun::dieBack, false, 1.0f, 0.0f, -1.0f);
    else if (typeAni == 0) SetAniFalling();
    else CallAniNew(aniIdleMenu, TypeAniRun::idleMenu, true, 1.0f, 0.0f, 1.0f);
    Trigger(Modules::panelBGEffectBonus, "TriOpen");
    coverWaited = 0.0f;
    InvokeRepeating(kCheckCover, 0.1f, 0.1f);
}

void HeroController::CheckEffectBonusDone() {
    coverWaited += 0.1f;
    // Without a cover panel (or one that never reaches its state) the cover counts as
    // closed after its time, so this check cannot repeat for ever.
    if (!CoverShown() && coverWaited < timeCoverBonus) return; // asked again in 0.1 s
    CancelInvoke(kCheckCover);
    coverWaited = 0.0f;
    if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
    Modules::useBonus = false;
    Modules::SetAllowHoverbike(true);
    numberLaneOld = numberLaneNew = 0;
    SetPosition(zs::Vec3(0.0f, jumpCableHeight, 0.0f));
    oldPointBefore = Position();
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneBackHero = true;
    doneJumpHero = false;
    checkFalling = true;
    SetAniFalling();
    SetRigibodyNormal();
    AddForceHero(7.0f);
    if (Modules::distanceEnemy < 2) Invoke("UpdateFarEnemy", static_cast<float>(Modules::timeFarEnemy));
    ResetCameraFollow();
    if (auto& scene = Services::Get().scenery.setNewScene) scene(-1);
    Modules::runAffterDownBonus = true;
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, RunCamera() ? RunCamera()->gameObject() : nullptr);
    Trigger(Modules::panelBGEffectBonus, "TriClose");
    Modules::statusGame = StatusGame::play;
    overBonusRoad = false;
    hideMeshBonus = false;
}

void HeroController::CancelSkyCalls() {
    for (const std::string* m : {&kSmoke, &kTeleport, &kClearLater, &kCheckCover}) CancelInvoke(*m);
    ShowBalloon(false);
    coverWaited = 0.0f;
    hideMeshBonus = false;
    overBonusRoad = false;
    if (auto& fog = Services::Get().scenery.heightFog) fog(false);
}

bool HeroController::CallSky(std::string_view method) {
    if (method == "SetBalloonState") SetBalloonState();
    else if (method == "ResetTelopertState") ResetTelopertState();
    else if (method == "ShowSmokeEffect") ShowSmokeEffect();
    else if (method == "DestroyObstacleDelay") DestroyObstacleDelay();
    else if (method == "CheckEffectBonusDone") CheckEffectBonusDone();
    else return false;
    return true;
}

// ---------------------------------------------------------------- the cover panel

namespace {
const std::string kCoverIdle = "BGEffectBonusRoadIdle";
const std::string kCoverOpen = "BGEffectBonusRoadOpen";
const std::string kCoverClose = "BGEffectBonusRoadClose";

// The panel's look follows its animator: fading in while it opens, full while it covers,
// fading out while it closes; back at rest it hides, so the track runs again.
class CoverFade : public zs::Component {
public:
    float seconds = 0.6f;
    void Update(float) override {
        auto* a = gameObject()->GetComponent<zs::Animator>();
        auto* img = gameObject()->GetComponent<zs::UiImage>();
        if (!a || !img) return;
        const float t = seconds > 0.0f ? std::min(a->stateTime() / seconds, 1.0f) : 1.0f;
        const zs::Color look = BonusCoverColor();
        img->color.r = look.r;
        img->color.g = look.g;
        img->color.b = look.b;
        if (a->IsInState(kCoverOpen)) img->color.a = t;
        else if (a->IsInState(kCoverState)) img->color.a = 1.0f;
        else if (a->IsInState(kCoverClose)) img->color.a = 1.0f - t;
        else {
            img->color.a = 0.0f;
            if (closed_) gameObject()->SetActive(false);
        }
        closed_ = a->IsInState(kCoverClose);
    }
    void OnEnable() override { closed_ = false; }

private:
    bool closed_ = false;
};
} // namespace

zs::Color BonusCoverColor() {
    // The bright cover flashes the whole screen; softer effects fade to a calmer, darker one.
    const zs::Color bright(1.0f, 0.95f, 0.8f, 1.0f), calm(0.16f, 0.18f, 0.24f, 1.0f);
    const float k = Modules::EffectStrength();
    return zs::Color(calm.r + (bright.r - calm.r) * k, calm.g + (bright.g - calm.g) * k,
                     calm.b + (bright.b - calm.b) * k, 1.0f);
}

void BuildBonusCover(zs::Engine& e, float seconds) {
    if (Modules::panelBGEffectBonus) return;
    zs::GameObject* canvas = ui::Canvas(e, "CanvasBonusCover", 40);
    // Larger than any screen shape, so no edge of the scene shows round it.
    zs::GameObject* panel = ui::Rect(canvas, "PanelBGEffectBonus", {0, 0}, {4000, 4000});
    auto* img = panel->AddComponent<zs::UiImage>();
    img->color = zs::Color(1.0f, 0.95f, 0.8f, 0.0f);
    auto* a = panel->AddComponent<zs::Animator>();
    a->AddState({kCoverIdle, 0.0f, "", {}});
    a->AddState({kCoverOpen, seconds, kCoverState, {}});
    a->AddState({kCoverState, 0.0f, "", {}});
    a->AddState({kCoverClose, seconds, kCoverIdle, {}});
    a->AddTransition({"", "TriOpen", kCoverOpen});
    a->AddTransition({"", "TriClose", kCoverClose});
    a->SetDefaultState(kCoverIdle);
    panel->AddComponent<CoverFade>()->seconds = seconds;
    panel->SetActive(false);
    Modules::panelBGEffectBonus = panel;
}
