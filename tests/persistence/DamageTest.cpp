// The saves under damage: a game-data file that is not a file, a lost or replaced install
// identifier, a second game on the folder, values at the ends of the int range, a disk that
// refuses writes, and what earlier games left behind.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "Fixture.h"
#include "FileText.h"
#include "persistence/Files.h"
#include "persistence/SaveHealth.h"
#include "persistence/SqliteStore.h"

namespace {
// symlink_status doesn't follow links, so a link to a regular file counts as not regular. The
// tests rely on this to see that a link was replaced by a real file.
bool IsRegular(const fs::path& p) { return fs::is_regular_file(fs::symlink_status(p)); }

// Adds a real folder to the base fixture, whose engine keeps its store in memory. Some tests point
// GameDataHandler at the folder alone, others go through Restart for a whole start, and one uses
// just the memory store.
class DamageTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        dir = ScratchDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The failure count belongs to the process, not to a test, so it is cleared before each
        // one.
        SaveHealth::Reset();
    }
    // The base lets go of persistence and the engine first, so the folder is deleted only after
    // its users are gone.
    void TearDown() override {
        SaveTest::TearDown();
        fs::remove_all(dir);
    }
    // A new process of the game on `dir`: fresh engine, state and handler.
    bool Restart(std::string& error) {
        // Persistence is reset before its engine is replaced, the same order as in the base
        // TearDown. With the handler and Modules cleared as well, whatever a test reads after
        // Start came from the disk or is a default.
        Persistence::Reset();
        GameDataHandler::Instance().Reset();
        Modules::ResetToDefaults();
        engine = std::make_unique<zs::Engine>(&clock);
        return Persistence::Start(*engine, dir.string(), error);
    }
    // Leaves a folder with saved progress: SaveCoin puts the value in the store and SaveAll brings
    // everything to disk, so a later Restart can find it.
    void StartWithCoins(int coins) {
        std::string error;
        ASSERT_TRUE(Restart(error)) << error;
        Modules::totalCoin = coins;
        Modules::SaveCoin();
        Persistence::SaveAll();
    }
    fs::path dir;
};
} // namespace

TEST_F(DamageTest, AGameDataFileThatIsNotARecordIsKeptAsideAndPlayStartsFresh) {
    struct Case {
        const char* name;
        // Puts the damaged entry at the path given, which doesn't exist yet when this is called.
        std::function<void(const fs::path&)> make;
    };
    // The 5 MiB case is well-formed JSON, so its size alone must get it refused. The folder case
    // has something inside it, so it can't be removed as an empty one would be.
    const Case cases[] = {
        {"a pipe (would hang a read)", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero (endless)", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a file of 5 MiB", [](const fs::path& p) { test::WriteAll(p, "{\"x\":\"" + std::string(5u << 20, 'a') + "\"}"); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }},
        {"broken JSON", [](const fs::path& p) { test::WriteAll(p, "{\"userPlayCount\": 3,"); }},
    };
    for (const Case& c : cases) {
        // Each case gets an empty folder, or the ".bad" entry of the case before would satisfy the
        // check below.
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path file = dir / "GameData.dat";
        c.make(file);
        auto& h = GameDataHandler::Instance();
        // The handler is a single shared instance and would otherwise carry the previous case's
        // record into this one.
        h.Reset();
        h.SetDataDir(dir.string());
        h.NoInternetLoadGameData();
        // Equal to a default-constructed record: nothing of the damaged entry may leak into the
        // fields.
        EXPECT_EQ(h.GameData, GameData{}) << c.name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "GameData.dat.bad"))) << c.name;
        EXPECT_TRUE(IsRegular(file)) << c.name << ": a fresh record is written in its place";
    }
}

TEST_F(DamageTest, ALinkedRecordIsReadThroughAndItsTargetIsLeftAlone) {
    const fs::path elsewhere = dir / "elsewhere.json";
    GameData d;
    d.userPlayCount = 41;
    test::WriteAll(elsewhere, d.ToJson());
    fs::create_symlink(elsewhere, dir / "GameData.dat");
    auto& h = GameDataHandler::Instance();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    EXPECT_EQ(h.GameData.userPlayCount, 41);
    h.GameData.userPlayCount = 42;
    // Saving must replace the link itself with a regular file. Writing through it would change the
    // target, which has to keep its 41.
    ASSERT_TRUE(h.Save());
    EXPECT_TRUE(IsRegular(dir / "GameData.dat"));
    EXPECT_NE(test::ReadAll(elsewhere).find("41"), std::string::npos);
}

TEST_F(DamageTest, FieldsOfALaterVersionSurviveARewrite) {
    // Two fields beyond the one read back, one nested and one plain, must come through a load and
    // a save.
    test::WriteAll(dir / "GameData.dat", R"({"userPlayCount": 5, "LaterField": {"kept": [1, 2]}, "AnotherOne": "x"})");
    auto& h = GameDataHandler::Instance();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    EXPECT_EQ(h.GameData.userPlayCount, 5);
    ASSERT_TRUE(h.Save());
    const std::string text = test::ReadAll(dir / "GameData.dat");
    // The nested field is looked for by name only, while the plain one is matched with its value
    // and the single space after the colon, so that spacing is pinned too.
    EXPECT_NE(text.find("\"LaterField\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"AnotherOne\": \"x\""), std::string::npos) << text;
}

TEST_F(DamageTest, ADamagedInstallIdIsRestoredFromTheStoreAndNoProgressIsLost) {
    struct Case {
        const char* name;
        // Receives the current identifier so that a case can write a changed form of it, such as
        // its first three characters.
        std::function<void(const fs::path&, const std::string& id)> damage;
    };
    const Case cases[] = {
        {"deleted", [](const fs::path& p, const std::string&) { fs::remove(p); }},
        {"truncated", [](const fs::path& p, const std::string& id) { test::WriteAll(p, id.substr(0, 3)); }},
        {"with a byte-order mark", [](const fs::path& p, const std::string& id) { test::WriteAll(p, "\xEF\xBB\xBF" + id + "\n"); }},
        {"replaced by another", [](const fs::path& p, const std::string&) {
             // Well-formed but different, so its form can't give it away: the store's copy has to
             // win over the file.
             test::WriteAll(p, "0badc0de-0000-4000-8000-000000000000\n");
         }},
        {"a link to /dev/zero", [](const fs::path& p, const std::string&) {
             // The file must go first, because create_symlink fails on a path that already exists.
             fs::remove(p);
             fs::create_symlink("/dev/zero", p);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        StartWithCoins(5604);
        // Read from the running game before the damage, as the value the next start must come back
        // to.
        const std::string id = Persistence::DeviceId();
        c.damage(dir / "install-id", id);
        std::string error;
        ASSERT_TRUE(Restart(error)) << c.name << ": " << error;
        EXPECT_EQ(Persistence::DeviceId(), id) << c.name;
        // Coins are a guarded value, checked with a key taken from the identifier. Under another
        // identifier they would read as their default instead of 5604.
        EXPECT_EQ(Modules::totalCoin, 5604) << c.name;
        // The file is rewritten as exactly the identifier and a newline, so the byte-order mark
        // and the link are both gone.
        EXPECT_EQ(test::ReadAll(dir / "install-id"), id + "\n") << c.name;
        EXPECT_FALSE(fs::exists(dir / "prefs.db.bad")) << c.name;
    }
}

TEST_F(DamageTest, AStoreWhoseGuardedValuesAllFailIsKeptAsideBeforeAnyWrite) {
    StartWithCoins(5604);
    // A store from before it kept the identifier, and the identifier lost.
    engine->store().DeleteKey("InstallId");
    // Brings the deletion to disk, so that the next start doesn't find the identifier in the
    // store.
    ASSERT_TRUE(engine->store().Flush());
    const std::string before = test::ReadAll(dir / "prefs.db");
    // With both copies gone the next start makes a new identifier and so a new key, under which
    // the old guarded values all fail their check.
    fs::remove(dir / "install-id");
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Restart(error)) << error;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("prefs.db.bad"), std::string::npos) << log;
    EXPECT_EQ(Modules::totalCoin, 0); // a new store's default
    // Persistence and the engine with its store are released before the set-aside store is opened
    // on its own.
    Persistence::Reset();
    engine.reset();
    // The old store is whole: its coins still read under the old key.
    auto old = zs::SqliteStore::Open((dir / "prefs.db.bad").string(), error);
    ASSERT_TRUE(old) << error;
    // A guarded value is kept as plain text beside its enciphered copy, so a raw read is enough to
    // see it.
    EXPECT_EQ(old->GetString("SaveCoin"), "5604");
}

TEST_F(DamageTest, OneEditedGuardedValueReadsAsItsDefaultWithOneLogLine) {
    Put("SaveCoin", "300");
    Put("SaveKey", "9");
    // A raw write changes the value but leaves its enciphered copy at "9", so the two disagree.
    store().SetString("SaveKey", "99"); // edited by hand
    testing::internal::CaptureStderr();
    Modules::LoadDataSave();
    // The second load meets the same bad value again and must add no second log line.
    Modules::LoadDataSave();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Modules::totalCoin, 300);
    EXPECT_EQ(Modules::totalKey, 1);
    size_t lines = 0;
    // Counts occurrences by searching on from one character past the last hit, until find reports
    // npos.
    for (size_t at = log.find("SaveKey fails"); at != std::string::npos; at = log.find("SaveKey fails", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_EQ(log.find("SaveCoin fails"), std::string::npos) << log;
}

TEST_F(DamageTest, ASecondProcessHoldingTheLockStopsTheStartTouchingNothing) {
    // Two pipes keep the processes in step: the child reports on "ready" that it holds the lock,
    // then waits on "release" until the parent has made its checks.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit on its paths, so it never returns into the test framework or
    // runs a TearDown that would delete the folder the parent is using.
    if (pid == 0) {
        const int fd = ::open((dir / "lock").c_str(), O_RDWR | O_CREAT, 0600);
        const char ok = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'k' : 'x';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(3);
        char c;
        (void)!::read(release[0], &c, 1); // until the parent is done
        ::_exit(0);
    }
    char got = 0;
    // Blocks until the child has tried for the lock. It answers 'k' when it holds it and 'x' when
    // it couldn't, so Restart is never tried too early.
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ASSERT_EQ(got, 'k');
    std::string error;
    EXPECT_FALSE(Restart(error));
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    // The refused start must have created none of these. The lock file isn't in the list because
    // the child made it.
    for (const char* name : {"prefs.db", "install-id", "GameData.dat"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
    (void)!::write(release[1], "g", 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The kernel drops the child's lock when it exits, and waitpid has returned by now, so this
    // start can't race with it.
    ASSERT_TRUE(Restart(error)) << "free again once the other game is gone: " << error;
}

TEST_F(DamageTest, ScoresAndTotalsStayWholeAtTheEndsOfTheRange) {
    struct Case {
        double score;
        int best;
    };
    // 16777217 is 2^24 + 1, the first whole number a float can't hold, so it shows a trip through
    // float as 16777216. 2147483647 is INT_MAX itself, 1e30 must clamp to it, and 512.4 rounds to
    // 512.
    const Case cases[] = {{16777217, 16777217}, {2147483647.0, INT_MAX}, {1e30, INT_MAX}, {512.4, 512}};
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(Restart(error)) << error;
        Modules::totalScore = Modules::RoundScore(c.score);
        // Already the largest int, so one coin more or a detour through float on the way to disk
        // would show.
        Modules::totalCoin = INT_MAX;
        Modules::SaveScore();
        Modules::SaveCoin();
        Persistence::SaveAll();
        ASSERT_TRUE(Restart(error)) << error;
        EXPECT_EQ(Modules::totalScore, c.best) << c.score;
        EXPECT_EQ(Modules::totalCoin, INT_MAX);
        ASSERT_TRUE(Restart(error)) << error; // and once more: nothing shrinks on the way
        EXPECT_EQ(Modules::totalScore, c.best) << c.score;
    }
}

TEST_F(DamageTest, AFailingDiskIsToldOnceAndEachSaveTriesAgain) {
    auto& h = GameDataHandler::Instance();
    h.SetDataDir((dir / "gone").string()); // a folder that does not exist: every write fails
    h.NoInternetLoadGameData();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(h.Save());
    // One message covers the load and the five failed saves after it.
    EXPECT_EQ(SaveHealth::Told(), 1);
    EXPECT_TRUE(SaveHealth::LastFailed());
    fs::create_directories(dir / "gone");
    // The same handler succeeds once the folder exists: an earlier failure doesn't turn saving
    // off, and a success clears the failed state.
    EXPECT_TRUE(h.Save());
    EXPECT_FALSE(SaveHealth::LastFailed());
}

TEST_F(DamageTest, WhatEarlierGamesLeftIsTidiedAtStart) {
    test::WriteAll(dir / "GameData.dat.tmp.999999", "half a record");
    // Zero bytes, so there is no store to keep; the start has to say so in the log and go on.
    test::WriteAll(dir / "prefs.db", ""); // a store cut to nothing
    std::string error;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Restart(error)) << error;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(dir / "GameData.dat.tmp.999999"));
    EXPECT_NE(log.find("is empty (0 bytes)"), std::string::npos) << log;
    for (const char* name : {"prefs.db", "install-id", "GameData.dat", "lock"}) {
        struct stat st{};
        ASSERT_EQ(::stat((dir / name).c_str(), &st), 0) << name;
        // The mask leaves just the permission bits: the owner may read and write, nobody else has
        // access.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

// A first start on a new folder makes its files one after the other (the store, the
// identifier through a temporary file, the store's copy of it, the game record); the soak
// kills there only once per folder, so each point a kill can stop it at is made here. The
// next start must take the folder as it is: nothing kept aside as damaged, nothing left
// half-made, the identifier settled in both places, and a progress already saved kept.
TEST_F(DamageTest, AFirstStartCutShortAtAnyStepLeavesAFolderThatStartsClean) {
    struct Case {
        const char* name;
        int coins; // saved by the first start before the cut (0: none)
        // Turns the folder of a finished first start back into what a kill at the named step would
        // have left.
        std::function<void(const fs::path&)> cut;
    };
    // An empty file stands for a store that was created but never flushed. The finished one is
    // removed first, so none of its content remains.
    const auto emptyStore = [](const fs::path& d) {
        fs::remove(d / "prefs.db");
        test::WriteAll(d / "prefs.db", "");
    };
    const Case cases[] = {
        {"the store made, nothing in it yet", 0, [&](const fs::path& d) {
             for (const char* f : {"install-id", "GameData.dat"}) fs::remove(d / f);
             emptyStore(d);
         }},
        {"the identifier's temporary file written, not renamed", 0, [&](const fs::path& d) {
             // Moved rather than rewritten, so the temporary file holds a whole, valid identifier
             // that never got its final name.
             fs::rename(d / "install-id", d / "install-id.tmp.999998");
             fs::remove(d / "GameData.dat");
             emptyStore(d);
         }},
        {"the identifier's temporary file cut short", 0, [&](const fs::path& d) {
             fs::remove(d / "install-id");
             test::WriteAll(d / "install-id.tmp.999998", "3f2a");
             fs::remove(d / "GameData.dat");
             emptyStore(d);
         }},
        {"the identifier in place, the store's copy not flushed", 0, [&](const fs::path& d) {
             fs::remove(d / "GameData.dat");
             emptyStore(d);
         }},
        {"the store saved, the game record never written", 4100, [](const fs::path& d) {
             fs::rename(d / "GameData.dat", d / "GameData.dat.tmp.999998");
         }},
        {"the game record's temporary file cut short", 4100, [](const fs::path& d) {
             fs::remove(d / "GameData.dat");
             test::WriteAll(d / "GameData.dat.tmp.999998", "{\"userPlayCount\": ");
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        StartWithCoins(c.coins);
        // The game lets go of the folder before the cut, so that files aren't moved or removed
        // under an open store.
        Persistence::Reset();
        engine.reset();
        c.cut(dir);
        std::string error;
        ASSERT_TRUE(Restart(error)) << c.name << ": " << error;
        // Taken after the first restart, since a cut can leave no identifier and a new one is then
        // made. What must hold is that the second restart keeps it.
        const std::string id = Persistence::DeviceId();
        // Coins live in the store, not in the game record, so the 4100 must survive the cases that
        // lose GameData.dat.
        EXPECT_EQ(Modules::totalCoin, c.coins) << c.name;
        ASSERT_TRUE(Restart(error)) << c.name << ": " << error;
        EXPECT_EQ(Persistence::DeviceId(), id) << c.name << ": the identifier changed on the next start";
        EXPECT_EQ(test::ReadAll(dir / "install-id"), id + "\n") << c.name;
        EXPECT_EQ(engine->store().GetString("InstallId"), id) << c.name;
        EXPECT_EQ(Modules::totalCoin, c.coins) << c.name;
        // Goes through the whole folder rather than known names, so any set-aside or temporary
        // file left behind is caught.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".bad"), std::string::npos) << c.name << ": " << name;
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << c.name << ": " << name;
        }
    }
}
