// The shipped track content: it loads, holds what the game needs, and every lane pattern of
// every scene can be run through.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

#include "TrackFixture.h"
#include "FileText.h"
#include "app/Game.h"
#include "core/state/Settings.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierInformation.h"
#include "runner/ItemInformation.h"
#include "track/TrackContent.h"

namespace fs = std::filesystem;

namespace {
const std::string kDir = std::string(ZANTHOR_DATA_DIR) + "/track";

TrackContent Shipped() {
    TrackContent c;
    std::string error;
    EXPECT_TRUE(LoadTrackContent(kDir, c, error)) << error;
    return c;
}

// --- lane model: which lanes can be run at each unit of depth ---------------------------
// Free ground, jumps, rolls, slow patches, water (jumped) and ramped roofs are open; solid
// blocks and trains without a ramp are closed; a train driving at the hero closes its lane
// for 40 units before its block too.
constexpr int kChange = 15; // units a lane change takes at top speed (0.36 s at 42 units/s)
constexpr float kMovingReach = 40.0f;
using Open = std::vector<std::array<bool, 3>>;

void AppendBlock(const TrackBlock& b, Open& open) {
    const int start = static_cast<int>(open.size());
    const int len = static_cast<int>(std::round(b.length));
    open.resize(static_cast<size_t>(start + len), {true, true, true});
    for (const auto& p : b.pieces) {
        const bool moving = p.kind == "train" && p.Num("speed", 0) != 0;
        const bool closed = p.kind == "full" || (p.kind == "train" && (moving || p.Num("ramp", 0) == 0));
        if (!closed) continue;
        const float half = p.Num("len", p.kind == "full" ? 3.0f : 20.0f) * 0.5f;
        float from = p.Num("z", 0) - half - (moving ? kMovingReach : 0.0f);
        const float to = p.Num("z", 0) + half;
        for (int z = std::max(0, start + static_cast<int>(std::floor(from))); z < start + static_cast<int>(std::ceil(to)); ++z)
            open[static_cast<size_t>(z)][static_cast<size_t>(p.Lane() + 1)] = false;
    }
}

// Lanes the hero can be in at the end, starting from `entry` (any of them).
// `dead` gets the first depth at which no lane is reachable (-1 when none).
std::array<bool, 3> RunLanes(const Open& open, std::array<bool, 3> entry, int& dead) {
    dead = -1;
    const int n = static_cast<int>(open.size());
    std::vector<std::array<bool, 3>> r(static_cast<size_t>(n), {false, false, false});
    for (int l = 0; l < 3; ++l) r[0][static_cast<size_t>(l)] = entry[static_cast<size_t>(l)] && open[0][static_cast<size_t>(l)];
    for (int z = 0; z + 1 < n; ++z) {
        const auto& here = r[static_cast<size_t>(z)];
        if (dead < 0 && !here[0] && !here[1] && !here[2]) dead = z;
        for (int l = 0; l < 3; ++l) {
            if (!r[static_cast<size_t>(z)][static_cast<size_t>(l)]) continue;
            if (open[static_cast<size_t>(z + 1)][static_cast<size_t>(l)]) r[static_cast<size_t>(z + 1)][static_cast<size_t>(l)] = true;
            for (int to : {l - 1, l + 1}) {
                if (to < 0 || to > 2 || z + kChange >= n) continue;
                bool clear = true;
                for (int j = z; j <= z + kChange && clear; ++j)
                    clear = open[static_cast<size_t>(j)][static_cast<size_t>(l)] && open[static_cast<size_t>(j)][static_cast<size_t>(to)];
                if (clear) r[static_cast<size_t>(z + kChange)][static_cast<size_t>(to)] = true;
            }
        }
    }
    return r.back();
}

float Difficulty(const TrackBlock& b) {
    float d = 0;
    for (const auto& p : b.pieces) {
        if (p.kind == "low" || p.kind == "high") d += 1;
        else if (p.kind == "full") d += 1.5f;
        else if (p.kind == "train") d += p.Num("speed", 0) != 0 ? 3.0f : (p.Num("ramp", 0) != 0 ? 1.0f : 1.5f);
        else if (p.kind == "water") d += 2;
        else if (p.kind == "slow") d += 0.5f;
    }
    return d;
}

using test::ReadAll;
} // namespace

TEST(TrackContent, ShippedContentHoldsWhatTheGameNeeds) {
    const TrackContent c = Shipped();
    EXPECT_GE(c.blocks.size(), 30u);
    const auto normal = c.NormalScenes();
    ASSERT_GE(normal.size(), 4u);
    for (int s : normal) EXPECT_GE(c.scenes[static_cast<size_t>(s)].codes.size(), 15u) << s;
    EXPECT_EQ(c.scenes[1].palette, "snow");
    EXPECT_FALSE(c.scenes[1].bonus);
    // Start speed brisk, top speed twice as fast.
    EXPECT_GE(0.78f * c.tuning.numEditSpeed, 20.0f);
    EXPECT_LE(0.78f * c.tuning.numEditSpeed, 25.0f);

    std::set<std::string> kinds;
    std::set<std::string> items;
    bool alternatives = false, itemChance = false;
    for (const auto& b : c.blocks)
        for (const auto& p : b.pieces) {
            std::string k = p.kind;
            if (k == "train") {
                if (p.Num("speed", 0) != 0) kinds.insert("movingTrain");
                if (p.Num("ramp", 0) != 0) kinds.insert("rampTrain");
                if (p.Num("skis", 0) != 0) kinds.insert("skisTrain");
                if (p.Num("speed", 0) == 0) kinds.insert("parkedTrain");
            }
            if (k == "coins") {
                auto it = p.attr.find("shape");
                k += it == p.attr.end() ? "line" : it->second;
            }
            kinds.insert(k);
            if (p.kind == "item") {
                items.insert(p.itemKind);
                itemChance |= p.Num("show", 100) < 100;
            }
            alternatives |= p.alternative;
        }
    for (const char* k : {"low", "high", "full", "parkedTrain", "movingTrain", "rampTrain", "skisTrain", "tunnel",
                          "bridge", "water", "slow", "ramp", "deck", "coinsline", "coinsarc", "coinsroof", "item", "box"})
        EXPECT_TRUE(kinds.count(k)) << k;
    for (const char* k : {"key", "magnet", "jetpack", "sneaker", "hoverboard", "roadBonus"}) EXPECT_TRUE(items.count(k)) << k;
    EXPECT_TRUE(alternatives);
    EXPECT_TRUE(itemChance);

    const auto bonus = c.BonusScenes();
    ASSERT_FALSE(bonus.empty());
    for (int s : bonus) {
        bool boxes = false;
        for (const auto& code : c.scenes[static_cast<size_t>(s)].codes) {
            const TrackBlock* b = c.FindBlock(code);
            EXPECT_EQ(b->floor, "segments") << code;
            for (const auto& p : b->pieces) boxes |= p.kind == "box";
        }
        EXPECT_TRUE(boxes);
    }
}

TEST(TrackContent, EveryScenePatternCanBeRunThroughAtTopSpeed) {
    const TrackContent c = Shipped();
    for (const auto& s : c.scenes) {
        // The scene twice (it loops), with each block in turn swapped for each alternative.
        std::vector<std::vector<std::string>> variants{s.codes};
        for (size_t i = 0; i < s.codes.size(); ++i)
            for (const auto& alt : c.FindBlock(s.codes[i])->alternatives) {
                auto v = s.codes;
                v[i] = alt;
                variants.push_back(v);
            }
        for (const auto& v : variants) {
            // Blocks one after another; a train driving at the hero also closes its lane in
            // the blocks before its own.
            int total = 0;
            for (const auto& code : v) total += static_cast<int>(std::round(c.FindBlock(code)->length));
            Open full(static_cast<size_t>(2 * total), {true, true, true});
            int start = 0;
            for (int loop = 0; loop < 2; ++loop)
                for (const auto& code : v) {
                    const TrackBlock* b = c.FindBlock(code);
                    Open one;
                    AppendBlock(*b, one);
                    for (size_t z = 0; z < one.size(); ++z)
                        for (int l = 0; l < 3; ++l)
                            full[static_cast<size_t>(start) + z][static_cast<size_t>(l)] =
                                full[static_cast<size_t>(start) + z][static_cast<size_t>(l)] && one[z][static_cast<size_t>(l)];
                    for (const auto& p : b->pieces)
                        if (p.kind == "train" && p.Num("speed", 0) != 0) {
                            const float nearEnd = p.Num("z", 0) - p.Num("len", 20) * 0.5f;
                            for (int z = std::max(0, start + static_cast<int>(nearEnd - kMovingReach)); z < start; ++z)
                                full[static_cast<size_t>(z)][static_cast<size_t>(p.Lane() + 1)] = false;
                        }
                    start += static_cast<int>(one.size());
                }
            int dead = -1;
            const auto end = RunLanes(full, {true, true, true}, dead);
            std::string where;
            for (int at = 0, i = 0; dead >= 0 && i < static_cast<int>(2 * v.size()); ++i) {
                const TrackBlock* b = c.FindBlock(v[static_cast<size_t>(i) % v.size()]);
                if (dead < at + static_cast<int>(b->length)) {
                    where = b->code + " at z " + std::to_string(dead - at);
                    break;
                }
                at += static_cast<int>(b->length);
            }
            EXPECT_TRUE(dead < 0 && (end[0] || end[1] || end[2])) << "scene " << s.index << " blocked: " << where;
        }
    }
}

TEST(TrackContent, ScenesStartGentleAndGrowHarder) {
    const TrackContent c = Shipped();
    for (const auto& s : c.scenes) {
        if (s.bonus) continue;
        const size_t n = s.codes.size();
        for (size_t i = 0; i < 2; ++i) EXPECT_LE(Difficulty(*c.FindBlock(s.codes[i])), 1.0f) << s.index << " " << s.codes[i];
        float first = 0, last = 0;
        for (size_t i = 0; i < n / 3; ++i) {
            first += Difficulty(*c.FindBlock(s.codes[i]));
            last += Difficulty(*c.FindBlock(s.codes[n - 1 - i]));
        }
        EXPECT_LT(first, last) << "scene " << s.index;
    }
    // The tutorial loop: the first maxShowTerrainFront codes of scene 0.
    for (int i = 0; i < c.tuning.maxShowTerrainFront; ++i)
        EXPECT_LE(Difficulty(*c.FindBlock(c.scenes[0].codes[static_cast<size_t>(i)])), 1.0f) << i;
}

TEST(TrackContent, BuiltBlocksCarryWallsCollidersAndLayers) {
    const TrackContent c = Shipped();
    zs::SimClock clock;
    zs::Engine engine(&clock);
    auto* holder = engine.CreateObject("T");
    const auto templates = BuildTrackTemplates(engine, c, holder);
    ASSERT_EQ(templates.size(), c.blocks.size());
    for (auto* t : templates) {
        EXPECT_FALSE(t->activeSelf());
        auto* left = t->Find("WallLeft");
        auto* right = t->Find("WallRight");
        ASSERT_TRUE(left && right) << t->name;
        EXPECT_TRUE(left->GetComponent<BarrierInformation>()->isWallLeft);
        EXPECT_TRUE(right->GetComponent<BarrierInformation>()->isWallRight);
        EXPECT_EQ(left->layer, zs::Layers::Barrier);
        EXPECT_NE(left->GetComponent<zs::BoxCollider>(), nullptr);
    }
    // A water block: the water ends the run; its floor has a gap and lies on the terrain layer.
    auto* w = templates[static_cast<size_t>(std::find_if(c.blocks.begin(), c.blocks.end(), [](const TrackBlock& b) {
                                                return b.code == "W01";
                                            }) - c.blocks.begin())];
    auto* water = w->Find("Water");
    ASSERT_TRUE(water);
    EXPECT_TRUE(water->GetComponent<BarrierInformation>()->isWater);
    int floors = 0;
    for (auto* ch : w->children())
        if (ch->name == "Floor") {
            ++floors;
            EXPECT_EQ(ch->layer, zs::Layers::Terrain);
        }
    EXPECT_EQ(floors, 2);
    // Tunnels and bridges carry their hoverbike markers among the block's displays.
    for (const char* code : {"G05", "W02"}) {
        auto* t = templates[static_cast<size_t>(std::find_if(c.blocks.begin(), c.blocks.end(), [code](const TrackBlock& b) {
                                                    return b.code == code;
                                                }) - c.blocks.begin())];
        ASSERT_TRUE(t->Find("TunnelStart") && t->Find("TunnelEnd")) << code;
        EXPECT_EQ(t->Find("TunnelStart")->GetComponent<ItemInformation>()->typeItem, TypeItems::startTunner);
        EXPECT_EQ(t->Find("TunnelEnd")->GetComponent<ItemInformation>()->typeItem, TypeItems::endTunner);
        EXPECT_TRUE(t->Find("TunnelStart")->GetComponent<zs::BoxCollider>()->isTrigger);
    }
}

// A content fault stops start-up with the file, line and entry named.
TEST(TrackContent, FaultsNameTheFileAndTheEntry) {
    struct Case {
        const char* file;
        std::string from, to;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {"scenes.txt", "G00 G01 G02 G06", "G00 ZZ9 G02 G06", {"scenes.txt:", "scene 0", "'ZZ9' has no block template"}},
        {"blocks.txt", "alt=G04", "alt=Q77", {"blocks.txt:", "block G03", "'Q77' has no template"}},
        {"blocks.txt", "low lane=0 z=20\n", "low lane=2 z=20\n", {"blocks.txt:", "block G02", "lane"}},
        {"tuning.txt", "numEditSpeed 28", "numEditSpeed -3", {"tuning.txt:", "numEditSpeed", "out of range"}},
        {"tuning.txt", "pointBySpeed 0.5", "pointBySpeed fast", {"tuning.txt:", "pointBySpeed", "not a number"}},
        {"palettes.txt", "  water 0x2e8fd6\n", "", {"palettes.txt:", "palette city", "'water'"}},
        {"scenery.txt", "bendHorizontal -0.0007 0.0007", "bendHorizontal 0.0007 -0.0007",
         {"scenery.txt:", "bendHorizontal", "low bound is above the high one"}},
        {"scenery.txt", "city 2 0x5a5078", "", {"scenery.txt:", "scene 2", "has no city"}},
        {"scenery.txt", "skyCoins 16", "skyCoins 0", {"scenery.txt:", "skyCoins", "out of range"}},
        {"blocks.txt", "  item balloon lane=0 z=34 show=6", "", {"scenery.txt:", "scene 0", "has no balloon"}},
        {"scenes.txt", "scene 1 normal snow", "scene 1 bonus snow", {}},
    };
    const fs::path tmp = fs::temp_directory_path() / ("zs_track_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        fs::remove_all(tmp);
        fs::copy(ZANTHOR_DATA_DIR, tmp, fs::copy_options::recursive); // the game reads all of it
        std::string text = ReadAll(tmp / "track" / c.file);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        if (std::string(c.file) == "scenes.txt" && c.to.find("bonus") != std::string::npos) {
            // Only one normal scene left: no other scene to draw.
            for (const char* s : {"scene 2 normal", "scene 3 normal"}) {
                const size_t p = text.find(s);
                text.replace(p, std::string(s).size(), std::string(s).substr(0, 8) + "bonus");
            }
        }
        std::ofstream(tmp / "track" / c.file) << text;
        TrackContent content;
        std::string error;
        EXPECT_FALSE(LoadTrackContent((tmp / "track").string(), content, error)) << c.to;
        for (const auto& e : c.expect) EXPECT_NE(error.find(e), std::string::npos) << error << " lacks " << e;
        if (c.expect.empty()) {
            EXPECT_NE(error.find("two normal scenes"), std::string::npos) << error;
        }
    }
    // The game itself refuses to start on bad content.
    ResetTrackModules();
    zs::SimClock clock;
    zs::Engine engine(&clock);
    GameSettings::Get().contentDir = tmp.string();
    Game game(engine, AppOptions{});
    std::string error;
    EXPECT_FALSE(game.Start(error));
    EXPECT_NE(error.find("scenes.txt"), std::string::npos) << error;
    GameSettings::Get().contentDir.clear();
    fs::remove_all(tmp);
}

// Every block with alternatives, wherever it stands in a scene, shows each of them about as
// often as its `ran` says (split evenly between them), on the generator itself: the scene
// runs lap after lap and each laid block is compared with the code it stands for. An
// alternative whose only instances lie on the track or in the window of codes about to be
// used never shows, and one taken from the start of the list while its block ends the list
// would be on show when the loop comes round to it.
TEST(TrackContent, AlternativesShowAsOftenAsTheirBlocksSay) {
    const TrackContent c = Shipped();
    std::vector<TestBlock> blocks;
    for (const auto& b : c.blocks) blocks.push_back({b.code, b.length, b.alternatives, b.percentRan, b.supportMenu});
    std::vector<std::vector<std::string>> scenes;
    for (const auto& s : c.scenes) scenes.push_back(s.codes);
    TrackFixture f(blocks, scenes, c.NormalScenes(), c.BonusScenes(), c.tuning.maxShowTerrainFront,
                   c.tuning.maxShowTerrainBack);
    constexpr int kLaps = 1500;
    int checked = 0;
    for (int s : c.NormalScenes()) {
        const auto& codes = c.scenes[static_cast<size_t>(s)].codes;
        const int n = static_cast<int>(codes.size());
        Modules::indexTypeTerrain = s;
        Modules::indexRunTerrain = 0;
        f.track->ResetTerrain();
        // laid[position][code]: how often each code was laid for that position.
        std::vector<std::map<std::string, int>> laid(static_cast<size_t>(n));
        std::vector<int> seen(static_cast<size_t>(n), 0);
        for (int i = 0; i < kLaps * n; ++i) {
            auto& shown = f.track->listShowTerrain;
            shown.front()->gameObject()->SetActive(false);
            shown.erase(shown.begin());
            const int at = f.track->runCodeTerrain % n;
            f.track->AddNewTerrain(true);
            ASSERT_FALSE(shown.empty());
            laid[static_cast<size_t>(at)][shown.back()->codeTerrain] += 1;
            seen[static_cast<size_t>(at)] += 1;
        }
        for (int at = 0; at < n; ++at) {
            const TrackBlock* b = c.FindBlock(codes[static_cast<size_t>(at)]);
            const std::string where = "scene " + std::to_string(s) + " code " + std::to_string(at) + " " + b->code;
            const double total = seen[static_cast<size_t>(at)];
            for (const auto& [code, count] : laid[static_cast<size_t>(at)]) {
                const bool allowed = code == b->code ||
                                     std::find(b->alternatives.begin(), b->alternatives.end(), code) != b->alternatives.end();
                EXPECT_TRUE(allowed) << where << ": " << code << " laid in its place " << count << " times";
            }
            for (const auto& alt : b->alternatives) {
                const double want = b->percentRan / 100.0 / static_cast<double>(b->alternatives.size());
                const double got = laid[static_cast<size_t>(at)][alt] / total;
                const double room = 4.0 * std::sqrt(want * (1.0 - want) / total) + 0.01;
                EXPECT_NEAR(got, want, room) << where << ": " << alt << " shows " << std::lround(100 * got)
                                             << " times in 100, the block says " << std::lround(100 * want);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}
