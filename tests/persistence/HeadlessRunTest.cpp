// The game binary itself: two short headless runs on one data directory.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {
// Reads the prefs table straight through SQLite, independent of the game's own store code. A
// failed open or query gives an empty map, which the caller's first check then reports.
std::map<std::string, std::string> ReadPrefs(const fs::path& db) {
    std::map<std::string, std::string> out;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands back a handle even when the open fails, and it has to be closed
        // too.
        sqlite3_close(h);
        return out;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] =
                reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    // Statements are finalized before their connection is closed; finalizing a null one, left by a
    // failed prepare, does nothing.
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}
} // namespace

TEST(HeadlessRun, TwoRunsCountTwoLaunchesAndKeepTheGuardedInventory) {
    const fs::path dir = fs::temp_directory_path() / ("zs_persist_bin_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string cmd = std::string(ZANTHOR_BIN) + " --headless --frames 60 --data-dir " + dir.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // std::system waits for the command to end, so the two runs never overlap on the folder.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const auto prefs = ReadPrefs(dir / "prefs.db");
    ASSERT_TRUE(prefs.count("SaveTotalUseGame"));
    EXPECT_EQ(prefs.at("SaveTotalUseGame"), "2");
    for (const char* key : {"SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveScoreBooster", "SaveScore"}) {
        EXPECT_TRUE(prefs.count(key)) << key;
        // The key with "mh" added holds the enciphered copy that guards the value; without it the
        // value would read as absent.
        EXPECT_TRUE(prefs.count(std::string(key) + "mh")) << key;
    }
    EXPECT_TRUE(fs::exists(dir / "GameData.dat"));
    EXPECT_TRUE(fs::exists(dir / "install-id"));
    fs::remove_all(dir);
}
