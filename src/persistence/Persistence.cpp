#include "persistence/Persistence.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "core/state/Services.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "persistence/Files.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadData.h"
#include "persistence/SqliteStore.h"

namespace {
struct State {
    std::string dataDir;
    std::string deviceId;
    bool started = false;
    // The data folder's lock, held for the life of the process (or until Reset).
    int lockFd = -1;
    std::string lockedDir;
};
State& S() {
    static State s;
    return s;
}

constexpr const char* kLockFile = "lock";
// The store's own copy of the install identifier (a plain row).
constexpr const char* kInstallIdKey = "InstallId";

// Launches are counted up to this many; beyond it the count no longer matters.
constexpr int kMaxLaunchCount = 1000;

bool ValidInstallId(const std::string& id) {
    // At least the 5 characters the cipher key takes, all printable and without spaces.
    if (id.size() < 5) return false;
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isgraph(c) != 0; });
}

std::string NewInstallId() {
    // A random (version 4) UUID. The operating system's entropy, not the game's seeded
    // generator: two installs must not share an identifier.
    std::random_device rd;
    unsigned char b[16];
    for (auto& x : b) x = static_cast<unsigned char>(rd() & 0xff);
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}
} // namespace

namespace Persistence {
const std::string& DataDir() { return S().dataDir; }
const std::string& DeviceId() { return S().deviceId; }

void Reset() {
    if (S().lockFd >= 0) ::close(S().lockFd); // closing the file lets the lock go
    S() = State{};
    SaveLoadData::ForgetLoggedFailures();
}

void SetDeviceIdForTests(const std::string& id) { S().deviceId = id; }

std::string LoadOrCreateInstallId(const std::string& dataDir, std::string& error) {
    const std::string path = zs::files::Join(dataDir, "install-id");
    if (zs::files::Exists(path)) {
        std::string text;
        const zs::files::ReadResult read = zs::files::ReadRegularFile(path, 4096, text, error);
        if (read == zs::files::ReadResult::Failed) {
            error = "cannot read " + path + ": " + error;
            return "";
        }
        if (read != zs::files::ReadResult::Ok) text.clear(); // a device or a huge file: damaged
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        if (ValidInstallId(text)) return text;
        // The saves enciphered under the lost identifier will read as absent; keep the
        // file so that it can be looked at.
        std::string moveError;
        const std::string aside = zs::files::MoveAside(path, moveError);
        if (aside.empty()) {
            error = path + " is damaged and " + moveError;
            return "";
        }
        ZS_LOG_ERROR("install identifier %s is damaged; kept it as %s and made a new one", path.c_str(),
                     aside.c_str());
    }
    const std::string id = NewInstallId();
    if (!zs::files::WriteFileAtomic(path, id + "\n", error)) return "";
    return id;
}

bool LockDataDir(const std::string& dir, std::string& error) {
    State& s = S();
    if (s.lockFd >= 0 && s.lockedDir == dir) return true; // this process holds it already
    const std::string path = zs::files::Join(dir, kLockFile);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open the lock " + path + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        error = e == EWOULDBLOCK ? "the data folder " + dir + " is in use by another game; close it first"
                                 : "cannot lock the data folder " + dir + ": " + std::strerror(e);
        return false;
    }
    if (s.lockFd >= 0) ::close(s.lockFd);
    s.lockFd = fd;
    s.lockedDir = dir;
    return true;
}

std::string InstallIdFromStore(zs::SqliteStore& store, const std::string& dataDir, std::string& error) {
    const std::string path = zs::files::Join(dataDir, "install-id");
    const std::string copy = store.GetString(kInstallIdKey, "");
    if (!ValidInstallId(copy)) {
        // No copy yet (a store from before the copy, or a new one): the file decides, and
        // the store keeps it from now on.
        std::string id = LoadOrCreateInstallId(dataDir, error);
        if (id.empty()) return "";
        store.SetString(kInstallIdKey, id);
        if (!store.Flush()) ZS_LOG_WARN("install identifier: the copy in the store is not saved yet");
        return id;
    }
    // The store's copy wins: the guarded values were enciphered with it.
    std::string text, readError;
    const zs::files::ReadResult read = zs::files::ReadRegularFile(path, 4096, text, readError);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (read == zs::files::ReadResult::Ok && text == copy) return copy;
    if (read == zs::files::ReadResult::Failed) {
        error = "cannot read " + path + ": " + readError;
        return "";
    }
    if (read != zs::files::ReadResult::Missing) {
        std::string moveError;
        const std::string aside = zs::files::MoveAside(path, moveError);
        if (aside.empty()) {
            error = path + " differs from the store's copy and " + moveError;
            return "";
        }
        ZS_LOG_WARN("install identifier %s was damaged or replaced; kept it as %s and restored it from the store",
                    path.c_str(), aside.c_str());
    } else {
        ZS_LOG_WARN("install identifier %s was missing; restored it from the store", path.c_str());
    }
    if (!zs::files::WriteFileAtomic(path, copy + "\n", error)) return "";
    return copy;
}

// The guarded values read with `key`: true when they fail as a wrong key makes them fail,
// not as a hand edit does, so that loading would put defaults over the player's values.
// A one-character value checks against the key's first character alone, and a wrong key
// shares it one time in sixteen: the verdict rests on the longer values, where a wrong key
// fails nearly all and an edit only the few that were edited.
bool GuardedValuesFailAsUnderAnotherKey(const zs::SqliteStore& store, const std::string& key) {
    int shortGood = 0, shortBad = 0, longGood = 0, longBad = 0;
    for (const auto& [name, plain] : store.values()) {
        if (plain.empty()) continue;
        auto copy = store.values().find(name + "mh");
        if (copy == store.values().end() || copy->second.empty()) continue;
        const bool good = SaveLoadData::GiaiMaVigenere(copy->second, key) == plain;
        if (plain.size() >= 2) ++(good ? longGood : longBad);
        else ++(good ? shortGood : shortBad);
    }
    if (longGood + longBad > 0) return longBad >= 2 && longBad > longGood;
    return shortBad > 0 && shortGood == 0;
}

bool Open(zs::Engine& engine, const std::string& dataDirOption, std::string& error) {
    const std::string& fromSettings = GameSettings::Get().dataDir;
    const std::string dir = zs::files::ResolveDataDir(!dataDirOption.empty() ? dataDirOption : fromSettings);
    if (dir.empty()) {
        error = "no data directory: give --data-dir, or set XDG_DATA_HOME or HOME";
        return false;
    }
    if (!zs::files::EnsureDir(dir, error)) return false;
    // Two games on one folder would each write over the other's progress: the second one
    // stops here, before it reads or writes anything else.
    if (!LockDataDir(dir, error)) return false;
    if (const int stale = zs::files::RemoveStaleTemps(dir))
        ZS_LOG_INFO("removed %d temporary file(s) left in %s by an earlier game", stale, dir.c_str());
    const std::string storePath = zs::files::Join(dir, "prefs.db");
    auto store = zs::SqliteStore::Open(storePath, error);
    if (!store) return false;
    std::string id = InstallIdFromStore(*store, dir, error);
    if (id.empty()) return false;
    if (GuardedValuesFailAsUnderAnotherKey(*store, id.substr(0, 5))) {
        // Kept whole for the player (or support) to recover; the game starts from a new store
        // rather than writing defaults over the old one.
        store.reset();
        std::string moveError;
        const std::string aside = zs::files::MoveAside(storePath, moveError);
        if (aside.empty()) {
            error = "no saved value of " + storePath + " matches this install's identifier, and " + moveError;
            return false;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string side = storePath + suffix;
            if (zs::files::Exists(side)) zs::files::MoveAside(side, moveError);
        }
        const std::string message = "no saved value of " + storePath +
                                    " matches this install's identifier (install-id lost or replaced); kept the "
                                    "store as " + aside + " and started a new one";
        ZS_LOG_ERROR("%s", message.c_str());
        std::fprintf(stderr, "zanthor: %s\n", message.c_str());
        store = zs::SqliteStore::Open(storePath, error);
        if (!store) return false;
        store->SetString(kInstallIdKey, id);
        store->Flush();
    }
    engine.SetStore(std::move(store));
    S().dataDir = dir;
    S().deviceId = std::move(id);
    return true;
}

bool Start(zs::Engine& engine, const std::string& dataDirOption, std::string& error) {
    if (!Open(engine, dataDirOption, error)) return false;
    // A language picked in the list is saved as the start-up load reads it: guarded.
    Services::Get().languageSaves = {[] { return SavedLanguageCode(); }, [] { Modules::SaveCheckLanguage(); },
                                     [] { Modules::SaveSettingValue(); }};
    LoadDataGame();
    auto& handler = GameDataHandler::Instance();
    handler.SetDataDir(S().dataDir);
    handler.NoInternetLoadGameData();
    S().started = true;
    return true;
}

void LoadDataGame() {
    auto& engine = zs::Engine::Get();
    auto& store = engine.store();
    engine.time.timeScale = 1.0f;
    Modules::indexLanguage = 9;

    Modules::totalUseGame = std::max(0, store.GetInt("SaveTotalUseGame", 0));
    if (Modules::totalUseGame == 0) {
        // First launch: the free hoverboard and free key timers start now.
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    Modules::totalUseGame = std::min(Modules::totalUseGame + 1, kMaxLaunchCount);
    store.SetInt("SaveTotalUseGame", Modules::totalUseGame);
    store.Flush();

    Modules::LoadDataSave();

    if (!store.HasKey(Modules::UnlocKedUnicornCount)) store.SetInt(Modules::UnlocKedUnicornCount, 1);
    auto own = [](const std::string& code) {
        auto& list = Modules::listHeroUnlock;
        if (std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
    };
    // The all-characters pack adds the ten pack characters to those already owned; it
    // never takes away a character earned another way.
    if (store.GetString(Modules::AllUnicornsUnlocked, "false") == "true")
        for (int i = 1; i <= 10; ++i) {
            char code[8];
            std::snprintf(code, sizeof code, "%03d", i);
            own(code);
        }
    if (store.GetString(Modules::UnlockedUnicorn_2, "false") == "true") own("002");
    if (store.GetString(Modules::UnlockedUnicorn_5, "false") == "true") {
        Modules::Unicorn5Unlocked = true;
        own("005");
    }

    if (!store.HasKey(Modules::SurpriseGiftValue)) store.SetInt(Modules::SurpriseGiftValue, 1);
    Modules::surpriseGiftValue = store.GetInt(Modules::SurpriseGiftValue, 1);
    store.Flush();
}

void SaveAll() {
    if (!S().started) return;
    // The inventory totals once more, in one flush: each change saved them already, this
    // only guards against a caller that changed a total without saving.
    auto i = [](int v) { return std::to_string(v); };
    SaveLoadData::PutData("SaveScore", std::to_string(Modules::totalScore), true);
    SaveLoadData::PutData("SaveCoin", i(Modules::totalCoin), true);
    SaveLoadData::PutData("SaveKey", i(Modules::totalKey), true);
    SaveLoadData::PutData("SaveSkis", i(Modules::totalSkis), true);
    SaveLoadData::PutData("SaveHeadStart", i(Modules::totalHeadStart), true);
    SaveLoadData::PutData("SaveScoreBooster", i(Modules::totalScoreBooster), true);
    zs::Engine::Get().store().Flush();
    GameDataHandler::Instance().Save();
}
} // namespace Persistence
