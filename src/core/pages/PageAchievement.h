// The results page: the run's score and coins counting up, the best score, double coins for
// a video, the leaderboard tabs and the way home, to a new run, the shop or the characters.
// Opened from the menu's ranking button it shows the best score and the coin total, with
// free coins for a video instead of double coins.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Web.h"
#include "online/Leaderboard.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
class UiButton;
class UiImage;
} // namespace zs

class PageAchievement : public zs::Component {
public:
    zs::UiText *textHighScore = nullptr, *textHighCoin = nullptr; // each carries an EffectUpScore
    zs::UiText* fbScore = nullptr;
    zs::GameObject* doubleCoin = nullptr;
    zs::UiText* doubleCoinText = nullptr;
    zs::GameObject *mFreeCoin = nullptr, *mFreeSpin = nullptr, *mSpinWheelUnlockedPopUp = nullptr;
    zs::Vec3 pointShowHero{1.6f, -1.4f, 8.0f};
    zs::Vec3 scaleShowHero{1.0f, 1.0f, 1.0f};
    std::vector<zs::Vec3> mainCharacterRotations{{0, 150, 0}, {0, 180, 0}, {0, 210, 0}};
    zs::GameObject* mainCharacter = nullptr;
    zs::GameObject* heroHolder = nullptr; // parent of mainCharacter under the page root
    zs::Color colorBlinkCoinA = zs::Color::White();
    zs::Color colorBlinkCoinB{0.20f, 0.78f, 0.30f, 1.0f};
    zs::Color colorBlinkTextA = zs::Color::Black();
    zs::Color colorBlinkTextB = zs::Color::White();
    bool statusPost = false;

    // Leaderboard tabs: the country, world and multiplayer lists, each with its loading
    // panel (shown until its list is built).
    std::vector<zs::GameObject*> listPanels, loadingPanels, tabButtons;
    std::vector<bool> listBuilt{false, false, false};

    // Leaderboard lists (PageAchievementBoard.cpp). Each template holds "Content" with one
    // row "Item" ("Avatar", "Name", "Score", "Index"); the built copies are rebuilt from
    // scratch on every download.
    zs::GameObject *listTempCountry = nullptr, *listTempWorld = nullptr, *listTempMultiplayer = nullptr;
    zs::GameObject *panelTopCountry = nullptr, *panelTopWorld = nullptr, *panelTopMultiplayer = nullptr;
    zs::GameObject *parentListFriend = nullptr, *parentListCountry = nullptr, *parentListWorld = nullptr,
                   *parentListMultiplayer = nullptr;
    zs::Vec2 pointListCountry{0, 0}, pointListWorld{0, 0}, pointListMultiplayer{0, 0};
    zs::GameObject *panelLoadingB = nullptr, *panelLoadingC = nullptr, *panelLoadingD = nullptr; // world, country, multiplayer
    std::vector<std::string> listAvatarCountry, listAvatarWorld, listAvatarMultiPlayer; // picture names by row

    void PostScore();
    void PostScoreWorld();
    void GetScoreCountry();
    void GetDataMultiplayer();
    void GetScore();
    void LoadImageCountry(const std::string& url, int index, zs::UiImage* image);
    void LoadImageWorld(const std::string& url, int index, zs::UiImage* image);
    void LoadImageMultiplayer(const std::string& url, int index, zs::UiImage* image);
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    // Shows one list (-1: none) and marks its tab; the others are hidden.
    void ShowListTab(int index);
    // Builds the three list templates into the tab containers (called by Build).
    void BuildBoardTemplates();
    bool requesting(int list) const { return requesting_[list]; }

    // Labels refreshed on a language change.
    zs::UiText *textPlay = nullptr, *textScoreTitle = nullptr, *textDoubleCoin = nullptr, *textNoName = nullptr,
               *textTopFriend = nullptr, *textLoginFacebook = nullptr, *textNote = nullptr, *textBestTitle = nullptr,
               *textShare = nullptr;
    std::vector<zs::UiText*> textListTitles;   // country, world, multiplayer
    std::vector<zs::UiText*> textLoadings;

    // Games-service identifiers (settings).
    std::string leaderboardId = "leaderboard_best_score";
    std::vector<std::string> achievementIds{"ach_play_1",     "ach_play_10",     "ach_play_50",
                                            "ach_play_100",   "ach_score_10000", "ach_score_50000",
                                            "ach_score_100000", "ach_score_50000_b"};

    // Builds the page root (hidden), binds Modules::containAchievement; the component sits
    // on the root's child "MainCamera".
    static zs::GameObject* Build(zs::Engine& engine);
    static PageAchievement* Find(); // on Modules::containAchievement

    // What happens each time the page becomes visible, before CallStart.
    void ResultsShown();
    void CallStart();
    void CheckAchievementUnlock(float shownScore);
    void CheckSpinWheelUnlocked();
    void ChangeAllLanguage();

    // Buttons.
    void DoubleCoins();
    void FreeCoins();
    void ButtonFreeSpinClick();
    void ButtonGoHomeClick();
    void ButtonPlayClick();
    void ButtonShopClick();
    void ButtonMoreGamesClick();
    void ButtonUnicornClick();
    void ShareClick();
    void ButtonFreeSpinUnlockedPopUp();
    void RateBtnClick();
    void RateCloseClick();
    void ShareBtnClick();
    void ShareCloseClick();
    void WatchVideoToGet250Coins();
    void Get250CoinsPopupClose();
    // Rewarded-video completions (the success action and the facade's placement dispatch
    // both arrive here; one video pays once).
    void DoubleCoinsSuccess();
    void FreeCoinSuccess();

    // The double-coins button swaps its colours every 0.5 s while it can be used.
    void BlinkDoubleCoin();
    void StopBlink();
    bool blinking() const { return blinking_; }

    void OnEnable() override;
    void OnDisable() override;
    bool Call(std::string_view method) override;

private:
    enum Board { Country = 0, World = 1, Multiplayer = 2 };
    zs::Routine PostScoreRoutine();
    zs::Routine RankingRoutine(int list);
    void BuildList(int list, const std::vector<zs::online::RankRow>& rows);
    void LoadImageInto(int list, const std::string& url, int index, zs::UiImage* image);
    bool RootVisible() const;
    bool requesting_[3] = {false, false, false};
    // The score post's values, form and request, refilled by the next post (one after
    // every run).
    zs::online::ScorePost post_;
    zs::FormFields postFields_;
    std::shared_ptr<zs::WebRequest> postRequest_;
    unsigned listGeneration_[3] = {0, 0, 0};
    void SetDoubleCoinLook(bool phaseB);
    void HideResults();
    bool shownThisVisit_ = false, startedThisVisit_ = false;
    bool doubleRequested_ = false, freeCoinRequested_ = false;
    bool blinking_ = false, blinkPhase_ = false;
    LanguageSubscription languageSubscription; // texts follow language changes
};
