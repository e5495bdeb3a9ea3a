#include "app/sdl/SdlInput.h"

#include <algorithm>

namespace zs::app {
namespace {
constexpr int kStickOn = 16000, kStickOff = 8000; // hysteresis: a resting stick never flickers
constexpr int kPadPointer = 90;                   // pointer id of synthesized taps

Key KeyFor(SDL_Keycode k) {
    switch (k) {
    case SDLK_UP: case SDLK_w: return Key::Up;
    case SDLK_DOWN: case SDLK_s: return Key::Down;
    case SDLK_LEFT: case SDLK_a: return Key::Left;
    case SDLK_RIGHT: case SDLK_d: return Key::Right;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_AC_BACK: case SDLK_BACKSPACE: return Key::Back;
    default: return Key::None;
    }
}
} // namespace

SdlInput::~SdlInput() {
    for (auto* p : pads_) SDL_GameControllerClose(p);
}

void SdlInput::SetSizes(int windowW, int windowH, int drawW, int drawH) {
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
        delayed_.push_back({i * 3, e});
    }
}

void SdlInput::BeginFrame(Input& input) {
    for (auto& d : delayed_)
        if (d.frames-- == 0) input.Push(d.event);
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return d.frames < 0; }),
                   delayed_.end());
}

void SdlInput::ReleaseAll(Input& input) {
    if (mouseDown_) {
        InputEvent e;
        e.type = InputEvent::Type::PointerUp;
        e.x = lastX_;
        e.y = lastY_;
        input.Push(e);
        mouseDown_ = false;
        SDL_CaptureMouse(SDL_FALSE);
    }
    if (stickX_) PushKey(input, stickX_ < 0 ? Key::Left : Key::Right, false);
    if (stickY_) PushKey(input, stickY_ < 0 ? Key::Up : Key::Down, false);
    stickX_ = stickY_ = 0;
    delayed_.clear();
}

bool SdlInput::Translate(const SDL_Event& ev, Input& input) {
    const float sx = static_cast<float>(drawW_) / windowW_, sy = static_cast<float>(drawH_) / windowH_;
    InputEvent e;
    switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return false;
        mouseDown_ = ev.type == SDL_MOUSEBUTTONDOWN;
        SDL_CaptureMouse(mouseDown_ ? SDL_TRUE : SDL_FALSE); // a swipe may leave the window
        e.type = mouseDown_ ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        e.x = lastX_ = ev.button.x * sx;
        e.y = lastY_ = (windowH_ - ev.button.y) * sy;
        input.Push(e);
        return true;
    case SDL_MOUSEMOTION:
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
        e.pointer = 1 + static_cast<int>(ev.tfinger.fingerId & 0x3f);
        e.x = ev.tfinger.x * drawW_;
        e.y = (1.0f - ev.tfinger.y) * drawH_;
        input.Push(e);
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (ev.key.repeat) return true;
        const bool down = ev.type == SDL_KEYDOWN;
        if (ev.key.keysym.sym == SDLK_ESCAPE) { // the desktop's back button
            PushKey(input, Key::Escape, down);
            PushKey(input, Key::Back, down);
            return true;
        }
        const Key k = KeyFor(ev.key.keysym.sym);
        if (k == Key::None) return false;
        PushKey(input, k, down);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) pads_.push_back(pad);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(ev.cdevice.which);
        if (auto it = std::find(pads_.begin(), pads_.end(), pad); pad && it != pads_.end()) {
            SDL_GameControllerClose(pad);
            pads_.erase(it);
        }
        ReleaseAll(input); // a pad pulled out mid-press must not leave an arrow held
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        switch (ev.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: PushKey(input, Key::Up, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: PushKey(input, Key::Down, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: PushKey(input, Key::Left, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: PushKey(input, Key::Right, down); break;
        case SDL_CONTROLLER_BUTTON_A:
            if (down) DoubleTapAtCentre();
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START:
            PushKey(input, Key::Escape, down);
            PushKey(input, Key::Back, down);
            break;
        default: return false;
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // The stick acts as arrow keys: pressed past the threshold, released near the centre.
        int* state = nullptr;
        Key neg = Key::None, pos = Key::None;
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) { state = &stickX_; neg = Key::Left; pos = Key::Right; }
        else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) { state = &stickY_; neg = Key::Up; pos = Key::Down; }
        else return false;
        const int v = ev.caxis.value;
        int next = *state;
        if (v > kStickOn) next = 1;
        else if (v < -kStickOn) next = -1;
        else if (v > -kStickOff && v < kStickOff) next = 0;
        if (next != *state) {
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
