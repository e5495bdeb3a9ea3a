#include "core/pages/StackManager.h"

#include "core/state/Modules.h"
#include "core/pages/MessagePauseGame.h"
#include "core/pages/PageMainGame.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

void CallMethod::Invoke() const {
    switch (type) {
    case MethodType::NONPARAMETERIZED:
        if (call) call();
        break;
    case MethodType::STRING:
        if (callText) callText(text);
        break;
    case MethodType::OBJECT:
        if (callObject) callObject(object);
        break;
    }
}

StackManager& StackManager::Get() {
    static StackManager stack;
    return stack;
}

void StackManager::Push(CallMethod entry) {
    if (!pages.empty() && pages.back().id == entry.id) return;
    entry.ownerId = entry.owner ? entry.owner->id() : 0;
    pages.push_back(std::move(entry));
}

void StackManager::Push(const std::string& id, zs::GameObject* owner, std::function<void()> close) {
    CallMethod m;
    m.id = id;
    m.owner = owner;
    m.call = std::move(close);
    Push(std::move(m));
}

bool StackManager::Remove(const std::string& id) {
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (it->id == id) {
            pages.erase(std::next(it).base());
            return true;
        }
    return false;
}

bool StackManager::Contains(const std::string& id) const {
    for (const CallMethod& m : pages)
        if (m.id == id) return true;
    return false;
}

bool StackManager::Back() {
    // A popup hidden some other way (a page change), or gone with its scene, no longer
    // answers the back key. The owner is looked up by id: its object may no longer exist.
    auto live = [](const CallMethod& m) {
        if (!m.ownerId) return true;
        zs::Engine* e = zs::Engine::TryGet();
        zs::GameObject* o = e ? e->FindById(m.ownerId) : nullptr;
        return o && o->activeInHierarchy();
    };
    while (!pages.empty() && !live(pages.back())) pages.pop_back();
    if (pages.empty()) return false;
    // The entry is copied out: its call removes it from the stack.
    const CallMethod top = pages.back();
    const size_t before = pages.size();
    top.Invoke();
    // A close call that left its entry (an animation still running) must not answer twice.
    if (pages.size() == before && pages.back().id == top.id) pages.pop_back();
    return true;
}

void HandleBackKey(const std::function<void()>& pause, const std::function<void()>& exitDialog) {
    if (StackManager::Get().Back()) return;
    if (Modules::statusGame == StatusGame::play) {
        if (pause) pause();
    } else if (Modules::statusGame == StatusGame::menu) {
        if (exitDialog) exitDialog();
    }
}

void BackKeyHandler::Update(float) {
    if (!engine().input().GetKeyDown(zs::Key::Back)) return;
    ++handled;
    HandleBackKey([] { MessagePauseGame::RequestPause(nullptr); },
                  [] {
                      if (PageMainGame::Instance) PageMainGame::Instance->ShowExitDialog();
                  });
}
