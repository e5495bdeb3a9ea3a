// The shipped track running on its own, with no hero: ten simulated minutes of play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "TrackFixture.h"
#include "track/TrackSetup.h"

TEST(TrackRun, TenMinutesRecycleWithoutGrowthAndScoreFollowsDistance) {
    ResetTrackModules();
    zs::SimClock clock;
    zs::Engine engine(&clock, 3);
    TrackWorld world;
    std::string error;
    ASSERT_TRUE(BuildTrackWorld(engine, "", world, error)) << error;
    auto* loader = Modules::poolTerrains->GetComponent<TrackPoolLoader>();
    for (int i = 0; i < 2000 && !loader->finished; ++i) engine.Frame(1.0 / 60);
    ASSERT_TRUE(loader->finished);
    TerrainController& track = *world.controller;
    ASSERT_EQ(static_cast<int>(track.listShowTerrain.size()), track.maxShowTerrainFront);

    Modules::statusGame = StatusGame::play;
    for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60);
    // The full pool needs its templates no more: the ten minutes below run without them.
    EXPECT_EQ(engine.FindRoot("TrackTemplates"), nullptr);
    const size_t objects = engine.objectCount();
    const float score0 = Modules::scorePlayer;

    double distance = 0;
    const int frames = 10 * 60 * 60;
    for (int i = 0; i < frames; ++i) {
        // A scene change every two minutes (what a balloon flight does).
        if (i > 0 && i % (120 * 60) == 0) track.SetNewScene(-1);
        TerrainInformation* newest = track.listShowTerrain.back();
        const float before = newest->gameObject()->localPosition.z;
        engine.Frame(1.0 / 60);
        distance += before - newest->gameObject()->localPosition.z;
        ASSERT_EQ(static_cast<int>(track.listShowTerrain.size()), track.maxShowTerrainFront) << i;
    }
    EXPECT_EQ(engine.objectCount(), objects);
    EXPECT_GT(track.recycledCount, 300);
    // About 10 minutes between 21.8 and 42 units a second.
    EXPECT_GT(distance, 600 * 21.0);
    EXPECT_LT(distance, 600 * 42.5);
    EXPECT_NEAR(Modules::scorePlayer - score0, track.pointBySpeed * distance, 1e-3 * distance);
    EXPECT_NEAR(Modules::speedGame, Modules::maxSpeedGame, 1e-6f);
    // Blocks stay end to end with no gaps or overlaps.
    for (size_t i = 1; i < track.listShowTerrain.size(); ++i) {
        const auto* a = track.listShowTerrain[i - 1];
        const auto* b = track.listShowTerrain[i];
        EXPECT_NEAR(b->gameObject()->localPosition.z - a->gameObject()->localPosition.z,
                    0.5f * (a->lengthTerrain + b->lengthTerrain), 1e-2f);
    }
}

TEST(TrackRun, HeadlessGameRunsTwoMinutesOnTheShippedTrack) {
    // A data folder of its own: the game locks its folder, and other tests run games too.
    const auto data = std::filesystem::temp_directory_path() / ("zs-trackrun-" + std::to_string(::getpid()));
    const std::string cmd =
        std::string(ZANTHOR_BIN) + " --headless --seconds 120 --data-dir " + data.string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::filesystem::remove_all(data);
}
