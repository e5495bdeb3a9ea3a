// From launch to the first menu: the service stage (connectivity probe, time request,
// configuration, version check), the login page while its agreements were never accepted,
// the loading screen whose bar follows the track pool, then the main page.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/pages/DeviceTools.h"
#include "core/state/Modules.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace zs {
class GameObject;
class UiImage;
} // namespace zs

// The time service's reply "d-m-y#h:m:s" (UTC) as seconds since the epoch. Numbers only,
// each in range (a day its month has, month 1–12, year 2000–2100, 0–23, 0–59, 0–59) and
// nothing more; anything else gives nothing.
std::optional<int64_t> ParseTimeReply(std::string_view reply);


class PluginManager;

// The service stage. Waits on the network at most `networkSeconds` (real time) in all.
class StartupFlow : public zs::Component {
public:
    std::string probeUrl, timeUrl;
    float networkSeconds = 3.0f;
    bool isInternetAvailable = false;
    int64_t currentDateTime = 0; // UTC seconds of the start (server time, or the device's)
    bool timeFromServer = false;
    std::function<void(bool online)> loadConfiguration; // the remote configuration (may be unset)
    std::function<void()> openNextScene;                // after LoadNextScene's 0.1 s
    bool networkDone = false; // the probe and the time request are over (answered or given up)
    bool done = false;
    float secondsTaken = 0.0f;

    void Start() override;
    void CheckGameUpdatedVersion();
    void ContinueToGame();
    void LoadNextScene();
    bool Call(std::string_view method) override;

private:
    zs::Routine Run();
};

// The loading screen: 0.1 s after it shows, starts the pool (when that is its job); every 0.02 s the bar's fill is
// the pool's own progress and its colour runs colorStart → colorEnd; at 100 % the effect
// panel plays and 0.2 s later the main page opens (once).
class LoadController : public zs::Component {
public:
    zs::UiImage* imgProgress = nullptr;
    zs::Color colorStart{0.95f, 0.35f, 0.25f, 1.0f}, colorEnd{0.25f, 0.85f, 0.35f, 1.0f};
    zs::GameObject* effectPanel = nullptr;
    std::function<void()> startPool;   // unset: the pool was started before the screen shows
    std::function<float()> progress;   // 0 … 1
    std::function<void()> openMain;    // the main page
    float openDelay = 0.2f;
    float lastFill = 0.0f;

    static LoadController* Build(zs::Engine& engine);
    void Begin();
    bool Call(std::string_view method) override;
};
