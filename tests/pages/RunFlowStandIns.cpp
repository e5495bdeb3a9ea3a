// Until the run life cycle is in the game, these stand in for it so the screens can be
// driven alone: the reset to the menu and the game over, as the screens expect them.
// They step aside by themselves once the main page's own source exists.
#if !__has_include("core/PageMainGame.cpp")
#include "core/Modules.h"
#include "core/PageAchievement.h"
#include "core/PageHighScore.h"
#include "engine/GameObject.h"

void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    coinPlayer = 0;
    scorePlayer = 0;
    xPointPlayer = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    showScorePlay = false;
}

void Modules::HandleGameOver() {
    CheckShowAds();
    UpdateIndexRunTerrain();
    showScorePlay = true;
    totalCoin += coinPlayer;
    SaveCoin();
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        containHighScore->SetActive(true);
        if (containMainGame) containMainGame->SetActive(false);
        PageHighScore::Find()->CallStart();
        return;
    }
    achievementPageOpenedCount += 1;
    containAchievement->SetActive(true);
    if (containMainGame) containMainGame->SetActive(false);
    PageAchievement::Find()->CallStart();
}
#endif
