// Life cycle of the hero (creation, the copy's parts, a character's tuning), the accessors
// every part of the hero shares and the tutorial texts. Nothing here calls another part.
#include "runner/HeroController.h"

#include "localization/GuideText.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "runner/PanelShowUseItem.h"

zs::Vec3 HeroController::Position() const { return gameObject()->position(); }
void HeroController::SetPosition(const zs::Vec3& p) { gameObject()->SetPosition(p); }
zs::Rigidbody* HeroController::body() const { return gameObject()->GetComponent<zs::Rigidbody>(); }

bool HeroController::FlightActive() const { return Modules::useJumper || Modules::useRocket || Modules::useCable; }
bool HeroController::HasItemTimerPanel(TypeItems type) const { return PanelShowUseItem::Times(type); }

void HeroController::Remap(const zs::ObjectMap& map) {
    aniHero = map.MapComponent(aniHero);
    for (zs::GameObject** o : {&pointCheckRay, &myCollider, &mySkis, &myWings, &pointShowHero, &skisHide,
                               &modelIdelStun, &modelIdelWin, &modelIdelLose})
        *o = map.Map(*o);
    for (auto& o : listObjectHide) o = map.Map(o);
    listCollCheck.clear();
}

void HeroController::Awake() {
    listCollCheck.reserve(32); // room before the first bump, not in its frame
    if (!aniHero) aniHero = gameObject()->GetComponent<zs::ClipPlayer>();
    // The standing collision shape is what a roll squashes and its end restores.
    if (myCollider) {
        originScaleX = myCollider->localScale.x;
        originScaleY = myCollider->localScale.y;
        originPointY = myCollider->localPosition.y;
    }
}

void HeroController::ApplyCharacter(const CharacterData& data) {
    static_cast<HeroTuning&>(*this) = data.tuning;
    static_cast<HeroClipSet&>(*this) = data.clips;
    idHero = data.code;
    codeBody = data.codeBody;
    costHero = data.cost;
    noteHero = data.note;
    voiceHero = data.voice;
    if (!aniHero) aniHero = gameObject()->GetComponent<zs::ClipPlayer>();
    if (aniHero)
        for (const auto& c : data.clipDefs) aniHero->AddClip(c);
}

void HeroController::ResetStatus() {
    mesStartMove = mesStartJump = mesStartBack = false;
    doneMoveLeftRight = doneJumpHero = doneBackHero = true;
}

float HeroController::CallAniMenu(const std::string& clip, float speedAni, bool loopAni) {
    if (!aniHero) return 0.0f;
    const zs::ClipDef* def = aniHero->FindClip(clip);
    if (!def || speedAni <= 0.0f) return 0.0f;
    const float length = def->length;
    aniHero->SetClipLoop(clip, loopAni);
    // A clip already playing keeps its time; only its speed and wrap mode change.
    if (aniHero->IsPlaying(clip)) aniHero->SetSpeed(speedAni);
    else aniHero->Play(clip, speedAni);
    return length / speedAni;
}

void HeroController::SetGuide(int step, float arrowAngle) {
    zs::GameObject* panel = Modules::panelGameGuide;
    if (!panel) return;
    if (auto* t = panel->FindDeep("TextGuide"))
        if (auto* ui = t->GetComponent<zs::UiText>()) ui->text = Localization::GuideText(step, Modules::indexLanguage);
    if (auto* a = panel->FindDeep("ArrowGuide")) a->localEulerAngles = zs::Vec3(0.0f, 0.0f, arrowAngle);
    ShowGuideKeyHint(panel, step, engine().input());
}

void ShowGuideKeyHint(zs::GameObject* panel, int step, const zs::Input& in) {
    zs::GameObject* t = panel ? panel->FindDeep("TextKeyHint") : nullptr;
    auto* ui = t ? t->GetComponent<zs::UiText>() : nullptr;
    if (!ui) return;
    // The key or button that does the same, for the device the player used last.
    static const zs::Move kSteps[] = {zs::Move::Left, zs::Move::Right, zs::Move::Up, zs::Move::Down};
    // The arrow keys show as arrows: their names would be English in every language.
    std::string key = step >= 0 && step < 4 ? in.controls().Hint(kSteps[step], in.lastDevice()) : "";
    if (in.lastDevice() == zs::Device::Keyboard) {
        static const std::pair<const char*, const char*> kArrows[] = {
            {"Up", "\u2191"}, {"Down", "\u2193"}, {"Left", "\u2190"}, {"Right", "\u2192"}};
        for (const auto& [name, arrow] : kArrows)
            if (key == name) key = arrow;
    }
    ui->text = key.empty() ? "" : "[ " + key + " ]";
}

void HeroController::RemoveGuide() {
    if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
    if (auto& show = Services::Get().pages.showMissionsChallenge) show();
}
