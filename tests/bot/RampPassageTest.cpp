// The bot runs a track of ramp blocks one after another, steered into the ramp's lane:
// the hero walks up every ramp onto its deck, and the track never carries the hero off its
// place along the track (a riser it could not step onto once held it back with the ground
// until it fell off the world's end).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "BotOnTrack.h"
#include "RoofTrack.h"
#include "core/state/Modules.h"
#include "runner/HeroController.h"

namespace fs = std::filesystem;

TEST(RampPassage, HeroWalksUpRampsAndKeepsItsPlace) {
    const fs::path dir = fs::temp_directory_path() / ("zs_ramps_" + std::to_string(::getpid()));
    WriteTrackThrough(dir / "content", std::vector<std::string>(6, "S04"));
    Modules::ResetToDefaults();
    float highest = 0.0f, farthest = 0.0f;
    int playFrames = 0;
    {
        BotOnTrack run(dir);
        std::string error;
        ASSERT_TRUE(run.Start(error)) << error;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            run.Frame();
            if (Modules::statusGame != StatusGame::play || !Modules::mainCharacter) continue;
            ++playFrames;
            const zs::Vec3 p = Modules::mainCharacter->position();
            highest = std::max(highest, p.y);
            farthest = std::max(farthest, std::fabs(p.z));
        }
        run.Quit();
    }
    Modules::ResetToDefaults();
    fs::remove_all(dir);
    EXPECT_GT(playFrames, 60 * 20);
    EXPECT_GT(highest, 1.9f) << "never up on a deck";
    EXPECT_LT(farthest, 0.5f) << "carried along the track";
}
