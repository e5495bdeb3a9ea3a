// The main page: menu panel, tap-to-play target panel and the in-run interface, the run's
// life cycle from menu to game over, and the touch/keyboard steering of the runner.
// One instance, on the main camera. Its behaviour is split by concern:
//   PageMainGame.cpp       set-up, reset, characters, tap to play, start, per-frame step
//   PageMainGameInput.cpp  swipes, double tap, arrow keys
//   PageMainGamePause.cpp  the pause button
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace zs {
class GameObject;
class UiText;
class UiButton;
} // namespace zs

class HeroController;

class PageMainGame : public zs::Component {
public:
    static PageMainGame* Instance();

    // --- scene references (built by the page's scene code)
    zs::GameObject *containUIMenu = nullptr, *containUIPlay = nullptr, *containUITarget = nullptr;
    zs::GameObject *containDailyBonus = nullptr, *containProfileItem = nullptr, *rateBox = nullptr,
                   *mesPauseGame = nullptr, *mesSaveMeBox = nullptr, *buttonPause = nullptr,
                   *butShareVideo = nullptr;
    zs::GameObject* targetBG = nullptr;
    zs::UiButton* targetBGButton = nullptr;
    zs::GameObject* targetTapTocontinue = nullptr;
    zs::UiText *targetHeartText = nullptr, *targetCampaniansText = nullptr, *targetCrownText = nullptr,
               *targetMagicStickText = nullptr, *targetCarrotsText = nullptr;
    zs::UiText *targetHeaderHeartText = nullptr, *targetHeaderCampaniansText = nullptr,
               *targetHeaderCrownText = nullptr, *targetHeaderMagicStickText = nullptr,
               *targetHeaderCarrotsText = nullptr;
    zs::UiText *textTotalSkis = nullptr, *textTotalKeys = nullptr;
    zs::GameObject* parentCam = nullptr;
    zs::Vec3 pointHeroTarget{0.0f};
    zs::Vec3 mainCharacterIntroRotation{0.0f, 180.0f, 0.0f};
    HeroController* heroNowForIntro = nullptr;
    bool mesAniStart = false;
    float timeAniStart = 1.0f;
    float runTimeAniStart = 0.0f;
    zs::RoutineId cor = 0;
    int oldValueSkis = 0, oldValueKeys = 0;

    // --- input state (touch and keys)
    float minSwipeDistX = 50, minSwipeDistY = 50;
    float originSwipeDistX = 50, originSwipeDistY = 50;
    zs::Vec2 startPos{0.0f, 0.0f};
    zs::Vec2 oldTap{-1000.0f, -1000.0f};
    bool firstSwipe = false;
    std::string oldSwipe;

    // --- life cycle
    void SetupPage();                       // page set-up: before the first frame
    void Start() override;                  // page start
    void Update(float dt) override;         // per-frame step
    void ResetGame();
    void CreateCharacters();
    void CheckTapNow();
    void ClickPlayGame(bool playAudio);
    void ButtonGoClick();
    void StartMainGame();
    void SetupCharacterStart();
    void SetupCharacterPlay();
    void CreateButtonItemBuys();
    void ReCreateButtonItemBuys();
    void ShowMissionsChallenge();
    void CloseTargetBG();
    void EnableTargetBGButton();
    void CancelAllIntroAni();
    void Call_Ani_Intro_1();
    void Call_Ani_Intro_2();
    void Call_Ani_Intro_3();
    void Call_Ani_Intro_4();
    void AudoHideChallenge();
    void ButtonPauseGameClick();

    // --- input
    void InputButtonDown(zs::Vec2 screen);
    void InputButtonStay(zs::Vec2 screen);
    void InputButtonUp(zs::Vec2 screen);
    void ResetDoubleTap();
    void UpdateKeyboard();                  // arrow keys, in the per-frame step
    void OnPausedFrame();                   // time frozen: a pending swipe is forgotten

    bool Call(std::string_view method) override;
    void OnDestroy() override;

private:
    zs::Routine WaitStartGame();
    bool goClicked_ = false; // ButtonGoClick runs once per shown target panel
};
