#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/state/Services.h"
#include "TrackFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/Ui.h"
#include "track/TrackSave.h"

namespace {
std::vector<TestBlock> Letters(const std::string& letters, float len = 10.0f) {
    std::vector<TestBlock> out;
    for (char c : letters) out.push_back({std::string(1, c), len});
    return out;
}
std::vector<std::string> Codes(const std::string& letters) {
    std::vector<std::string> out;
    for (char c : letters) out.emplace_back(1, c);
    return out;
}
} // namespace

TEST(PoolCreation, OneInstancePerPhysicsStepAndPercentRises) {
    ResetTrackModules();
    zs::SimClock clock;
    zs::Engine engine(&clock);
    auto* tpl = engine.CreateObject("A");
    tpl->SetActive(false);
    tpl->AddComponent<TerrainInformation>()->codeTerrain = "A";
    auto* pool = engine.CreateObject("Pool")->AddComponent<CreatePoolTerrains>();
    pool->listTypeTerrain = {tpl};
    pool->listSceneTerrain = {ListCodeTerrain{{"A", "A", "A"}}, ListCodeTerrain{{"A"}}};
    engine.Frame(0.02); // the pool's first update
    pool->CallStart();
    EXPECT_EQ(pool->totalObject, 4);
    EXPECT_FLOAT_EQ(pool->GetPercent(), 0.0f);
    engine.Frame(0.02);
    EXPECT_EQ(pool->runTime, 1);
    EXPECT_FLOAT_EQ(pool->GetPercent(), 0.25f);
    engine.Frame(0.06); // three steps in one frame
    EXPECT_FLOAT_EQ(pool->GetPercent(), 1.0f);
    ASSERT_EQ(pool->listUseTerrain.size(), 2u);
    EXPECT_EQ(pool->listUseTerrain[0].listTerrain.size(), 3u);
    EXPECT_EQ(pool->listUseTerrain[1].listTerrain.size(), 1u);
    for (auto* t : pool->listUseTerrain[0].listTerrain) EXPECT_FALSE(t->gameObject()->activeSelf());
}

// Replay: each saved code is consumed by one append, found among the block's alternatives
// or not; a code that is not there leaves the block in order.
TEST(TerrainController, ReplayConsumesCodesFoundOrNot) {
    struct Case {
        std::string replay;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"Q;X", {"A", "B"}},   // Q is not an alternative of A: consumed, A stays; X meets B (no alternatives)
        {"X;B", {"X", "B"}},   // X is A's alternative: replaced
        {"A;B", {"A", "B"}},   // A's own code is not among its alternatives
        {"X", {"X", "B"}},     // list runs out: B follows the normal rule (percentRan 0)
    };
    for (const auto& c : cases) {
        auto blocks = Letters("BCDEFGX");
        blocks.insert(blocks.begin(), TestBlock{"A", 10.0f, {"X"}, 0});
        TrackFixture f(blocks, {Codes("ABCDEFGX")}, {0}, {}, 2);
        Modules::listCodeTerrain = c.replay;
        f.track->ResetTerrain();
        EXPECT_EQ(f.ShownCodes(), c.shown) << c.replay;
        EXPECT_EQ(f.track->listCodeTerrain, "") << c.replay;
        EXPECT_EQ(f.track->runCodeTerrain, 2) << c.replay; // the code list advances regardless
    }
}

// A replacement never takes an instance inside the window of codes about to be used.
TEST(TerrainController, ReplacementSkipsTheExclusionWindow) {
    const std::pair<std::string, std::string> cases[] = {
        {"ABXCDEF", "A"}, // X at 2, inside 0..3: falls back to A
        {"ABCXDEF", "A"}, // X at 3, the window's last position
        {"ABCDXEF", "X"}, // X at 4, outside
    };
    for (const auto& [scene, first] : cases) {
        auto blocks = Letters("BCDEFX");
        blocks.insert(blocks.begin(), TestBlock{"A", 10.0f, {"X"}, 100});
        TrackFixture f(blocks, {Codes(scene)}, {0}, {}, 4);
        f.track->ResetTerrain();
        EXPECT_EQ(f.ShownCodes().front(), first) << scene;
    }
}

TEST(TerrainController, PercentRanZeroNeverAndHundredAlwaysReplaces) {
    for (int percent : {0, 100}) {
        auto blocks = Letters("BCDEFX");
        blocks.insert(blocks.begin(), TestBlock{"A", 10.0f, {"X"}, percent});
        TrackFixture f(blocks, {Codes("ABCDEFX")}, {0}, {}, 2);
        int replaced = 0;
        for (int i = 0; i < 50; ++i) {
            f.track->ResetTerrain();
            replaced += f.ShownCodes().front() == "X";
        }
        EXPECT_EQ(replaced, percent == 0 ? 0 : 50);
    }
}

TEST(TerrainController, NormalSceneLoopsAndBonusSceneRunsOut) {
    TrackFixture f(Letters("ABCDEFGH"), {Codes("ABCDEF"), Codes("GHGHGH")}, {0}, {1}, 2);
    Modules::indexRunTerrain = 4;
    f.track->ResetTerrain();
    EXPECT_EQ(f.ShownCodes(), (std::vector<std::string>{"E", "F"}));
    f.track->AddNewTerrain(false);
    EXPECT_EQ(f.ShownCodes().back(), "A");
    EXPECT_EQ(f.track->runCodeTerrain, 1);

    // On the bonus road the end of the code list adds nothing and recycling shrinks the track.
    f.track->indexScenesNow = 1;
    Modules::useBonus = true;
    f.track->runCodeTerrain = 6;
    const size_t before = f.track->listShowTerrain.size();
    f.track->AddNewTerrain(false);
    EXPECT_EQ(f.track->listShowTerrain.size(), before);
    Modules::statusGame = StatusGame::play;
    f.Frames(600);
    EXPECT_LT(f.track->listShowTerrain.size(), before);
}

TEST(TerrainController, BonusSceneSpeedStaysZeroThenClimbsToTenAndAHalf) {
    TrackFixture f(Letters("ABCDEFGH"), {Codes("ABCDEF"), Codes("GHGHGHGHGH")}, {0}, {1}, 2, 2);
    f.track->ResetTerrain();
    Modules::speedGame = 1.2f;
    f.track->SetBonusScene();
    EXPECT_EQ(f.track->runFront, -1);
    EXPECT_EQ(f.track->indexScenesNow, 1);
    EXPECT_EQ(f.track->oldIndexScenesNow, 0);
    EXPECT_FLOAT_EQ(f.track->oldSpeedGame, 1.2f);
    // Sampled every 0.05 s of game time (the track stands still outside a run).
    std::vector<std::pair<double, float>> changes;
    float last = Modules::speedGame;
    EXPECT_EQ(last, 0.0f);
    const double t0 = f.engine.time.time;
    for (int i = 0; i < 200; ++i) {
        f.engine.Frame(0.05);
        if (Modules::speedGame != last) {
            last = Modules::speedGame;
            changes.emplace_back(f.engine.time.time - t0, last);
        }
    }
    ASSERT_EQ(changes.size(), 14u);
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].first, 1.5 + 0.25 * static_cast<double>(i), 0.051) << i;
        EXPECT_NEAR(changes[i].second, 0.75f * static_cast<float>(i + 1), 1e-4f) << i;
    }
    EXPECT_NEAR(Modules::speedGame, 10.5f, 1e-4f);
}

TEST(TerrainController, BonusSceneTurnsTowardTheHeroAtCodeZero) {
    TrackFixture f(Letters("ABCDEFGH"), {Codes("ABCDEF"), Codes("GHGHGHGH")}, {0}, {1}, 2, 2);
    f.track->ResetTerrain();
    int banners = 0;
    Services::Get().track.showMessageBonusRoad = [&](int type) { banners += type == 2; };
    Modules::speedGame = 0.9f;
    f.track->SetBonusScene();
    Modules::statusGame = StatusGame::bonusEffect;
    for (int i = 0; i < 2000 && f.track->runFront < 0; ++i) f.engine.Frame(1.0 / 60);
    EXPECT_EQ(f.track->runFront, 1);
    EXPECT_TRUE(Modules::startBonusRoad);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.9f);
    EXPECT_EQ(banners, 1);
    // Oldest first again, ahead of each other along +z.
    for (size_t i = 1; i < f.track->listShowTerrain.size(); ++i)
        EXPECT_GT(f.track->listShowTerrain[i]->gameObject()->localPosition.z,
                  f.track->listShowTerrain[i - 1]->gameObject()->localPosition.z);
    // Back to the saved normal scene.
    f.track->SetNewScene(-1);
    EXPECT_EQ(f.track->indexScenesNow, 0);
}

TEST(TerrainController, ScoreIsRoundedAndPaddedToSevenDigits) {
    const std::pair<float, const char*> cases[] = {
        {42.0f, "0000042"}, {41.6f, "0000042"}, {0.0f, "0000000"}, {1234567.0f, "1234567"}, {12345678.0f, "12345678"}};
    for (const auto& [score, text] : cases) EXPECT_EQ(TerrainController::FormatScore(score), text);
}

TEST(TerrainController, ScoreAndDistanceMissionsGetTheSameValues) {
    TrackFixture f(Letters("ABCDEF"), {Codes("ABCDEF")}, {0});
    std::vector<int> score, distance;
    Services::Get().missions.addingMissionsData = [&](Missions m, int v) {
        (m == Missions::Score ? score : distance).push_back(v);
    };
    f.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::xPointPlayer = 2;
    f.Frames(300);
    ASSERT_EQ(score.size(), 300u);
    EXPECT_EQ(score, distance);
    EXPECT_EQ(score.back(), static_cast<int>(std::lround(Modules::scorePlayer)));
    EXPECT_GT(score.back(), 0);
}

TEST(TerrainController, TutorialCyclesTheFirstCodesWithoutScore) {
    TrackFixture f(Letters("ABCDEFGH"), {Codes("ABCDEFGH")}, {0}, {}, 3);
    Modules::gameGuide = "YES";
    f.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    std::vector<std::string> seen;
    int recycled = f.track->recycledCount;
    for (int i = 0; i < 3000; ++i) {
        f.engine.Frame(1.0 / 60);
        if (f.track->recycledCount != recycled) {
            recycled = f.track->recycledCount;
            seen.push_back(f.ShownCodes().back());
        }
    }
    ASSERT_GT(seen.size(), 10u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], std::string(1, static_cast<char>('A' + i % 3)));
    EXPECT_EQ(Modules::scorePlayer, 0.0f);
    // The resume position wraps by the loop's length, not the scene's.
    f.track->runCodeTerrain = 1;
    EXPECT_FLOAT_EQ(f.track->GetPointRunTerrain().y, 1.0f);
}

TEST(TerrainController, SpeedRampStepsWhileRunningAndStopsAtTheTop) {
    TrackFixture f(Letters("ABCDEF"), {Codes("ABCDEF")}, {0});
    f.track->timeChangeSpeed = 1.0f;
    f.track->stepSpeedMove = 0.25f;
    Modules::speedGame = 1.0f;
    f.track->ResetTerrain();
    f.Frames(200, 0.01); // 2 s in the menu: no change
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.0f);
    Modules::statusGame = StatusGame::play;
    f.Frames(1000, 0.01);
    // 1.0 -> 1.25 -> 1.5 -> 1.75 (overshoot by one step) -> clamped to 1.5, ramp ended.
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.5f);
    EXPECT_FALSE(f.track->IsInvoking("UpdateSpeedMap"));
}

// The resume point goes out through the saved keys and comes back as the same blocks at the
// same place, a replaced block included.
TEST(TerrainController, ResumePointRoundTripsThroughTheSavedKeys) {
    auto blocks = Letters("BCDEFGHX", 12.0f);
    blocks.insert(blocks.begin() + 2, TestBlock{"C2", 12.0f, {"X"}, 100});
    blocks.erase(std::find_if(blocks.begin(), blocks.end(), [](const TestBlock& b) { return b.code == "C"; }));
    std::vector<std::string> scene = {"A", "B", "C2", "D", "E", "F", "G", "H", "X"};
    blocks.insert(blocks.begin(), TestBlock{"A", 12.0f});
    TrackFixture f(blocks, {scene, Codes("BDEFGH")}, {0, 1}, {}, 3);
    f.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Services::Get().track.heroGroundHeight = [] { return 2.25f; };
    // Run until the replaced block is on show, not first.
    bool ok = false;
    for (int i = 0; i < 5000 && !ok; ++i) {
        f.engine.Frame(1.0 / 60);
        auto codes = f.ShownCodes();
        ok = std::find(codes.begin() + 1, codes.end(), "X") != codes.end();
    }
    ASSERT_TRUE(ok);
    const auto before = f.ShownCodes();
    const float z = f.track->listShowTerrain.front()->gameObject()->localPosition.z;
    Modules::UpdateIndexRunTerrain();
    auto& store = f.engine.store();
    EXPECT_EQ(store.GetString(TrackSave::kIndexType), "0");
    EXPECT_EQ(store.GetString(TrackSave::kPointHero), "2250");
    EXPECT_EQ(store.GetString(TrackSave::kCodeRun).find("X") != std::string::npos, true);

    // A new process: defaults, then the saved values, then the menu's track reset.
    Modules::indexTypeTerrain = 5;
    Modules::indexRunTerrain = 99;
    Modules::pointRunTerrain = 0;
    Modules::listCodeTerrain.clear();
    TrackSave::LoadResumePoint();
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 2.25f);
    Modules::statusGame = StatusGame::menu;
    f.track->SetNewScene(1); // somewhere else first
    f.track->ResetTerrain();
    EXPECT_EQ(f.ShownCodes(), before);
    EXPECT_NEAR(f.track->listShowTerrain.front()->gameObject()->localPosition.z, z, 0.001f);
}

TEST(TerrainController, ResumePointNamingAMissingSceneRestartsAtTheBeginning) {
    const std::pair<int, int> cases[] = {{7, 2}, {-1, 0}, {1, 2} /* a bonus scene */, {0, 40}, {0, -3}};
    for (const auto& [scene, code] : cases) {
        TrackFixture f(Letters("ABCDEFGH"), {Codes("ABCDEF"), Codes("GHGHGH")}, {0}, {1}, 2);
        Modules::indexTypeTerrain = scene;
        Modules::indexRunTerrain = code;
        Modules::pointRunTerrain = 33.0f;
        Modules::listCodeTerrain = "B;C";
        f.track->ResetTerrain();
        EXPECT_EQ(f.track->indexScenesNow, 0);
        EXPECT_EQ(f.ShownCodes(), (std::vector<std::string>{"A", "B"})) << scene << "," << code;
        EXPECT_FLOAT_EQ(f.track->listShowTerrain.front()->gameObject()->localPosition.z, 0.0f);
    }
}

TEST(TerrainController, SceneDrawWithNoOtherNormalSceneKeepsTheCurrentOne) {
    TrackFixture f(Letters("ABCDEF"), {Codes("ABCDEF"), Codes("FEDCBA")}, {0});
    f.track->ResetTerrain();
    f.track->SetNewScene(-1); // only scene 0 is normal: stays, and returns
    EXPECT_EQ(f.track->indexScenesNow, 0);
    EXPECT_EQ(f.track->listShowTerrain.size(), 4u);
    f.track->listIndexScenesNormal = {0, 1};
    f.track->SetNewScene(-1);
    EXPECT_EQ(f.track->indexScenesNow, 1);
}

TEST(TerrainController, GameOverPushesTheTrackBackTwelveFrames) {
    TrackFixture f(Letters("ABCDEF"), {Codes("ABCDEF")}, {0});
    f.track->ResetTerrain();
    const float z0 = f.track->listShowTerrain.front()->gameObject()->localPosition.z;
    Modules::statusGame = StatusGame::over;
    int frames = 0;
    while (!Modules::runGameOverEffect && frames < 100) {
        f.engine.Frame(1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 13); // 0.25 a frame until more than 3 beyond the start
    EXPECT_NEAR(f.track->listShowTerrain.front()->gameObject()->localPosition.z - z0, 3.25f, 1e-4f);
}

// Which block the menu may come back to: the first shown one when it (and the next, unless
// that is far ahead) may sit under the hero, else the nearest earlier code that may.
TEST(TerrainController, ResumePointPicksABlockTheMenuSupports) {
    struct Case {
        std::string noMenu; // codes that do not support the menu
        int start;          // code position of the first shown block
        float y, z;         // expected code position and block z
        bool codes;         // the shown codes are kept for replay
    };
    const Case cases[] = {
        {"", 2, 2, 0.0f, true},    // both support it: the place itself
        {"D", 2, 2, 0.0f, true},   // second does not and is near: same code, z 0, no hero height
        {"CB", 2, 0, 0.0f, false}, // first does not: back to A
        {"CBA", 2, -1, 0.0f, false},
    };
    for (const auto& c : cases) {
        std::vector<TestBlock> blocks;
        for (char ch : std::string("ABCDEF")) blocks.push_back({std::string(1, ch), 10.0f, {}, 0, c.noMenu.find(ch) == std::string::npos});
        TrackFixture f(blocks, {Codes("ABCDEF")}, {0}, {}, 2);
        Services::Get().track.heroGroundHeight = [] { return 1.5f; };
        Modules::indexRunTerrain = c.start;
        f.track->ResetTerrain();
        const zs::Vec4 p = f.track->GetPointRunTerrain();
        EXPECT_FLOAT_EQ(p.y, c.y) << c.noMenu;
        EXPECT_FLOAT_EQ(p.z, c.z) << c.noMenu;
        EXPECT_FLOAT_EQ(p.w, c.noMenu.empty() ? 1.5f : 0.0f) << c.noMenu;
        EXPECT_EQ(f.track->listCodeTerrain.empty(), !c.codes) << c.noMenu;
        // A negative position is never stored: the previous saved point stays.
        Modules::indexRunTerrain = 4;
        Modules::UpdateIndexRunTerrain();
        EXPECT_EQ(Modules::indexRunTerrain, c.y < 0 ? 4 : static_cast<int>(c.y)) << c.noMenu;
    }
}

TEST(TerrainController, NextScorePanelWalksTheLeaderboardBackwards) {
    TrackFixture f(Letters("ABCDEF"), {Codes("ABCDEF")}, {0});
    auto* panel = f.engine.CreateObject("PanelHighScoreNow");
    auto* avatar = f.engine.CreateObject("Avatar", panel)->AddComponent<zs::UiImage>();
    auto* label = f.engine.CreateObject("TextHighScore", panel)->AddComponent<zs::UiText>();
    auto* diff = f.engine.CreateObject("Diff")->AddComponent<zs::UiText>();
    Modules::panelHighScoreNow = panel;
    Modules::textHighScore = diff;
    avatar->icon = "me";
    Modules::fbHighScore = {300.0f, 100.0f};
    Modules::fbNameEnemy = {"zoe", "ann"};
    Modules::fbAvatarEnemy = {"Null", "Null"};
    Modules::totalScoreNow = 100.0f;
    Modules::scorePlayer = 40.0f;
    f.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    f.Frames(1);
    EXPECT_EQ(diff->text, std::to_string(std::lround(100.0f - Modules::scorePlayer)));
    Modules::scorePlayer = 100.0f;
    f.Frames(1);
    EXPECT_EQ(label->text, "ZOE");
    EXPECT_FLOAT_EQ(Modules::totalScoreNow, 300.0f);
    EXPECT_EQ(avatar->icon, Modules::iconAvatarNull);
    EXPECT_EQ(Modules::fbHighScore.size(), 1u);
    Modules::scorePlayer = 300.0f;
    f.Frames(1);
    EXPECT_FALSE(panel->activeSelf()); // the last entry: the panel goes
    EXPECT_TRUE(Modules::fbHighScore.empty());
    Modules::fbHighScore.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbAvatarEnemy.clear();
    Modules::panelHighScoreNow = nullptr;
    Modules::textHighScore = nullptr;
}

TEST(TerrainController, SurpriseGiftIsFlaggedAtItsScore) {
    TrackFixture f(Letters("ABCDEF"), {Codes("ABCDEF")}, {0});
    Modules::surpriseGiftValue = 2;
    f.track->ResetTerrain();
    Modules::statusGame = StatusGame::play;
    Modules::scorePlayer = 4999.0f;
    f.Frames(1);
    EXPECT_FALSE(Modules::showingSurpriseGift);
    Modules::scorePlayer = 5000.0f;
    f.Frames(1);
    EXPECT_TRUE(Modules::showingSurpriseGift);
}

// A replacement may take an instance from earlier in the list; when the order comes round to
// that instance while it is still on the track, it is not torn away: a hidden one stands in.
TEST(TerrainController, AnInstanceStillOnShowIsNeverMovedToTheEnd) {
    auto blocks = Letters("ABCD");
    blocks.push_back({"E", 10.0f, {"A"}, 100});
    TrackFixture f(blocks, {Codes("ABCDE")}, {0}, {}, 2);
    Modules::indexRunTerrain = 2;
    f.track->ResetTerrain(); // C D
    f.track->listShowTerrain.front()->gameObject()->SetActive(false);
    f.track->listShowTerrain.erase(f.track->listShowTerrain.begin());
    f.track->AddNewTerrain(false); // code 4 (E) replaced by the hidden A at 0
    EXPECT_EQ(f.ShownCodes(), (std::vector<std::string>{"D", "A"}));
    f.track->AddNewTerrain(false); // code 0 is A, still on show
    const auto& shown = f.track->listShowTerrain;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[2], shown[1]);
    EXPECT_EQ(shown[2]->codeTerrain, "B");
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_FLOAT_EQ(shown[i]->gameObject()->localPosition.z - shown[i - 1]->gameObject()->localPosition.z, 10.0f);
}
