// Input events in screen pixels with y growing upward, queued by the platform and consumed
// exactly once per frame, in order. The queue is also the choke point for recording and replay.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Controls.h"
#include "engine/Math.h"

namespace zs {
// Pause: the window asks for the run's pause (the controller was unplugged).
enum class Key { None, Up, Down, Left, Right, Escape, Space, Enter, Back, Pause };

// A screen size from outside (a window event, a record): whole pixels in 1 … 16384; NaN or
// anything beyond the range is clamped, never converted out of the int range.
inline int ClampScreenSize(float v) {
    if (!(v >= 1.0f)) return 1;
    if (v >= 16384.0f) return 16384;
    return static_cast<int>(v);
}

struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Resize };
    Type type = Type::PointerDown;
    int pointer = 0;      // finger or mouse id
    float x = 0, y = 0;   // screen pixels, origin bottom-left; for Resize: width, height
    Key key = Key::None;
};

class Input {
public:
    // Room for a frame's worth of events made at start, not in the frame of the first tap.
    Input() {
        queue_.reserve(32);
        frame_.reserve(32);
    }
    void Push(const InputEvent& e) { queue_.push_back(e); }
    // Called by the Engine at the start of a frame: applies the queued events to the state.
    void BeginFrame(uint64_t frame);
    const std::vector<InputEvent>& frameEvents() const { return frame_; }

    bool GetKeyDown(Key k) const;
    bool GetKey(Key k) const;
    bool pointerDown() const { return pointerHeld_; }
    bool pointerPressedThisFrame() const { return pressed_; }
    bool pointerReleasedThisFrame() const { return released_; }
    Vec2 pointerPosition() const { return pointer_; }
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void SetScreenSize(int w, int h) { width_ = w; height_ = h; }

    // The player's controls, shared by the window's input (which reads them) and the pages
    // (hints, remapping). A change bumps controlsVersion, so the window's input rereads them.
    const Controls& controls() const { return controls_; }
    void SetControls(const Controls& c) {
        controls_ = c;
        ++controlsVersion_;
    }
    bool Rebind(Move m, Device d, const std::vector<std::string>& names, std::string& why) {
        if (!controls_.Bind(m, d, names, why)) return false;
        ++controlsVersion_;
        return true;
    }
    uint64_t controlsVersion() const { return controlsVersion_; }
    // The device of the last key or button pressed: the hints name its keys or buttons.
    Device lastDevice() const { return lastDevice_; }
    void SetLastDevice(Device d) { lastDevice_ = d; }

    // The last key or button pressed by its back-end name ("W", "Space", "a", "dpup"),
    // counted: a remap waiting for a press takes the next one.
    struct Press {
        uint64_t serial = 0;
        Device device = Device::Keyboard;
        std::string name;
    };
    const Press& lastPress() const { return lastPress_; }
    void NotePress(Device d, const std::string& name) {
        lastPress_.serial++;
        lastPress_.device = d;
        lastPress_.name = name;
    }

    // Sees every event as it is consumed, with its frame (the input recorder).
    std::function<void(uint64_t frame, const InputEvent&)> observer;

private:
    std::vector<InputEvent> queue_, frame_;
    std::vector<Key> held_, down_;
    bool pointerHeld_ = false, pressed_ = false, released_ = false;
    Vec2 pointer_{0, 0};
    int width_ = 540, height_ = 960;
    Controls controls_;
    uint64_t controlsVersion_ = 0;
    Device lastDevice_ = Device::Keyboard;
    Press lastPress_;
};
} // namespace zs
