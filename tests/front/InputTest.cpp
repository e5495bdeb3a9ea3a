/*
 * Checks how SDL events become the game's input, by handing them to SdlInput's Translate and
 * reading the result from Input. Keys and pointer events are read after BeginFrame has opened a
 * frame for what was translated before it, so the order of the two calls matters. Translate's
 * return value tells whether the event was used. The first four tests fill in events by hand; the
 * last goes through SDL's own queue with a virtual controller.
 */
#include <gtest/gtest.h>

#include "app/sdl/SdlInput.h"

using namespace zs;

namespace {
SDL_Event KeyEvent(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}
} // namespace

TEST(SdlInput, MouseBecomesAPointerInDrawablePixelsWithYUp) {
    app::SdlInput in;
    in.SetSizes(540, 960, 1080, 1920); // a high-DPI screen: two pixels per point
    Input input;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    EXPECT_TRUE(in.Translate(e, input));
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 110;
    m.motion.y = 20;
    EXPECT_TRUE(in.Translate(m, input));
    SDL_Event u = e;
    u.type = SDL_MOUSEBUTTONUP;
    EXPECT_TRUE(in.Translate(u, input));
    EXPECT_FALSE(in.Translate(m, input)); // moves without a held button are not drags
    input.BeginFrame(0);
    const auto& ev = input.frameEvents();
    // Press, drag and release; the refused second move must not have been queued.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].type, InputEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(ev[0].x, 20);
    // Both axes are scaled by 1080 / 540 = 2, and y is then counted from the bottom: 1920 - 20 * 2
    // = 1880.
    EXPECT_FLOAT_EQ(ev[0].y, 1880);
    EXPECT_EQ(ev[1].type, InputEvent::Type::PointerMove);
    EXPECT_FLOAT_EQ(ev[1].x, 220);
    EXPECT_EQ(ev[2].type, InputEvent::Type::PointerUp);
}

TEST(SdlInput, KeysMapToArrowsAndEscapeIsAlsoBack) {
    const struct {
        SDL_Keycode sdl;
        zs::Key key;
    } cases[] = {{SDLK_UP, zs::Key::Up},     {SDLK_w, zs::Key::Up},       {SDLK_DOWN, zs::Key::Down},
                 {SDLK_s, zs::Key::Down},    {SDLK_LEFT, zs::Key::Left},  {SDLK_a, zs::Key::Left},
                 {SDLK_RIGHT, zs::Key::Right}, {SDLK_d, zs::Key::Right}, {SDLK_ESCAPE, zs::Key::Escape},
                 {SDLK_ESCAPE, zs::Key::Back}};
    for (const auto& c : cases) {
        // A new adapter and input for each row keep a key of one case from being held in the next.
        // Escape has two rows because one press has to raise both Escape and Back.
        app::SdlInput in;
        Input input;
        in.Translate(KeyEvent(c.sdl, true), input);
        input.BeginFrame(0);
        EXPECT_TRUE(input.GetKeyDown(c.key)) << c.sdl;
        in.Translate(KeyEvent(c.sdl, false), input);
        input.BeginFrame(1);
        EXPECT_FALSE(input.GetKey(c.key)) << c.sdl;
    }
    app::SdlInput in;
    Input input;
    EXPECT_FALSE(in.Translate(KeyEvent(SDLK_q, true), input));
}

TEST(SdlInput, PadFaceButtonIsADoubleTapAtTheCentre) {
    app::SdlInput in;
    in.SetSizes(540, 960, 540, 960);
    Input input;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    in.Translate(e, input);
    int downs = 0, ups = 0, framesWithTaps = 0;
    for (int f = 0; f < 20; ++f) {
        // The adapter goes first, so that a tap step it has waiting reaches Input before Input
        // opens the same frame.
        in.BeginFrame(input);
        input.BeginFrame(static_cast<uint64_t>(f));
        framesWithTaps += !input.frameEvents().empty();
        for (const auto& ev : input.frameEvents()) {
            EXPECT_FLOAT_EQ(ev.x, 270);
            EXPECT_FLOAT_EQ(ev.y, 480);
            downs += ev.type == InputEvent::Type::PointerDown;
            ups += ev.type == InputEvent::Type::PointerUp;
        }
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(ups, 2);
    // Two presses and two releases over four frames with events means exactly one event in each of
    // them.
    EXPECT_EQ(framesWithTaps, 4); // spread over frames, as a finger would tap

    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    axis.caxis.value = -30000;
    in.Translate(axis, input);
    input.BeginFrame(30);
    EXPECT_TRUE(input.GetKeyDown(zs::Key::Left));
    axis.caxis.value = 12000; // inside the hysteresis band: still held
    in.Translate(axis, input);
    input.BeginFrame(31);
    EXPECT_TRUE(input.GetKey(zs::Key::Left));
    axis.caxis.value = 0;
    in.Translate(axis, input);
    input.BeginFrame(32);
    EXPECT_FALSE(input.GetKey(zs::Key::Left));
}

TEST(SdlInput, RemappedKeysAndButtonsDoTheirNewMoves) {
    Controls c;
    std::string why;
    ASSERT_TRUE(c.Bind(Move::Left, Device::Keyboard, {"J"}, why)) << why;
    ASSERT_TRUE(c.Bind(Move::Back, Device::Controller, {"y"}, why)) << why;
    // The refused Bind must leave J with left: further down the key gives Left and not Right.
    EXPECT_FALSE(c.Bind(Move::Right, Device::Keyboard, {"J"}, why)); // J is left's now
    app::SdlInput in;
    in.SetControls(c);
    Input input;
    EXPECT_TRUE(in.Translate(KeyEvent(SDLK_j, true), input));
    EXPECT_FALSE(in.Translate(KeyEvent(SDLK_a, true), input)); // left's old key is free
    SDL_Event b{};
    b.type = SDL_CONTROLLERBUTTONDOWN;
    b.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    EXPECT_TRUE(in.Translate(b, input));
    // Back has moved from B to Y, so B is no longer bound to anything.
    b.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    EXPECT_FALSE(in.Translate(b, input));
    input.BeginFrame(0);
    EXPECT_TRUE(input.GetKeyDown(Key::Left));
    EXPECT_TRUE(input.GetKeyDown(Key::Back));
    EXPECT_FALSE(input.GetKeyDown(Key::Right));
}

// A controller plugged in mid-run works at once, and one pulled out mid-press lets go and,
// as the player chose, asks for the run's pause.
TEST(SdlInput, ControllerHotPlugThroughSdlEvents) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    for (bool pauseOnLoss : {true, false}) {
        SCOPED_TRACE(pauseOnLoss);
        app::SdlInput in;
        in.pauseOnPadLoss = [&] { return pauseOnLoss; };
        Input input;
        // Updates the devices, empties the SDL queue and counts the controller events that were
        // used. The type range drops the rest, such as raw joystick events, so they can't blur the
        // count.
        auto pump = [&] {
            SDL_GameControllerUpdate();
            SDL_PumpEvents();
            SDL_Event e;
            int handled = 0;
            while (SDL_PollEvent(&e))
                if (e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED && in.Translate(e, input)) ++handled;
            return handled;
        };
        // Clears out whatever was queued earlier, so the count after attaching comes from the new
        // device.
        pump();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        EXPECT_GE(pump(), 1); // the added event opened it
        // A handle of the test's own, needed to set the virtual button. The value turns into an
        // event at the next device update, which is why pump runs before the check.
        SDL_Joystick* joy = SDL_JoystickOpen(index);
        ASSERT_NE(joy, nullptr);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
        pump();
        input.BeginFrame(0);
        EXPECT_TRUE(input.GetKey(Key::Left));
        EXPECT_FALSE(input.GetKeyDown(Key::Pause));
        // Closes the test's handle and detaches the device with the button still down; the test
        // never sends a release, so letting go of the arrow has to follow from the loss itself.
        SDL_JoystickClose(joy);
        SDL_JoystickDetachVirtual(index);
        pump();
        input.BeginFrame(1);
        EXPECT_FALSE(input.GetKey(Key::Left)); // pulled out mid-press: the arrow is let go
        EXPECT_EQ(input.GetKeyDown(Key::Pause), pauseOnLoss);
        EXPECT_FALSE(input.GetKey(Key::Pause)); // a request, not a held key
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
