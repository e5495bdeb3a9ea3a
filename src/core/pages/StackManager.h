// The back-key stack: every popup that "back" may close pushes an entry naming its own
// close call when it opens and removes that same entry when it closes, whichever way it
// closes. The back key calls the topmost entry whose popup is still shown; with none, the
// screen underneath decides (a run pauses, the menu asks whether to quit).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zs {
class GameObject;
}

enum class MethodType { NONPARAMETERIZED = 1, STRING = 2, OBJECT = 3 };

// One entry: a close call without an argument, with a text or with an object.
struct CallMethod {
    std::string id;                      // the popup's own name: its entry is found by it
    zs::GameObject* owner = nullptr;     // shown while the entry is live (null: always)
    uint64_t ownerId = 0;                // the owner as the engine knows it (set by Push)
    MethodType type = MethodType::NONPARAMETERIZED;
    std::function<void()> call;
    std::function<void(const std::string&)> callText;
    std::string text;
    std::function<void(zs::GameObject*)> callObject;
    zs::GameObject* object = nullptr;
    void Invoke() const;
};

class StackManager {
public:
    static StackManager& Get();

    // Pushes `entry` unless an entry of the same id is already on top.
    void Push(CallMethod entry);
    // Convenience: a close call without argument for the popup `owner`.
    void Push(const std::string& id, zs::GameObject* owner, std::function<void()> close);
    // Removes the popup's own entry (the topmost of that id), wherever it lies.
    bool Remove(const std::string& id);
    // The back key: drops entries whose popup is no longer shown, then calls the top one.
    // False when there was none to call.
    bool Back();
    bool Contains(const std::string& id) const;
    void Clear() { pages.clear(); }

    std::vector<CallMethod> pages;
};

// What the back key does on the desktop (Escape, a pad's B or Start): the top back-stack
// entry; with none, a run opens the pause dialog, the menu the exit dialog. `pause` and
// `exitDialog` are the two screens' own calls.
void HandleBackKey(const std::function<void()>& pause, const std::function<void()>& exitDialog);

// The component that reads the back key each frame (one, made where the game is assembled).
#include "engine/Component.h"
class BackKeyHandler : public zs::Component {
public:
    void Update(float dt) override;
    int handled = 0; // back presses answered (diagnostics, tests)
};
