// The client event bus: listeners per event type, called in registration order.
#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace KestrelTools {
enum class ClientEventType {
    None = 0, LoginSuccess = 1, LoginFail = 2, PaySuccess = 3, PayFail = 4, AdShown = 5, AdClosed = 6,
    AdFailed = 7, RewardGranted = 8, InterstitialClosed = 9, BannerShown = 10, BannerHidden = 11,
    PrivacyAgreed = 12, ArchiveLoaded = 13, ArchiveSaved = 14, NetworkChanged = 15,
    RefeshVideoCount = 16, RefeshHeroUnLock = 17, HidenButFreeGiftBeginnersPack = 18
};

using ClientEventArgs = std::vector<std::string>;
using ClientEventAction = std::function<void(const ClientEventArgs&)>;

class EventManager {
public:
    // The one bus. Creating it is the only locked step of the game (it may be first
    // reached from a platform callback).
    static EventManager& Instance();

    void RegisterClientEventListener(ClientEventType type, ClientEventAction action);
    // Removes every listener of the type.
    void UnRegisterClientEventListener(ClientEventType type);
    void DispatchClientEvent(ClientEventType type, const ClientEventArgs& args = {});
    size_t ListenerCount(ClientEventType type) const;
    void Clear() { listeners_.clear(); }

private:
    std::map<ClientEventType, std::vector<ClientEventAction>> listeners_;
};
} // namespace KestrelTools
