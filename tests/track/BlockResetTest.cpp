// A block's object lists and its reset, now or spread at ten objects a frame; the slot
// decisions of the obstacles and pick-ups it restarts.
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "runner/BarrierController.h"
#include "runner/ItemInformation.h"

namespace {
// A block left as after a run: displays are off and 25 units short of their places, while
// alternatives are moved but still on. A reset therefore has to switch both kinds and move both
// back.
struct Block {
    // Stands before the engine, which is given its address.
    zs::SimClock clock;
    zs::Engine engine{&clock};
    zs::GameObject* root = nullptr;
    TerrainInformation* info = nullptr;
    std::vector<zs::GameObject*> displays, insteads;

    // 12 displays: 6 in the container, 4 coins in two groups, an item and a plain holder's
    // child; 3 alternatives: 2 in the container, 1 coin.
    Block() {
        ResetTrackModules();
        root = engine.CreateObject("Block");
        info = root->AddComponent<TerrainInformation>();
        auto* d = engine.CreateObject("Displays", root);
        auto* a = engine.CreateObject("Insteads", root);
        auto* cd = engine.CreateObject("CoinDisplays", root);
        auto* ci = engine.CreateObject("CoinInsteads", root);
        info->containDisplays = d;
        info->containInsteads = a;
        info->coinDisplays = cd;
        info->coinInsteads = ci;
        for (int i = 0; i < 6; ++i) displays.push_back(engine.CreateObject("d" + std::to_string(i), d));
        for (int i = 0; i < 2; ++i) insteads.push_back(engine.CreateObject("a" + std::to_string(i), a));
        for (int g = 0; g < 2; ++g) {
            auto* group = engine.CreateObject("g", cd);
            for (int i = 0; i < 2; ++i) displays.push_back(engine.CreateObject("c", group));
        }
        insteads.push_back(engine.CreateObject("c", engine.CreateObject("g", ci)));
        auto* item = engine.CreateObject("item", root);
        item->AddComponent<ItemInformation>()->typeItem = TypeItems::key;
        // An entry with ItemInformation is itself the display; the plain holder added below only
        // passes on its child.
        info->listObjectChilds.push_back(item);
        displays.push_back(item);
        auto* holder = engine.CreateObject("holder", root);
        displays.push_back(engine.CreateObject("h0", holder));
        info->listObjectChilds.push_back(holder);
        // Each object gets its own depth, from 40 for the first display to 51 for the twelfth.
        // Less 25 that is 26 at most, so a depth of 40 or more means the object was put back.
        for (size_t i = 0; i < displays.size(); ++i) displays[i]->localPosition = zs::Vec3(0, 0, 40.0f + i);
        for (size_t i = 0; i < insteads.size(); ++i) insteads[i]->localPosition = zs::Vec3(1, 0, 40.0f + i);
        // Must run while everything stands in its place, since it records the origins a reset goes
        // back to. After the shifts below it would record the wrong ones.
        info->GetStart();
        // Disturb everything the way a run leaves it.
        for (auto* o : displays) {
            o->SetActive(false);
            o->localPosition.z -= 25.0f;
        }
        for (auto* o : insteads) o->localPosition.z -= 25.0f;
        Modules::statusGame = StatusGame::play;
    }
    // Counts objects that are both on and back in place, so one that was only switched on, or only
    // moved, does not count.
    int Shown(const std::vector<zs::GameObject*>& v) const {
        int n = 0;
        for (auto* o : v) n += o->activeSelf() && o->localPosition.z >= 40.0f;
        return n;
    }
};
} // namespace

// The order is part of the check: container children first, then coins group by group, then the
// entries of listObjectChilds.
TEST(BlockReset, GetStartCollectsDisplaysAndAlternativesInOrder) {
    Block b;
    EXPECT_EQ(b.info->listDisplays, b.displays);
    EXPECT_EQ(b.info->listInsteads, b.insteads);
    ASSERT_EQ(b.info->listOriginPointDisplays.size(), b.displays.size());
    // Display 3 was placed at 40 + 3 and stands at 18 by now, so 43 can only come from the
    // recorded origin.
    EXPECT_FLOAT_EQ(b.info->listOriginPointDisplays[3].z, 43.0f);
}

TEST(BlockReset, ImmediateResetRestoresEverythingAtOnce) {
    Block b;
    b.info->Restart(false);
    // No engine frame has run: the whole reset happens inside the call.
    EXPECT_EQ(b.Shown(b.displays), 12);
    for (auto* o : b.insteads) {
        EXPECT_FALSE(o->activeSelf());
        EXPECT_GE(o->localPosition.z, 40.0f);
    }
    // Index 10 is the item, after six container children and four coins.
    EXPECT_TRUE(b.displays[10]->GetComponent<ItemInformation>()->startNow); // restarted
}

TEST(BlockReset, SpreadResetTakesTenStepsAFrameWithThePhaseSwitchCounted) {
    Block b;
    b.info->Restart(true);
    // The call only starts a spread reset; no display comes back before the next frame.
    EXPECT_EQ(b.Shown(b.displays), 0);
    b.engine.Frame(1.0 / 60);
    // 3 alternatives + the switch + 6 displays.
    EXPECT_EQ(b.Shown(b.displays), 6);
    EXPECT_TRUE(b.info->startReset);
    b.engine.Frame(1.0 / 60);
    // 3 alternatives, 1 switch and 12 displays make 16 steps: ten in the first frame and the last
    // six displays here. If the switch were free, the first frame would have shown seven.
    EXPECT_EQ(b.Shown(b.displays), 12);
    EXPECT_FALSE(b.info->startReset);
    EXPECT_EQ(b.info->runReset, 0);
    EXPECT_EQ(b.info->typeReset, 0);
}

TEST(SlotSetUp, ObstaclesAndItemsShowOrGiveWayByChanceAndState) {
    // guide is copied to Modules::gameGuide, and z is the slot's depth, which decides the outcome
    // only in the menu rows.
    struct Case {
        StatusGame state;
        std::string guide;
        int percent;
        float z;
        bool shown, otherShown;
    };
    // Chances of 100 and 0 leave nothing to luck, so each row has one possible outcome.
    const Case cases[] = {
        {StatusGame::play, "NO", 100, 50, true, false},
        {StatusGame::play, "NO", 0, 50, false, true},   // the alternative takes the slot
        {StatusGame::play, "YES", 100, 50, false, false}, // tutorial: nothing on the track
        {StatusGame::menu, "NO", 100, 20, false, false},  // too near the hero in the menu
        {StatusGame::menu, "NO", 100, 50, true, false},
        {StatusGame::over, "NO", 100, 50, false, false},
    };
    for (const auto& c : cases) {
        // Kind 0 is an obstacle and kind 1 a pick-up; both must decide alike for the same row.
        for (int kind = 0; kind < 2; ++kind) {
            // Comes before the row's state and guide are set, so that it cannot overwrite them.
            ResetTrackModules();
            zs::SimClock clock;
            zs::Engine engine(&clock);
            Modules::statusGame = c.state;
            Modules::gameGuide = c.guide;
            auto* slot = engine.CreateObject("slot");
            slot->localPosition.z = c.z;
            auto* other = engine.CreateObject("other");
            auto* coin = engine.CreateObject("coin", other);
            coin->AddComponent<ItemInformation>();
            other->SetActive(false);
            // The alternative and the coin inside it both start switched off, so finding them on
            // later is the work of CallStart.
            coin->SetActive(false);
            if (kind == 0) {
                auto* bc = slot->AddComponent<BarrierController>();
                bc->percentShow = c.percent;
                bc->objectOther = other;
                bc->CallStart();
                EXPECT_EQ(bc->startNow, c.shown);
            } else {
                auto* it = slot->AddComponent<ItemInformation>();
                it->typeItem = TypeItems::magnet;
                it->percentShow = c.percent;
                it->objectOther = other;
                it->CallStart();
                EXPECT_EQ(it->startNow, c.shown);
            }
            EXPECT_EQ(slot->activeSelf(), c.shown) << kind << " " << static_cast<int>(c.state) << " " << c.percent;
            // activeSelf says nothing about a parent, so the alternative and its coin are both
            // asked.
            EXPECT_EQ(other->activeSelf() && coin->activeSelf(), c.otherShown) << kind;
        }
    }
}
