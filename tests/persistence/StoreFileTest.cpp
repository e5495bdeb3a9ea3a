// The device store and the game-data file on disk: reopening, damage, and a process
// killed right after a save.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "Fixture.h"
#include "FileText.h"
#include "persistence/Files.h"
#include "persistence/SqliteStore.h"

namespace {
// Runs `body` in a child process that reports "saved" through a pipe and then waits;
// the parent kills it with SIGKILL as soon as the report arrives.
void RunAndKillAfterSave(const std::function<void()>& body) {
    // The pipe is what orders the two processes: the parent blocks in read until the child has
    // written its byte, which happens only after `body` has returned.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // After the fork the child works on its own copy of memory. Whatever `body` changes in
    // captured objects stays unseen in the parent, so a test that later finds the new values must
    // have read them from disk.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        // The parent can't see a failed assertion made in the child, so a body signals failure by
        // calling ::_exit. The pipe then closes without a byte.
        body();
        const char ok = 'k';
        // _exit, unlike exit, runs no atexit handlers or static destructors, so the child can't go
        // on to clean up the state it shares on disk with the parent.
        if (::write(fds[1], &ok, 1) != 1) ::_exit(3);
        for (;;) ::pause();
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now. If it were still open, read would wait
    // forever for a child that died without reporting; with it closed, read returns 0 and the
    // assertion fails.
    char got = 0;
    ASSERT_EQ(::read(fds[0], &got, 1), 1);
    ::close(fds[0]);
    ::kill(pid, SIGKILL);
    // Waiting here also makes sure the child is gone, with its descriptors and file locks, before
    // the caller opens the same files.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}
} // namespace

// Each block ends by destroying its store, so the next Open has to get its values from the file.
// The three opens check set and delete, then typed reads, then a clear followed by a set.
TEST(SqliteStore, ValuesDeletesAndClearSurviveReopening) {
    const fs::path dir = ScratchDir("reopen");
    const std::string path = (dir / "prefs.db").string();
    std::string error;
    {
        auto s = zs::SqliteStore::Open(path, error);
        ASSERT_TRUE(s) << error;
        s->SetInt("SaveTotalUseGame", 3);
        s->SetString("SaveBodyHero", "007");
        // The quote and the SQL text must come back as plain characters; a value pasted into a
        // statement would break the statement or run as part of it.
        s->SetString("Name", "it's; DROP TABLE prefs;--");
        s->SetString("Gone", "x");
        // Flushing before the delete puts "Gone" into the file first, so the second flush has to
        // remove a stored row and not just forget a pending one.
        ASSERT_TRUE(s->Flush());
        s->DeleteKey("Gone");
        ASSERT_TRUE(s->Flush());
    }
    {
        auto s = zs::SqliteStore::Open(path, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->GetInt("SaveTotalUseGame"), 3);
        EXPECT_EQ(s->GetString("SaveBodyHero"), "007");
        EXPECT_EQ(s->GetString("Name"), "it's; DROP TABLE prefs;--");
        EXPECT_FALSE(s->HasKey("Gone"));
        // The same stored text serves both kinds of read: "007" keeps its zeros as a string and
        // gives 7 as a number.
        EXPECT_EQ(s->GetInt("SaveBodyHero", -1), 7);
        EXPECT_EQ(s->GetInt("Name", -1), -1); // not a number: the default
        // The clear and the later set go out in one flush, and their order counts: the clear must
        // remove the earlier keys without taking "After" with it, which leaves a size of 1.
        s->DeleteAll();
        s->SetString("After", "1");
        ASSERT_TRUE(s->Flush());
    }
    auto s = zs::SqliteStore::Open(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->size(), 1u);
    EXPECT_TRUE(s->HasKey("After"));
    fs::remove_all(dir);
}

// A read into the caller's string, in both stores: each read leaves exactly the stored text
// (no tail of a longer one before), an absent key an empty string and false.
TEST(SqliteStore, ReadsIntoKeptRoomLeaveOnlyTheStoredText) {
    const fs::path dir = ScratchDir("into");
    std::string error;
    auto sqlite = zs::SqliteStore::Open((dir / "prefs.db").string(), error);
    ASSERT_TRUE(sqlite) << error;
    zs::MemoryStore memory;
    // Both stores are driven through the shared interface, so they are held to the same results.
    for (zs::IKeyValueStore* s :
         {static_cast<zs::IKeyValueStore*>(sqlite.get()), static_cast<zs::IKeyValueStore*>(&memory)}) {
        s->SetString("Long", std::string(100, 'x'));
        s->SetString("Short", "ab");
        s->SetString("Empty", "");
        // One string is reused for all the reads of a store. After the 100 x's, reading "ab" must
        // also shorten it, or 98 x's would remain. "Absent" follows "ab" to show that a miss
        // clears the text.
        std::string out;
        const struct {
            const char* key;
            bool present;
            std::string text;
        } reads[] = {{"Long", true, std::string(100, 'x')}, {"Short", true, "ab"}, {"Absent", false, ""},
                     {"Long", true, std::string(100, 'x')}, {"Empty", true, ""},   {"Short", true, "ab"}};
        for (const auto& r : reads) {
            // "Empty" and "Absent" both leave an empty string; only the returned flag tells a
            // stored empty value from a missing key.
            EXPECT_EQ(s->GetStringInto(r.key, out), r.present) << r.key;
            EXPECT_EQ(out, r.text) << r.key;
            EXPECT_EQ(out, s->GetString(r.key)) << r.key;
        }
    }
    fs::remove_all(dir);
}

// New keys take rows made at open; a deleted key's row goes back and serves another key.
// Whatever the order, the file ends holding exactly the keys set and never a spare row.
TEST(SqliteStore, RowsMadeAtOpenHoldOnlyWhatWasSet) {
    const fs::path dir = ScratchDir("spare");
    const std::string path = (dir / "prefs.db").string();
    std::string error;
    std::map<std::string, std::string> expected;
    {
        auto s = zs::SqliteStore::Open(path, error);
        ASSERT_TRUE(s) << error;
        // The number of spare rows is asked of the store, not fixed here, so the test still runs
        // past the end of them if that number changes. It must be above zero or no prepared row
        // would be tried.
        const size_t spare = s->spareRows();
        ASSERT_GT(spare, 0u);
        const std::string longKey(100, 'k'), longValue(300, 'v');
        struct Step {
            const char* op; // "set" or "del"
            std::string key, value;
        } steps[] = {
            {"set", "SaveCoin", "250"},       {"set", "SaveCoinmh", longValue}, {"del", "SaveCoinmh", ""},
            {"set", "Fresh", "1"},            {"set", longKey, "2"},            {"set", "SaveCoin", "9"},
            {"del", "NeverSet", ""},          {"set", "Empty", ""},             {"del", "Fresh", ""},
            {"set", "Reused", "after a delete"},
        };
        // `expected` is a plain map that follows the same steps. After the ten steps it holds four
        // keys: SaveCoin as 9, the 100-character key, Empty and Reused. SaveCoinmh and Fresh were
        // set and deleted again, and NeverSet never existed.
        for (const Step& st : steps) {
            if (std::string(st.op) == "set") {
                s->SetString(st.key, st.value);
                expected[st.key] = st.value;
            } else {
                s->DeleteKey(st.key);
                expected.erase(st.key);
            }
            // Comparing the whole map after each step, not just at the end, ties a leaked spare
            // row or a stale value in a reused row to the step that caused it.
            EXPECT_EQ(s->values(), expected) << st.op << " " << st.key;
        }
        // More new keys than rows were made: the rest come from the heap, the same way.
        for (size_t i = 0; i < spare + 5; ++i) {
            const std::string k = "Key" + std::to_string(i);
            s->SetString(k, std::to_string(i * 7));
            expected[k] = std::to_string(i * 7);
        }
        // The loop set five keys more than there were spare rows at open, so none can be left.
        EXPECT_EQ(s->spareRows(), 0u);
        ASSERT_TRUE(s->Flush());
    }
    // The first store is closed by now, so this comparison covers what reached the file: the four
    // earlier keys and all the numbered ones.
    auto s = zs::SqliteStore::Open(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->values(), expected);
    fs::remove_all(dir);
}

// Open is expected to treat unreadable content as damage: it moves the file to a free name,
// reports that name through movedAside and returns an empty, working store.
TEST(SqliteStore, DamagedFileIsKeptAsideAndAFreshStoreMade) {
    const fs::path dir = ScratchDir("damaged");
    const fs::path path = dir / "prefs.db";
    // A real store, to damage in several ways.
    std::string error;
    {
        auto s = zs::SqliteStore::Open(path.string(), error);
        ASSERT_TRUE(s) << error;
        // The values alone take 400 x 100 = 40,000 bytes, so the file spans many pages and both
        // the cut and the overwritten page hit real data.
        for (int i = 0; i < 400; ++i) s->SetString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(s->Flush());
    }
    // Read only after the block has closed the store. In write-ahead mode, recent pages can sit in
    // the separate -wal file until the last connection closes.
    const std::string good = test::ReadAll(path);
    ASSERT_GT(good.size(), 8192u);
    // The file is in write-ahead mode (header bytes 18 and 19 are 2).
    EXPECT_EQ(good[18], 2);
    EXPECT_EQ(good[19], 2);
    // The first page stays intact, so the file still starts like a valid database and the damage
    // shows only to a check that looks past the header.
    std::string scribbled = good;
    // The header of the second page: its kind and its cell pointers become nonsense.
    for (size_t i = 4096; i < 4096 + 64; ++i) scribbled[i] = '\x5a';
    const std::string damages[] = {
        "this is not a database, just a player's hand edit\n",
        good.substr(0, good.size() / 2), // cut short
        scribbled,                       // pages overwritten
    };
    for (const auto& bad : damages) {
        // Emptying the directory also removes the -wal and -shm files of the previous round, which
        // SQLite would otherwise pair with the new damaged file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        test::WriteAll(path, bad);
        // With prefs.db.bad already taken, the damaged file must go to prefs.db.bad.1, and the
        // older file must not be overwritten.
        test::WriteAll(dir / "prefs.db.bad", "an older bad file");
        auto s = zs::SqliteStore::Open(path.string(), error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->size(), 0u);
        EXPECT_EQ(s->movedAside(), (dir / "prefs.db.bad.1").string());
        EXPECT_TRUE(test::ReadAll(dir / "prefs.db.bad.1") == bad) << "the damaged file was not kept whole";
        EXPECT_EQ(test::ReadAll(dir / "prefs.db.bad"), "an older bad file");
        // The replacement must accept and flush values, not merely open.
        s->SetInt("k", 1);
        EXPECT_TRUE(s->Flush());
    }
    fs::remove_all(dir);
}

// A guarded value has a companion key with "mh" appended, as SaveCoin has SaveCoinmh. Deleting one
// variable must remove both keys and leave other keys alone; deleting all must leave neither kind.
TEST_F(SaveTest, DeleteAllRemovesPlainAndGuardedKeys) {
    Put("SaveCoin", "5");
    store().SetInt("SaveTotalUseGame", 4);
    SaveLoadData::DeleteVar("SaveCoin");
    EXPECT_FALSE(store().HasKey("SaveCoin") || store().HasKey("SaveCoinmh"));
    EXPECT_TRUE(store().HasKey("SaveTotalUseGame"));
    Put("SaveKey", "5");
    SaveLoadData::DeleteAllVar();
    EXPECT_FALSE(store().HasKey("SaveTotalUseGame") || store().HasKey("SaveKey") || store().HasKey("SaveKeymh"));
}

// This is the opposite case to a damaged file: when the path can't be opened at all, Open returns
// null with an error text and moves nothing aside.
TEST(SqliteStore, FileThatCannotBeOpenedIsLeftAlone) {
    const fs::path dir = ScratchDir("unopenable");
    const fs::path path = dir / "prefs.db";
    fs::create_directories(path / "keep"); // a directory where the store should be
    std::string error;
    EXPECT_FALSE(zs::SqliteStore::Open(path.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(path / "keep"));
    EXPECT_FALSE(fs::exists(dir / "prefs.db.bad"));
    fs::remove_all(dir);
}

TEST(SqliteStore, FlushedValuesSurviveAKilledProcess) {
    const fs::path dir = ScratchDir("killstore");
    const std::string path = (dir / "prefs.db").string();
    RunAndKillAfterSave([&] {
        std::string error;
        auto s = zs::SqliteStore::Open(path, error);
        // Inside the child a failure has to end the process; the parent then gets no byte and its
        // own assertion fails.
        if (!s) ::_exit(2);
        s->SetInt("SaveCoin", 4321);
        s->SetString("SaveCoinmh", "copy");
        if (!s->Flush()) ::_exit(2);
        s->SetInt("Unflushed", 1); // not durable until the next flush
        // Without the release, the store would be destroyed when the lambda returns, before the
        // kill, and its closing flush could write "Unflushed".
        s.release();               // a killed process runs no destructor either
    });
    std::string error;
    auto s = zs::SqliteStore::Open(path, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->GetInt("SaveCoin"), 4321);
    EXPECT_EQ(s->GetString("SaveCoinmh"), "copy");
    EXPECT_FALSE(s->HasKey("Unflushed"));
    // A kill leaves the write-ahead files behind. Reopening must recover from them and not take
    // them for damage.
    EXPECT_TRUE(s->movedAside().empty());
    fs::remove_all(dir);
}

TEST_F(SaveTest, GameDataSurvivesAKilledProcess) {
    const fs::path dir = ScratchDir("killgamedata");
    auto& h = GameDataHandler::Instance();
    h.SetDataDir(dir.string());
    // Loading before the fork gives the child a ready handler with its directory set, so its body
    // only has to change fields and save.
    h.NoInternetLoadGameData();
    RunAndKillAfterSave([&] {
        h.GameData.userPlayCount = 77;
        h.GameData.MissionsTargets[4] = 300;
        if (!h.Save()) ::_exit(2);
    });
    // The parent's record never saw the child's changes. Reset, then the directory, then the load:
    // 77 and 300 can only come from the file.
    h.Reset();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    EXPECT_EQ(h.GameData.userPlayCount, 77);
    EXPECT_EQ(h.GameData.MissionsTargets[4], 300);
    // Any other name in the directory, such as a temporary file left by the save, fails here.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "GameData.dat");
    fs::remove_all(dir);
}

TEST_F(SaveTest, GameDataKeepsEveryFieldThroughTheFile) {
    const fs::path dir = ScratchDir("roundtrip");
    auto& h = GameDataHandler::Instance();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    EXPECT_EQ(h.GameData, GameData{});
    // A field that the writer or reader drops comes back with its default and breaks the final
    // comparison, provided the value set here differs from that default. A field added to GameData
    // needs a line here too.
    GameData d;
    d.NoadsPurchased = d.isPromoCodeApplied = d.isRated = d.allUnicornsUnlocked = true;
    d.userPlayCount = 12;
    d.unlockedUnicornCount = 4;
    // The lists changed by index each use a different index, so two lists swapped in the file or
    // an entry that moved would show.
    d.MissionAchievedStatus[0] = 1;
    d.PreviousMissionData = {3, 9, 17};
    d.MissionsCollectedTimes[17] = 2;
    d.MissionsCollectingData[1] = 5;
    d.MissionsTargets[2] = 30;
    d.MissionsRewards[3] = 150;
    d.MissionsType[4] = 7;
    d.MissionsData[5] = 6;
    d.MissionSkipButtonData[6] = 1;
    d.MissionSkipButtonShowData[7] = 1;
    d.MissionCompleted = 9;
    d.FirstPlay = false;
    d.MissionsAlloted = d.RandomGiftAvailable = d.mSpinWheelUnlocked = d.IsSubscription50Purchased = true;
    d.RandomGift = 3;
    d.PurchasedNonConsumableProducts = {"noads", "pack5"};
    d.SubScriptionExpiryDate = "2027-01-01T00:00:00";
    d.GoldSubScriptionExpiryDate = "g";
    d.DiamondSubScriptionExpiryDate = "d";
    d.PlatinumSubScriptionExpiryDate = "p";
    d.lastBenfitGivenDate = "2026-12-22T10:00:00";
    d.GoldlastBenfitGivenDate = "gl";
    d.DiamondlastBenfitGivenDate = "dl";
    d.PlatinumlastBenfitGivenDate = "Né \"quoted\"";
    d.SubscriptionType = 2;
    // The empty second entry must survive as an entry: the list has to come back with two items,
    // not one.
    d.miniMoregames = {"a", ""};
    d.miniMoregamesVersion = 5;
    d.MissionBarRewardPending = true;
    h.GameData = d;
    ASSERT_TRUE(h.Save());
    h.Reset();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    EXPECT_EQ(h.GameData, d);
    fs::remove_all(dir);
}

TEST_F(SaveTest, TruncatedGameDataIsKeptAsideAndAFreshRecordWritten) {
    const fs::path dir = ScratchDir("truncated");
    auto& h = GameDataHandler::Instance();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    h.GameData.userPlayCount = 5;
    ASSERT_TRUE(h.Save());
    const std::string whole = test::ReadAll(dir / "GameData.dat");
    // Half of the text has lost its closing brace, so it can't be parsed as a JSON object.
    const std::string cut = whole.substr(0, whole.size() / 2);
    test::WriteAll(dir / "GameData.dat", cut);

    h.Reset();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    EXPECT_EQ(h.GameData, GameData{});
    EXPECT_EQ(test::ReadAll(dir / "GameData.dat.bad"), cut);
    GameData reread;
    std::vector<std::string> problems;
    // The file is parsed again directly, because defaults in memory alone would not prove that a
    // good record replaced the cut one on disk.
    ASSERT_TRUE(GameData::FromJson(test::ReadAll(dir / "GameData.dat"), reread, problems));
    EXPECT_TRUE(problems.empty());
    fs::remove_all(dir);
}

TEST_F(SaveTest, WrongLengthArraysAreRepairedOnLoad) {
    const fs::path dir = ScratchDir("repair");
    GameData d;
    // Three entries where the record has eighteen, and below it four where it has three: one list
    // too short and one too long.
    d.MissionsTargets = {1, 2, 3};
    d.PreviousMissionData = {4, 5, 6, 7};
    d.MissionsRewards[0] = 250;
    d.userPlayCount = 8;
    test::WriteAll(dir / "GameData.dat", d.ToJson());
    auto& h = GameDataHandler::Instance();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    // A list of the wrong length is replaced whole, not padded or cut: {1, 2, 3} becomes eighteen
    // zeros and {4, 5, 6, 7} becomes three times -1. Fields of the right shape keep their values,
    // as 250 and 8 show.
    EXPECT_EQ(h.GameData.MissionsTargets, std::vector<int>(18, 0));
    EXPECT_EQ(h.GameData.PreviousMissionData, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(h.GameData.MissionsRewards[0], 250);
    EXPECT_EQ(h.GameData.userPlayCount, 8);
    // The repair is written back at once.
    GameData onDisk;
    std::vector<std::string> problems;
    ASSERT_TRUE(GameData::FromJson(test::ReadAll(dir / "GameData.dat"), onDisk, problems));
    EXPECT_EQ(onDisk, h.GameData);
    fs::remove_all(dir);
}

TEST_F(SaveTest, AGameDataFolderIsKeptAsideWholeNeverWrittenInto) {
    const fs::path dir = ScratchDir("unreadable");
    // The folder holds a subfolder so that the test can tell a move with its contents from a fresh
    // folder under the new name.
    fs::create_directories(dir / "GameData.dat" / "inside");
    auto& h = GameDataHandler::Instance();
    h.SetDataDir(dir.string());
    h.NoInternetLoadGameData();
    EXPECT_EQ(h.GameData, GameData{});
    EXPECT_TRUE(fs::is_directory(dir / "GameData.dat.bad" / "inside"));
    EXPECT_TRUE(fs::is_regular_file(dir / "GameData.dat"));
    fs::remove_all(dir);
}

TEST_F(SaveTest, StartOpensTheDataDirectoryAndSaveAllKeepsTheRecord) {
    // The two inner levels don't exist yet, so Start has to create the whole path.
    const fs::path dir = ScratchDir("start") / "nested" / "data";
    std::string error;
    ASSERT_TRUE(Persistence::Start(*engine, dir.string(), error)) << error;
    EXPECT_TRUE(fs::exists(dir / "prefs.db"));
    EXPECT_TRUE(fs::exists(dir / "GameData.dat"));
    const std::string id = Persistence::DeviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(SaveLoadData::khoaBiMat, id.substr(0, 5));
    Modules::totalCoin = 640;
    GameDataHandler::Instance().GameData.userPlayCount = 3;
    Persistence::SaveAll();

    // Everything in memory is dropped, the engine is replaced and the coin total zeroed, so what
    // the second Start shows was read from disk.
    Persistence::Reset();
    GameDataHandler::Instance().Reset();
    engine = std::make_unique<zs::Engine>(&clock);
    Modules::totalCoin = 0;
    ASSERT_TRUE(Persistence::Start(*engine, dir.string(), error)) << error;
    EXPECT_EQ(Persistence::DeviceId(), id);
    EXPECT_EQ(Modules::totalCoin, 640);
    // The directory began empty and Start has run on it twice, which makes the use count 2.
    EXPECT_EQ(Modules::totalUseGame, 2);
    EXPECT_EQ(GameDataHandler::Instance().GameData.userPlayCount, 3);
    fs::remove_all(dir.parent_path().parent_path());
}

TEST(DataDir, OptionThenXdgThenHome) {
    const char* home = std::getenv("HOME");
    // The value is copied because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string savedHome = home ? home : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    // A given directory is used exactly as it is; the game's own folder name is added only to the
    // locations taken from the environment.
    EXPECT_EQ(zs::files::ResolveDataDir("/given"), "/given");
    EXPECT_EQ(zs::files::ResolveDataDir(""), "/data/xdg/zanthor-squad-run");
    setenv("XDG_DATA_HOME", "relative/xdg", 1); // not absolute: ignored
    EXPECT_EQ(zs::files::ResolveDataDir(""), "/home/player/.local/share/zanthor-squad-run");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(zs::files::ResolveDataDir(""), "/home/player/.local/share/zanthor-squad-run");
    // The environment belongs to the whole process, so later tests would otherwise see the made-up
    // home.
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(InstallId, MadeOnceAndKeptAndADamagedOneIsReplacedButKept) {
    const fs::path dir = ScratchDir("installid");
    std::string error;
    const std::string first = Persistence::LoadOrCreateInstallId(dir.string(), error);
    ASSERT_EQ(first.size(), 36u) << error;
    EXPECT_EQ(Persistence::LoadOrCreateInstallId(dir.string(), error), first);
    // A second directory gets a different id, so the id belongs to the directory and is not worked
    // out from the machine.
    const std::string other = Persistence::LoadOrCreateInstallId(ScratchDir("installid2").string(), error);
    EXPECT_NE(other, first);

    // A lone newline stands for a damaged id: it must be replaced by a new one, not returned, and
    // its content kept under install-id.bad.
    test::WriteAll(dir / "install-id", "\n");
    const std::string fresh = Persistence::LoadOrCreateInstallId(dir.string(), error);
    EXPECT_EQ(fresh.size(), 36u);
    EXPECT_NE(fresh, first);
    EXPECT_EQ(test::ReadAll(dir / "install-id.bad"), "\n");
    fs::remove_all(dir);
    fs::remove_all(ScratchDir("installid2"));
}

// The game data file is written through kept room without the JSON library when its text is
// plain; the file must come out the same text the library writes, byte for byte, whatever
// the record holds (or the next start would read a different file).
TEST(GameDataText, KeptRoomWritesTheLibrarysText) {
    struct Case {
        const char* what;
        void (*edit)(GameData&);
    };
    const Case cases[] = {
        {"a new record", [](GameData&) {}},
        {"quotes and backslashes", [](GameData& d) { d.lastBenfitGivenDate = "a \"quoted\" \\ path"; }},
        {"lists filled and emptied",
         [](GameData& d) {
             d.PurchasedNonConsumableProducts = {"noads", "gold pack"};
             d.miniMoregames.clear();
             d.MissionsTargets.clear();
             // The smallest int is written this way because 2147483648 doesn't fit an int, so the
             // minus sign would apply to a wider type.
             d.userPlayCount = -2147483647 - 1;
             d.isRated = true;
         }},
        {"a control character", [](GameData& d) { d.SubScriptionExpiryDate = "line\nbreak\ttab"; }},
        {"text beyond ASCII", [](GameData& d) { d.miniMoregames = {"caf\xc3\xa9"}; }},
        {"fields of a later version", [](GameData& d) { d.unknownFields = R"({"laterField": [1, 2], "isRated": true})"; }},
    };
    // One string serves all the cases and starts with text in it, so ToJson must replace the
    // content and not append to it, also when a shorter record follows a longer one.
    std::string kept = "left over from an earlier save";
    for (const auto& c : cases) {
        GameData d;
        c.edit(d);
        d.ToJson(kept);
        EXPECT_EQ(kept, d.ToJson()) << c.what;
    }
}

// A flush whose values end as the file holds them writes nothing (a value set again to its
// own text, or changed and changed back); every real change still reaches the file at its
// own flush (read back through a second connection while the first is still open, so the
// closing flush cannot hide a miss).
TEST(SqliteStore, OnlyFlushesThatChangeSomethingWrite) {
    const fs::path dir = ScratchDir("unchanged");
    const std::string path = (dir / "prefs.db").string();
    struct Case {
        const char* what;
        void (*change)(zs::IKeyValueStore&);
        bool writes;
        std::map<std::string, std::string> after; // what another reader sees after the flush
    };
    const Case cases[] = {
        {"the same value again", [](zs::IKeyValueStore& s) { s.SetString("Coin", "5"); }, false,
         {{"Coin", "5"}, {"Key", "1"}}},
        {"the same number again", [](zs::IKeyValueStore& s) { s.SetInt("Key", 1); }, false,
         {{"Coin", "5"}, {"Key", "1"}}},
        {"a new value", [](zs::IKeyValueStore& s) { s.SetString("Coin", "6"); }, true, {{"Coin", "6"}, {"Key", "1"}}},
        {"changed and changed back",
         [](zs::IKeyValueStore& s) {
             s.SetString("Coin", "9");
             s.SetString("Coin", "5");
         },
         false, {{"Coin", "5"}, {"Key", "1"}}},
        {"deleted, then set as it was",
         [](zs::IKeyValueStore& s) {
             s.DeleteKey("Coin");
             s.SetString("Coin", "5");
         },
         false, {{"Coin", "5"}, {"Key", "1"}}},
        {"deleted", [](zs::IKeyValueStore& s) { s.DeleteKey("Coin"); }, true, {{"Key", "1"}}},
        {"a key never stored deleted", [](zs::IKeyValueStore& s) { s.DeleteKey("Gone"); }, false,
         {{"Coin", "5"}, {"Key", "1"}}},
        {"all cleared, then one set as it was",
         [](zs::IKeyValueStore& s) {
             // Key ends as it was, but Coin is gone, so this flush has to write.
             s.DeleteAll();
             s.SetString("Key", "1");
         },
         true, {{"Key", "1"}}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new file holding Coin as 5 and Key as 1, both already flushed,
        // so only the case's own change can cause a write.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string error;
        auto s = zs::SqliteStore::Open(path, error);
        ASSERT_TRUE(s) << error;
        s->SetString("Coin", "5");
        s->SetString("Key", "1");
        ASSERT_TRUE(s->Flush());
        // In write-ahead mode a commit is appended to the -wal file, while the main file may stay
        // as it was until a checkpoint, so the stamp is taken of the -wal file.
        const zs::files::FileStamp before = zs::files::StampOf(path + "-wal");
        c.change(*s);
        ASSERT_TRUE(s->Flush()) << c.what;
        // The stamps are compared before the reader opens, since a second connection could touch
        // the same files.
        EXPECT_EQ(zs::files::StampOf(path + "-wal") != before, c.writes) << c.what;
        auto reader = zs::SqliteStore::Open(path, error);
        ASSERT_TRUE(reader) << error;
        EXPECT_EQ(reader->values(), c.after) << c.what;
    }
    fs::remove_all(dir);
}

// Saving the record again when neither it nor its file changed rewrites nothing; any change
// to the record, or to the file behind the game's back, is written at that save.
TEST_F(SaveTest, GameDataIsRewrittenOnlyWhenSomethingChanged) {
    const fs::path dir = ScratchDir("samerecord");
    const fs::path file = dir / "GameData.dat";
    struct Case {
        const char* what;
        void (*between)(GameData&, const fs::path&);
        bool writes;
    };
    const Case cases[] = {
        {"nothing", [](GameData&, const fs::path&) {}, false},
        {"a field of the record", [](GameData& d, const fs::path&) { d.userPlayCount += 1; }, true},
        {"the file removed", [](GameData&, const fs::path& f) { fs::remove(f); }, true},
        {"the file replaced", [](GameData&, const fs::path& f) { test::WriteAll(f, "{}"); }, true},
        {"the file written over in place, the same length",
         [](GameData&, const fs::path& f) {
             std::string text = test::ReadAll(f);
             // A space becomes a tab and anything else becomes a space, so the text surely differs
             // while its length stays the same; a check by size alone would miss it.
             text[text.size() / 2] = text[text.size() / 2] == ' ' ? '\t' : ' ';
             test::WriteAll(f, text);
         },
         true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto& h = GameDataHandler::Instance();
        h.Reset();
        h.SetDataDir(dir.string());
        h.NoInternetLoadGameData();
        h.GameData.userPlayCount = 3;
        ASSERT_TRUE(h.Save());
        const zs::files::FileStamp before = zs::files::StampOf(file.string());
        c.between(h.GameData, file);
        // The outside edit changes the stamp by itself, so the save is judged against this second
        // stamp. For a removed file, that is the stamp of a missing file.
        const zs::files::FileStamp between = zs::files::StampOf(file.string());
        ASSERT_TRUE(h.Save()) << c.what;
        EXPECT_EQ(zs::files::StampOf(file.string()) != between, c.writes) << c.what;
        if (!c.writes) {
            EXPECT_EQ(zs::files::StampOf(file.string()), before) << c.what;
        }
        // Written or skipped, the save must leave the file equal to the record's text.
        EXPECT_EQ(test::ReadAll(file), h.GameData.ToJson()) << c.what;
    }
    fs::remove_all(dir);
}
