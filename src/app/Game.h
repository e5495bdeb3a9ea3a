// The game as a whole: builds the scene on an engine, runs frames, shuts down saving.
// The same object runs under the window and headless; the front end only feeds it input
// and draws what it holds.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace zs {
class Engine;
}

// Fills the one Services object with what every layer provides (pages, run report); the
// game does it at Start, tests that run the whole game do it once at their start.
void AssembleServices();

namespace missions {
class MissionsSystem;
}

class Game {
public:
    explicit Game(zs::Engine& engine, const AppOptions& options);
    ~Game();
    // Loads content and saves and builds the scene; false (with a message) on a fatal error.
    bool Start(std::string& error);
    void Frame();               // one frame on the engine's clock
    void OnBackground();        // the app was sent to the background (saves)
    void OnQuit();              // the app is closing (saves)
    bool WantsQuit() const { return quit_; }
    // The loading is over: the track's pool is full and the main page is built.
    bool MainSceneOpen() const { return mainSceneOpen_; }
    // Only the loading is on screen, so its frames may run ahead of real time: the menu is
    // not open yet, the start-up no longer waits on the network (its time-outs are real
    // seconds) and no login page waits on the player (its toasts and animations are too).
    bool LoadsAhead() const;
    void RequestQuit() { quit_ = true; }
    zs::Engine& engine() { return engine_; }
    // Opens an address in the browser (the window's front end sets it); checked first.
    std::function<bool(const std::string& url)> urlOpener;
    // Writes a line of the desktop settings file (set by the window's play only: bot runs,
    // records and replays never touch the player's file).
    std::function<bool(const std::string& key, const std::string& value)> desktopSettingSaver;
    bool OpenUrl(const std::string& url);
    // Start-up stages, for tests and the bench: the service stage, the login page, the
    // loading screen.
    class StartupFlow* startup() const { return startup_; }
    class LoginSceneCalls* login() const { return login_; }
    class LoadController* loading() const { return loading_; }

private:
    void OpenMainScene();
    bool StartPlatform(std::string& error);
    void ConnectPlatformPages();
    void StartStages();
    void BeginLoading();

    zs::Engine& engine_;
    AppOptions options_;
    bool quit_ = false;
    std::unique_ptr<struct TrackWorld> track_;
    std::unique_ptr<missions::MissionsSystem> missions_;
    std::unique_ptr<struct OnlineParts> online_;
    std::unique_ptr<class PlatformSetup> platform_;
    std::unique_ptr<class BridgeManager_Quillmark> grants_;
    std::unique_ptr<class WobbleroozHandler> coupon_;
    bool mainSceneOpen_ = false;
    bool stagedStart_ = false; // the start-up stages open the main page (else the pool alone)
    class StartupFlow* startup_ = nullptr;
    class LoginSceneCalls* login_ = nullptr;
    class LoadController* loading_ = nullptr;
};
