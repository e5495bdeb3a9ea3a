/*
 * Runs a visit to the new-high-score page and supplies the hero model shown on it. Activating the
 * root fires OnEnable, which starts the automatic continue and calls CallStart; Update then slides
 * the model into place. The timer and the page-wide button meet in TapToContinue, and MovePageOver
 * picks the next page and hides the root, so that OnDisable resets the visit.
 * Modules::containHighScore is the shared handle these steps check. The pagehero functions at the
 * end make and remove models, preferring the runEnd hooks over their own fallbacks.
 */
#include "core/pages/PageHighScore.h"

#include "core/pages/EffectUpScore.h"
#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageTexts.h"
#include "core/state/Modules.h"
#include "core/pages/PageAchievement.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Animation.h"
#include "engine/Render.h"
#include "engine/physics/Physics.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"
#include "runner/HeroController.h"

namespace {
zs::Routine AutoContinue(PageHighScore* page) {
    co_await zs::WaitSeconds(3.0f);
    // Cleared first because TapToContinue stops whatever routine cor names, and here that would be
    // this one, still running.
    page->cor = 0;
    page->TapToContinue();
}
} // namespace

zs::GameObject* PageHighScore::Build(zs::Engine& engine) {
    zs::GameObject* root = ui::Canvas(engine, "PageHighScore", 20);
    zs::GameObject* cam = ui::Stretch(root, "MainCamera");
    auto* me = cam->AddComponent<PageHighScore>();
    // The model lives under a holder of its own: it is made while the root is being shown.
    me->heroHolder = engine.CreateObject("HeroHolder", root);
    me->languageSubscription.Subscribe([me] { me->ChangeAllLanguage(); });

    ui::Panel(root, "Background", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, {0.10f, 0.12f, 0.30f, 1.0f}, 0);
    ui::Image(root, "Rays", "star", {0, 200}, {300, 300}, {1.0f, 0.85f, 0.2f, 0.35f});
    me->textTitleHighScore = ui::TextOf(ui::Text(root, "TextTitle", "", {0, 300}, {440, 70}, 46, dialog::kGold));
    me->textTitleHighScore->outline = true;
    zs::GameObject* score = ui::Text(root, "TextHighScore", "0", {0, 200}, {440, 90}, 72);
    me->textHighScore = score->GetComponent<zs::UiText>();
    me->textHighScore->outline = true;
    score->AddComponent<EffectUpScore>();
    me->textTapToContinue = ui::TextOf(ui::Text(root, "TextTapToContinue", "", {0, -320}, {440, 50}, 28));
    // The whole page is the tap-to-continue area.
    zs::GameObject* tap = ui::Button(root, "TapArea", "", {0, 0}, {480, 800}, {0, 0, 0, 0}, [me] { me->TapToContinue(); });
    tap->GetComponent<zs::UiRect>()->stretch = true;

    me->ChangeAllLanguage();
    // Hidden before the handle is bound: until then OnEnable sees a null handle or a different
    // root and returns, so building starts no banner, timer or sound.
    root->SetActive(false);
    Modules::containHighScore = root;
    return root;
}

PageHighScore* PageHighScore::Find() {
    if (!Modules::containHighScore) return nullptr;
    zs::GameObject* cam = Modules::containHighScore->Find("MainCamera");
    return cam ? cam->GetComponent<PageHighScore>() : nullptr;
}

// The flag set here is cleared in OnDisable, so hiding and showing the page again restarts the
// count-up, the model and the sound.
void PageHighScore::CallStart() {
    if (startedThisVisit_) return; // once per visit, whoever asks
    startedThisVisit_ = true;
    if (textHighScore)
        if (auto* fx = textHighScore->gameObject()->GetComponent<EffectUpScore>()) fx->StartEffect(static_cast<float>(Modules::totalScore));
    // OnDisable leaves the model in place, so one from an earlier visit is removed here before its
    // pointer is overwritten.
    pagehero::Destroy(myHero);
    myHero = pagehero::Create(heroHolder ? heroHolder : gameObject(), PageHeroPose::HighScoreRun);
    if (myHero) {
        myHero->localPosition = pointBeginHero;
        myHero->localEulerAngles = angleBeginHero;
        myHero->localScale = pointScaleHero;
    }
    Modules::PlayAudioClipFree(Modules::audioHighScore, false);
}

void PageHighScore::OnEnable() {
    if (!Modules::containHighScore || gameObject()->parent() != Modules::containHighScore) return; // being built
    if (auto* sdk = SDKManager::Instance()) {
        sdk->HidenNativeLucency();
        sdk->ShowBanner("0");
        sdk->ShowInters();
    }
    if (cor) StopRoutine(cor);
    cor = StartRoutine(AutoContinue(this));
    CallStart(); // showing the root opens the page
}

void PageHighScore::OnDisable() {
    if (cor) StopRoutine(cor);
    cor = 0;
    // Without this reset the next showing would return early from CallStart and keep the old score
    // and hero.
    startedThisVisit_ = false;
}

// Moves the hero in a straight line at speedMove units per second. With the default points it
// covers 5 units at 3 per second, about 1.7 seconds, so it arrives before the three-second
// continue.
void PageHighScore::Update(float dt) {
    if (!myHero) return;
    const zs::Vec3 to = pointShowHero - myHero->localPosition;
    const float dist = glm::length(to);
    const float step = speedMove * dt;
    // Snapping when the rest is within one step prevents overshoot and also avoids dividing by
    // zero once the hero has arrived. At dt 0.02 the step is 0.06, so x goes from -5 to -4.94.
    myHero->localPosition = dist <= step ? pointShowHero : myHero->localPosition + to * (step / dist);
}

void PageHighScore::TapToContinue() {
    // The tap and the automatic continue can meet in one frame: the page goes on once.
    if (!Modules::containHighScore || !Modules::containHighScore->activeSelf()) return;
    if (cor) StopRoutine(cor);
    cor = 0;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MovePageOver();
}

// Mystery boxes come first, but only if some were won and both their page and the hook exist;
// otherwise the results open directly.
void PageHighScore::MovePageOver() {
    auto& hooks = Services::Get().runEnd;
    if (Modules::totalMysteryBox > 0 && Modules::containOpenBox && hooks.openMysteryBox) {
        // Set before the box page opens, naming the page that is to follow it. The achievement
        // count is not raised on this path.
        Modules::nextPageOpenBox = "ShowAchievement";
        Modules::containOpenBox->SetActive(true);
        if (Modules::containHighScore) Modules::containHighScore->SetActive(false);
        hooks.openMysteryBox();
        return;
    }
    Modules::achievementPageOpenedCount += 1;
    if (Modules::containAchievement) Modules::containAchievement->SetActive(true);
    if (Modules::containHighScore) Modules::containHighScore->SetActive(false);
    if (auto* results = PageAchievement::Find()) results->CallStart();
    if (auto* p = PluginManager::Instance()) p->ShowLevelFailedInterstitialAd();
}

void PageHighScore::ChangeAllLanguage() {
    if (textTitleHighScore) textTitleHighScore->text = Tr(AllLanguages::otherNewHighScore);
    if (textTapToContinue) textTapToContinue->text = Tr(AllLanguages::otherTapContinue);
}

// ------------------------------------------------------------- page hero models
namespace pagehero {
namespace {
// The scene's model of the hero in use (Modules::listHeroUse), or null.
HeroController* HeroInUse() {
    for (zs::GameObject* model : Modules::listHeroUse)
        if (auto* hero = model ? model->GetComponent<HeroController>() : nullptr; hero && hero->idHero == Modules::codeHeroUse)
            return hero;
    return nullptr;
}

// Copies the hero in use, or returns null when none matches. The stunned pose uses the hero's
// separate stun model if it has one, as it is; without one it falls through to the idle menu clip.
zs::GameObject* CopyOfHero(zs::GameObject* parent, PageHeroPose pose) {
    HeroController* original = HeroInUse();
    if (!original) return nullptr;
    zs::Engine& engine = parent->engine();
    if (pose == PageHeroPose::ResultsStunned && original->modelIdelStun)
        return engine.Instantiate(original->modelIdelStun, parent);
    zs::GameObject* copy = engine.Instantiate(original->gameObject(), parent);
    copy->SetActive(true);
    const bool run = pose == PageHeroPose::HighScoreRun;
    // The reference points into the original hero's lists, not the copy's, so it also serves a
    // copy without a HeroController.
    const ClipList& clips = run ? original->aniRunNormal : original->aniIdleMenu;
    if (auto* hero = copy->GetComponent<HeroController>()) {
        hero->SetupShowMenu(run ? 1 : 2);
        if (!clips.empty()) hero->CallAniMenu(hero->PickClip(clips), 1.0f, true);
        return copy;
    }
    // A display copy without the runner: no body and no shapes, just the looping clip.
    std::vector<zs::Rigidbody*> bodies;
    copy->GetComponentsInChildren<zs::Rigidbody>(bodies, true);
    for (zs::Rigidbody* b : bodies) engine.Destroy(b);
    std::vector<zs::Collider*> shapes;
    copy->GetComponentsInChildren<zs::Collider>(shapes, true);
    for (zs::Collider* c : shapes) engine.Destroy(c);
    if (auto* player = copy->GetComponentInChildren<zs::ClipPlayer>(true); player && !clips.empty()) {
        player->SetClipLoop(clips.front(), true);
        player->Play(clips.front(), 1.0f);
    }
    return copy;
}
} // namespace

// When the create hook is set but returns null, the copy is not tried and the plain shape is built
// instead.
zs::GameObject* Create(zs::GameObject* parent, PageHeroPose pose) {
    auto& hooks = Services::Get().runEnd;
    if (hooks.createPageHero) {
        if (zs::GameObject* model = hooks.createPageHero(parent, pose)) return model;
    } else if (zs::GameObject* model = CopyOfHero(parent, pose)) {
        return model;
    }
    zs::Engine& engine = parent->engine();
    const zs::Color coat = pose == PageHeroPose::ResultsStunned ? zs::Color::Hex(0xc9b8e8) : zs::Color::Hex(0xf4e9ff);
    zs::GameObject* model = engine.CreateObject("PageHero", parent);
    auto part = [&](const char* name, zs::Shape shape, zs::Color color, zs::Vec3 offset, zs::Vec3 size) {
        auto* m = engine.CreateObject(name, model)->AddComponent<zs::MeshRenderer>();
        m->shape = shape;
        m->color = color;
        m->offset = offset;
        m->size = size;
    };
    part("Body", zs::Shape::Box, coat, {0, 0.9f, 0}, {0.7f, 0.9f, 1.4f});
    part("Head", zs::Shape::Sphere, coat, {0, 1.6f, 0.7f}, {0.6f, 0.6f, 0.6f});
    part("Horn", zs::Shape::Cone, zs::Color::Hex(0xffd54a), {0, 2.0f, 0.85f}, {0.15f, 0.4f, 0.15f});
    return model;
}

// The remove hook replaces the hero's own RemoveShadow. The pointer is taken by reference and
// nulled, so a repeated call does nothing and the page's Update stops moving the model.
void Destroy(zs::GameObject*& model) {
    if (!model) return;
    if (auto& remove = Services::Get().runEnd.removePageHeroShadow) remove(model);
    else if (auto* hero = model->GetComponent<HeroController>()) hero->RemoveShadow();
    model->engine().Destroy(model);
    model = nullptr;
}
} // namespace pagehero
