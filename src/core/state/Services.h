// The one object through which a lower layer reaches what a higher one provides.
//
// Layers, bottom up: engine → state (this folder) → features → pages → app. A layer
// includes only the layers below it; when a feature must call a page or the app (the
// crash opens the revive dialog, a pick-up counts for missions) it calls a member here.
// Members are grouped by who provides them. The app fills them once, where it assembles
// the game (app/Game.cpp: AssembleServices); each providing layer has one function that
// fills its own group (ProvidePageServices, ...). A member left unset does nothing or
// gives the default written beside it, so every layer also runs alone in its tests.
//
// A new cross-layer call is one more member in the group of its provider.
#pragma once
#include <functional>
#include <string>

#include "core/state/Enums.h"
#include "engine/Math.h"

namespace zs {
class GameObject;
}

// How a results or high-score page shows the hero model.
enum class PageHeroPose {
    HighScoreRun,   // walking in on the new-high-score page (menu set-up 1, looping run clip)
    ResultsStunned, // the stunned idle model after a run
    ResultsMenu,    // the hero itself in its menu idle (menu set-up 2, looping idle clip)
};

struct Services {
    // --- pages and run flow (core/pages): what the runner asks of the screens
    struct Pages {
        std::function<void()> handleGameOver;             // Modules::HandleGameOver
        std::function<bool()> runBanked;                  // Modules::RunBanked; false when unset
        std::function<void(int point)> showPanelEffectAddPoint; // Modules::ShowPanelEffectAddPoint(int)
        std::function<void()> showMissionsChallenge;      // the main page's mission panel
        std::function<void()> reviveOffer;                // the revive dialog after a crash
        // The reward pop-up with what a grant actually gave (kind -1: nothing was granted).
        std::function<void(int kind, int amount)> showRewardPopup;
        std::function<void()> missionAchieved;            // the toast of an achieved mission
        std::function<void()> rebuildItemBuyButtons;      // the run's head-start / booster buttons
    } pages;

    // --- the saves (persistence/): the language setting as the language code below them
    // stores it. Unset: the plain engine store (Localization::PlainLanguageSaves).
    struct LanguageSaves {
        std::function<std::string()> loadSetLanguage; // saved short code; "" when never saved
        std::function<void()> saveCheckLanguage;      // writes Modules::autoCheckLang
        std::function<void()> saveSettings;           // writes the settings, the language as its short code
    } languageSaves;

    // --- missions and the daily challenge (missions/)
    struct Missions {
        std::function<void(::Missions kind, int value)> addingMissionsData;
        std::function<void(int indexBonus, const std::string& title, int valueBonus, const zs::Vec3& point)>
            bonusMissionsChallenge;
        std::function<void()> resetMissions;
        std::function<void()> resetChallenge;
        std::function<void()> updateValueMissions;
        std::function<void()> updateValueChallenge;
    } missions;

    // --- promo codes and rewards (rewards/)
    struct Rewards {
        std::function<void()> checkPromoCode;
        std::function<void()> openPromoCodePage;
    } rewards;

    // --- the run report (app/RunReport): records only, never changes the game
    struct Report {
        std::function<void()> onRunStart;
        std::function<void(const char* end)> onRunEnd;
        std::function<void()> onRevive;
        std::function<void(TypeItems type)> onPowerup;
        std::function<void()> onGameOver;
    } report;

    // --- what the track generator asks of other parts
    struct Track {
        // The bonus-road banner as the road starts (the pages: Modules::ShowMessageBonusRoad).
        std::function<void(int type)> showMessageBonusRoad;
        // The hero's current ground height (its downward probe), kept with the resume point;
        // 0 when unset, as the game leaves it today.
        std::function<float()> heroGroundHeight;
        // Starts downloading an avatar picture; calls back with the picture name when done.
        std::function<void(const std::string& url, std::function<void(const std::string& picture)> done)> loadImage;
    } track;

    // --- what the runner asks of the track generator and its scenery (track/). Unset: the
    // track stays as it is, no bonus scene is laid (false) and the fog is left alone.
    struct Scenery {
        std::function<void(int scene)> setNewScene; // TerrainController::SetNewScene (-1: another normal one)
        std::function<bool()> setBonusScene;        // TerrainController::SetBonusScene; false when it laid nothing
        std::function<void(bool on)> heightFog;     // ChangeHeightFog: on at a balloon rise; off resets the fog
    } scenery;

    // --- what the revive, pause and result screens need of the hero, other pages,
    // missions, the remote configuration and the leaderboard. Unset members fall back to
    // what the screens do alone (written beside each).
    struct RunEnd {
        // The run's hero. Unset: the HeroController on Modules::mainCharacter.
        std::function<void()> heroResetItemUse; // drop every active power-up
        std::function<void()> heroReStart;      // run again after a revive
        std::function<void()> heroSetStatusRun; // statusHero = run
        // A model of the hero `Modules::codeHeroUse` for a page, created under `parent`; null
        // when there is none. Unset: a display copy of its model in Modules::listHeroUse, or a
        // plain stand-in shape when there is no such model.
        std::function<zs::GameObject*(zs::GameObject* parent, PageHeroPose pose)> createPageHero;
        // Removes the page model's shadow before the model is destroyed. Unset: the model's
        // HeroController::RemoveShadow when it has one.
        std::function<void(zs::GameObject* model)> removePageHeroShadow;
        // The main page: back to the menu, and the play-again start. Unset: the main page's
        // own ResetGame / CheckTapNow (or, without a main page, the record's reset alone).
        std::function<void()> resetMainPage; // PageMainGame::ResetGame
        std::function<void()> checkTapNow;   // PageMainGame::CheckTapNow
        // Other pages.
        std::function<void()> openMysteryBox;    // PageOpenMysteryBox.CallStart (root already shown)
        std::function<void()> openShop;          // PageShopItems.CallStart
        std::function<void()> openCharacterPage; // PageConstructHero.CallStart
        // Missions, remote configuration, reward clock, leaderboard.
        std::function<void()> resetOneRunMissionData; // Modules.ResetOneRunMissionData
        std::function<bool()> isFreeSpinDue;          // now ≥ Modules.SpinNextRewardTime
        std::function<int()> ratePopupCoins;          // 0 when the configuration has none
        std::function<int()> sharePopupCoins;
    } runEnd;

    // --- the leaderboard's pictures (online/, assembled by the app)
    struct Online {
        // Starts an avatar download (http(s) only, each address once); `done` gets the
        // picture's name, never runs on a failure. Unset: no avatars, the default stays.
        std::function<void(const std::string& url, std::function<void(const std::string& picture)> done)> loadAvatar;
    } online;
    // --- what the ad channel, the store and the toasts (platform/) open or grant above
    // them. Unset: no sample page (a video counts as not watched), no confirmation (nothing
    // is bought), no alert (the answer is "No"), toasts as log lines, no grant.
    struct Platform {
        // The full-screen sample ad: kind 0 rewarded video, 1 hidden video, 2 interstitial;
        // `done(watched)` once when it closes.
        std::function<void(int kind, const std::string& title, double seconds, std::function<void(bool watched)> done)>
            openSampleAd;
        std::function<void(int adType, bool shown)> showAdPlaceholder; // banner / native stand-ins
        // The test store's confirmation; `answer(buy)` once.
        std::function<void(const std::string& title, const std::string& note, const std::string& product,
                           const std::string& price, std::function<void(bool buy)> answer)>
            openStoreConfirm;
        // The in-game alert (title, text, "Yes" / "No" labels); `answer(yes)` once.
        std::function<void(const std::string& title, const std::string& text, const std::string& yes,
                           const std::string& no, std::function<void(bool yes)> answer)>
            openAlert;
        std::function<void(const std::string* text)> showToast; // null hides the toast panel
        std::function<void(int index)> restorePurchases;        // BridgeManager_Quillmark (rewards/)
        std::function<void()> requestQuit;                       // the app closes (saving first)
        std::function<void(const std::string& url)> openUrl;    // the browser (the app: http(s) only)
        // Writes one line of the desktop settings file (window play only); false when it
        // could not. Unset: nothing is written (false).
        std::function<bool(const std::string& key, const std::string& value)> saveDesktopSetting;
    } platform;

    // --- the game side of the ad channel (platform/PluginManager: placements, toasts, the
    // alert) for the channel facade beneath it (platform/SDKManager). Unset: no toast,
    // offline, no placement known, no exit prompt.
    struct Plugin {
        std::function<void(const std::string& text)> notice;     // PluginManager::ShowToast
        std::function<bool()> servicesUp;                         // PluginManager::IsOnline
        // Makes the named placement the one a watched video grants for; false when unknown.
        std::function<bool(const std::string& placement)> choosePlacement;
        std::function<void()> grantWatched;                       // the chosen placement's grant
        std::function<void(std::function<void()> quit)> quitPrompt; // "Quit the game?"
    } gameSide;

    static Services& Get();
};
