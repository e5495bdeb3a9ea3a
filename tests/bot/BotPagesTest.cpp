// The bot in the game itself, in this process: a run that picked up mystery boxes ends on
// the box page, which the bot opens and claims box by box before the results; and a page
// the bot finds itself on (the shop, the character page) is left by its play button.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/Autoplay.h"
#include "app/Game.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "core/pages/PageAchievement.h"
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
