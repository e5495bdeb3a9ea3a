// Run-level operations of the game record: the reset at every return to the menu, the
// game over that banks the run and opens the next page, and the bonus-road banner.
#include "core/state/Modules.h"
#include "localization/GuideText.h"
#include "core/pages/RunFlowHooks.h"
#include "core/state/Services.h"
#include "util/UiFactory.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"

namespace {
// HandleGameOver has several callers (crash, revive dialog, key shop, first-win dialog):
// it banks the coins, so it must run once per run.
bool g_runBanked = false;

// Accepts null, so a panel that was never assigned is simply skipped and the reset goes on to the
// next one.
void Hide(zs::GameObject* o) {
    if (o) o->SetActive(false);
}
} // namespace

bool RunFlow::RunBanked() { return g_runBanked; }

// Puts the run's counters, flags and panels back to their starting values. It also re-arms
// HandleGameOver, which banks nothing more until this has run again.
void Modules::ResetGame() {
    statusGame = StatusGame::menu;
    startBonusRoad = false;
    speedGame = 0.78f;
    speedAddMoreUse = 1.0f;
    timePlayer = 0;
    coinPlayer = 0;
    scorePlayer = 0;
    xPointPlayer = 1;
    numberXpoint = 1;
    useSkis = usePower = useMagnet = useRocket = useJumper = useXPoint = useCable = useBonus = false;
    allowUseHoverbike = true;
    distanceEnemy = 1;
    timeSaveMe = 0;
    totalMysteryBox = 0;
    pitchCoin = 0.95f;
    oldTime = 0;
    showScorePlay = runGameOverEffect = getPointFirst = false;
    g_runBanked = false;

    RunFlow::ResetMissionsAndChallenge();

    Hide(panelCrackGlass);
    Hide(panelHighScoreNow);
    Hide(panelViewEnemy);
    Hide(panelBonus);
    Hide(panelBGEffectBonus);
    Hide(panelTextEffectBonus);
    Hide(panelTextEffectWinLose);
    Hide(parentResultOnline);

    // While the guide is on, each reset starts it over at step 0: all its parts are shown, the
    // first text is set in the current language, the arrow is unrotated and the item icon's image
    // is switched off.
    if (gameGuide == "YES") {
        stepGuide = 0;
        if (panelGameGuide) {
            for (zs::GameObject* c : panelGameGuide->children()) c->SetActive(true);
            ui::SetText(panelGameGuide->Find("TextGuide"), Localization::GuideText(0, indexLanguage));
            if (zs::GameObject* arrow = panelGameGuide->Find("ArrowGuide")) arrow->localEulerAngles = zs::Vec3(0.0f);
            if (zs::GameObject* icon = panelGameGuide->Find("IconItemBuy"))
                if (auto* img = icon->GetComponent<zs::UiImage>()) img->SetEnabled(false);
        }
    }

    zs::Engine& e = zs::Engine::Get();
    if (containButtonBuy)
        for (zs::GameObject* c : containButtonBuy->children()) e.Destroy(c);
    if (containMesItems)
        for (zs::GameObject* c : containMesItems->children()) e.Destroy(c);

    // xPointPlayer was set to 1 above, so the label reads "x1".
    if (textXPointPlay) textXPointPlay->text = "x" + std::to_string(xPointPlayer);
    // Besides clearing the sky items, this cancels the hero's pending sky calls, so nothing left
    // from the old run fires in the menu.
    RunFlow::HideAllSkyItems();
    startViewOnline = false;
}

void RunFlow::HandleGameOver() {
    if (g_runBanked) return;
    // Set before any other work, so a call that comes back here from the report or from an opened
    // page returns at once. With 500 coins saved and 30 collected, the total becomes 530; a second
    // pass would make it 560.
    g_runBanked = true;
    using M = Modules;
    if (auto& report = Services::Get().report.onGameOver) report();
    M::CheckShowAds();
    M::UpdateIndexRunTerrain();
    M::showScorePlay = true;
    M::totalCoin += M::coinPlayer;
    M::SaveCoin();
    // The comparison is strict, so equalling the best score is not a record. A record comes first:
    // the mystery box branch is not taken then, even when boxes were collected.
    if (M::RoundScore(M::scorePlayer) > M::totalScore) {
        M::totalScore = M::RoundScore(M::scorePlayer);
        M::SaveScore();
        RunFlow::OpenHighScorePage();
    } else if (M::totalMysteryBox >= 1) {
        // Set before the page opens, so the value is already in place when the page's opening code
        // runs.
        M::nextPageOpenBox = "ShowAchievement";
        RunFlow::OpenMysteryBoxPage();
    } else {
        M::achievementPageOpenedCount += 1;
        RunFlow::OpenResultsPage();
        RunFlow::ShowLevelFailedInterstitial();
    }
}

// The texts are the same for every typeMessage; the value is only stored in oldTypeMessage at the
// end.
void Modules::ShowMessageBonusRoad(int typeMessage) {
    if (!panelTextEffectBonus) return;
    panelTextEffectBonus->SetActive(true);
    if (panelTextEffectBonus->childCount() > 1) {
        zs::GameObject* box = panelTextEffectBonus->GetChild(1);
        std::vector<zs::UiText*> texts;
        box->GetComponentsInChildren<zs::UiText>(texts, true);
        const zs::Color outline(1.0f, 0.59f, 0.0f, 1.0f);
        const char* keys[2] = {"playBonus", "playRoad"};
        // Texts are paired with keys by the order found: the first gets "playBonus", the second
        // "playRoad", and further ones stay unchanged.
        for (size_t i = 0; i < texts.size() && i < 2; ++i) {
            texts[i]->text = RunFlow::Localized(keys[i]);
            texts[i]->font = RunFlow::LanguageFont();
            texts[i]->outline = true;
            texts[i]->outlineColor = outline;
        }
    }
    if (auto* anim = panelTextEffectBonus->GetComponent<zs::Animator>()) anim->Play("TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}
