// What the revive, pause and result screens need from parts of the game that are built
// elsewhere (the hero, the mystery-box, shop and character pages, missions, the remote
// configuration, the leaderboard), as replaceable functions. Each defaults to what is in the
// game now, or to a safe "nothing there", so the screens also run alone in tests.
#pragma once
#include <functional>
#include <string>

namespace zs {
class GameObject;
}

// How a results or high-score page shows the hero model.
enum class PageHeroPose {
    HighScoreRun, // walking in on the new-high-score page (menu set-up 1, looping run clip)
    ResultsStunned, // the stunned idle model after a run
    ResultsMenu,    // the hero itself in its menu idle (menu set-up 2, looping idle clip)
};

struct RunEndHooks {
    // --- the run's hero. Unset: the HeroController on Modules::mainCharacter.
    std::function<void()> heroResetItemUse;   // drop every active power-up
    std::function<void()> heroReStart;        // run again after a revive
    std::function<void()> heroSetStatusRun;   // statusHero = run

    // A model of the hero `Modules::codeHeroUse` for a page, created under `parent`; null
    // when there is none. Unset: a display copy of its model in Modules::listHeroUse, or a
    // plain stand-in shape when there is no such model.
    std::function<zs::GameObject*(zs::GameObject* parent, PageHeroPose pose)> createPageHero;
    // Removes the page model's shadow before the model is destroyed. Unset: the model's
    // HeroController::RemoveShadow when it has one.
    std::function<void(zs::GameObject* model)> removePageHeroShadow;

    // --- the main page: back to the menu, and the play-again start. Unset: the main page's
    // own ResetGame / CheckTapNow (or, without a main page, the record's reset alone).
    std::function<void()> resetMainPage;      // PageMainGame::ResetGame
    std::function<void()> checkTapNow;        // PageMainGame::CheckTapNow

    // --- other pages
    std::function<void()> openMysteryBox;     // PageOpenMysteryBox.CallStart (root already shown)
    std::function<void()> openShop;           // PageShopItems.CallStart
    std::function<void()> openCharacterPage;  // PageConstructHero.CallStart

    // --- missions, remote configuration, reward clock, leaderboard
    std::function<void()> resetOneRunMissionData;  // Modules.ResetOneRunMissionData
    std::function<bool()> isFreeSpinDue;           // now ≥ Modules.SpinNextRewardTime
    std::function<int()> ratePopupCoins;           // 0 when the configuration has none
    std::function<int()> sharePopupCoins;
    std::function<void(zs::GameObject* resultsRoot)> startLeaderboards; // score post, then lists

    static RunEndHooks& Get() {
        static RunEndHooks hooks;
        return hooks;
    }
    static void ResetMainPage();
    static void CheckTapNow();
};
