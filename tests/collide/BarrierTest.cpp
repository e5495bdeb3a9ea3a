// Obstacle slots: what a slot shows when its block is laid out, the drive of moving trains
// toward the hero, hiding behind the hero, and the horn.
#include <gtest/gtest.h>

#include "CollideScene.h"
#include "engine/Audio.h"

namespace {
// Plain pointers to an object and its controller in a CollideScene's engine; they free nothing and
// are for use while that scene lives.
struct Slot {
    zs::GameObject* obj;
    BarrierController* bc;
};
// `z` is the middle of the obstacle, so its near end lies at z - length / 2: a 20 long slot at 130
// begins at 120. `lengthBarrier` gets the same length as the box, so the controller's distances
// agree with its shape.
Slot MakeSlot(CollideScene& s, float z, float length) {
    zs::GameObject* o = s.Obstacle("Slot", zs::Vec3(5, 0, z), zs::Vec3(4, 5, length), 2.5f);
    auto* bc = o->AddComponent<BarrierController>();
    bc->lengthBarrier = length;
    return {o, bc};
}
} // namespace

// The near end decides in the menu rows: 35 - 10 = 25 is hidden and 45 - 10 = 35 is shown. With
// jetpack or hoverbike the length decides: 3 and 2 are hidden, 20 stays.
TEST(BarrierSlot, WhatCallStartShows) {
    struct Case {
        const char* name;
        StatusGame state;
        float z, length;
        std::function<void()> set;
        bool shown;
    } cases[] = {
        {"play", StatusGame::play, 10, 20, nullptr, true},
        {"tutorial", StatusGame::play, 100, 20, [] { Modules::gameGuide = "YES"; }, false},
        {"menu, near end within take-off range", StatusGame::menu, 35, 20, nullptr, false},
        {"menu, far", StatusGame::menu, 45, 20, nullptr, true},
        {"start, far", StatusGame::start, 45, 20, nullptr, true},
        {"flyScene, near", StatusGame::flyScene, 20, 4, nullptr, false},
        {"bonus launch without the road, far", StatusGame::bonusEffect, 80, 4, nullptr, true},
        {"bonus effect on the road", StatusGame::bonusEffect, 80, 4, [] { Modules::useBonus = true; }, false},
        {"over", StatusGame::over, 80, 20, nullptr, false},
        {"jetpack, short", StatusGame::play, 80, 3, [] { Modules::useRocket = true; }, false},
        {"hoverbike, short", StatusGame::play, 80, 2, [] { Modules::useCable = true; }, false},
        {"jetpack, long train", StatusGame::play, 80, 20, [] { Modules::useRocket = true; }, true},
        {"trampoline, short", StatusGame::play, 80, 2, [] { Modules::useJumper = true; }, true},
    };
    for (const Case& c : cases) {
        CollideScene s;
        Slot slot = MakeSlot(s, c.z, c.length);
        Modules::statusGame = c.state;
        // Must come before CallStart, which chooses by these flags. Rows without a change hold an
        // empty function, and calling that would throw.
        if (c.set) c.set();
        slot.bc->CallStart();
        EXPECT_EQ(slot.obj->activeSelf(), c.shown) << c.name;
        EXPECT_EQ(slot.bc->startNow, c.shown) << c.name;
        // Modules is global and outlives the scene, so the tutorial row's "YES" would otherwise
        // carry over into the rows after it.
        Modules::gameGuide = "NO";
    }
}

// A `percentShow` of 0 makes the outcome certain. Only the first slot is started: it hides and
// hands over to the second, which makes its own choice, hides too and hands over to the coins.
TEST(BarrierSlot, PercentShowChoosesTheAlternativeAndStartsAChain) {
    CollideScene s;
    Slot first = MakeSlot(s, 80, 20);
    Slot second = MakeSlot(s, 80, 20);
    second.obj->SetActive(false);
    zs::GameObject* coins = s.engine.CreateObject("Coins");
    coins->SetActive(false);
    zs::GameObject* coin = s.Item("Coin", TypeItems::coin, zs::Vec3(5, 1, 80));
    coin->SetParent(coins);
    coin->SetActive(false);
    first.bc->percentShow = 0;
    first.bc->objectOther = second.obj;
    second.bc->percentShow = 0;
    second.bc->objectOther = coins;
    first.bc->CallStart();
    EXPECT_FALSE(first.obj->activeSelf());
    EXPECT_FALSE(second.obj->activeSelf());
    EXPECT_TRUE(coins->activeSelf());
    // The coin was switched off itself, so showing its parent would not be enough; the hand-over
    // has to switch the children on as well.
    EXPECT_TRUE(coin->activeSelf());
    // Over many layouts a 50 % slot shows about half the time.
    Slot half = MakeSlot(s, 80, 20);
    half.bc->percentShow = 50;
    int shown = 0;
    for (int i = 0; i < 400; ++i) {
        // Each call must also be able to show a slot that an earlier one hid, or the count would
        // stop at the first miss. For 400 even chances the mean is 200 and the standard deviation
        // 10, so the bounds lie five deviations away.
        half.bc->CallStart();
        shown += half.obj->activeSelf() ? 1 : 0;
    }
    EXPECT_GT(shown, 150);
    EXPECT_LT(shown, 250);
}

TEST(BarrierSlot, MovingTrainDrivesOnceInRangeAndHidesBehindTheHero) {
    CollideScene s;
    Slot t = MakeSlot(s, 130, 20);
    t.bc->speedMove = -1.0f;
    t.bc->farMoreHide = 5.0f;
    t.bc->statusPlay = true;
    t.bc->CallStart();
    ASSERT_TRUE(t.bc->startNow);
    // One frame as long as one physics step, so a driving train is expected to move by `speedGame`
    // once per call.
    auto step = [&] { s.engine.Frame(s.engine.time.fixedDeltaTime); };
    step();
    EXPECT_EQ(t.obj->position().z, 130.0f); // near end at 120: beyond rangeRunObj
    t.obj->localPosition.z = 110.0f;        // the track brought it to 100
    step();
    EXPECT_NEAR(t.obj->position().z, 110.0f - Modules::speedGame, 1e-4f);
    // Paused runs do not move it.
    Modules::statusGame = StatusGame::over;
    step();
    EXPECT_NEAR(t.obj->position().z, 110.0f - Modules::speedGame, 1e-4f);
    Modules::statusGame = StatusGame::play;
    // Hidden once its near end is 20 + 10 + 5 behind the hero.
    t.obj->localPosition.z = -24.0f; // near end -34
    step();
    EXPECT_TRUE(t.obj->activeSelf());
    // The limit itself counts: a near end at -35 hides the train, while -34 did not. Of that sum,
    // 5 is `farMoreHide`.
    t.obj->localPosition.z = -25.0f; // near end -35
    step();
    EXPECT_FALSE(t.obj->activeSelf());
}

TEST(BarrierSlot, HornOnceWhenPassingCloseToTheHero) {
    // `x` is the sideways place: 4.9 is close enough for the horn and 5 is not. A `percentPlay` of
    // 100 or 0 takes chance out of the result.
    struct Case {
        float x;
        int percentPlay;
        bool horn;
    } cases[] = {{0, 100, true}, {4.9f, 100, true}, {5, 100, false}, {0, 0, false}};
    for (const Case& c : cases) {
        CollideScene s;
        zs::AudioClip* horn = s.engine.audio().AddClip({"horn", 1.0f, {}, 44100});
        zs::GameObject* sound = s.engine.CreateObject("Sounds");
        Modules::audioSource = {sound->AddComponent<zs::SoundPlayer>()};
        Modules::volumeAction = 1;
        Slot t = MakeSlot(s, 80, 20);
        t.obj->localPosition.x = c.x;
        t.bc->speedMove = -1.0f;
        t.bc->percentPlay = c.percentPlay;
        t.bc->audioHorn = horn;
        zs::GameObject* lights = s.engine.CreateObject("Lights");
        lights->SetParent(t.obj);
        t.bc->listLights = lights;
        t.bc->CallStart();
        EXPECT_FALSE(lights->activeSelf());
        // CallStart has just put the lights out. They are lit by hand so that the horn putting
        // them out again can be told from a pass that leaves them alone.
        lights->SetActive(true);
        for (int i = 0; i < 40; ++i) s.engine.Frame(s.engine.time.fixedDeltaTime);
        // True in every row, even the silent ones: the flag says the pass has been dealt with, not
        // that the horn sounded.
        EXPECT_TRUE(t.bc->statusPlay);
        const auto* p = Modules::audioSource[0];
        // The frames go on after the horn, so a count of exactly 1 shows it is not started again
        // on later ones.
        EXPECT_EQ(p->clip == horn && p->playCount() == 1, c.horn) << c.x << " " << c.percentPlay;
        EXPECT_EQ(lights->activeSelf(), !c.horn);
        // The player belongs to this round's scene, which ends here; the global list would keep a
        // dangling pointer.
        Modules::audioSource.clear();
    }
}
