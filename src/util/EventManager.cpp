/*
 * Carries an event from the code that dispatches it to the callbacks stored for its type, all
 * through one shared object that is built on first use.
 */
#include "util/EventManager.h"

namespace KestrelTools {
EventManager& EventManager::Instance() {
    static std::mutex m;
    static EventManager* instance = nullptr;
    std::lock_guard<std::mutex> lock(m);
    if (!instance) instance = new EventManager();
    return *instance;
}

void EventManager::RegisterClientEventListener(ClientEventType type, ClientEventAction action) {
    listeners_[type].push_back(std::move(action));
}

void EventManager::UnRegisterClientEventListener(ClientEventType type) { listeners_.erase(type); }

void EventManager::DispatchClientEvent(ClientEventType type, const ClientEventArgs& args) {
    auto it = listeners_.find(type);
    if (it == listeners_.end()) return;
    // A listener may register or remove listeners: run over a copy.
    const auto copy = it->second;
    // A listener added during this loop is not reached by it, and one removed still runs. Empty
    // functions are skipped because calling one throws.
    for (const auto& fn : copy)
        if (fn) fn(args);
}

size_t EventManager::ListenerCount(ClientEventType type) const {
    auto it = listeners_.find(type);
    return it == listeners_.end() ? 0 : it->second.size();
}
} // namespace KestrelTools
