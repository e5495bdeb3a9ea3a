// What the revive, pause and result screens need from parts of the game that are built
// elsewhere (the hero, the mystery-box, shop and character pages, missions, the remote
// configuration, the leaderboard), as replaceable functions. Each defaults to a safe
// "nothing there" so the screens run alone in tests and before everything is wired.
#pragma once
#include <functional>
#include <string>

#include "core/Modules.h"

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
    // --- the run's hero (HeroController on Modules::mainCharacter)
    std::function<void()> heroResetItemUse;   // drop every active power-up
    std::function<void()> heroReStart;        // run again after a revive
    std::function<void()> heroSetStatusRun;   // statusHero = run

    // A model of the hero `Modules::codeHeroUse` for a page, created under `parent`; null
    // when there is none. Unset: a plain stand-in shape.
    std::function<zs::GameObject*(zs::GameObject* parent, PageHeroPose pose)> createPageHero;
    // Removes the page model's shadow before the model is destroyed.
    std::function<void(zs::GameObject* model)> removePageHeroShadow;

    // --- the main page (PageMainGame): back to the menu, and the play-again start.
    // Unset: only the record's reset (Modules::ResetGame), and no start.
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
    static void ResetMainPage() {
        if (Get().resetMainPage) Get().resetMainPage();
        else Modules::ResetGame();
    }
    static void CheckTapNow() {
        if (Get().checkTapNow) Get().checkTapNow();
    }
};
