// The main page: menu panel, tap-to-play target panel and the in-run interface, the run's
// life cycle from menu to game over, and the touch/keyboard steering of the runner.
// One instance, on the main camera. Split by concern:
//   PageMainGame.cpp       set-up, reset, characters, tap to play, start, the run's frame step
//   PageMainGameInput.cpp  swipes, double tap, arrow keys
//   PageMainGamePause.cpp  the pause button
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace zs {
class GameObject;
class UiText;
class UiButton;
class UiTouchArea;
} // namespace zs
class HeroController;

class PageMainGame : public zs::Component {
public:
    // The page on the main camera (one per game scene).
    inline static PageMainGame* Instance = nullptr;

    // ================= scene references (built by the page's scene code) =================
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
    int goClicks = 0; // runs started from the target panel (diagnostics, tests)

    // ================= touch input =================
    // Thresholds in reference pixels of a 480 × 800 screen; origin* keep the configured ones.
    float minSwipeDistX = 50.0f, minSwipeDistY = 50.0f;
    float originSwipeDistX = 50.0f, originSwipeDistY = 50.0f;
    zs::Vec2 startPos{0.0f};
    zs::Vec2 oldTap{-1000.0f, -1000.0f}; // last single tap still waiting for a second; (-1000, -1000) none
    bool firstSwipe = false;             // a press is active and has not yet produced a move
    bool pressMoved = false;             // the press has gone beyond the tap distance: no tap
    bool secondTap = false;              // the press landed as the second of a double tap
    std::string oldSwipe;                // "", "up", "down", "left", "right"

    // Copies the configured thresholds, applies the sensitivity and binds the touch area.
    void SetupInput(zs::UiTouchArea* area);
    void BindTouchArea(zs::UiTouchArea* area);
    void InputButtonDown(zs::Vec2 p);
    void InputButtonStay(zs::Vec2 p);
    void InputButtonUp();
    void ResetDoubleTap();
    float TapDistance() const; // screen pixels a tap may move and two taps may lie apart
    // Thresholds from a sensitivity 0…100 (Modules::UpdateValueSensitivity applies the saved one).
    void ApplySensitivity(int valueSensitivity);
    static int SensitivityShift(int valueSensitivity);
    // Keyboard arrows and the frozen-time rule; false while game time is frozen.
    bool UpdateInput();
    HeroController* Runner() const;

    // ================= run life =================
    void SetupPage(zs::UiTouchArea* area); // page set-up: before the first frame
    void Start() override;                 // page start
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
    void ButtonChallengeClick(); // the menu's challenge button (core/pages/MissionsBoxes.cpp)
    void ButtonPauseGameClick();
    void UpdateRun(float dt);
    bool CallRun(std::string_view method);

    // ================= menu panel (PageMainGameMenu.cpp) =================
    zs::GameObject *parentSkis = nullptr, *parentKey = nullptr; // anchors of the "+n" effects
    zs::UiText *textSkis = nullptr, *textKey = nullptr, *textCoinMenu = nullptr;
    zs::GameObject* mFreeCoinsPopup = nullptr;
    zs::UiText* mFreeCoinsPopupRewardText = nullptr;
    int mFreeCoinsReward[2] = {250, 500};
    int mFreeCoinsCurrentReward = 0;
    zs::GameObject* mKeyAnimImage = nullptr;
    zs::GameObject *menuOfferButton = nullptr, *menuOfferPopup = nullptr;
    zs::UiText *menuOfferTimerText = nullptr, *menuOfferPopupCostText = nullptr;
    zs::GameObject *containWobblroz = nullptr, *freePromoCodePage = nullptr, *findOpponentsBox = nullptr,
                   *shareFBBox = nullptr, *containAchievements = nullptr;
    class MessageSetting* mesSetting = nullptr;
    class IntroPage* introPage = nullptr;
    class ExitPage* exitPage = nullptr; // after "Yes" to the exit question
    int freeCoinsPaid = 0, freeKeysPaid = 0; // grants made (diagnostics, tests)

    void SetupMenu();        // page start: the offer's start, the hidden buttons
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void CheckMenuOfferButton();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonFreeStuffClick();
    void ButtonRankingClick();
    void ButtonSettingClick();
    void ButtonLeaderboardsClick();
    void ButtonAchievementClick();
    void MoreGamesClick();
    void ButtonOnlineClick();
    void ButtonWobblrozClick();
    void Wobblroz_GotIt_Click();
    void OnProfileBtnClick();
    void OnProfilePageHomeBtnClick();
    void ButtonShareFacebook();
    void FacebookBtnClick();
    void ButtonFreeCoinsClick();
    void SetFreeCoinsReward();
    void FreeCoinsPopupWatchClick();
    void FreeCoinsPopupCloseClick();
    void FreeCoinsSuccess();
    void ButtonFreeKeyVideoClick();
    void ButtonFreeKeyVideoSuccess();
    void MenuOfferButtonClick();
    void MenuOfferPopupBuyClick();
    void MenuOfferPopupCloseClick();
    void ButtonFreePromoCodeClaimBtn();
    void ShowExitDialog();   // "Do you want to exit?"
    // A second after the menu first starts, the subscription plans are made ready once a
    // process (the page itself opens from the shop and the offers).
    void ShowSubscriptionInMenu();
    inline static bool subscriptionAsked = false; // once a process, whatever scene rebuilds
    // Opens `panel` in place of the menu panel, with its back-key entry; closing shows the menu.
    void OpenMenuPanel(zs::GameObject* panel, const char* id);
    void CloseMenuPanel(zs::GameObject* panel, const char* id);

    // ================= the score to beat (PageMainGameEnemy.cpp) =================
    int maxTime = 5;  // retries of CheckAvatarEnemy while the opponents are still unknown
    int Runtime = 0;  // retries done
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    void LoadImage(const std::string& url);

    // ================= engine callbacks =================
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void Update(float dt) override {
        if (UpdateInput()) UpdateRun(dt);
        CheckMenuOfferButton();
    }
    bool Call(std::string_view method) override { return CallInput(method) || CallRun(method) || CallMenu(method); }

private:
    bool CallInput(std::string_view method);
    bool CallMenu(std::string_view method);
    bool freeCoinsVideo_ = false, freeKeyVideo_ = false; // a video of that offer is under way
    zs::Routine WaitStartGame();
    bool goClicked_ = false; // ButtonGoClick runs once per shown target panel
};
