// The run's life cycle on the main page: back to the menu, the hero of the run, tap to
// play and the target panel, the menu's play transition, the intro walk and the run's
// beginning. The game over and the bonus-road banner are in RunFlow.cpp, the touch input in
// PageMainGameInput.cpp, the pause button in PageMainGamePause.cpp.
#include "core/pages/PageMainGame.h"

#include "core/pages/IntroPage.h"
#include "localization/GuideText.h"
#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "core/pages/RunFlowHooks.h"
#include "core/state/Services.h"
#include "util/UiFactory.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "runner/HeroController.h"

namespace {
// Takes the page from the menu into a run, with Modules::statusGame marking the phase: menu,
// start, play. ResetGame rebuilds the menu and its hero; ClickPlayGame opens the target panel, and
// a tap or a three-second countdown leads to ButtonGoClick, which triggers the transition.
// StartMainGame then puts the hero at the start of a short walk, and UpdateRun moves it frame by
// frame and switches to play when the walk's time is up. The steps hand over through member state:
// cor holds the countdown, goClicked_ lets one start through per panel, and mesAniStart keeps the
// walk going. Scene references are tested for null before use, so a scene may leave some out.
void ShowCollectedOverTarget(zs::UiText* t, int total, int target) {
    if (t) t->text = std::to_string(total) + " / " + std::to_string(target);
}
} // namespace

// Maps a method name to its call. Delayed calls made here with a name and no callback, such as
// Invoke("CheckAvatarEnemy", 1.0f), use these same strings, so a rename has to change both places.
// Returning false lets Call go on to CallMenu.
bool PageMainGame::CallRun(std::string_view m) {
    if (m == "StartMainGame") { StartMainGame(); return true; }
    if (m == "CloseTargetBG") { CloseTargetBG(); return true; }
    if (m == "EnableTargetBGButton") { EnableTargetBGButton(); return true; }
    if (m == "Call_Ani_Intro_1") { Call_Ani_Intro_1(); return true; }
    if (m == "Call_Ani_Intro_2") { Call_Ani_Intro_2(); return true; }
    if (m == "Call_Ani_Intro_3") { Call_Ani_Intro_3(); return true; }
    if (m == "Call_Ani_Intro_4") { Call_Ani_Intro_4(); return true; }
    if (m == "AudoHideChallenge") { AudoHideChallenge(); return true; }
    if (m == "CheckAvatarEnemy") { CheckAvatarEnemy(); return true; }
    return false;
}

void PageMainGame::SetupPage(zs::UiTouchArea* area) {
    SetupInput(area);
    // Each text reads collected over wanted: a total of 3 and a target of 10 give "3 / 10".
    ShowCollectedOverTarget(Modules::heartText, Modules::totalHearts, Modules::targetHeartsCount);
    ShowCollectedOverTarget(Modules::campaniansText, Modules::totalCampanians, Modules::targetCampaniansCount);
    ShowCollectedOverTarget(Modules::crownText, Modules::totalCrowns, Modules::targetCrownCount);
    ShowCollectedOverTarget(Modules::magicStickText, Modules::totalMagicSticks, Modules::targetMagicStickCount);
    ShowCollectedOverTarget(Modules::carrotsText, Modules::totalCarrots, Modules::targetCarrotsCount);
    if (Modules::menuOfferButton && Modules::Unicorn5Unlocked) Modules::menuOfferButton->SetActive(false);
}

void PageMainGame::Start() {
    // These delayed calls bring their own callback, so their names need no entry in CallRun.
    InvokeRepeating("RefreshMenuTotals", 2.0f, 2.0f, [this] { RunFlow::RefreshMenuTotals(*this); });
    SetupMenu();
    ResetGame();
    // Comes after ResetGame, which has by then shown the menu panel and, with autoTapPlay set, may
    // already have replaced it with the target panel.
    if (GameSettings::Get().firstRunPages && introPage && IntroPage::ShouldShow()) introPage->ShowIntro();
    Invoke("CheckDailyBonus", 0.15f, [] { RunFlow::CheckDailyBonus(); });
    Invoke("ShowSubscriptionInMenu", 1.0f, [this] { ShowSubscriptionInMenu(); });
}

// Brings the page back to the menu from whatever state the last run left: panels first, then the
// shared state and the track, then a new hero.
void PageMainGame::ResetGame() {
    RunFlow::HideBannerAds();
    if (Modules::parSpeedFly)
        if (auto* p = Modules::parSpeedFly->GetComponent<zs::ParticleEmitter>()) p->Stop();
    if (rateBox) rateBox->SetActive(false);
    if (containUIMenu) containUIMenu->SetActive(true);
    if (containUIPlay) containUIPlay->SetActive(false);
    if (containDailyBonus) containDailyBonus->SetActive(false);
    if (containProfileItem) containProfileItem->SetActive(false);
    if (containUITarget) containUITarget->SetActive(false);
    if (Modules::mesSaveMeBox) Modules::mesSaveMeBox->SetActive(false); // a revive offer never outlives its run
    if (mesPauseGame) mesPauseGame->SetActive(false);
    if (Modules::textCoinPlay) Modules::textCoinPlay->text = "0";
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, gameObject());
    if (auto* anim = gameObject()->GetComponent<zs::Animator>()) {
        anim->SetEnabled(true);
        anim->SetTrigger("TriReset");
    }
    if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
    for (zs::GameObject* root : {Modules::containHeroConstruct, Modules::containAchievement, Modules::containShopItem,
                                 Modules::containHighScore, Modules::containOpenBox, Modules::containScratchCard})
        if (root) root->SetActive(false);
    RunFlow::ChallengeStartShowMessage(false);
    if (textTotalSkis) textTotalSkis->text = std::to_string(Modules::totalSkis);
    if (textTotalKeys) textTotalKeys->text = std::to_string(Modules::totalKey);
    Modules::ResetGame();
    RunFlow::ResetTrackCameraFog();
    CreateCharacters();
    RunFlow::MenuShown();
    // Has to stay last: with autoTapPlay set it goes straight into ClickPlayGame, which hides
    // containUIMenu and opens containUITarget. Run earlier, the lines above would bring the menu
    // back over it.
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    if (parentCam) parentCam->localPosition = zs::Vec3(0.0f);
    // Drops the pending step of the old hero's clip loop. Otherwise it would keep going beside the
    // loop that Call_Ani_Intro_1 starts below, and two chains would drive one hero.
    CancelAllIntroAni();
    if (Modules::mainCharacter) {
        RunFlow::RemoveShadow(Modules::mainCharacter);
        engine().Destroy(Modules::mainCharacter);
        Modules::mainCharacter = nullptr;
        // Points to a component of the destroyed hero, so it is cleared with it. The intro steps
        // test it for null and stay idle if no new hero can be made.
        heroNowForIntro = nullptr;
    }
    // Returns the first model whose idHero matches; null entries and models without a
    // HeroController are passed over.
    auto findHero = [](const std::string& code) -> zs::GameObject* {
        for (zs::GameObject* m : Modules::listHeroUse)
            if (auto* h = m ? m->GetComponent<HeroController>() : nullptr; h && h->idHero == code) return m;
        return nullptr;
    };
    zs::GameObject* model = findHero(Modules::codeHeroUse);
    if (!model) {
        // A saved character that no model carries would leave the run without a hero.
        ZS_LOG_WARN("no hero model for character '%s'; using 001", Modules::codeHeroUse.c_str());
        // The fallback is written back to Modules, so later readers of codeHeroUse also see "001",
        // even when the first model in the list has to stand in for it.
        Modules::codeHeroUse = "001";
        model = findHero("001");
        if (!model && !Modules::listHeroUse.empty()) model = Modules::listHeroUse.front();
    }
    if (!model) return;
    zs::GameObject* hero = engine().Instantiate(model, Modules::containMainGame);
    hero->SetActive(true);
    Modules::mainCharacter = hero;
    // The menu hero stands 0.3 above the terrain height: with pointHeroTerrain at 0, y is 0.3.
    // SetupCharacterStart takes this offset out again for the end of the walk.
    hero->localPosition = zs::Vec3(0.0f, Modules::pointHeroTerrain + 0.3f, 0.0f);
    hero->localEulerAngles = mainCharacterIntroRotation;
    heroNowForIntro = hero->GetComponent<HeroController>();
    Call_Ani_Intro_1();
    // Boards are matched by object name. The loop doesn't stop at a match, so with duplicate names
    // the last one stays in mySkis.
    for (zs::GameObject* board : Modules::listSkisUse)
        if (board && board->name == Modules::codeSkisUse && heroNowForIntro) heroNowForIntro->mySkis = board;
}

// The four intro steps form an endless loop: each plays a clip from its own list and uses the time
// CallAniMenu returns as the delay before the next. CancelAllIntroAni or a null heroNowForIntro
// breaks it.
void PageMainGame::Call_Ani_Intro_1() {
    if (!heroNowForIntro) return;
    const float t = heroNowForIntro->CallAniMenu(heroNowForIntro->PickClip(heroNowForIntro->aniActionMenu_1), 1.0f, false);
    Invoke("Call_Ani_Intro_2", t);
}
void PageMainGame::Call_Ani_Intro_2() {
    if (!heroNowForIntro) return;
    const float t = heroNowForIntro->CallAniMenu(heroNowForIntro->PickClip(heroNowForIntro->aniActionMenu_2), 0.75f, false);
    // Adds half a second of pause: a returned time of 2.0 starts the third step after 2.5 seconds.
    Invoke("Call_Ani_Intro_3", t + 0.5f);
}
void PageMainGame::Call_Ani_Intro_3() {
    if (!heroNowForIntro) return;
    const float t = heroNowForIntro->CallAniMenu(heroNowForIntro->PickClip(heroNowForIntro->aniActionMenu_3), 1.0f, false);
    Invoke("Call_Ani_Intro_4", t);
}
void PageMainGame::Call_Ani_Intro_4() {
    if (!heroNowForIntro) return;
    const float t = heroNowForIntro->CallAniMenu(heroNowForIntro->PickClip(heroNowForIntro->aniActionMenu_4), 1.0f, false);
    Invoke("Call_Ani_Intro_1", t);
}
// Any of the four steps may be the one waiting, so all four names are cancelled. This stops the
// chain from going on; it makes no call to the hero about the clip now playing.
void PageMainGame::CancelAllIntroAni() {
    CancelInvoke("Call_Ani_Intro_1");
    CancelInvoke("Call_Ani_Intro_2");
    CancelInvoke("Call_Ani_Intro_3");
    CancelInvoke("Call_Ani_Intro_4");
}

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Cleared before the call, so one request starts one run and the next reset stays on the
        // menu.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
    }
}

// Opens the target panel and starts its countdown. The button stays off during the 0.65-second
// slide-in and the countdown lasts 3 seconds, which leaves about 2.35 seconds for a tap.
void PageMainGame::ClickPlayGame(bool playAudio) {
    RunFlow::SetCanShowGiftBtn(true);
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    if (rateBox) rateBox->SetActive(false);
    if (containUIMenu) containUIMenu->SetActive(false);
    if (containUITarget) containUITarget->SetActive(true);
    // Rearms ButtonGoClick, which ignores calls while this is true.
    goClicked_ = false;
    if (targetBGButton) targetBGButton->interactable = false;
    auto& tw = engine().tweens();
    if (targetBG) {
        // A slide from an earlier opening or closing may still be moving the panel; it must not
        // compete with the new one.
        tw.Cancel(targetBG);
        zs::TweenOptions o;
        o.ease = zs::Ease::OutBack;
        o.onComplete = [this] { EnableTargetBGButton(); };
        tw.MoveLocalY(targetBG, 175.0f, 0.65f, o);
    }
    if (targetTapTocontinue) {
        tw.Cancel(targetTapTocontinue);
        zs::TweenOptions o;
        o.ease = zs::Ease::OutBack;
        tw.MoveLocalX(targetTapTocontinue, 4.5f, 0.65f, o);
    }
    ShowCollectedOverTarget(targetHeartText, Modules::totalHearts, Modules::targetHeartsCount);
    ShowCollectedOverTarget(targetCampaniansText, Modules::totalCampanians, Modules::targetCampaniansCount);
    ShowCollectedOverTarget(targetCrownText, Modules::totalCrowns, Modules::targetCrownCount);
    ShowCollectedOverTarget(targetMagicStickText, Modules::totalMagicSticks, Modules::targetMagicStickCount);
    ShowCollectedOverTarget(targetCarrotsText, Modules::totalCarrots, Modules::targetCarrotsCount);
    auto target = [](zs::UiText* t, int n) { if (t) t->text = std::to_string(n); };
    target(targetHeaderHeartText, Modules::targetHeartsCount);
    target(targetHeaderCampaniansText, Modules::targetCampaniansCount);
    target(targetHeaderCrownText, Modules::targetCrownCount);
    target(targetHeaderMagicStickText, Modules::targetMagicStickCount);
    target(targetHeaderCarrotsText, Modules::targetCarrotsCount);
    // Ends a countdown left from an earlier call, so that a single one is running and cor refers
    // to it.
    if (cor) StopRoutine(cor);
    cor = StartRoutine(WaitStartGame());
}

zs::Routine PageMainGame::WaitStartGame() {
    co_await zs::WaitSeconds(3.0f);
    // Cleared before ButtonGoClick, which stops the routine in cor if there is one; here that
    // would be this very routine.
    cor = 0;
    ButtonGoClick();
}

// The goClicked_ test keeps a late end of the slide-in from switching the button back on after the
// run has been started.
void PageMainGame::EnableTargetBGButton() {
    if (targetBGButton && !goClicked_) targetBGButton->interactable = true;
}

void PageMainGame::ButtonGoClick() {
    // The panel keeps its button during the slide-out: a second tap must not start twice.
    if (goClicked_) return;
    goClicked_ = true;
    ++goClicks;
    if (targetBGButton) targetBGButton->interactable = false;
    // Reached with a live countdown when the player taps before it runs out; left alone, it would
    // call ButtonGoClick again later.
    if (cor) {
        StopRoutine(cor);
        cor = 0;
    }
    Modules::mPlayStart = true;
    // The menu clips must not cut into the clip that SetupCharacterStart plays for the walk.
    CancelAllIntroAni();
    auto& tw = engine().tweens();
    if (targetBG) {
        tw.Cancel(targetBG);
        zs::TweenOptions o;
        o.ease = zs::Ease::InBack;
        o.onComplete = [this] { CloseTargetBG(); };
        tw.MoveLocalY(targetBG, 1000.0f, 0.45f, o);
    } else {
        // With no panel to slide there is no onComplete to wait for, so the container is hidden at
        // once.
        CloseTargetBG();
    }
    if (targetTapTocontinue) {
        tw.Cancel(targetTapTocontinue);
        zs::TweenOptions o;
        o.ease = zs::Ease::InBack;
        tw.MoveLocalX(targetTapTocontinue, 500.0f, 0.45f, o);
    }
    RunFlow::TriggerPlayTransition(*this);
    if (Modules::indexTypeTerrain == 0 && Modules::SnowFlakes) Modules::SnowFlakes->SetActive(false);
}

void PageMainGame::CloseTargetBG() {
    if (containUITarget) containUITarget->SetActive(false);
}

void PageMainGame::StartMainGame() {
    if (Modules::statusGame != StatusGame::menu) return; // the transition ends once per run
    RunFlow::ShowRunBanner();
    Modules::statusGame = StatusGame::start;
    // Runs before the hero is turned to face 0 degrees, so pointShowHero is read while the hero
    // still has its menu rotation.
    SetupCharacterStart();
    if (Modules::mainCharacter) Modules::mainCharacter->localEulerAngles = zs::Vec3(0.0f);
    RunFlow::MarkReachedPage("MenuPage_TapToRun");
}

void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    // A terrain height below zero is raised to 0, and both ends of the walk use the result: -0.2
    // becomes 0.
    if (Modules::pointHeroTerrain < 0.0f) Modules::pointHeroTerrain = 0.0f;
    zs::GameObject* hero = Modules::mainCharacter;
    if (!hero) return;
    RunFlow::RemoveModelUseItem(hero, "Skis");
    // Taken before the hero is moved: the place where it stood in the menu is where the walk ends.
    pointHeroTarget = hero->localPosition;
    auto* hc = hero->GetComponent<HeroController>();
    if (!hc) return;
    zs::Vec3 show = hc->pointShowHero ? hc->pointShowHero->position() : hero->position();
    show.y = Modules::pointHeroTerrain;
    hero->localPosition = show;
    // The walk ends on the ground rather than at the menu hero's height (0.3 higher): the run
    // begins the moment the walk ends, and a hero still dropping to the ground then is in the
    // air, where the first jump or tutorial swipe would be refused or queued.
    pointHeroTarget.y = Modules::pointHeroTerrain;
    for (zs::GameObject* o : hc->listObjectHide)
        if (o) o->SetActive(false);
    // The time returned for this clip is the length of the walk; UpdateRun counts runTimeAniStart
    // up to it.
    timeAniStart = hc->CallAniMenu(hc->PickClip(hc->aniOhNoMenu), 1.0f, false);
    runTimeAniStart = 0.0f;
    mesAniStart = true;
}

void PageMainGame::SetupCharacterPlay() {
    if (!Modules::mainCharacter) return;
    if (auto* hc = Modules::mainCharacter->GetComponent<HeroController>()) {
        hc->SetupShowMenu(0);
        hc->ReStart();
    }
    // Needs a hero, but is also reached when that hero has no HeroController.
    RunFlow::RestartChaser(true);
}

// Update calls this only when UpdateInput returns true, so the walk stands still while game time
// is frozen. Once mesAniStart is false it does nothing.
void PageMainGame::UpdateRun(float dt) {
    if (mesAniStart) {
        zs::GameObject* hero = Modules::mainCharacter;
        if (runTimeAniStart < timeAniStart && hero) {
            // Moves at 7.5 units a second: a frame of 0.02 seconds gives a step of at most 0.15.
            // MoveTowards doesn't overshoot, so a hero that arrives early waits at the target for
            // the clip's time to pass.
            hero->localPosition = zs::MoveTowards(hero->localPosition, pointHeroTarget, 7.5f * dt);
            runTimeAniStart += dt;
        } else {
            // Cleared first, so the switch to play happens once per walk. A missing hero also ends
            // up here, without waiting for the time.
            mesAniStart = false;
            // Time ends the walk, not arrival: in 2 seconds the hero covers at most 15 units, and
            // any distance left is closed in one jump.
            if (hero) hero->localPosition = pointHeroTarget;
            Modules::statusGame = StatusGame::play;
            if (auto& report = Services::Get().report.onRunStart) report();
            if (containUIPlay) containUIPlay->SetActive(true);
            if (buttonPause)
                if (auto* b = buttonPause->GetComponent<zs::UiButton>()) b->interactable = !Modules::startViewOnline;
            CreateButtonItemBuys();
            SetupCharacterPlay();
            Invoke("CheckAvatarEnemy", 1.0f);
            // Starts from hidden panels; ShowMissionsChallenge below shows them again when no
            // guide is wanted and there is data for them.
            if (Modules::panelMissions) Modules::panelMissions->SetActive(false);
            if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
            if (Modules::challengeText && Modules::challengeText->gameObject())
                Modules::challengeText->gameObject()->SetActive(false);
            // The guide takes the place of the missions and challenge panels. A run that views
            // online play skips it and sets gameGuide to "NO", so it counts as done from then on.
            if (Modules::gameGuide == "YES") {
                if (Modules::startViewOnline) {
                    Modules::gameGuide = "NO";
                } else {
                    RunFlow::SetAllowHoverbike(false);
                    if (Modules::panelGameGuide) {
                        Modules::panelGameGuide->SetActive(true);
                        ui::SetText(Modules::panelGameGuide->Find("TextGuide"),
                                    Localization::GuideText(0, Modules::indexLanguage));
                        ShowGuideKeyHint(Modules::panelGameGuide, 0, engine().input());
                    }
                    Modules::distanceEnemy = 2;
                }
            } else {
                ShowMissionsChallenge();
            }
        }
    }
}

// Each panel appears only if its data isn't empty, and its values are updated before it is shown.
// The challenge is hidden again after 2 seconds, while the missions panel has no such timer.
void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        RunFlow::UpdateValueMissions();
        if (Modules::panelMissions) Modules::panelMissions->SetActive(true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        RunFlow::UpdateValueChallenge();
        if (Modules::panelChallenge) Modules::panelChallenge->SetActive(true);
        if (Modules::challengeText && Modules::challengeText->gameObject())
            Modules::challengeText->gameObject()->SetActive(true);
        Invoke("AudoHideChallenge", 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() {
    if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
    if (Modules::challengeText && Modules::challengeText->gameObject())
        Modules::challengeText->gameObject()->SetActive(false);
}

// Places one button per item the player owns, without gaps. With both, head start sits at 100 and
// score booster at 120 + 100 = 220; without head starts, y stays 0 and the booster moves to 100.
void PageMainGame::CreateButtonItemBuys() {
    float y = 0.0f;
    if (Modules::totalHeadStart > 0) {
        RunFlow::CallButtonItemBuy("headStart", Modules::iconHeadStart, Modules::totalHeadStart, y + 100.0f);
        y = 120.0f;
    }
    if (Modules::totalScoreBooster > 0)
        RunFlow::CallButtonItemBuy("scoreBooster", Modules::iconScoreBooster, Modules::totalScoreBooster, y + 100.0f);
    RunFlow::SetAllowHoverbike(false);
}

// Destroys everything under containButtonBuy and builds again from the current totals, so an item
// whose total has dropped to 0 gets no button.
void PageMainGame::ReCreateButtonItemBuys() {
    if (Modules::containButtonBuy)
        for (zs::GameObject* c : Modules::containButtonBuy->children()) engine().Destroy(c);
    CreateButtonItemBuys();
}
