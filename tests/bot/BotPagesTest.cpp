// The bot in the game itself, in this process: a run that picked up mystery boxes ends on
// the box page, which the bot opens and claims box by box before the results; and a page
// the bot finds itself on (the shop, the character page) is left by its play button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "core/pages/ExitPage.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageMainGame.h"
#include "engine/Ui.h"
#include "persistence/Persistence.h"
#include "rewards/DailyBonusManager.h"
#include "rewards/DailySpinHandler.h"
#include "rewards/RewardContent.h"

namespace fs = std::filesystem;

namespace {
class BotPages : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("zs-botpages-" + std::to_string(::getpid()));
    zs::SimClock clock;
    std::unique_ptr<zs::Engine> engine;
    std::unique_ptr<Game> game;
    std::unique_ptr<PlaySession> session;
    AppOptions options;

    void SetUp() override {
        fs::remove_all(dir);
        options.headless = true;
        options.autoplay = true;
        options.seed = 4;
        options.dataDir = dir.string();
        Modules::ResetToDefaults();
        Persistence::Reset();
        engine = std::make_unique<zs::Engine>(&clock, options.seed);
        game = std::make_unique<Game>(*engine, options);
        std::string error;
        ASSERT_TRUE(game->Start(error)) << error;
        session = std::make_unique<PlaySession>(options);
        ASSERT_TRUE(session->Begin(*game, error)) << error;
    }
    void TearDown() override {
        session.reset();
        game.reset();
        engine.reset();
        Persistence::Reset();
        Modules::ResetToDefaults();
        fs::remove_all(dir);
    }
    void Frame() {
        session->BeforeFrame();
        clock.Advance(1.0 / 60.0);
        game->Frame();
        session->AfterFrame();
    }
    static bool Shown(const zs::GameObject* o) { return o && o->activeInHierarchy(); }
};

TEST_F(BotPages, BoxesOfARunAreOpenedAndClaimedThenTheResultsShow) {
    bool gave = false, sawBox = false;
    int coinsBefore = 0;
    long long frame = 0;
    for (; frame < 60LL * 60 * 20; ++frame) {
        Frame();
        if (!gave && Modules::statusGame == StatusGame::play) {
            Modules::totalMysteryBox = 3; // as if the run had picked up three
            gave = true;
        }
        if (Shown(Modules::containOpenBox) && !sawBox) {
            sawBox = true;
            coinsBefore = Modules::totalCoin + Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart +
                          Modules::totalScoreBooster;
        }
        if (sawBox && Shown(Modules::containAchievement)) break;
    }
    ASSERT_TRUE(sawBox) << "the run never ended on the box page";
    EXPECT_TRUE(Shown(Modules::containAchievement)) << "the bot stayed on the box page";
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    EXPECT_GT(Modules::totalCoin + Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart +
                  Modules::totalScoreBooster,
              coinsBefore); // every box paid
    // And the bot goes on to the next run.
    for (int i = 0; i < 60 * 30 && Modules::statusGame != StatusGame::play; ++i) Frame();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST_F(BotPages, TheBotLeavesTheShopAndTheCharacterPage) {
    for (zs::GameObject** root : {&Modules::containShopItem, &Modules::containHeroConstruct}) {
        // Wait for the menu, then put the page up as its menu button does.
        for (int i = 0; i < 60 * 30 && !(Modules::statusGame == StatusGame::menu && *root); ++i) Frame();
        ASSERT_NE(*root, nullptr);
        if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
        (*root)->SetActive(true);
        int i = 0;
        for (; i < 60 * 20 && Shown(*root); ++i) Frame();
        EXPECT_FALSE(Shown(*root)) << (*root)->name;
        for (int k = 0; k < 60 * 30 && Modules::statusGame != StatusGame::play; ++k) Frame();
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << (*root)->name;
        // Let this run end before the next page.
        for (int k = 0; k < 60 * 60 * 10 && Modules::statusGame != StatusGame::menu; ++k) Frame();
    }
}
TEST_F(BotPages, TheBotFinishesTheTutorialInArabic) {
    Modules::indexLanguage = 6;
    Modules::gameGuide = "YES";
    bool sawGuide = false;
    for (int i = 0; i < 60 * 120 && Modules::gameGuide == "YES"; ++i) {
        Frame();
        if (Shown(Modules::panelGameGuide)) {
            sawGuide = true;
            EXPECT_EQ(Modules::panelGameGuide->FindDeep("TextGuide")->GetComponent<zs::UiText>()->text.find("滑"),
                      std::string::npos);
        }
    }
    EXPECT_TRUE(sawGuide);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::stepGuide, 6);
}
// The menu's buttons at the reference size: each inside the canvas, no two overlapping (the
// play area behind them all aside).
TEST_F(BotPages, MenuButtonsLieInsideTheCanvasAndApart) {
    zs::GameObject* menu = nullptr;
    for (int i = 0; i < 60 * 30 && !Shown(menu); ++i) {
        Frame();
        if (zs::GameObject* canvas = engine->FindRoot("CanvasMainGame")) menu = canvas->FindDeep("ContainUIMenu");
    }
    ASSERT_TRUE(Shown(menu));
    std::vector<std::pair<std::string, zs::Vec4>> buttons;
    std::function<void(zs::GameObject*)> walk = [&](zs::GameObject* o) {
        if (!o->activeSelf()) return;
        if (o->GetComponent<zs::UiButton>() && o->name != "PlayArea")
            if (auto* r = o->GetComponent<zs::UiRect>()) buttons.emplace_back(o->name, r->CanvasRect());
        for (zs::GameObject* c : o->children()) walk(c);
    };
    walk(menu);
    ASSERT_GE(buttons.size(), 5u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const zs::Vec4 a = buttons[i].second;
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.z <= 480 && a.y + a.w <= 800) << buttons[i].first;
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const zs::Vec4 b = buttons[j].second;
            const bool apart = a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
            EXPECT_TRUE(apart) << buttons[i].first << " / " << buttons[j].first;
        }
    }
}

TEST_F(BotPages, TheBotSpinsTheWheelItMeetsAndGoesOn) {
    // The first results page; its free spin goes to the menu, which opens the wheel.
    for (int i = 0; i < 60 * 60 * 10 && !Shown(Modules::containAchievement); ++i) Frame();
    ASSERT_TRUE(Shown(Modules::containAchievement));
    ASSERT_NE(PageAchievement::Find(), nullptr);
    PageAchievement::Find()->ButtonFreeSpinClick();
    ASSERT_NE(DailySpinHandler::Instance, nullptr);
    ASSERT_TRUE(Shown(DailySpinHandler::Instance->gameObject()));
    const int before = Modules::totalCoin + Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart;
    // The calendar the bot skipped at the first start (it tapped to play first) may come too.
    const bool bonusBefore = DailyBonusManager::Instance->Claimed();
    int i = 0;
    for (; i < 60 * 60 && Shown(DailySpinHandler::Instance->gameObject()); ++i) Frame();
    EXPECT_FALSE(Shown(DailySpinHandler::Instance->gameObject()));
    EXPECT_FALSE(DailySpinHandler::Instance->PrizeWaiting());
    const Grant& g = RewardContent::Get().sectors[static_cast<size_t>(DailySpinHandler::Instance->mRewardIndex)].grant;
    const int bonus = DailyBonusManager::Instance->Claimed() && !bonusBefore ? RewardContent::Get().days[0].normal.coins : 0;
    EXPECT_EQ(Modules::totalCoin + Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart,
              before + g.coins + g.keys + g.boards + g.headStarts + bonus);
    for (int k = 0; k < 60 * 30 && Modules::statusGame != StatusGame::play; ++k) Frame();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}
} // namespace

// The bot's tour of the menu ends with the exit question: "Yes", the exit page, its
// install link, then cancel; the game does not quit and the bot goes on to play.
class BotMenuTour : public BotPages {
protected:
    void SetUp() override {
        options.autoplayMenus = true;
        BotPages::SetUp();
    }
};

TEST_F(BotMenuTour, TheTourGoesThroughTheExitPageAndPlaysOn) {
    bool sawExitPage = false;
    for (int i = 0; i < 60 * 120 && !(sawExitPage && Modules::statusGame == StatusGame::play); ++i) {
        Frame();
        PageMainGame* page = PageMainGame::Instance;
        if (page && page->exitPage && page->exitPage->IsShown()) sawExitPage = true;
        ASSERT_FALSE(game->WantsQuit()) << "frame " << i;
    }
    EXPECT_TRUE(sawExitPage) << static_cast<int>(Modules::statusGame) << " " << engine->time.frameCount;
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_FALSE(PageMainGame::Instance->exitPage->IsShown());
}
