// Swipe, double-tap and arrow-key input of the main page against a real hero, on a
// 1080 × 1920 screen (scale 2.25 across, 2.4 up against the 480 × 800 reference).
#include <gtest/gtest.h>

#include <string>

#include "core/state/Modules.h"
#include "core/pages/MessagePauseGame.h"
#include "core/pages/PageMainGame.h"
#include "core/state/Settings.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "runner/HeroBuild.h"
#include "runner/HeroController.h"

namespace {
struct InputScene {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    PageMainGame* page = nullptr;
    HeroController* hero = nullptr;
    zs::UiTouchArea* area = nullptr;

    InputScene() {
        Modules::statusGame = StatusGame::play;
        Modules::gameGuide = "NO";
        Modules::valueSensitivity = 60;
        Modules::useRocket = Modules::useJumper = Modules::useCable = Modules::useBonus = false;
        engine.input().SetScreenSize(1080, 1920);
        zs::GameObject* floor = engine.CreateObject("Floor");
        floor->localPosition = zs::Vec3(0, -0.5f, 0);
        floor->layer = zs::Layers::Terrain;
        floor->AddComponent<zs::BoxCollider>()->size = zs::Vec3(40, 1, 400);
        hero = CreateHero(engine, LoadCharacter("001"));
        Modules::mainCharacter = nullptr; // the page's start would replace it
        zs::GameObject* root = engine.CreateObject("PageMainGame");
        page = root->AddComponent<PageMainGame>();
        area = root->AddComponent<zs::UiTouchArea>();
        page->SetupInput(area);
        engine.Frame(1.0 / 60.0); // the page starts (back to the menu state)
        Modules::statusGame = StatusGame::play;
        Modules::gameGuide = "NO";
        Modules::mainCharacter = hero->gameObject();
        hero->ReStart();
    }
    ~InputScene() {
        Modules::mainCharacter = nullptr;
        Modules::valueSensitivity = 60;
    }
    // What the hero was told to do since it stood still in the middle lane.
    std::string Sent() const {
        if (hero->isDown) return "down";
        if (hero->mesStartJump) return "up";
        if (hero->numberLaneNew < 0) return "left";
        if (hero->numberLaneNew > 0) return "right";
        return "";
    }
    void Swipe(zs::Vec2 from, zs::Vec2 to) {
        area->onDown(from);
        area->onDrag(to);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) engine.Frame(1.0 / 60.0);
    }
};
} // namespace

TEST(PageMainGameInput, SwipeThresholdsAndDirections) {
    // Default sensitivity 60: 48 reference pixels, 108 screen pixels across, 115.2 up.
    struct Case {
        float dx, dy;
        const char* sent;
    } cases[] = {
        {108, 0, ""},        {108.5f, 0, "right"}, {-109, 0, "left"},  {-108, 30, ""},
        {0, 115, ""},        {0, 116, "up"},       {0, -116, "down"},  {100, 100, ""},
        {120, 120, "up"},    {-130, -130, "down"}, {120, 119, "right"}, {-119, 120, "up"},
    };
    for (const auto& c : cases) {
        InputScene s;
        s.Swipe({500, 900}, {500 + c.dx, 900 + c.dy});
        EXPECT_EQ(s.Sent(), c.sent) << c.dx << "," << c.dy;
        EXPECT_EQ(s.page->firstSwipe, std::string(c.sent).empty()) << c.dx << "," << c.dy;
    }
}

TEST(PageMainGameInput, OnePressGivesOneMoveAndTheFirstMoveOfAPressMayQueue) {
    InputScene s;
    s.Swipe({500, 900}, {700, 900});
    EXPECT_EQ(s.Sent(), "right");
    s.area->onDrag({200, 900}); // back and forth on the same press: nothing more
    s.area->onDrag({500, 400});
    EXPECT_EQ(s.hero->numberLaneNew, 1);
    EXPECT_EQ(s.hero->addMoreMove, 0);
    // A new press without a release: the move goes out but is not remembered.
    s.Swipe({500, 900}, {200, 900});
    EXPECT_EQ(s.hero->addMoreMove, 0);
    // After a release the first move of the next press is remembered while the hero is busy.
    s.area->onUp({200, 900});
    EXPECT_EQ(s.page->oldSwipe, "");
    s.Swipe({500, 900}, {200, 900});
    EXPECT_EQ(s.page->oldSwipe, "left");
    EXPECT_EQ(s.hero->addMoreMove, 1);
}

TEST(PageMainGameInput, DoubleTapNeedsTwoCloseTapsInAQuarterSecond) {
    struct Case {
        float gap, distance;
        bool doubleTap;
    } cases[] = {{0.2f, 20, true}, {0.3f, 20, false}, {0.2f, 22.5f, true}, {0.2f, 23, false}, {0.0f, 0, true}};
    for (const auto& c : cases) {
        InputScene s;
        s.area->onDown({300, 300});
        s.area->onUp({300, 300});
        s.Run(c.gap);
        s.area->onDown({300 + c.distance, 300});
        const bool reset = s.page->oldTap == zs::Vec2(-1000, -1000);
        EXPECT_EQ(reset, c.doubleTap) << c.gap << " s " << c.distance << " px";
    }
}

TEST(PageMainGameInput, EarlierDoubleTapResetsAreNotCancelled) {
    InputScene s;
    s.area->onDown({100, 100}); // reset due at 0.25
    s.Run(0.2f);
    s.area->onDown({800, 800}); // a first tap again (far away); its own reset is due at 0.45
    s.Run(0.1f);                // the first reset has fired and cleared this tap too
    s.area->onDown({805, 800});
    EXPECT_EQ(s.page->oldTap, zs::Vec2(805, 800)); // a first tap, not a double tap
}

TEST(PageMainGameInput, DoubleTapFollowedByASwipeAlsoMoves) {
    InputScene s;
    s.area->onDown({500, 900});
    s.area->onUp({500, 900});
    s.Run(0.1f);
    s.Swipe({505, 900}, {505, 1100});
    EXPECT_EQ(s.page->oldTap, zs::Vec2(-1000, -1000));
    EXPECT_EQ(s.Sent(), "up");
}

// Only two presses that each stayed put make a double tap: a press that became a swipe is
// no tap, before or after the other one.
TEST(PageMainGameInput, OnlyTwoPressesThatStayedPutRide) {
    struct Press {
        zs::Vec2 from, to;
    };
    const Press tap{{500, 900}, {500, 900}}, swipeUp{{500, 900}, {500, 1200}}, swipeLeft{{500, 900}, {200, 900}};
    const struct {
        const char* name;
        Press first, second;
        bool ride;
    } cases[] = {{"tap tap", tap, tap, true},
                 {"two swipes up", swipeUp, swipeUp, false},
                 {"swipe left, swipe up", swipeLeft, swipeUp, false},
                 {"swipe then tap", swipeUp, tap, false},
                 {"tap then swipe", tap, swipeLeft, false}};
    for (const auto& c : cases) {
        InputScene s;
        Modules::totalSkis = 3;
        for (const Press& p : {c.first, c.second}) {
            s.area->onDown(p.from);
            s.area->onDrag(p.to);
            s.area->onUp(p.to);
            s.Run(0.05f);
        }
        EXPECT_EQ(Modules::useSkis, c.ride) << c.name;
        Modules::useSkis = false;
    }
}

TEST(PageMainGameInput, SensitivityShiftsBothThresholds) {
    struct Case {
        int value, shift;
    } cases[] = {{0, 10}, {50, 0}, {52, 0}, {53, -1}, {60, -2}, {100, -10}, {45, 1}, {47, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PageMainGame::SensitivityShift(c.value), c.shift) << c.value;
        InputScene s;
        Modules::valueSensitivity = c.value;
        Modules::UpdateValueSensitivity();
        EXPECT_EQ(s.page->minSwipeDistX, 50.0f + static_cast<float>(c.shift)) << c.value;
        EXPECT_EQ(s.page->minSwipeDistY, 50.0f + static_cast<float>(c.shift)) << c.value;
        EXPECT_EQ(s.page->originSwipeDistX, 50.0f);
    }
}

TEST(PageMainGameInput, ArrowKeysMoveAndAFrozenGameForgetsTheSwipe) {
    InputScene s;
    s.engine.input().Push({zs::InputEvent::Type::KeyDown, 0, 0, 0, zs::Key::Left});
    s.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(s.Sent(), "left");
    EXPECT_EQ(s.page->oldSwipe, "left");
    // Later keys are sent without the queue flag until a release or a pause.
    s.engine.input().Push({zs::InputEvent::Type::KeyUp, 0, 0, 0, zs::Key::Left});
    s.engine.input().Push({zs::InputEvent::Type::KeyDown, 0, 0, 0, zs::Key::Right});
    s.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(s.hero->addMoreMove, 0);

    s.area->onDown({500, 900});
    s.engine.time.timeScale = 0.0f;
    s.engine.input().Push({zs::InputEvent::Type::KeyDown, 0, 0, 0, zs::Key::Up});
    s.engine.Frame(1.0 / 60.0);
    EXPECT_FALSE(s.page->firstSwipe);
    EXPECT_EQ(s.page->oldSwipe, "");
    EXPECT_FALSE(s.hero->mesStartJump);
    s.area->onDrag({500, 1500}); // the press begun before the pause sends nothing
    EXPECT_FALSE(s.hero->mesStartJump);
}

TEST(PageMainGameInput, PointerEventsThroughAFullScreenTouchAreaSteerTheHero) {
    InputScene s;
    zs::GameObject* canvas = s.engine.CreateObject("Canvas");
    canvas->AddComponent<zs::UiCanvas>();
    canvas->AddComponent<zs::UiRect>()->stretch = true;
    s.engine.ui().SetScreenSize(1080, 1920);
    auto* area = canvas->AddComponent<zs::UiTouchArea>();
    s.page->BindTouchArea(area);
    using T = zs::InputEvent::Type;
    s.engine.input().Push({T::PointerDown, 0, 540, 900, zs::Key::None});
    s.engine.input().Push({T::PointerMove, 0, 300, 900, zs::Key::None});
    s.engine.input().Push({T::PointerUp, 0, 300, 900, zs::Key::None});
    s.engine.Frame(1.0 / 60.0);
    EXPECT_EQ(s.Sent(), "left");
    EXPECT_EQ(s.page->oldSwipe, "");
}

// The window's pause request (the controller was unplugged) opens the pause dialog mid-run,
// unless the player turned it off.
TEST(PageMainGameInput, PauseRequestPausesTheRunWhenTheSettingIsOn) {
    for (bool setting : {true, false}) {
        SCOPED_TRACE(setting);
        InputScene s;
        s.page->mesPauseGame = MessagePauseGame::Build(s.engine.CreateObject("Canvas"));
        auto* pause = s.page->mesPauseGame->GetComponent<MessagePauseGame>();
        GameSettings::Get().pauseOnPadLoss = setting;
        s.engine.Frame(1.0 / 60.0);
        ASSERT_FALSE(pause->IsShow);
        for (auto type : {zs::InputEvent::Type::KeyDown, zs::InputEvent::Type::KeyUp}) {
            zs::InputEvent e;
            e.type = type;
            e.key = zs::Key::Pause;
            s.engine.input().Push(e);
        }
        s.engine.Frame(1.0 / 60.0);
        EXPECT_EQ(pause->IsShow, setting);
        EXPECT_EQ(s.engine.time.timeScale == 0.0f, setting);
        GameSettings::Get().pauseOnPadLoss = true;
    }
}
