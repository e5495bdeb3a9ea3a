#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "RoofTrack.h"
#include "render/Png.h"

using namespace zs::render;

namespace {
// Each test process's own data folder: the game locks its folder, and other tests run games.
std::string DataDir() {
    return std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zs_front_data_" +
           std::to_string(getpid());
}

// The windowed game under a private virtual X server with Mesa's software renderer.
std::string RunUnderXvfb(const std::string& args, int& status) {
    // -a finds a free display; starting the search at a per-process number keeps parallel
    // test processes from racing for the same one.
    const std::string cmd = "xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
                            " -s '-screen 0 1280x1024x24' env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy " +
                            std::string(ZANTHOR_BIN) + " --data-dir " + DataDir() + " " + args + " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    status = pclose(p);
    return out;
}

std::string TempPath(const char* name) {
    return std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zs_front_" + std::to_string(getpid()) +
           "_" + name;
}
} // namespace

TEST(Window, ScreenshotIsARealPicture) {
    const std::string png = TempPath("shot.png");
    int status = 0;
    // Long enough for the game to finish loading (about 3 s of real time) and show its menu.
    const std::string log = RunUnderXvfb("--seconds 8 --first-run-pages off --width 540 --height 960 --screenshot " + png, status);
    ASSERT_EQ(status, 0) << log;
    Image img;
    ASSERT_TRUE(ReadStoredPng(png, img)) << log;
    std::remove(png.c_str());
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    std::map<uint32_t, int> colours;
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        ++colours[(uint32_t(img.rgba[i]) << 16) | (uint32_t(img.rgba[i + 1]) << 8) | img.rgba[i + 2]];
    int most = 0;
    for (auto& [c, n] : colours) most = std::max(most, n);
    EXPECT_GT(colours.size(), 500u) << "a few flat colours is not a scene";
    EXPECT_LT(most, img.width * img.height * 6 / 10) << "one colour covers most of the screen";
    // Sky above, ground below: the top and bottom rows differ.
    const auto px = [&](int x, int y) { return &img.rgba[(size_t(y) * img.width + x) * 4]; };
    EXPECT_NE(std::memcmp(px(270, 5), px(270, 950), 3), 0);
}

TEST(Window, BenchmarkReportsFrameTimesWithFewDrawCalls) {
    int status = 0;
    const std::string log = RunUnderXvfb("--benchmark-frames 30", status);
    ASSERT_EQ(status, 0) << log;
    double median = 0, p99 = 0;
    int draws = 0, instances = 0, uiQuads = 0, uiDraws = 0;
    const size_t at = log.find("benchmark:");
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + at, "benchmark: %*d frames at %*dx%*d: median %lf ms, 99th percentile %lf ms (%*d fps median); "
                                            "%d draw calls, %d instances, %d UI quads in %d draw calls",
                          &median, &p99, &draws, &instances, &uiQuads, &uiDraws),
              6)
        << log;
    EXPECT_GT(median, 0.0);
    EXPECT_GE(p99, median);
    // Shapes are instanced: at most sky + 7 shapes in two passes + particles, however many
    // objects there are; the UI's quads go in a few runs, not one call each.
    EXPECT_GT(instances, draws);
    EXPECT_LE(draws - uiDraws, 16);
    EXPECT_GE(uiDraws, 1);
    EXPECT_LE(uiDraws * 3, uiQuads) << log;
}

// The bot runs under every tunnel and bridge of the shipped blocks (laid one after another)
// in the window; in every frame while the hero or the camera is under a roof, nothing opaque
// but an obstacle just passed may stand between the camera and the middle of the hero's
// body (the game's --hero-view reads the drawn frame's depth at the hero's point).
TEST(Window, HeroStaysInSightUnderEveryTunnelAndBridge) {
    const std::string content = TempPath("roofs");
    const std::vector<std::string> codes = WriteRoofTrack(content);
    ASSERT_GE(codes.size(), 2u);
    int status = 0;
    const std::string log = RunUnderXvfb("--autoplay --seed 4 --first-run-pages off --frames 2600 --width 270 --height 480 --hero-view "
                                         "--content-dir " + content, status);
    std::filesystem::remove_all(content);
    std::filesystem::remove_all(DataDir());
    ASSERT_EQ(status, 0) << log;
    long long runFrames = 0, hidden = 0, obstacle = 0, under = 0, hiddenUnder = 0;
    int passages = 0;
    const size_t at = log.find("hero view:");
    ASSERT_NE(at, std::string::npos) << log;
    ASSERT_EQ(std::sscanf(log.c_str() + at,
                          "hero view: %lld run frames, hidden in %lld (%lld behind an obstacle); under roofs %lld frames "
                          "in %d passages, hidden by something else in %lld",
                          &runFrames, &hidden, &obstacle, &under, &passages, &hiddenUnder),
              6)
        << log;
    EXPECT_GE(passages, static_cast<int>(codes.size())) << log;
    EXPECT_GT(under, 40LL * passages) << "each passage lasts about a second";
    EXPECT_EQ(hiddenUnder, 0) << log.substr(at);
}

