// The saves as the game starts and stops them: the data directory, the device store
// "prefs.db", the install identifier, the start-up load and the game-data file.
// Game::Start calls Start; Game::OnBackground and Game::OnQuit call SaveAll.
#pragma once
#include <string>

namespace zs {
class Engine;
}

namespace Persistence {
// Resolves and creates the data directory (`dataDirOption`, else the settings' dataDir,
// else the XDG default), opens "prefs.db" as the engine's store and loads the install
// identifier. False with `error` when the saves cannot be opened without risking them.
bool Open(zs::Engine& engine, const std::string& dataDirOption, std::string& error);
// Open, then the start-up load (LoadDataGame) and the game-data file.
bool Start(zs::Engine& engine, const std::string& dataDirOption, std::string& error);
// The start-up load of the loading screen: launch counter, first-launch timers,
// Modules::LoadDataSave, character flags, surprise-gift level.
void LoadDataGame();
// The saved language as its short code ("" when never saved or edited).
std::string SavedLanguageCode();
// Going to the background or quitting: stores the inventory totals, flushes the store
// and writes the game-data file. Does nothing before Start.
void SaveAll();

// The data directory in use ("" before Open).
const std::string& DataDir();
// The install identifier, used wherever the game needs the device's identifier (the
// cipher key, the leaderboard's user id). "" before Open.
const std::string& DeviceId();
// Reads "<dataDir>/install-id", or makes a new random one there on the first start.
// "" with `error` when the file exists but cannot be read.
std::string LoadOrCreateInstallId(const std::string& dataDir, std::string& error);
// Forget the state of Open (tests). The engine's store is left as it is.
void Reset();
// Tests: run with this identifier without a data directory.
void SetDeviceIdForTests(const std::string& id);
} // namespace Persistence
