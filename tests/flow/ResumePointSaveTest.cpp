/*
 * Runs a save and a load as two engine lifetimes, with a temporary directory carrying the values
 * between them. The first sets the terrain fields of Modules, has TrackSave record them and then
 * lets Persistence write everything out. The second only starts Persistence on the same directory
 * and compares the fields.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "persistence/Persistence.h"
#include "track/TrackSave.h"

// The track writes its resume point at every game over; the start-up load reads it back
// through the guarded store, so both must speak the same form.
TEST(ResumePointSave, TheTracksResumePointSurvivesTheStartUpLoad) {
    // The process id keeps test runs in parallel processes out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zs-resume-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Modules::ResetToDefaults();
    {
        zs::SimClock clock;
        zs::Engine engine(&clock);
        std::string error;
        ASSERT_TRUE(Persistence::Start(engine, dir.string(), error)) << error;
        Modules::indexTypeTerrain = 2;
        Modules::indexRunTerrain = 5;
        Modules::pointRunTerrain = -2.5f;
        Modules::pointHeroTerrain = 4.25f;
        Modules::listCodeTerrain = "T07;T03";
        TrackSave::SaveResumePoint();
        Persistence::SaveAll();
    }
    // The Modules fields are static and outlive the first engine; without this reset the
    // comparisons would pass even if nothing were loaded.
    Modules::ResetToDefaults();
    {
        zs::SimClock clock;
        zs::Engine engine(&clock);
        std::string error;
        ASSERT_TRUE(Persistence::Start(engine, dir.string(), error)) << error;
        EXPECT_EQ(Modules::indexTypeTerrain, 2);
        EXPECT_EQ(Modules::indexRunTerrain, 5);
        EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -2.5f);
        EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 4.25f);
        EXPECT_EQ(Modules::listCodeTerrain, "T07;T03");
    }
    Modules::ResetToDefaults();
    std::filesystem::remove_all(dir);
}
