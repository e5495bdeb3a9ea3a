// The game's command-line outputs and records under damage, as a separate process: what
// --report and --record may write over, a record cut by a kill, records out of range, a
// stop by signal, a second game on a folder in use and a disk that refuses writes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/InputRecord.h"

namespace fs = std::filesystem;

namespace {
// A missing or unreadable file gives an empty string rather than an error, so a check that parses
// the result fails as it should when the game wrote nothing.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before a game is started on it. Old content is cut off first.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Runs the real program in a shell, with its saves in `data` and its console text in `out.txt`,
// both below a folder of the test's own. Files the tests make themselves go beside `data`, because
// the game refuses outputs inside it.
class Damage : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zs-damage-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left, since several tests
        // depend on a data folder that starts empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path data() const { return dir / "data"; }
    // The game's exit status (-1 when it did not exit by itself).
    int Zanthor(const std::string& args, const std::string& prefix = "") const {
        // `prefix` stands in the same shell line before the program, so it can start a background
        // reader or set limits the game inherits. `>` empties `out.txt` at each start, so Out()
        // tells of the latest run only.
        const std::string cmd = prefix + std::string(ZANTHOR_BIN) + " --headless --data-dir " + data().string() + " " +
                                args + " >" + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        // std::system gives a wait status, not the exit code: on Linux an exit with 1 arrives as
        // 256, which WEXITSTATUS turns back into 1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return Read(dir / "out.txt"); }
};

// The `false` turns exceptions off, so broken or empty text comes back as a discarded value and
// the test fails on it instead of being thrown out of.
bool Parses(const std::string& text) { return !nlohmann::json::parse(text, nullptr, false).is_discarded(); }
} // namespace

TEST_F(Damage, OutputsReplaceOnlyRegularFilesAndNeverTheSaves) {
    // This plain run makes the save whose bytes every case is compared with. The cases run two
    // frames each as well, so a short session must also leave it the same.
    ASSERT_EQ(Zanthor("--frames 2"), 0) << Out();
    const std::string record = Read(data() / "GameData.dat");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir / "to-null");
    fs::create_directories(dir / "folder");
    Write(dir / "old.json", "old");
    struct Case {
        std::string args;
        int status;
        std::function<void()> check;
    };
    // The rows ending in 1 are refusals or failed writes. The last one leaves the data folder by
    // `..` and comes back in, and names a file that does not exist yet: a new file among the saves
    // is refused just like writing over one.
    const Case cases[] = {
        {"--report " + (dir / "old.json").string(), 0, [&] { EXPECT_TRUE(Parses(Read(dir / "old.json"))); }},
        {"--report " + (dir / "to-null").string(), 0, [&] {
             EXPECT_TRUE(fs::is_symlink(dir / "to-null"));
             EXPECT_TRUE(fs::is_character_file("/dev/null"));
         }},
        // A pipe is written through (a reader takes it), never replaced by a file.
        {"--report " + (dir / "pipe").string(), 0, [&] {
             EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
             EXPECT_TRUE(Parses(Read(dir / "from-pipe.json")));
         }},
        {"--report " + (dir / "folder").string(), 1, [&] { EXPECT_TRUE(fs::is_directory(dir / "folder")); }},
        // A device that refuses every write: said, exit 1, and the device is still one.
        {"--report /dev/full", 1, [] { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
        {"--record /dev/full", 1, [] { EXPECT_TRUE(fs::is_character_file("/dev/full")); }},
        {"--report " + (data() / "GameData.dat").string(), 1, [] {}},
        {"--record " + (data() / "GameData.dat").string(), 1, [] {}},
        {"--record " + (data() / ".." / "data" / "x.log").string(), 1, [&] { EXPECT_FALSE(fs::exists(data() / "x.log")); }},
    };
    for (const Case& c : cases) {
        // Opening a pipe for writing blocks until someone opens it for reading, so `cat` is
        // started in the background before the game. Without it the pipe's row would hang.
        const std::string reader = c.args.find("pipe") != std::string::npos
                                       ? "cat " + (dir / "pipe").string() + " >" + (dir / "from-pipe.json").string() + " & "
                                       : "";
        EXPECT_EQ(Zanthor("--frames 2 " + c.args, reader), c.status) << c.args << "\n" << Out();
        c.check();
        EXPECT_EQ(Read(data() / "GameData.dat"), record) << c.args << ": the save is untouched";
    }
}

TEST_F(Damage, ARecordCutByAKillReplaysUpToItsLastWholeLine) {
    const fs::path log = dir / "run.log";
    ASSERT_EQ(Zanthor("--autoplay --seconds 20 --seed 4 --record " + log.string()), 0) << Out();
    const std::string whole = Read(log);
    ASSERT_NE(whole.rfind("\nend "), std::string::npos);
    // The blank after `e` keeps the closing `end` line from matching. The position is that of the
    // line break before the event, so adding 1 keeps every earlier line whole, and adding 5 leaves
    // a stump: `e 50 down 0 1 2 0` becomes `e 50`. Both cuts also lose the `end` line.
    const size_t lastEvent = whole.rfind("\ne ");
    ASSERT_NE(lastEvent, std::string::npos);
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"cut inside its last event", whole.substr(0, lastEvent + 5)},
        {"cut after a whole line", whole.substr(0, lastEvent + 1)},
        {"with CR LF line ends", [&] {
             std::string crlf;
             for (char ch : whole) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
             return crlf;
         }()},
    };
    for (const Case& c : cases) {
        Write(log, c.text);
        EXPECT_EQ(Zanthor("--replay " + log.string() + " --report -"), 0) << c.name << "\n" << Out();
    }
}

// Parses in this process, without starting the game.
TEST(RecordBounds, EndsSeedsAndSizesOutOfRangeAreRefusedOrClamped) {
    struct Case {
        std::string text;
        bool ok;
        const char* expect; // in the error, or "" when it loads
    };
    const std::string head = "zanthor-input 1\nseed 1\n";
    // 1000000000000 fits 64 bits and is refused for its length, while 18446744073709551616 is
    // 2^64, one more than 64 bits hold, and is a bad number. One less is still accepted as a seed.
    // The resize row checks only that such sizes load, not what they become.
    const Case cases[] = {
        {head + "end 1000000000000\n", false, "beyond a day of play"},
        {head + "end 18446744073709551616\n", false, "bad end"},
        {head + "end -1\n", false, "bad end"},
        {head + "e 50 down 0 1 2 0\nend 10\n", false, "before the record's last event"},
        {"zanthor-input 1\nseed 18446744073709551615\nend 3\n", true, ""},
        {head + "save empty 0\nend 3\n", true, ""},
        {head + "e 3 resize 0 1e30 -1e30 0\nend 5\n", true, ""},
    };
    for (const Case& c : cases) {
        InputReplay r;
        std::string error;
        EXPECT_EQ(r.Parse(c.text, "t.log", error), c.ok) << c.text << error;
        // An empty `expect` is found at position 0 of any text, so for rows that load this line
        // passes by itself, and the check of `ok` carries them.
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST_F(Damage, RecordsKeepEmptyFilesAndRefuseAFolderTheyCannotHoldWhole) {
    ASSERT_EQ(Zanthor("--frames 2"), 0) << Out();
    Write(data() / "empty.txt", "");
    const fs::path log = dir / "a.log";
    ASSERT_EQ(Zanthor("--frames 3 --record " + log.string()), 0) << Out();
    InputReplay r;
    std::string error;
    ASSERT_TRUE(r.Load(log.string(), error)) << error;
    // The result is the path of a folder filled from the record, or empty on failure, with the
    // reason in `error`.
    const std::string saves = r.MakeDataDir(error);
    ASSERT_FALSE(saves.empty()) << error;
    EXPECT_TRUE(fs::exists(fs::path(saves) / "empty.txt"));
    EXPECT_EQ(fs::file_size(fs::path(saves) / "empty.txt"), 0u);

    // 5u << 20 is 5,242,880 bytes, more than a record takes. The refusal must name the file and
    // leave no partial log behind.
    Write(data() / "huge.bin", std::string(5u << 20, 'x'));
    EXPECT_EQ(Zanthor("--frames 3 --record " + (dir / "b.log").string()), 1);
    EXPECT_NE(Out().find("huge.bin"), std::string::npos) << Out();
    EXPECT_FALSE(fs::exists(dir / "b.log"));
}

TEST_F(Damage, AStopSignalFinishesTheFrameAndWritesReportAndRecord) {
    struct Case {
        const char* signal;
        int status;
    };
    // The statuses follow the shell's custom of 128 plus the signal's number: 128 + 2 for INT and
    // 128 + 15 for TERM.
    for (const Case& c : {Case{"INT", 130}, Case{"TERM", 143}}) {
        const fs::path report = dir / "r.json", log = dir / "r.log";
        // Both rounds use the same names. A log left from the first would satisfy `grep` at once
        // and send the signal too early, and an old report would pass for a new one.
        fs::remove(report);
        fs::remove(log);
        // The signal goes once the record holds a frame's events: the session is in play.
        const std::string cmd = "(" + std::string(ZANTHOR_BIN) + " --headless --autoplay --runs 1000 --data-dir " +
                                data().string() + " --report " + report.string() + " --record " + log.string() +
                                " >/dev/null 2>&1 & pid=$!; for i in $(seq 1 600); do grep -q '^e ' " + log.string() +
                                " 2>/dev/null && break; sleep 0.05; done; kill -" + c.signal +
                                " $pid; wait $pid; exit $?)";
        // The wait for an event lasts at most about 600 × 0.05 = 30 seconds. A shell without job
        // control starts background programs with INT ignored, so that row also needs the game to
        // set its own handler.
        const int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.signal;
        EXPECT_TRUE(Parses(Read(report))) << c.signal;
        const std::string rec = Read(log);
        // `wait` reports 130 or 143 for a killed process too, so the status alone does not prove
        // an orderly stop. Nor does loading, as a record cut short still replays; the `end` line
        // does.
        EXPECT_NE(rec.rfind("\nend "), std::string::npos) << c.signal;
        InputReplay r;
        std::string error;
        EXPECT_TRUE(r.Load(log.string(), error)) << error;
    }
}

TEST_F(Damage, ASecondGameOnAFolderInUseSaysSoAndTouchesNothing) {
    fs::create_directories(data());
    // A child process holds the lock, as a running game does.
    int ready[2];
    // The child reports through this pipe once it holds the lock. Starting the game before that
    // would be a race.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const int fd = ::open((data() / "lock").c_str(), O_RDWR | O_CREAT, 0600);
        const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'k' : 'x';
        if (::write(ready[1], &ok, 1) != 1) ::_exit(3);
        // The child must never return into the test runner, where it would go on with the tests as
        // a second copy. It holds the lock until it is killed.
        for (;;) ::pause();
    }
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ASSERT_EQ(got, 'k');
    EXPECT_EQ(Zanthor("--frames 2"), 1);
    EXPECT_NE(Out().find("in use"), std::string::npos) << Out();
    // The folder held nothing but the lock, so any of these files would mean the game wrote before
    // it looked at the lock.
    for (const char* name : {"prefs.db", "install-id", "GameData.dat"}) EXPECT_FALSE(fs::exists(data() / name)) << name;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST_F(Damage, AFullDiskIsSaidOnceAndTheExitSaysTheLastSaveFailed) {
    // Runs without the limit, so the folder already has its first files when the limited run
    // starts.
    ASSERT_EQ(Zanthor("--frames 2"), 0) << Out();
    // Files may not grow past 64 KiB: the store's journal soon cannot (a disk that fills).
    EXPECT_EQ(Zanthor("--autoplay --runs 1", "trap '' XFSZ; ulimit -f 64; "), 1) << Out();
    // The limited run ignores XFSZ, which the game inherits: a write past the limit then returns
    // an error to the game instead of killing it.
    const std::string out = Out();
    size_t told = 0;
    // Counts every occurrence, going on one character after each hit, so a message repeated at
    // each failed save would raise the count above 1.
    for (size_t at = out.find("cannot save"); at != std::string::npos; at = out.find("cannot save", at + 1)) ++told;
    EXPECT_EQ(told, 1u) << out;
    EXPECT_NE(out.find("the last save failed"), std::string::npos) << out;
}
