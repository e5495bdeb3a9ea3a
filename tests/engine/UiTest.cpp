// The UI model and its pointer dispatch: clicks, touch areas, sliders, toggles, layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Ui.h"

using namespace zs;

namespace {
struct Fixture {
    SimClock clock;
    Engine e{&clock};
    GameObject* canvas = e.CreateObject("Canvas");
    Fixture() {
        canvas->AddComponent<UiCanvas>();
        e.ui().SetScreenSize(480, 800); // one pixel per reference unit
    }
    // With the anchor left alone, the position counts from the parent's centre: on this 480 by 800
    // canvas, (0, 300) puts the rect's centre at (240, 700).
    GameObject* Rect(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* o = e.CreateObject(name, parent);
        auto* r = o->AddComponent<UiRect>();
        r->anchoredPosition = pos;
        r->size = size;
        return o;
    }
    // Both events are queued before a single frame, so the press and the release are dispatched in
    // order within that frame.
    void Tap(Vec2 p, Vec2 up) {
        e.input().Push({InputEvent::Type::PointerDown, 0, p.x, p.y, Key::None});
        e.input().Push({InputEvent::Type::PointerUp, 0, up.x, up.y, Key::None});
        e.Frame(0.01);
    }
};
} // namespace

TEST(Ui, ButtonsClickOnReleaseInsideWhenInteractable) {
    struct Case {
        const char* name;
        Vec2 down, up;
        bool interactable, covered;
        int clicks;
    };
    // The 100 by 50 button around this point spans x 190 to 290 and y 375 to 425, which leaves
    // (10, 10) well outside.
    const Vec2 centre(240, 400);
    const Case cases[] = {
        {"tap", centre, centre, true, false, 1},
        {"released outside", centre, Vec2(10, 10), true, false, 0},
        {"pressed outside", Vec2(10, 10), centre, true, false, 0},
        {"not interactable", centre, centre, false, false, 0},
        {"covered by a later panel", centre, centre, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        GameObject* b = f.Rect("Button", f.canvas, Vec2(0), Vec2(100, 50));
        auto* button = b->AddComponent<UiButton>();
        button->interactable = c.interactable;
        int clicks = 0;
        button->AddListener([&] { ++clicks; });
        // The blocker is created after the button under the same canvas, so it lies on top, and
        // raycastTarget makes its image take the pointer.
        if (c.covered) f.Rect("Blocker", f.canvas, Vec2(0), Vec2(480, 800))->AddComponent<UiImage>()->raycastTarget = true;
        f.Tap(c.down, c.up);
        EXPECT_EQ(clicks, c.clicks);
        // The pressed state must be gone in every case, also when the release lands elsewhere and
        // no click follows.
        EXPECT_FALSE(button->pressed);
    }
}

// Listeners that rebind their own button while it is being clicked: every listener bound
// when the click began runs once, the new binding stands for the next click.
TEST(Ui, ListenersMayRebindTheirButtonDuringTheClick) {
    struct Case {
        const char* name;
        bool clear, add;
        const char* firstClick; // listeners run, in order
        const char* secondClick;
    };
    const Case cases[] = {
        {"nothing changes", false, false, "ab", "ab"},
        {"the first clears the button", true, false, "ab", ""},
        {"the first rebinds the button", true, true, "ab", "n"},
        {"the first adds one", false, true, "ab", "abn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button stands alone, without engine or object, because Click is called directly and
        // no pointer dispatch is involved.
        UiButton button;
        std::string ran;
        // The case is copied into the closure, and c.add is read after RemoveAllListeners. Click
        // must therefore keep a running listener alive even when the button's own list has been
        // emptied.
        button.AddListener([&, c] {
            ran += 'a';
            if (c.clear) button.RemoveAllListeners();
            if (c.add) button.AddListener([&] { ran += 'n'; });
        });
        button.AddListener([&] { ran += 'b'; });
        button.Click();
        EXPECT_EQ(ran, c.firstClick);
        ran.clear();
        button.Click();
        // In the last case the second click adds yet another listener, but that one would first
        // run on a third click, hence "abn" with a single n.
        EXPECT_EQ(ran, c.secondClick);
    }
}

TEST(Ui, HiddenOrScaledAwayElementsAreNotHit) {
    Fixture f;
    GameObject* panel = f.Rect("Panel", f.canvas, Vec2(0), Vec2(300, 300));
    GameObject* b = f.Rect("Button", panel, Vec2(100, 0), Vec2(60, 60));
    b->AddComponent<UiButton>();
    const Vec2 at(340, 400); // the button's centre
    EXPECT_EQ(f.e.ui().HitTest(at, f.e.roots()), b);
    EXPECT_EQ(f.e.ui().ScreenCenter(b), at);
    // A panel popping up from scale 0 takes its children with it.
    panel->localScale = Vec3(0.5f);
    // Half scale shrinks the child's offset from 100 to 50 and its width from 60 to 30. The button
    // now spans x 275 to 305 around 290, so the point at 340 misses it.
    EXPECT_EQ(f.e.ui().HitTest(at, f.e.roots()), nullptr);
    EXPECT_EQ(f.e.ui().ScreenCenter(b), Vec2(290, 400));
    // Full scale is restored first, so that the next miss can only come from the panel being
    // inactive.
    panel->localScale = Vec3(1);
    panel->SetActive(false);
    EXPECT_EQ(f.e.ui().HitTest(at, f.e.roots()), nullptr);
}

TEST(Ui, CanvasKeepsItsAspectOnOtherScreens) {
    Fixture f;
    f.e.ui().SetScreenSize(960, 800); // wider: matched on height, centred
    const UiCanvas& c = *f.canvas->GetComponent<UiCanvas>();
    EXPECT_EQ(f.e.ui().CanvasScale(c), 1.0f);
    // The 480-unit canvas leaves (960 - 480) / 2 = 240 pixels on each side, so screen x 480 maps
    // to canvas x 240, and canvas x 0 to screen x 240.
    EXPECT_EQ(f.e.ui().ScreenToCanvas(c, Vec2(480, 400)), Vec2(240, 400));
    EXPECT_EQ(f.e.ui().CanvasToScreen(c, Vec2(0, 0)), Vec2(240, 0));
}

TEST(Ui, TouchAreasSlidersAndToggles) {
    Fixture f;
    GameObject* area = f.Rect("Swipe", f.canvas, Vec2(0), Vec2(480, 400));
    // A quarter of 800 puts the centre at y 200, so the area, 400 high, covers y 0 to 400: the
    // press and the drag fall inside it, the release at y 700 does not.
    area->GetComponent<UiRect>()->anchor = Vec2(0.5f, 0.25f);
    auto* touch = area->AddComponent<UiTouchArea>();
    std::vector<Vec2> seen;
    touch->onDown = [&](Vec2 p) { seen.push_back(p); };
    touch->onDrag = [&](Vec2 p) { seen.push_back(p); };
    touch->onUp = [&](Vec2 p) { seen.push_back(p); };
    f.e.input().Push({InputEvent::Type::PointerDown, 0, 100, 100, Key::None});
    f.e.input().Push({InputEvent::Type::PointerMove, 0, 150, 120, Key::None});
    f.e.Frame(0.01);
    EXPECT_TRUE(touch->held);
    EXPECT_TRUE(f.e.input().pointerDown());
    // The area that took the press keeps the pointer until release, unlike a button, which needs
    // the release inside to count.
    f.e.input().Push({InputEvent::Type::PointerUp, 0, 300, 700, Key::None}); // released anywhere
    f.e.Frame(0.01);
    EXPECT_EQ(seen, (std::vector<Vec2>{{100, 100}, {150, 120}, {300, 700}}));
    EXPECT_FALSE(touch->held);

    GameObject* s = f.Rect("Slider", f.canvas, Vec2(0, 300), Vec2(200, 20));
    auto* slider = s->AddComponent<UiSlider>();
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    // A start value that the slider cannot report shows whether the callback ran at all.
    float changed = -1;
    slider->onValueChanged = [&](float v) { changed = v; };
    // The slider spans x 140 to 340, so 190 is 50 / 200 = 0.25 of its width, which gives 25 out of
    // 100.
    f.Tap(Vec2(190, 700), Vec2(190, 700)); // a quarter of the way along
    EXPECT_EQ(slider->value, 25.0f);
    EXPECT_EQ(changed, 25.0f);

    // This toggle, centred at (240, 100), overlaps the touch area; being created later, it lies
    // above and gets the tap.
    GameObject* t = f.Rect("Toggle", f.canvas, Vec2(0, -300), Vec2(40, 40));
    auto* toggle = t->AddComponent<UiToggle>();
    f.Tap(Vec2(240, 100), Vec2(240, 100));
    EXPECT_TRUE(toggle->isOn);
    f.Tap(Vec2(240, 100), Vec2(240, 100));
    EXPECT_FALSE(toggle->isOn);
}

TEST(Input, EventsAreConsumedOncePerFrameInOrder) {
    SimClock clock;
    Engine e(&clock);
    std::vector<uint64_t> frames;
    e.input().observer = [&](uint64_t frame, const InputEvent&) { frames.push_back(frame); };
    e.input().Push({InputEvent::Type::KeyDown, 0, 0, 0, Key::Left});
    // A resize event carries the new width and height in its coordinate fields, and one event must
    // reach both the input and the UI, as the two size checks confirm.
    e.input().Push({InputEvent::Type::Resize, 0, 1080, 1920, Key::None});
    e.Frame(0.01);
    EXPECT_TRUE(e.input().GetKeyDown(Key::Left));
    EXPECT_TRUE(e.input().GetKey(Key::Left));
    EXPECT_EQ(e.input().screenWidth(), 1080);
    EXPECT_EQ(e.ui().screenHeight(), 1920);
    e.Frame(0.01);
    EXPECT_FALSE(e.input().GetKeyDown(Key::Left)); // down only in its frame
    EXPECT_TRUE(e.input().GetKey(Key::Left));      // held until released
    e.input().Push({InputEvent::Type::KeyUp, 0, 0, 0, Key::Left});
    e.Frame(0.01);
    EXPECT_FALSE(e.input().GetKey(Key::Left));
    // The key press and the resize share frame 0, frame 1 has no events, and the key release
    // arrives in frame 2.
    EXPECT_EQ(frames, (std::vector<uint64_t>{0, 0, 2}));
}
