// The game played end to end by the bot, as a separate process: the report it writes, what
// the saves keep afterwards, and a record that replays to the same report.
#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/InputRecord.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BotRun : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("zs-bot-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Zanthor(const std::string& args) const {
        const std::string cmd = std::string(ZANTHOR_BIN) + " --headless " + args + " >>" + (dir / "out.txt").string() +
                                " 2>&1";
        return std::system(cmd.c_str());
    }
    // The report without its one wall-clock line.
    static std::string WithoutWall(const std::string& text) {
        std::stringstream in(text), out;
        std::string line;
        while (std::getline(in, line))
            if (line.find("\"wall_seconds\"") == std::string::npos) out << line << '\n';
        return out.str();
    }
    std::string Data() const { return " --data-dir " + (dir / "data").string(); }
};

const std::set<std::string> kEnds = {"front", "back", "backScene", "policeCatch", "water",
                                     "leftWorld", "abandoned", "unfinished"};
} // namespace

TEST_F(BotRun, TwoRunsEndBankTheirCoinsAndKeepTheBestScore) {
    const fs::path report = dir / "report.json";
    ASSERT_EQ(Zanthor("--autoplay --runs 2 --seed 7 --report " + report.string() + Data()), 0) << Read(dir / "out.txt");
    const json r = json::parse(Read(report));
    for (const char* key : {"seed", "frames", "physics_steps", "sim_seconds", "wall_seconds", "runs", "totals"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r["seed"], 7);
    EXPECT_GT(r["physics_steps"].get<long long>(), 0);
    ASSERT_EQ(r["runs"].size(), 2u);
    long long coins = 0;
    double best = 100; // the best score of a new install
    for (const json& run : r["runs"]) {
        for (const char* key : {"score", "coins", "distance", "duration", "revives", "end", "block", "powerups"})
            EXPECT_TRUE(run.contains(key)) << key;
        const std::string end = run["end"];
        EXPECT_TRUE(kEnds.count(end)) << end;
        EXPECT_NE(end, "unfinished");
        // The block that ended it: a code of the shipped track (letter and two digits).
        const std::string block = run["block"];
        EXPECT_TRUE(block.size() == 3 && std::isupper(static_cast<unsigned char>(block[0])) &&
                    std::isdigit(static_cast<unsigned char>(block[1])) && std::isdigit(static_cast<unsigned char>(block[2])))
            << block;
        EXPECT_GT(run["duration"].get<double>(), 0.0);
        EXPECT_GT(run["distance"].get<double>(), 0.0);
        EXPECT_TRUE(run["powerups"].is_array());
        coins += run["coins"].get<long long>();
        best = std::max(best, run["score"].get<double>());
    }
    const json& totals = r["totals"];
    for (const char* key : {"totalCoin", "totalKey", "totalSkis", "totalHeadStart", "totalScoreBooster", "totalScore"})
        EXPECT_TRUE(totals.contains(key)) << key;
    // Every run's coins were banked; the first run of an install that declines the revive
    // also gets the welcome bonus, a daily bonus the bot met (day 1) pays 500, and scratch
    // cards won in the runs (100-300 each) and surprise gifts (100 at most) add theirs.
    const long long banked = totals["totalCoin"].get<long long>() - coins;
    long long prizes = banked;
    for (long long bonus : {5500LL, 5000LL, 500LL})
        if (prizes >= bonus && (prizes - bonus) % 50 == 0 && prizes - bonus <= 1500) {
            prizes -= bonus;
            break;
        }
    EXPECT_GE(prizes, 0) << banked;
    EXPECT_EQ(prizes % 50, 0) << banked;
    EXPECT_LE(prizes, 1500) << banked;
    EXPECT_EQ(totals["totalScore"].get<double>(), best);

    // What a new start of the game reads back from the saves.
    const fs::path again = dir / "again.json";
    ASSERT_EQ(Zanthor("--frames 5 --report " + again.string() + Data()), 0) << Read(dir / "out.txt");
    const json a = json::parse(Read(again));
    EXPECT_EQ(a["totals"]["totalCoin"], totals["totalCoin"]);
    EXPECT_EQ(a["totals"]["totalScore"], totals["totalScore"]);
    EXPECT_TRUE(a["runs"].empty());
}

TEST_F(BotRun, ARecordReplaysToTheSameReport) {
    const fs::path log = dir / "r.log", first = dir / "first.json", second = dir / "second.json";
    ASSERT_EQ(Zanthor("--autoplay --runs 2 --seed 11 --record " + log.string() + " --report " + first.string() + Data()), 0)
        << Read(dir / "out.txt");
    // The replay starts from the saves as they were when the record began, not as the
    // recorded session left them.
    ASSERT_EQ(Zanthor("--replay " + log.string() + " --report " + second.string() + Data()), 0) << Read(dir / "out.txt");
    const std::string a = Read(first), b = Read(second);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(WithoutWall(a), WithoutWall(b));
    EXPECT_EQ(json::parse(b)["runs"].size(), 2u);
}

// A report to a pipe goes through the pipe; the pipe is not replaced by a file.
TEST_F(BotRun, AReportToAPipeIsWrittenIntoIt) {
    const fs::path fifo = dir / "report.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK); // the writer's open does not wait
    ASSERT_GE(reader, 0);
    ASSERT_EQ(Zanthor("--frames 5 --report " + fifo.string() + Data()), 0) << Read(dir / "out.txt");
    EXPECT_TRUE(fs::is_fifo(fifo));
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(reader, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(reader);
    EXPECT_TRUE(json::parse(got).contains("runs")) << got;
}

TEST_F(BotRun, NoSteeringStillStartsARunThroughTheMenus) {
    const fs::path report = dir / "report.json";
    ASSERT_EQ(Zanthor("--autoplay --autoplay-steer off --seconds 20 --seed 3 --report " + report.string() + Data()), 0)
        << Read(dir / "out.txt");
    const json r = json::parse(Read(report));
    ASSERT_GE(r["runs"].size(), 1u);
    EXPECT_GT(r["runs"][0]["duration"].get<double>(), 5.0);
}

TEST(InputRecordFile, BadRecordsAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"not a record\n", ":1:"},
        {"zanthor-input 1\nseed x\n", ":2: bad seed"},
        {"zanthor-input 1\ne 5 down 0 1 2 0\ne 3 up 0 1 2 0\n", ":3: events out of frame order"},
        {"zanthor-input 1\ne 5 wiggle 0 1 2 0\n", ":2: bad event"},
        {"zanthor-input 1\nsave ../escape 1 41\n", ":2: bad save entry"},
        {"zanthor-input 1\nsave a 2 41\n", ":2: bad save entry"},
        {"zanthor-input 1\nfoo 1\n", ":2: unknown entry"},
    };
    const fs::path p = fs::temp_directory_path() / ("zs-record-" + std::to_string(::getpid()) + ".log");
    for (const Case& c : cases) {
        std::ofstream(p) << c.text;
        InputReplay r;
        std::string error;
        EXPECT_FALSE(r.Load(p.string(), error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // A good record, cut before its end line, plays what it has.
    std::ofstream(p) << "zanthor-input 1\nseed 9\nunix 100\nframe_dt 0.02\nsave a 1 41\ne 4 down 0 10.5 20 0\n";
    InputReplay r;
    std::string error;
    ASSERT_TRUE(r.Load(p.string(), error)) << error;
    EXPECT_EQ(r.seed, 9u);
    EXPECT_EQ(r.unixStart, 100);
    EXPECT_DOUBLE_EQ(r.frameDt, 0.02);
    ASSERT_EQ(r.events().size(), 1u);
    EXPECT_FLOAT_EQ(r.events()[0].event.x, 10.5f);
    EXPECT_EQ(r.endFrame(), 5u);
    const std::string saves = r.MakeDataDir(error);
    ASSERT_FALSE(saves.empty()) << error;
    EXPECT_EQ(Read(fs::path(saves) / "a"), "A");
    fs::remove(p);
}
