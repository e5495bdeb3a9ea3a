/*
 * Turns the queued events into the state the getters read, one batch per BeginFrame. Held keys and
 * the pointer position carry over between frames, while down_, pressed_ and released_ start
 * afresh.
 */
#include "engine/Input.h"

#include <algorithm>

namespace zs {
void Input::BeginFrame(uint64_t frame) {
    // The swap leaves last frame's events in queue_, and clearing them keeps their room. An event
    // the observer pushes lands in queue_ and waits for the next frame.
    frame_.swap(queue_);
    queue_.clear();
    down_.clear();
    pressed_ = released_ = false;
    for (const auto& e : frame_) {
        if (observer) observer(frame, e);
        switch (e.type) {
        case InputEvent::Type::PointerDown:
            pointerHeld_ = pressed_ = true;
            pointer_ = {e.x, e.y};
            break;
        case InputEvent::Type::PointerMove: pointer_ = {e.x, e.y}; break;
        case InputEvent::Type::PointerUp:
            pointerHeld_ = false;
            released_ = true;
            pointer_ = {e.x, e.y};
            break;
        case InputEvent::Type::KeyDown:
            down_.push_back(e.key);
            // A repeated KeyDown enters down_ again but held_ once.
            if (std::find(held_.begin(), held_.end(), e.key) == held_.end()) held_.push_back(e.key);
            break;
        case InputEvent::Type::KeyUp: held_.erase(std::remove(held_.begin(), held_.end(), e.key), held_.end()); break;
        case InputEvent::Type::Resize:
            width_ = ClampScreenSize(e.x);
            height_ = ClampScreenSize(e.y);
            break;
        }
    }
}

bool Input::GetKeyDown(Key k) const { return std::find(down_.begin(), down_.end(), k) != down_.end(); }
bool Input::GetKey(Key k) const { return std::find(held_.begin(), held_.end(), k) != held_.end(); }
} // namespace zs
