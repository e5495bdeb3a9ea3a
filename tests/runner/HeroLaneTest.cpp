// Lane changes, the outer wall, the swipe queue and the world edge.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Input.h"

#include "HeroScene.h"
#include "engine/Ui.h"

namespace {
// This is also true before the first change, so it only means something after a swipe has started
// one.
bool LaneDone(HeroController* h) { return h->doneMoveLeftRight; }
} // namespace

TEST(HeroLane, ChangeTakesSpacingOverActionTimesLaneSpeedWhateverTheTrackSpeed) {
    struct Case {
        float moveLeftRight, numSpeedAct, speedMoveLeftRight, speedGame;
    } cases[] = {{5, 2, 12.5f, 0.78f}, {5, 2, 12.5f, 1.5f}, {5, 2, 1, 0.78f}, {5, 1, 10, 0.78f}, {4, 3, 5, 1.0f}};
    // The first two rows differ only in speedGame and must take the same time, which shows that
    // the track speed plays no part.
    for (const Case& c : cases) {
        HeroScene s;
        s.hero->moveLeftRight = c.moveLeftRight;
        s.hero->numSpeedAct = c.numSpeedAct;
        s.hero->speedMoveLeftRight = c.speedMoveLeftRight;
        Modules::speedGame = c.speedGame;
        s.hero->MoveRight(true);
        const float t = s.RunUntil([&] { return LaneDone(s.hero); });
        // Distance over speed: 5 / (2 * 12.5) = 0.2 s for the first row, 5 / (2 * 1) = 2.5 s for
        // the third. One frame of slack is allowed, as a change ends on a frame.
        const float expected = c.moveLeftRight / (c.numSpeedAct * c.speedMoveLeftRight);
        EXPECT_NEAR(t, expected, 1.0f / 60.0f) << c.moveLeftRight << " " << c.numSpeedAct << " " << c.speedMoveLeftRight;
        EXPECT_EQ(s.pos().x, c.moveLeftRight);
        EXPECT_EQ(s.hero->numberLaneOld, 1);
    }
}

TEST(HeroLane, ShippedCharacterChangesLaneInAFifthOfASecond) {
    HeroScene s;
    s.hero->MoveLeft(true);
    const float t = s.RunUntil([&] { return LaneDone(s.hero); });
    EXPECT_GE(t, 0.15f);
    EXPECT_LE(t, 0.25f);
}

TEST(HeroLane, OuterLaneSwipeRunsAtTheWallAndStaysInsideTheWorld) {
    // No side wall here, as for a hero above the walls (a train roof, a fall from a flight):
    // the outward move turns back into the outer lane, however often it is swiped, on foot
    // and in mid-air.
    for (float height : {0.0f, 8.0f}) {
        HeroScene s;
        s.hero->MoveLeft(true);
        s.RunUntil([&] { return LaneDone(s.hero); });
        // Only the height changes; x stays on the outer lane, so both passes make the same
        // sideways move, once on the floor and once in the air.
        if (height > 0.0f) s.hero->SetPosition(zs::Vec3(s.pos().x, height, 0));
        for (int swipe = 0; swipe < 3; ++swipe) {
            // Both flags are needed: a move turned back at the edge is over only when the bounce
            // back has ended too. A swipe made earlier would be queued instead of starting.
            s.RunUntil([&] { return LaneDone(s.hero) && s.hero->doneBackHero; });
            s.hero->MoveLeft(true);
            // Lane -2 does not exist as a place to stand. It is only the target of the outward
            // move, and numberLaneOld stays at -1 throughout.
            EXPECT_EQ(s.hero->numberLaneNew, -2) << height;
            float farthest = 0.0f;
            s.RunUntil([&] {
                // The farthest point is sampled on each frame, because x is back at -5 when the
                // wait ends and the excursion would go unseen.
                farthest = std::min(farthest, s.pos().x);
                return LaneDone(s.hero) && s.hero->doneBackHero;
            });
            EXPECT_GE(farthest, -10.0f) << height;
            EXPECT_EQ(s.pos().x, -5.0f) << height;
            EXPECT_EQ(s.hero->numberLaneOld, -1) << height;
            EXPECT_EQ(Modules::statusGame, StatusGame::play) << height;
        }
    }
    // One unit past the edge is off the world.
    HeroScene s;
    // Just beyond the -10 that the swipes above may reach, so the limit is pinned from both sides:
    // -10 is still inside, -10.01 ends the run.
    s.hero->SetPosition(zs::Vec3(-10.01f, s.pos().y, 0));
    s.Frame();
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST(HeroLane, OuterLaneSwipeIsRefusedInTheTutorialAndDuringFlights) {
    struct Case {
        const char* name;
        std::function<void()> set;
        int side;
    } cases[] = {{"tutorial left", [] { Modules::gameGuide = "YES"; Modules::stepGuide = 4; }, -1},
                 {"tutorial right", [] { Modules::gameGuide = "YES"; Modules::stepGuide = 4; }, 1},
                 {"bonus road", [] { Modules::useBonus = true; }, -1},
                 {"trampoline", [] { Modules::useJumper = true; }, 1},
                 {"jetpack", [] { Modules::useRocket = true; }, -1},
                 {"hoverbike", [] { Modules::useCable = true; }, 1}};
    for (const auto& c : cases) {
        HeroScene s;
        // Old and new lane are set together with the matching x, so the hero counts as standing in
        // the outer lane with no change under way.
        s.hero->numberLaneOld = s.hero->numberLaneNew = c.side;
        s.hero->SetPosition(zs::Vec3(5.0f * c.side, 0, 0));
        // The state is set after the scene is built, because the scene's constructor resets the
        // record and would wipe it.
        c.set();
        if (c.side < 0) s.hero->MoveLeft(true);
        else s.hero->MoveRight(true);
        EXPECT_TRUE(s.hero->doneMoveLeftRight) << c.name;
        EXPECT_EQ(s.hero->numberLaneNew, c.side) << c.name;
        // Refused means dropped, not put off: a queued swipe would run later, for instance when
        // the flight ends.
        EXPECT_EQ(s.hero->addMoreMove, 0) << c.name;
    }
}

TEST(HeroLane, OnlyTheLaterOfTwoQueuedSwipesRuns) {
    HeroScene s;
    s.hero->MoveLeft(true); // 0 -> -1
    s.Run(0.05f);
    s.hero->MoveLeft(true);  // would hit the wall...
    s.hero->MoveRight(true); // ...but this later one replaces it
    // There is room for one waiting swipe, so the right swipe (2) overwrites the left one (1).
    EXPECT_EQ(s.hero->addMoreMove, 2);
    s.RunUntil([&] { return s.hero->numberLaneOld == -1; });
    // Reaching lane -1 and starting the queued swipe fall in the same step, so the new target is
    // already -1 + 1 = 0 when the wait ends.
    EXPECT_EQ(s.hero->numberLaneNew, 0); // the queued right swipe started at once
    s.RunUntil([&] { return LaneDone(s.hero); });
    EXPECT_EQ(s.pos().x, 0.0f);
    EXPECT_EQ(s.hero->addMoreMove, 0);
}

TEST(HeroLane, QueuedSwipeTowardTheLaneReachedIsDropped) {
    HeroScene s;
    s.hero->MoveRight(true); // 0 -> 1
    s.Run(0.05f);
    s.hero->MoveLeft(true);
    // The right swipe replaces the left one in the queue. On arrival in lane 1 it would lead on to
    // lane 2, outside the track, so it must be thrown away and not run at the wall.
    s.hero->MoveRight(true);
    s.RunUntil([&] { return LaneDone(s.hero); });
    // Longer than one lane change of the shipped character, so a swipe that wrongly ran would have
    // shown itself by now.
    s.Run(0.3f);
    EXPECT_EQ(s.hero->numberLaneOld, 1);
    EXPECT_EQ(s.pos().x, 5.0f);
    EXPECT_TRUE(s.hero->doneMoveLeftRight);
    EXPECT_EQ(s.hero->addMoreMove, 0);
}

TEST(HeroLane, ASwipeWithoutTheQueueFlagIsForgottenWhenBusy) {
    HeroScene s;
    s.hero->MoveRight(true);
    // The hero is already changing lane, and false means the swipe may not wait, so it leaves no
    // trace.
    s.hero->MoveLeft(false);
    EXPECT_EQ(s.hero->addMoreMove, 0);
}

TEST(HeroLane, TutorialStepsAdvanceOnlyOnTheirOwnSwipe) {
    HeroScene s;
    // The guide's text, arrow and key hint are child objects of the panel, created here under the
    // names the guide uses.
    zs::GameObject* panel = s.engine.CreateObject("PanelGameGuide");
    auto* text = s.engine.CreateObject("TextGuide", panel)->AddComponent<zs::UiText>();
    zs::GameObject* arrow = s.engine.CreateObject("ArrowGuide", panel);
    auto* keyHint = s.engine.CreateObject("TextKeyHint", panel)->AddComponent<zs::UiText>();
    Modules::panelGameGuide = panel;
    Modules::gameGuide = "YES";
    Modules::indexLanguage = 0;
    text->text = "start";
    s.hero->MoveRight(true); // step 0 wants a left swipe: the hero moves, the guide stays
    EXPECT_EQ(Modules::stepGuide, 0);
    EXPECT_EQ(text->text, "start");
    s.RunUntil([&] { return LaneDone(s.hero); });
    struct Step {
        std::function<void()> swipe;
        // The value of stepGuide after the swipe. The texts and arrow angles in a row are likewise
        // those of the next step, not of the one just done.
        int step;
        const char* text;
        float arrow;
        zs::Device device; // used last: the hint names its key or button
        const char* hint;
    } steps[] = {{[&] { s.hero->MoveLeft(true); }, 1, "Swipe right", 180, zs::Device::Keyboard, "[ \u2192 ]"},
                 {[&] { s.hero->MoveRight(true); }, 2, "Swipe up to jump", 270, zs::Device::Keyboard, "[ \u2191 ]"},
                 {[&] { s.hero->MoveUp(true); }, 3, "Swipe down to roll", 90, zs::Device::Controller, "[ D-pad \u2193 ]"}};
    for (const auto& st : steps) {
        // The device is set before the swipe because the hint is written during it, for whichever
        // device was used last.
        s.engine.input().SetLastDevice(st.device);
        st.swipe();
        EXPECT_EQ(keyHint->text, st.hint);
        EXPECT_EQ(Modules::stepGuide, st.step);
        EXPECT_EQ(text->text, st.text);
        EXPECT_EQ(arrow->localEulerAngles, zs::Vec3(0, 0, st.arrow));
        // Lane change and jump must both be over, or the next swipe would be queued and the guide
        // checks right after it would come too early.
        s.RunUntil([&] { return LaneDone(s.hero) && s.hero->doneJumpHero; });
    }
    s.hero->MoveDown(true);
    // The last swipe jumps the counter from 3 to 6 and switches the guide off in the same call.
    EXPECT_EQ(Modules::stepGuide, 6);
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_FALSE(arrow->activeSelf());
    // The two waits, 0.9 and 0.2 s, lie on either side of the one-second delay.
    s.Run(0.9f);
    EXPECT_TRUE(panel->activeSelf());
    s.Run(0.2f);
    EXPECT_FALSE(panel->activeSelf()); // hidden a second after the last step
}

TEST(HeroLane, BonusRoadHandOverComesBeforeTheWorldEdge) {
    HeroScene s(false);
    Modules::useBonus = true;
    s.hero->SetPosition(zs::Vec3(0, -60, 0));
    // Kinematic, so the hero is not moved by gravity and both frames judge the same depth, -60.
    s.hero->body()->isKinematic = true;
    s.Frame();
    // Handed to the bonus road's end (covered, then back over the track), not a game over.
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
    s.Frame();
    // The second frame matters: the hero is still far below the world, and the edge check must
    // keep leaving it alone while the bonus road's end is running.
    EXPECT_EQ(Modules::statusGame, StatusGame::bonusEffect);
}

TEST(HeroLane, BounceBackReturnsToTheLaneItLeft) {
    HeroScene s;
    s.hero->MoveRight(true);
    // A full change takes about 0.2 s, so the hero is between the lanes here and the bounce has a
    // real distance to go back.
    s.Run(0.1f); // half way to lane 1
    ASSERT_GT(s.pos().x, 1.0f);
    s.hero->HandleBackHero(1.0f);
    EXPECT_TRUE(s.hero->stopMoveLeftRight);
    s.hero->MoveLeft(true); // no lane change during a bounce back: queued
    EXPECT_EQ(s.hero->addMoreMove, 1);
    s.RunUntil([&] { return s.hero->doneBackHero; });
    EXPECT_EQ(s.pos().x, 0.0f);
    // The lane the change was heading for is forgotten; later moves count from lane 0 again.
    EXPECT_EQ(s.hero->numberLaneOld, 0);
    EXPECT_EQ(s.hero->mesAniRunNow == TypeAniRun::seeSideLeft || s.hero->mesAniRunNow == TypeAniRun::seeSideRight,
              true);
    // The glance back ends, the run clip returns and the queued left swipe runs.
    s.RunUntil([&] { return s.hero->numberLaneOld == -1; }, 3.0f);
    EXPECT_EQ(s.hero->numberLaneOld, -1);
}
