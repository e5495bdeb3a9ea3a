// The run flow's reach into the rest of the game. Parts that are not in the scene are
// skipped, so a page or a test without them still runs the flow.
#include "core/pages/RunFlowHooks.h"

#include "core/pages/MissionsBoxes.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageHighScore.h"
#include "core/pages/PageMainGame.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "localization/AllLanguages.h"
#include "runner/ButtonItemBuy.h"
#include "runner/CameraController.h"
#include "runner/Effects.h"
#include "runner/HeroController.h"
#include "runner/EnemyController.h"
#include "runner/ShadowFixed.h"
#include "track/TerrainController.h"
#include "core/pages/RewardPages.h"
#include "platform/PluginManager.h"
#include "core/pages/PageConstructHero.h"
#include "rewards/BeginnersPack.h"
#include "rewards/DailyBonusManager.h"

namespace RunFlow {
namespace {
CameraController* Camera() { return zs::Engine::TryGet() ? CameraController::Find(zs::Engine::Get()) : nullptr; }

// Every result page carries its page component on the child "MainCamera" of its root.
void ShowPageRoot(zs::GameObject* root) {
    if (!root) return;
    root->SetActive(true);
    if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
}
} // namespace

void HideBannerAds() {}
void ShowRunBanner() {}
void MarkReachedPage(std::string_view) {}
void ChallengeStartShowMessage(bool updateLanguages) {
    if (ChallengeController* box = ChallengeController::Instance()) box->StartShowMessage(updateLanguages);
}
void SetCanShowGiftBtn(bool on) { BeginnersPack::CanShowGiftBtn = DeviceTools::CanShowGiftBtn = on; }
// The calendar stands over the menu itself: a player who already tapped to play gets it
// when the menu shows again, not over the run's start.
namespace {
void OfferDailyBonusOverMenu() {
    PageMainGame* page = PageMainGame::Instance;
    const bool menuUp = Modules::statusGame == StatusGame::menu && !Modules::autoTapPlay && page &&
                        page->containUIMenu && page->containUIMenu->activeInHierarchy();
    if (menuUp) DailyBonusManager::CheckDailyBonus();
}
} // namespace
void CheckDailyBonus() {
    if (DailyBonusManager::Instance) DailyBonusManager::Instance->startChecked = true;
    OfferDailyBonusOverMenu();
}
void MenuShown() {
    RewardMenuShown();
    // A rewarded video is made ready for the menu's video buttons.
    if (PluginManager* plugin = PluginManager::Instance()) plugin->RequestRewardedVideoAd();
    // After the page's own first check (0.15 s after it starts), each return to the menu asks again.
    if (DailyBonusManager::Instance && DailyBonusManager::Instance->startChecked) OfferDailyBonusOverMenu();
}
void UpdateValueMissions() { Modules::UpdateValueMissions(); }
void UpdateValueChallenge() { Modules::UpdateValueChallenge(); }
void ShowLevelFailedInterstitial() {}
// Every game reset prepares the accepted offers for the next run.
void ResetMissionsAndChallenge() {
    Modules::ResetMissions();
    Modules::ResetChallenge();
}
// Back to the menu (the run reset, home from pause): the sky line is cleared and nothing
// of a balloon flight or a bonus road may fire any more.
void HideAllSkyItems() {
    if (auto* sky = HighItemsController::Instance()) sky->ResetAllItems();
    if (Modules::mainCharacter)
        if (auto* hero = Modules::mainCharacter->GetComponent<HeroController>()) hero->CancelSkyCalls();
}
// The chaser joins the run's world the first time a run starts, then stays for every run.
void RestartChaser(bool firstStart) {
    zs::Engine* e = zs::Engine::TryGet();
    if (!e) return;
    EnemyController* chaser = EnemyController::Find(*e);
    if (!chaser) chaser = CreateChaser(*e, Modules::containMainGame);
    chaser->ReStart(firstStart);
}
void RemoveModelUseItem(zs::GameObject* hero, const std::string& slot) { Modules::RemoveModelUseItem(hero, slot); }
void CallButtonItemBuy(const std::string& codeItem, const std::string& icon, int count, float y) {
    ButtonItemBuy::Create(Modules::containButtonBuy, codeItem, icon, count, y);
}

void SetAllowHoverbike(bool allow) { Modules::SetAllowHoverbike(allow); }

void RefreshMenuTotals(PageMainGame& page) {
    if (page.textTotalSkis) page.textTotalSkis->text = std::to_string(Modules::totalSkis);
    if (page.textTotalKeys) page.textTotalKeys->text = std::to_string(Modules::totalKey);
}

void ResetTrackCameraFog() {
    if (TerrainController::Instance) TerrainController::Instance->ResetTerrain();
    if (CameraController* cam = Camera()) cam->CallStart();
    if (auto& fog = Services::Get().scenery.heightFog) fog(false);
}

void TriggerPlayTransition(PageMainGame& page) {
    if (auto* anim = page.gameObject()->GetComponent<zs::Animator>()) {
        anim->SetEnabled(true);
        anim->SetTrigger("TriPlay");
        return;
    }
    // Without a play transition the run starts at once.
    page.StartMainGame();
}

void RemoveShadow(zs::GameObject* hero) {
    if (!hero) return;
    if (auto* s = hero->GetComponent<ShadowFixed>()) s->RemoveShadow();
}

void OpenHighScorePage() {
    ShowPageRoot(Modules::containHighScore);
    if (PageHighScore* p = PageHighScore::Find()) p->CallStart();
}
void OpenResultsPage() {
    ShowPageRoot(Modules::containAchievement);
    if (PageAchievement* p = PageAchievement::Find()) p->CallStart();
}
void OpenMysteryBoxPage() {
    // Without a mystery-box page in the scene the run would end on an empty screen.
    if (!Modules::containOpenBox) return OpenResultsPage();
    ShowPageRoot(Modules::containOpenBox);
    if (auto& open = Services::Get().runEnd.openMysteryBox) open();
}

std::string Localized(const char* key) {
    const int lang = Localization::SafeLanguageIndex(Modules::indexLanguage);
    for (const auto& k : AllLanguages::keys)
        if (k.name == key && k.texts) return (*k.texts)[static_cast<size_t>(lang)];
    return key;
}
zs::FontSlot LanguageFont() { return zs::FontSlot::A; }
} // namespace RunFlow

