// Where the run's life cycle reaches into other parts of the game: the track, the camera,
// the chaser, the ad facade, missions and the menu. Each hook does nothing when the part it
// calls is not in the scene (no track in a page test, no ad service on the desktop).
#pragma once
#include <string>
#include <string_view>

#include "engine/Ui.h"

namespace zs {
class GameObject;
}
class PageMainGame;

namespace RunFlow {
// The game over: banks the run once (coins, best score) and opens the next page; what
// Modules::HandleGameOver does in the game.
void HandleGameOver();
bool RunBanked(); // the current run was banked by HandleGameOver
void HideBannerAds();
void ShowRunBanner();
void MarkReachedPage(std::string_view mark);
void ChallengeStartShowMessage(bool show);
void ResetTrackCameraFog();
void TriggerPlayTransition(PageMainGame& page);
void RemoveShadow(zs::GameObject* hero);
void RemoveModelUseItem(zs::GameObject* hero, const std::string& slot);
void RestartChaser(bool firstStart);
void SetAllowHoverbike(bool allow);
void SetCanShowGiftBtn(bool on);
void CheckDailyBonus();
// The menu is up again: its reward buttons refresh, a pending free spin opens the wheel.
void MenuShown();
void RefreshMenuTotals(PageMainGame& page);
void UpdateValueMissions();
void UpdateValueChallenge();
void CallButtonItemBuy(const std::string& codeItem, const std::string& icon, int count, float y);
// Pages opened by a game over; each is reached through its root's child "MainCamera".
void OpenHighScorePage();
void OpenMysteryBoxPage();
void OpenResultsPage();
void ShowLevelFailedInterstitial();
void ResetMissionsAndChallenge();
void HideAllSkyItems();
// Text of a language key in the current language, and the font slot of that language.
std::string Localized(const char* key);
zs::FontSlot LanguageFont();
} // namespace RunFlow
