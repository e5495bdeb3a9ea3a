// The balloon flight, the bonus road's end and return, its falling segments and the sky
// coin line, on the shipped character with the track stood in for by Services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "HeroScene.h"
#include "core/state/Services.h"
#include "engine/Animation.h"
#include "runner/BonusRoadDown.h"
#include "runner/Effects.h"
#include "runner/ItemInformation.h"

namespace {
// Counts what the hero asks of the track.
struct TrackStandIn {
    int newScenes = 0, bonusScenes = 0, fogOn = 0, fogOff = 0;
    // What the track answers when asked for a bonus scene; false plays the case where none could
    // be laid.
    bool bonusLaid = true;
    TrackStandIn() {
        auto& s = Services::Get().scenery;
        // The callbacks capture this object, so it must stay alive and in place for as long as
        // they are installed.
        s.setNewScene = [this](int) { ++newScenes; };
        // The comma counts the request first and then returns bonusLaid as the answer.
        s.setBonusScene = [this] { return ++bonusScenes, bonusLaid; };
        s.heightFog = [this](bool on) { ++(on ? fogOn : fogOff); };
    }
    // Without this the services would go on calling into a destroyed object. As it is declared
    // after the scene in the tests, it goes first, and the scene's own teardown meets empty
    // services.
    ~TrackStandIn() { Services::Get().scenery = {}; }
};
} // namespace

TEST(Balloon, OneSceneSwitchPerFlightAndNothingAfterAnEarlyLandingOrAReset) {
    enum class Then { Nothing, LandEarly, RunReset, HomeFromPause };
    struct Case {
        const char* name;
        // The hero is already in a jetpack flight when the balloon starts, which must end that
        // flight.
        bool jetpack;
        Then then;
        int scenes;
    } cases[] = {{"plain", false, Then::Nothing, 1},
                 {"from a jetpack flight", true, Then::Nothing, 1},
                 {"ground before the switch", false, Then::LandEarly, 0},
                 {"run reset mid-flight", false, Then::RunReset, 0},
                 {"home from pause mid-flight", false, Then::HomeFromPause, 0}};
    for (const Case& c : cases) {
        HeroScene s;
        // Created after the scene, so anything the first ReStart asks of the track is not counted.
        TrackStandIn track;
        BuildBalloonModel(s.engine);
        if (c.jetpack) {
            Modules::useRocket = true;
            s.hero->JumpHero();
            s.Run(0.2f);
        }
        s.hero->RunFunctionItem(TypeItems::balloon, 0.0f, false);
        EXPECT_EQ(Modules::statusGame, StatusGame::flyScene) << c.name;
        EXPECT_FALSE(Modules::useRocket) << c.name;
        EXPECT_TRUE(BalloonModel()->activeSelf()) << c.name;
        EXPECT_EQ(track.fogOn, 1) << c.name;
        // The rise clip (1 s) hands over to the hanging clip; the switch is 0.35 s later.
        s.RunUntil([&] { return s.hero->mesAniRunNow == TypeAniRun::balloonDriver; }, 3.0f);
        EXPECT_GT(s.pos().y, 20.0f) << c.name << ": the balloon lifts the hero into the fog";
        // The hanging clip has just begun and the switch is 0.35 s away, so each of these three
        // endings comes while the switch is still pending and has to cancel it.
        if (c.then == Then::LandEarly) s.hero->BalloonLandEarly();
        if (c.then == Then::RunReset) s.hero->ReStart();
        if (c.then == Then::HomeFromPause) s.hero->CancelSkyCalls();
        // Long enough for the switch and the way down to the track, and for a call that was not
        // cancelled to show up in the count.
        s.Run(3.0f);
        EXPECT_EQ(track.newScenes, c.scenes) << c.name;
        EXPECT_FALSE(BalloonModel()->activeSelf()) << c.name;
        // At least one, not exactly one: an ending may switch the fog off more than once without
        // harm.
        EXPECT_GE(track.fogOff, 1) << c.name << ": the fog is back to normal";
        // Only these two endings leave a hero running on the track; after the other two just the
        // cancelled switch, the model and the fog are checked.
        if (c.then == Then::Nothing || c.then == Then::LandEarly) {
            EXPECT_EQ(Modules::statusGame, StatusGame::play) << c.name;
            EXPECT_LT(s.pos().y, 1.0f) << c.name << ": down on the track";
        }
    }
}

TEST(BonusRoad, EachEndCoversTheScreenAndPutsTheHeroBackOverTheMiddleLane) {
    struct Case {
        int typeAni;
        TypeAniRun clip;
    } cases[] = {{0, TypeAniRun::fallNormal}, {1, TypeAniRun::dieBack}, {2, TypeAniRun::idleMenu}};
    for (const Case& c : cases) {
        HeroScene s;
        TrackStandIn track;
        Modules::useBonus = true;
        // The hero starts in lane 1, so the return to lane 0 checked below is a real change and
        // not the starting value.
        s.hero->numberLaneOld = s.hero->numberLaneNew = 1;
        s.hero->SetDownBonusRoad(c.typeAni);
        EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect) << c.typeAni;
        EXPECT_EQ(s.hero->mesAniRunNow, c.clip) << c.typeAni;
        Modules::statusGame = StatusGame::play; // a second end while the first runs is ignored
        Modules::statusGame = StatusGame::bonusEffect;
        s.hero->SetDownBonusRoad(2);
        // Type 2 would bring the idleMenu clip, so for the first two rows an unchanged clip proves
        // that the second call did nothing.
        EXPECT_EQ(s.hero->mesAniRunNow, c.clip) << c.typeAni;
        // No cover panel here: it counts as closed after its time, once.
        s.Run(s.hero->timeCoverBonus + 0.15f);
        // With no panel to report that the screen is covered, the timer alone drives the return.
        // The 0.15 s on top gives the check a few frames to act.
        EXPECT_EQ(track.newScenes, 1) << c.typeAni;
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << c.typeAni;
        EXPECT_FALSE(Modules::useBonus) << c.typeAni;
        EXPECT_FALSE(s.hero->overBonusRoad) << c.typeAni;
        EXPECT_EQ(s.hero->numberLaneOld, 0) << c.typeAni;
        EXPECT_TRUE(Modules::runAffterDownBonus) << c.typeAni;
        s.Run(1.0f);
        // One more second passes to show that the timed check is gone once it has done its work.
        EXPECT_EQ(track.newScenes, 1) << c.typeAni << ": the check does not repeat";
    }
}

TEST(BonusRoad, CrashAndFallEndTheRoadNotTheRun) {
    for (bool crash : {true, false}) {
        HeroScene s;
        TrackStandIn track;
        Modules::useBonus = true;
        // The two ways off the road: a frontal hit, reported straight to the hero, and a position
        // 6 units below the road.
        if (crash) s.hero->ColliderWithBarrier(TypeFalling::front);
        else s.hero->SetPosition(zs::Vec3(0, -6, 0));
        s.Frame();
        EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect) << crash;
        // These are the clips of types 1 and 0 in the test above, so both accidents go through the
        // same road end.
        EXPECT_EQ(s.hero->mesAniRunNow, crash ? TypeAniRun::dieBack : TypeAniRun::fallNormal) << crash;
        s.Run(1.0f);
        EXPECT_EQ(Modules::statusGame, StatusGame::play) << crash;
    }
}

TEST(BonusRoad, LaunchWaitsForTheTrackOnceAndEndsWithoutABonusScene) {
    for (bool laid : {true, false}) {
        HeroScene s;
        TrackStandIn track;
        track.bonusLaid = laid;
        Modules::startBonusRoad = true; // a stale message from earlier: the launch clears it
        s.hero->RunFunctionItem(TypeItems::roadBonus, 0.0f, false);
        // A message left standing would end the wait before the new scene was ready, so it has to
        // be gone as soon as the launch begins.
        EXPECT_FALSE(Modules::startBonusRoad);
        s.Run(2.0f);
        // One request in two seconds, although the hero goes on waiting: the scene is asked for
        // once, not again on each frame.
        EXPECT_EQ(track.bonusScenes, 1) << laid;
        if (laid) {
            // Held at the launch height until the bonus scene turns toward the hero.
            EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
            EXPECT_NEAR(s.pos().y, s.hero->jumpBonusHeight, 0.01f);
            EXPECT_TRUE(s.hero->hideMeshBonus);
            // The test plays the part of the bonus scene here. The hero takes the message in one
            // frame, clears it and shows its mesh again.
            Modules::startBonusRoad = true;
            s.Frame();
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_FALSE(Modules::startBonusRoad);
            EXPECT_FALSE(s.hero->hideMeshBonus);
            EXPECT_TRUE(Modules::useBonus);
        } else {
            // Nothing to run on: the bonus road ends instead of holding the hero up for ever.
            s.Run(1.0f);
            EXPECT_EQ(Modules::statusGame, StatusGame::play);
            EXPECT_FALSE(Modules::useBonus);
            // The ordinary scene is laid again, just as at the end of a bonus road that was really
            // run.
            EXPECT_EQ(track.newScenes, 1);
        }
    }
}

TEST(BonusRoadDown, DipReboundPauseFallAndRestOnReuse) {
    struct Case {
        const char* name;
        int percentPlay, layer;
        // In the two rows that stay put, each height check below expects the resting -0.5, at the
        // same moments as for the moving row.
        bool moves;
    } cases[] = {{"hero", 100, zs::Layers::Hero, true},
                 {"never plays", 0, zs::Layers::Hero, false},
                 {"another layer", 100, zs::Layers::Barrier, false}};
    for (const Case& c : cases) {
        zs::SimClock clock;
        zs::Engine e(&clock);
        zs::GameObject* seg = e.CreateObject("Segment");
        seg->localPosition = zs::Vec3(0, -0.5f, 10);
        auto* trap = seg->AddComponent<BonusRoadDown>();
        trap->percentPlay = c.percentPlay;
        test::Frames(e, 1);
        trap->Touched(c.layer);
        const float dt = static_cast<float>(test::kFrame);
        test::Run(e, 0.2);
        // The dip runs at 16 units a second: 0.2 s * 16 = 3.2 down. The tolerance is the distance
        // covered in one frame plus a little.
        EXPECT_NEAR(seg->localPosition.y, c.moves ? -0.5f - 3.2f : -0.5f, 16 * dt + 0.01f) << c.name;
        test::Run(e, 0.4);
        // At 0.6 s the segment is back at its resting height and the pause before the real fall
        // has not yet run out.
        EXPECT_NEAR(seg->localPosition.y, -0.5f, 16 * dt + 0.01f) << c.name;
        EXPECT_FALSE(trap->GetStatusTrap()) << c.name;
        // Now 1.15 s after the touch. The pause starts at about 0.6 s and lasts 0.5 s at most, so
        // the fall has begun by 1.1 s whatever length was drawn.
        test::Run(e, 0.55); // the pause is 0.1 to 0.5 s
        EXPECT_EQ(trap->GetStatusTrap(), c.moves) << c.name;
        test::Run(e, 2.5);
        // The depth is the same for a short and a long pause, so the fall has to stop at 140 and
        // not go on. Two frames at 70 units a second are allowed as error.
        EXPECT_NEAR(seg->localPosition.y, c.moves ? -0.5f - 140.0f : -0.5f, 70 * dt * 2 + 0.01f) << c.name;
        // Pooled and shown again: back where it rests, ready for the next road.
        seg->SetActive(false);
        seg->SetActive(true);
        // An exact compare: any remainder would add up each time the segment is taken from the
        // pool, and the road would slowly go out of line.
        EXPECT_EQ(seg->localPosition, zs::Vec3(0, -0.5f, 10)) << c.name;
        EXPECT_FALSE(trap->statusRun || trap->GetStatusTrap()) << c.name;
    }
}

TEST(BonusRoadDown, GroundQuerySeesAFallingSegmentAsNoGround) {
    HeroScene s(false);
    zs::GameObject* seg = s.Box("Segment", zs::Vec3(0, -0.5f, 0), zs::Vec3(4.8f, 1, 9.7f), zs::Layers::Terrain);
    auto* trap = seg->AddComponent<BonusRoadDown>();
    s.Run(0.2f);
    EXPECT_TRUE(s.hero->CheckNearGround(5.5f));
    trap->StartTrap();
    // No frame runs in between, so the segment is still right under the hero. The answer changes
    // because of the trap's state, not because of the distance.
    EXPECT_FALSE(s.hero->CheckNearGround(5.5f));
}

namespace {
// A bare engine without a hero: one pool, one moving block and the controller that hangs the coin
// line on it. The flight flags are set by each test.
struct SkyScene {
    zs::SimClock clock;
    zs::Engine e{&clock};
    HighItemsController* sky = nullptr;
    // Static, so the callback below can return it without capturing the scene.
    inline static zs::GameObject* block = nullptr;
    explicit SkyScene(int items) {
        ResetHeroRecord();
        Modules::poolOthers = e.CreateObject("PoolOthers");
        sky = HighItemsController::Build(e, Modules::poolOthers, 1, 1, 1, nullptr, nullptr);
        std::vector<TypeItems> kinds = {TypeItems::magnet, TypeItems::xpoint, TypeItems::key, TypeItems::jetpack,
                                        TypeItems::hoverbike};
        // Keeps the first so many kinds: 2 leaves magnet and xpoint, 5 keeps them all, with
        // jetpack and hoverbike last.
        kinds.resize(static_cast<size_t>(items));
        sky->BuildSkyPools(e, 16, kinds);
        block = e.CreateObject("Block");
        sky->newestBlock = [] { return block; };
    }
    ~SkyScene() {
        Modules::poolOthers = nullptr;
        block = nullptr;
        ResetHeroRecord();
    }
    // One physics step with the track streaming `speed` units a step toward the hero.
    void Step(float speed = 1.0f) {
        // The block moves before the step, so the controller already sees the new place. Coins are
        // children of the block and come along with it.
        block->localPosition.z -= speed;
        test::Steps(e, 1);
    }
    std::vector<zs::GameObject*> Shown(const std::vector<zs::GameObject*>& list) const {
        std::vector<zs::GameObject*> out;
        for (auto* o : list)
            if (o->activeSelf()) out.push_back(o);
        return out;
    }
};
} // namespace

TEST(SkyLine, CoinsFiveApartLaneRunsWithAHalfLaneCoinAndSkyItemsAtTheEighthCoin) {
    struct Case {
        const char* name;
        bool trampoline;
        int items;
        // -1 means the number is not checked. With one free item the trampoline places none: the
        // two items come as a pair or not at all.
        int expectItems; // placed at the first eighth coin
    } cases[] = {{"trampoline, five items", true, 5, 2}, {"trampoline, two free", true, 2, 2},
                 {"trampoline, one free", true, 1, 0}, {"jetpack, no flight items", false, 5, -1}};
    for (const Case& c : cases) {
        SkyScene s(c.items);
        Modules::useJumper = c.trampoline;
        Modules::useRocket = !c.trampoline;
        s.sky->percentItems = c.trampoline ? 5 : 100;
        // A step without movement places the first coin, so its depth is still exactly 50.
        s.Step(0.0f);
        auto first = s.Shown(s.sky->listCoins);
        ASSERT_EQ(first.size(), 1u) << c.name;
        EXPECT_EQ(first[0]->position(), zs::Vec3(0, s.sky->heighItems, 50)) << c.name;
        std::vector<zs::Vec3> placed{first[0]->position()};
        const zs::GameObject* lastSeen = first[0];
        std::vector<zs::GameObject*> seenItems;
        for (int i = 0; i < 600; ++i) {
            s.Step(1.0f);
            // oldIndexCoins points at the coin placed last; when it names another object, a new
            // coin has just come.
            const zs::GameObject* last = s.sky->listCoins[static_cast<size_t>(s.sky->oldIndexCoins)];
            if (last != lastSeen) {
                // A new coin, placed once the one before had come 5 closer.
                EXPECT_NEAR(last->position().z, 50.0f, 0.01f) << c.name;
                // Read in the step that placed the new coin: the one before has moved from 50 to
                // 45, five steps of one unit.
                EXPECT_NEAR(lastSeen->position().z, 45.0f, 0.01f) << c.name;
                placed.push_back(last->position());
                lastSeen = last;
            }
            for (auto* it : s.Shown(s.sky->listItems))
                if (std::find(seenItems.begin(), seenItems.end(), it) == seenItems.end()) seenItems.push_back(it);
            // After 61 units, 12 coins have followed the first, 13 in all: past the eighth coin
            // but short of the sixteenth, so just one placing of items is counted.
            if (i == 60 && c.expectItems >= 0) {
                EXPECT_EQ(static_cast<int>(seenItems.size()), c.expectItems) << c.name;
            }
        }
        // Consecutive coins 5 apart in depth: each placed once the last came to z <= 45.
        ASSERT_GT(placed.size(), 40u) << c.name;
        // Lane runs: groups of coins at one x. A run draws 15 to 29 and counts from the
        // change on: the half-lane coin is its second, so a later lane holds total - 2 coins
        // and the first lane (begun with its first coin) the whole total.
        std::vector<std::pair<float, int>> groups;
        for (const zs::Vec3& p : placed) {
            // A change of x opens a new group. Each group then holds one x and the number of coins
            // in a row there.
            if (groups.empty() || std::fabs(groups.back().first - p.x) > 0.01f) groups.emplace_back(p.x, 0);
            ++groups.back().second;
        }
        ASSERT_GE(groups.size(), 3u) << c.name;
        EXPECT_GE(groups[0].second, 15) << c.name;
        EXPECT_LE(groups[0].second, 29) << c.name;
        // The first group has its own bounds above, and the last is left out because the end of
        // the 600 steps may cut it short.
        for (size_t k = 1; k + 1 < groups.size(); ++k) {
            if (k % 2 == 1) {
                // Odd groups are the single coin half way between two lanes: 2.5 lies between 0
                // and 5, and fabs covers the left side.
                EXPECT_NEAR(std::fabs(groups[k].first), 2.5f, 0.01f) << c.name << " group " << k;
                EXPECT_EQ(groups[k].second, 1) << c.name;
            } else {
                // A drawn total of 15 leaves 13 coins in the lane; adding the 2 back gives the
                // number that was drawn.
                EXPECT_GE(groups[k].second + 2, 15) << c.name;
                EXPECT_LE(groups[k].second + 2, 29) << c.name;
            }
        }
        if (!c.trampoline) {
            for (auto* it : seenItems) {
                const TypeItems k = it->GetComponent<ItemInformation>()->typeItem;
                // Both kinds are in the pool here, so their absence means they were passed over
                // during a flight, not that there were none to place.
                EXPECT_TRUE(k != TypeItems::jetpack && k != TypeItems::hoverbike) << c.name;
            }
        }
        // The flight ends: everything goes back to the pool, hidden.
        Modules::useJumper = Modules::useRocket = false;
        s.Step(0.0f);
        EXPECT_TRUE(s.Shown(s.sky->listCoins).empty() && s.Shown(s.sky->listItems).empty()) << c.name;
        // Hiding is not enough: a coin still attached to the block would move with it and be shown
        // together with it later.
        for (auto* o : s.sky->listCoins) EXPECT_EQ(o->parent(), Modules::poolOthers) << c.name;
    }
}

TEST(SkyLine, CoinsOnAHiddenBlockGoBackToThePool) {
    SkyScene s(5);
    Modules::useRocket = true;
    // Thirty units of travel at one coin for every five leave several coins hanging on the block.
    for (int i = 0; i < 30; ++i) s.Step(1.0f);
    const size_t onBlock = SkyScene::block->children().size();
    ASSERT_GT(onBlock, 2u);
    HighItemsController::ReleaseBlock(SkyScene::block);
    // The block must end up with no children at all, since it is used again for another stretch of
    // track.
    EXPECT_EQ(SkyScene::block->children().size(), 0u);
    EXPECT_TRUE(s.Shown(s.sky->listCoins).empty());
    // Shown again, the block carries nothing stale; the line starts again from the pool.
    s.Step(0.0f);
    // Exactly one coin, as at the start of a flight: the line begins anew and does not go on from
    // coins that have gone back to the pool.
    EXPECT_EQ(s.Shown(s.sky->listCoins).size(), 1u);
}
