/*
 * Turns SDL events into engine input events and keeps enough state to undo a press whose release
 * may not come. Translate looks keys and buttons up in the maps built by SetControls, and DoMove
 * turns the resulting move into key events or a synthesized double tap. Those taps wait in
 * delayed_ until BeginFrame pushes them, so BeginFrame has to run once a frame. SetSizes supplies
 * the scale for pointer positions and has to follow each change of the window's size.
 */
#include "app/sdl/SdlInput.h"

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"

namespace zs::app {
namespace {
constexpr int kStickOn = 16000, kStickOff = 8000; // hysteresis: a resting stick never flickers
constexpr int kPadPointer = 90;                   // pointer id of synthesized taps

} // namespace

// Rebuilds both maps from nothing, so bindings dropped from the controls disappear. A name listed
// under two moves ends up with the one later in Move's order, as each assignment replaces the
// earlier.
void SdlInput::SetControls(const Controls& controls) {
    keys_.clear();
    buttons_.clear();
    for (int m = 0; m < static_cast<int>(Move::Count); ++m) {
        const Move move = static_cast<Move>(m);
        for (const std::string& n : controls.Names(move, Device::Keyboard)) {
            const SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
            if (k == SDLK_UNKNOWN) ZS_LOG_WARN("controls: '%s' (%s) is not a key name", n.c_str(), Controls::MoveName(move));
            else keys_[k] = move;
        }
        for (const std::string& n : controls.Names(move, Device::Controller)) {
            const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
            if (b == SDL_CONTROLLER_BUTTON_INVALID)
                ZS_LOG_WARN("controls: '%s' (%s) is not a controller button name", n.c_str(), Controls::MoveName(move));
            else buttons_[b] = move;
        }
    }
}

int SdlInput::LoadControllerDb(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a path that cannot be examined count as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    const int added = SDL_GameControllerAddMappingsFromFile(path.c_str());
    if (added < 0) ZS_LOG_WARN("controls: %s: %s", path.c_str(), SDL_GetError());
    else ZS_LOG_INFO("controls: %d controller mappings from %s", added, path.c_str());
    return added < 0 ? 0 : added;
}

// Keys and controller buttons both end here. Moves that stand for a key pass on press and release
// alike, while the hoverboard acts on the press alone because its taps bring their own releases.
void SdlInput::DoMove(Input& input, Move m, bool down, bool escape) {
    switch (m) {
    case Move::Up: PushKey(input, Key::Up, down); break;
    case Move::Down: PushKey(input, Key::Down, down); break;
    case Move::Left: PushKey(input, Key::Left, down); break;
    case Move::Right: PushKey(input, Key::Right, down); break;
    case Move::Hoverboard:
        if (down) DoubleTapAtCentre();
        break;
    case Move::Back: // the desktop's back button; Escape and a pad's back also ask to leave
        if (escape) PushKey(input, Key::Escape, down);
        PushKey(input, Key::Back, down);
        break;
    case Move::Count: break;
    }
}

SdlInput::~SdlInput() {
    for (auto* p : pads_) SDL_GameControllerClose(p);
}

void SdlInput::SetSizes(int windowW, int windowH, int drawW, int drawH) {
    // Translate divides by the window size, so a size of 0 is raised to 1.
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawW_ = std::max(1, drawW);
    drawH_ = std::max(1, drawH);
}

void SdlInput::PushKey(Input& input, Key k, bool down) {
    InputEvent e;
    e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    e.key = k;
    input.Push(e);
}

void SdlInput::DoubleTapAtCentre() {
    InputEvent e;
    e.pointer = kPadPointer;
    e.x = drawW_ * 0.5f;
    e.y = drawH_ * 0.5f;
    // Two short taps a few frames apart, as a finger would make them.
    const InputEvent::Type seq[] = {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp,
                                    InputEvent::Type::PointerDown, InputEvent::Type::PointerUp};
    for (int i = 0; i < 4; ++i) {
        e.type = seq[i];
        // The delays are 0, 3, 6 and 9 frames: down at the next BeginFrame, up three frames later,
        // then the same again for the second tap.
        delayed_.push_back({i * 3, e});
    }
}

void SdlInput::BeginFrame(Input& input) {
    // A remap made in the game (the settings dialog) takes effect from this frame.
    if (input.controlsVersion() != controlsSeen_) {
        controlsSeen_ = input.controlsVersion();
        SetControls(input.controls());
    }
    // The count is tested before it drops, so an event queued with 3 goes out on the fourth call.
    // A pushed event is left at -1, which is what the erase below looks for.
    for (auto& d : delayed_)
        if (d.frames-- == 0) input.Push(d.event);
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.frames < 0; }),
                   delayed_.end());
}

// Sends the releases that SDL may not deliver, working from the state Translate recorded. With
// nothing held it pushes no event.
void SdlInput::ReleaseAll(Input& input) {
    if (mouseDown_) {
        InputEvent e;
        e.type = InputEvent::Type::PointerUp;
        // No SDL event supplies a position here, so the pointer lifts where it was last seen.
        e.x = lastX_;
        e.y = lastY_;
        input.Push(e);
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (stickX_) PushKey(input, stickX_ < 0 ? Key::Left : Key::Right, false);
    if (stickY_) PushKey(input, stickY_ < 0 ? Key::Up : Key::Down, false);
    // With the state back at centre, a stick that is still pushed over presses its arrow again at
    // its next motion event.
    stickX_ = stickY_ = 0;
    // The arrows of held buttons let go too (the back button is no arrow).
    for (Move m : {Move::Up, Move::Down, Move::Left, Move::Right})
        if (padHeld_ & (1 << static_cast<int>(m))) DoMove(input, m, false, false);
    padHeld_ = 0;
    delayed_.clear();
}

bool SdlInput::Translate(const SDL_Event& ev, Input& input) {
    // Mouse positions come in window points with y down. With a 540x960 window and a 1080x1920
    // drawable both scales are 2, so a click at (270, 100) becomes (540, 1720).
    const float sx = static_cast<float>(drawW_) / windowW_, sy = static_cast<float>(drawH_) / windowH_;
    InputEvent e;
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events under this id; the finger cases below handle
        // them, so taking both would count a touch twice.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
        mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
        SDL_CaptureMouse(mouseDown_ ? SDL_TRUE : SDL_FALSE); // a swipe may leave the window
        e.type = mouseDown_ ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.x = lastX_ = ev.button.x * sx;
        e.y = lastY_ = (windowH_ - ev.button.y) * sy;
        input.Push(e);
        return true;
    case SDL_MOUSEMOTION:
        // Motion matters only during a drag; hovering is not input.
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
        e.type = InputEvent::Type::PointerMove;
        e.x = lastX_ = ev.motion.x * sx;
        e.y = lastY_ = (windowH_ - ev.motion.y) * sy;
        input.Push(e);
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        e.type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::PointerDown
                 : ev.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                           : InputEvent::Type::PointerMove;
        // The mask gives fingers the ids 1 to 64, clear of the synthesized taps' 90.
        e.pointer = 1 + static_cast<int>(ev.tfinger.fingerId & 0x3f);
        // SDL gives finger positions as fractions of the window, so they scale straight to
        // drawable pixels without sx and sy.
        e.x = ev.tfinger.x * drawW_;
        e.y = (1.0f - ev.tfinger.y) * drawH_;
        input.Push(e);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is swallowed but still reported as input, so holding a key gives one press.
        if (ev.key.repeat) return true;
        const bool down = ev.type == SDL_KEYDOWN;
        // The device and the press are noted before the lookup, so keys bound to no move are noted
        // too.
        input.SetLastDevice(Device::Keyboard);
        if (down) input.NotePress(Device::Keyboard, SDL_GetKeyName(ev.key.keysym.sym));
        const auto it = keys_.find(ev.key.keysym.sym);
        if (it == keys_.end()) {
            // Enter works without a binding, but a move bound to it takes precedence.
            if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) {
                PushKey(input, Key::Enter, down);
                return true;
            }
            return false;
        }
        DoMove(input, it->second, down, ev.key.keysym.sym == SDLK_ESCAPE);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // SDL sends a controller's button and axis events only once it is open. Here the event's
        // which is a device index; on removal it is an instance id.
        if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) pads_.push_back(pad);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which);
        bool wasOpen = false;
        // The lookup gives null for a controller that is not open, hence the test of pad before
        // its entry is closed and erased.
        if (auto it = std::find(pads_.begin(), pads_.end(), pad); pad && it != pads_.end()) {
            SDL_GameControllerClose(pad);
            pads_.erase(it);
            wasOpen = true;
        }
        ReleaseAll(input); // a pad pulled out mid-press must not leave an arrow held
        if (wasOpen && (!pauseOnPadLoss || pauseOnPadLoss())) {
            // No physical key stands behind the pause, so its release is pushed right after the
            // press.
            PushKey(input, Key::Pause, true);
            PushKey(input, Key::Pause, false);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        input.SetLastDevice(Device::Controller);
        if (down)
            if (const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(ev.cbutton.button)))
                input.NotePress(Device::Controller, n);
        const auto it = buttons_.find(ev.cbutton.button);
        if (it == buttons_.end()) return false;
        const int bit = 1 << static_cast<int>(it->second);
        // ReleaseAll reads these bits to know which arrows to let go.
        padHeld_ = down ? (padHeld_ | bit) : (padHeld_ & ~bit);
        DoMove(input, it->second, down, true);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // The stick acts as arrow keys: pressed past the threshold, released near the centre.
        int* state = nullptr;
        Key neg = Key::None, pos = Key::None;
        // SDL's vertical stick axis grows downwards, so negative values mean up.
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) { state = &stickX_; neg = Key::Left; pos = Key::Right; }
        else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) { state = &stickY_; neg = Key::Up; pos = Key::Down; }
        else return false;
        const int v = ev.caxis.value;
        int next = *state;
        // Values between the two thresholds leave the state alone: a stick at 20000 presses, still
        // holds at 12000 and lets go at 7999.
        if (v > kStickOn) next = 1;
        else if (v < -kStickOn) next = -1;
        else if (v > -kStickOff && v < kStickOff) next = 0;
        if (next != *state) {
            if (next != 0) input.SetLastDevice(Device::Controller);
            // The old direction is released before the new one is pressed, so a flick from left to
            // right never holds both arrows.
            if (*state != 0) PushKey(input, *state < 0 ? neg : pos, false);
            if (next != 0) PushKey(input, next < 0 ? neg : pos, true);
            *state = next;
        }
        return true;
    }
    default: return false;
    }
}
} // namespace zs::app
