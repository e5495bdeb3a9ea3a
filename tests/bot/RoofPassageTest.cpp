// The bot runs under every tunnel and bridge of the shipped blocks (a content folder that
// lays them one after another): the head start stays locked the whole way under each roof
// and opens again soon after, and the run camera never rises into or above a roof.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "BotOnTrack.h"
#include "RoofTrack.h"
#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "runner/CameraController.h"
#include "track/TerrainInformation.h"

namespace fs = std::filesystem;

namespace {
// The roof straight above a point, if any; `code` is its block's.
bool RoofAbove(zs::Engine& engine, zs::Vec3 at, zs::RaycastHit& hit, std::string& code) {
    at.y = 0.5f; // from the road, so a point inside the roof itself still finds it
    if (!engine.physics().Raycast(at, zs::Vec3(0, 1, 0), hit, 100.0f, zs::Layers::Bit(zs::Layers::Roof))) return false;
    code.clear();
    for (zs::GameObject* o = hit.gameObject; o; o = o->parent())
        if (auto* t = o->GetComponent<TerrainInformation>()) code = t->codeTerrain;
    return true;
}
} // namespace

TEST(RoofPassage, HeadStartStaysLockedAndTheCameraStaysUnderEveryRoof) {
    const fs::path dir = fs::temp_directory_path() / ("zs_roofs_" + std::to_string(::getpid()));
    const std::vector<std::string> codes = WriteRoofTrack(dir / "content");
    ASSERT_GE(codes.size(), 2u) << "the shipped blocks have tunnels and a bridge";
    Modules::ResetToDefaults();
    std::map<std::string, int> passages; // block code -> times the hero came out from under it
    {
        BotOnTrack run(dir);
        zs::Engine& engine = run.engine;
        std::string error;
        ASSERT_TRUE(run.Start(error)) << error;
        bool under = false;
        int underFrames = 0, openFrames = 0;
        std::string lastCode;
        float closest = 1e9f; // least room between the camera and a roof above it
        for (int frame = 0; frame < 60 * 120 && passages.size() < codes.size(); ++frame) {
            run.Frame();
            if (Modules::statusGame != StatusGame::play || !Modules::mainCharacter) {
                under = false;
                continue;
            }
            zs::RaycastHit hit;
            std::string code;
            const bool now = RoofAbove(engine, Modules::mainCharacter->position(), hit, code);
            if (now) {
                underFrames = under ? underFrames + 1 : 0;
                lastCode = code;
                // The start marker locks it as the hero enters; a frame's grace for the
                // marker and the roof's edge not meeting the hero in the same frame.
                if (underFrames > 1) {
                    EXPECT_FALSE(Modules::allowUseHoverbike) << code << ": unlocked under the roof, frame " << frame;
                }
            } else if (under) {
                openFrames = 0;
                ++passages[lastCode];
            } else {
                ++openFrames;
                // Open sky: the next ceiling check (every 0.5 s) at the latest opens it.
                if (openFrames == 40 && passages.count(lastCode)) {
                    EXPECT_TRUE(Modules::allowUseHoverbike) << lastCode << ": still locked after the roof";
                }
            }
            under = now;
            if (CameraController* cam = CameraController::Find(engine)) {
                const zs::Vec3 c = cam->gameObject()->position();
                zs::RaycastHit over;
                std::string overCode;
                if (RoofAbove(engine, c, over, overCode)) {
                    closest = std::min(closest, over.point.y - c.y);
                    EXPECT_LT(c.y, over.point.y - 0.3f) << overCode << ": camera in or above the roof, frame " << frame;
                }
            }
        }
        std::printf("least room between the camera and a roof over it: %.2f\n", closest);
        run.Quit();
    }
    Modules::ResetToDefaults();
    fs::remove_all(dir);
    for (const auto& c : codes) EXPECT_GE(passages[c], 1) << c << " never passed";
}
