/*
 * Drives the service through whole requests and checks status, body and what ends up stored, once
 * on SQLite and once on PostgreSQL. The fixture gives each test a fresh store with a Service on
 * top; its helpers turn a path and form fields into a request, hand it to Handle and return the
 * Reply. Time comes from a variable in the fixture, so a test moves to another day or second by
 * assigning it. Where a test needs a second Service, both work on the same stored data, which
 * shows what the database keeps rather than the instance.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Backends.h"
#include "Content.h"
#include "ReplyChecks.h"
#include "Service.h"

using namespace zserver;
namespace fs = std::filesystem;

namespace {

// Loaded on the first call and kept for the whole run, so the reference stays valid for every
// fixture that takes it.
const Content& Shipped() {
    static const Content c = LoadContent(DefaultContentFolder());
    return c;
}

// timegm reads the fields as UTC, so the result does not depend on the machine's time zone. struct
// tm counts years from 1900 and months from 0: Day(2026, 12, 24) sets 126 and 11, at noon unless
// an hour is given.
std::chrono::system_clock::time_point Day(int y, int m, int d, int h = 12) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    return std::chrono::system_clock::from_time_t(timegm(&tm));
}

using Fields = std::multimap<std::string, std::string>;

class ServiceOnDb : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Has to come first: the next line dereferences store_. where_ is kept so that a test can
        // open the same database again.
        OPEN_FRESH_STORE(GetParam(), store_, where_);
        // The callback reads now_ at the moment it is called, so assigning now_ later changes the
        // time this service sees.
        service_ = std::make_unique<Service>(*store_, Shipped(), [this] { return now_; });
    }

    Reply Form(const std::string& path, Fields f) const { return service_->Handle({"POST", path, std::move(f)}); }
    Reply Get(const std::string& path) const { return service_->Handle({"GET", path, {}}); }

    // All values are text, as in a form. A win of "0" by default keeps a plain score post from
    // moving the multiplayer order.
    Reply PostScore(const std::string& id, const std::string& name, const std::string& score, const std::string& country = "US",
                    const std::string& win = "0") const {
        return Form("/PostScoreBS.php", {{"table", "usePondrivel"}, {"idUser", id}, {"name", name}, {"avatar", "Null"}, {"score", score},
                                         {"country", country}, {"win", win}, {"lose", "0"}, {"fail", "0"}});
    }
    std::string World(int limit = 30) const {
        return Form("/GetScoreBS.php", {{"table", "usePondrivel"}, {"limit", std::to_string(limit)}}).body;
    }

    std::unique_ptr<Store> store_;
    std::string where_;
    std::chrono::system_clock::time_point now_ = Day(2026, 12, 24);
    // Declared last, so it is destroyed first, while the store and the clock variable it refers to
    // still exist.
    std::unique_ptr<Service> service_;
};

TEST_P(ServiceOnDb, EveryEndpointAnswersInTheGameFormat) {
    // Nothing posted yet: every ranking says "null".
    for (const char* path : {"/GetScoreBS.php", "/GetDataMultiplayerBS.php"}) EXPECT_EQ(Form(path, {{"table", "usePondrivel"}, {"limit", "30"}}).body, "null");

    const Reply done = PostScore("player-0001", "Ánh", "1200", "VN");
    EXPECT_EQ(done.status, 200);
    EXPECT_EQ(done.body, "Done");  // exactly, no line feed
    ASSERT_EQ(PostScore("player-0002", "Bo", "900", "US").body, "Done");
    ASSERT_EQ(PostScore("player-0003", "Cy", "1500", "US").body, "Done");
    // "Null" is posted like any other country: the player counts in the world ranking and can be
    // asked for by that value below.
    ASSERT_EQ(PostScore("player-0004", "Di", "50", "Null").body, "Done");

    // The posts came in as 1200, 900, 1500, 50, so this order is the ranking's own. Rows are
    // joined by line feeds with none after the last.
    EXPECT_EQ(World(), "Cy;Null;1500\nÁnh;Null;1200\nBo;Null;900\nDi;Null;50");
    EXPECT_EQ(World(2), "Cy;Null;1500\nÁnh;Null;1200");
    const std::string us = Form("/GetScoreCountryBS.php", {{"table", "usePondrivel"}, {"limit", "30"}, {"country", "US"}}).body;
    EXPECT_EQ(us, "Cy;Null;1500\nBo;Null;900");
    EXPECT_EQ(Form("/GetScoreCountryBS.php", {{"table", "usePondrivel"}, {"limit", "30"}, {"country", "Null"}}).body, "Di;Null;50");
    EXPECT_EQ(Form("/GetScoreCountryBS.php", {{"table", "usePondrivel"}, {"limit", "30"}, {"country", "FR"}}).body, "null");
    const std::string multi = Form("/GetDataMultiplayerBS.php", {{"table", "usePondrivel"}, {"limit", "30"}}).body;
    // At least one element must spell out std::pair so the list's type can be deduced for the bare
    // braces. The flag is false for the multiplayer list because its first key is wins, not score.
    for (const auto& [body, byScore] : {std::pair{World(), true}, {us, true}, {multi, false}}) EXPECT_EQ(replycheck::Ranking(body, 30, byScore), "") << body;

    const Reply mission = Form("/GetMissions.php", {{"table", "MissionsVorn"}});
    EXPECT_EQ(replycheck::Mission(mission.body), "") << mission.body;
    // Eleven characters are the ten of the date plus the semicolon; the date is the fixture's
    // starting day.
    EXPECT_EQ(mission.body.substr(0, 11), "2026-12-24;");
    const Reply challenge = Form("/gamedownload/unicorn/GetChallenge.php", {{"table", "ChallengeVorn"}});
    EXPECT_EQ(replycheck::Challenge(challenge.body), "") << challenge.body;

    // 09:00 plus 5 * 60 + 4 = 304 seconds gives the 09:05:04 expected below, where the day comes
    // before the month.
    now_ = Day(2026, 3, 7, 9) + std::chrono::seconds(5 * 60 + 4);
    EXPECT_EQ(Get("/time").body, "07-03-2026#09:05:04");
    EXPECT_EQ(replycheck::Time(Get("/time").body), "");
    EXPECT_EQ(Get("/time/EST").status, 200);
    const Reply est = Get("/timezone/EST");
    EXPECT_EQ(replycheck::WorldTime(est.body), "") << est.body;
    // EST is five hours behind UTC, so 09:05:04 reads 04:05:04. The search text ends at the dot,
    // which leaves the fraction of a second free.
    EXPECT_NE(est.body.find("\"2026-03-07T04:05:04."), std::string::npos) << est.body;
    EXPECT_EQ(replycheck::Coupon(Get("/coupon").body), "");
    for (const char* rec : {"/config/CommonData.json", "/config/BaseData.json"}) {
        const Reply r = Get(rec);
        EXPECT_EQ(r.status, 200);
        // With exceptions turned off, broken JSON yields a discarded value that is not an object,
        // so the check fails here instead of throwing.
        EXPECT_TRUE(nlohmann::json::parse(r.body, nullptr, false).is_object()) << rec;
    }
    EXPECT_EQ(Get("/health").body, "ok");
}

TEST_P(ServiceOnDb, TableIsAWhitelistPerEndpoint) {
    const struct {
        const char* path;
        const char* table;
    } endpoints[] = {
        {"/PostScoreBS.php", "usePondrivel"},       {"/GetScoreBS.php", "usePondrivel"}, {"/GetScoreCountryBS.php", "usePondrivel"},
        {"/GetDataMultiplayerBS.php", "usePondrivel"}, {"/GetMissions.php", "MissionsVorn"}, {"/gamedownload/unicorn/GetChallenge.php", "ChallengeVorn"},
    };
    for (const auto& e : endpoints) {
        for (const std::string bad : {"", "players", "usepondrivel", "MissionsVorn; DROP TABLE players", "ChallengeVorn", "MissionsVorn"}) {
            // The last two names are right for one endpoint each and are skipped there, so those
            // two endpoints try five names and the other four try all six. "usepondrivel" differs
            // from the real name only in case and must still be refused.
            if (bad == e.table) continue;
            Fields f = {{"table", bad}, {"limit", "30"}, {"country", "US"}, {"idUser", "player-0001"}, {"name", "A"}, {"avatar", "Null"}, {"score", "5"}};
            const Reply r = Form(e.path, f);
            EXPECT_EQ(r.status, 400) << e.path << " table '" << bad << "'";
            EXPECT_EQ(r.body, "null");
        }
        EXPECT_EQ(Form(e.path, {}).status, 400) << e.path << " without table";
        // The table is right here, so the 405 is about the method alone.
        EXPECT_EQ(service_->Handle({"GET", e.path, {{"table", e.table}, {"limit", "5"}}}).status, 405) << e.path;
    }
    EXPECT_EQ(World(), "null");  // no refused post was stored
}

// Breaks one field at a time in an otherwise good post. The unchanged post is accepted at the end,
// which shows that each refusal came from the field that was altered.
TEST_P(ServiceOnDb, PostCapsRefuseAndStoreNothing) {
    const Fields good = {{"table", "usePondrivel"}, {"idUser", "player-0001"}, {"name", "Zed"}, {"avatar", "Null"},
                         {"score", "10"},           {"country", "US"},          {"win", "0"},     {"lose", "0"}, {"fail", "0"}};
    // Semicolons and line feeds separate the fields and rows of a ranking, so a name or avatar
    // holding one would split its row. The bytes FF and FE never occur in UTF-8.
    const struct {
        const char* field;
        std::string value;  // "<absent>" drops the field
    } bad[] = {
        {"idUser", "short"}, {"idUser", std::string(65, 'a')}, {"idUser", "id with space"}, {"idUser", "<absent>"},
        {"name", ""}, {"name", std::string(33, 'n')}, {"name", "a;b"}, {"name", "two\nlines"}, {"name", "\xff\xfe"}, {"name", "<absent>"},
        {"avatar", "file:///etc/passwd"}, {"avatar", "https://x/" + std::string(250, 'a')}, {"avatar", "https://x/a;b"}, {"avatar", "<absent>"},
        {"score", "-1"}, {"score", "1000000001"}, {"score", "12.5"}, {"score", "1e9"}, {"score", ""}, {"score", "<absent>"},
        {"country", "usa"}, {"country", "us"}, {"country", "<absent>"},
        {"win", "x"}, {"win", "-3"}, {"lose", "99999"},
    };
    for (const auto& b : bad) {
        Fields f;
        // The field is left out of the copy, not overwritten: Fields is a multimap, and emplacing
        // a second value would keep the good one beside it.
        for (const auto& [k, v] : good)
            if (k != b.field) f.emplace(k, v);
        if (b.value != "<absent>") f.emplace(b.field, b.value);
        const Reply r = Form("/PostScoreBS.php", f);
        EXPECT_EQ(r.status, 400) << b.field << "='" << b.value << "'";
        EXPECT_NE(r.body, "Done");
        // The reason must name the altered field, so a refusal for some other cause does not pass.
        EXPECT_EQ(r.reason, b.field);
    }
    // Checked before the good post below, while a single stored row would still show.
    EXPECT_EQ(World(), "null");
    EXPECT_EQ(Form("/PostScoreBS.php", good).body, "Done");
    for (const char* limit : {"0", "101", "-1", "ten", ""})
        EXPECT_EQ(Form("/GetScoreBS.php", {{"table", "usePondrivel"}, {"limit", limit}}).status, 400) << limit;
    EXPECT_EQ(Form("/GetScoreCountryBS.php", {{"table", "usePondrivel"}, {"limit", "5"}, {"country", "' OR 1=1 --"}}).status, 400);
}

TEST_P(ServiceOnDb, ALowerScoreNeverReplacesTheBest) {
    ASSERT_EQ(PostScore("player-0001", "Zed", "500").body, "Done");
    ASSERT_EQ(PostScore("player-0002", "Amy", "400").body, "Done");
    ASSERT_EQ(PostScore("player-0001", "Zed Two", "300").body, "Done");
    EXPECT_EQ(World(), "Zed Two;Null;500\nAmy;Null;400");  // newest name, best score
    // 700 beats Amy's stored 400 and also Zed's 500, so the two rows change places.
    ASSERT_EQ(PostScore("player-0002", "Amy", "700").body, "Done");
    EXPECT_EQ(World(), "Amy;Null;700\nZed Two;Null;500");
    // Quotes and SQL words are only text.
    ASSERT_EQ(PostScore("player-0003", "x' OR '1'='1", "1").body, "Done");
    EXPECT_EQ(World(1), "Amy;Null;700");
    EXPECT_NE(World().find("x' OR '1'='1;Null;1"), std::string::npos);
    // A tie goes to whoever got there first.
    now_ += std::chrono::seconds(1);
    // Without the second added above, both posts of 700 would see the same clock reading and time
    // could not tell them apart.
    ASSERT_EQ(PostScore("player-0004", "Late", "700").body, "Done");
    EXPECT_EQ(World(2), "Amy;Null;700\nLate;Null;700");
}

TEST_P(ServiceOnDb, MultiplayerRanksByWinsThenScore) {
    ASSERT_EQ(PostScore("player-0001", "High", "9000", "US", "0").body, "Done");
    ASSERT_EQ(PostScore("player-0002", "Winner", "100", "US", "2").body, "Done");
    ASSERT_EQ(PostScore("player-0003", "Runner", "500", "US", "1").body, "Done");
    ASSERT_EQ(PostScore("player-0003", "Runner", "200", "US", "1").body, "Done");  // wins add up
    ASSERT_EQ(PostScore("player-0004", "Mid", "300", "US", "0").body, "Done");
    // Runner has 1 + 1 = 2 wins, level with Winner, and goes first because its best score of 500
    // beats 100. High's 9000 only counts among players without wins, where it beats Mid's 300.
    EXPECT_EQ(Form("/GetDataMultiplayerBS.php", {{"table", "usePondrivel"}, {"limit", "30"}}).body,
              "Runner;Null;500\nWinner;Null;100\nHigh;Null;9000\nMid;Null;300");
}

TEST_P(ServiceOnDb, OneMissionAndOneChallengeADayForEveryone) {
    // A second instance with other content, sharing the database: the day's picks are
    // whatever was stored first, so both serve the same texts all day.
    const std::string other = servertest::TempFolder("content");
    // The copy brings every content file along; only missions and words are then replaced.
    fs::copy(DefaultContentFolder(), other, fs::copy_options::recursive);
    // The temporary stream closes at the end of the statement, before the folder is loaded. With a
    // single mission in the file, this instance's own pick is known in advance.
    std::ofstream(other + "/missions.txt") << "only;5;1;1;1\n";
    {
        std::ofstream w(other + "/words.txt");
        // Gives 60 different words: i = 0 is ZZAA, 27 is ZZBB and 59 is ZZCH.
        for (int i = 0; i < 60; ++i) w << "ZZ" << static_cast<char>('A' + i / 26) << static_cast<char>('A' + i % 26) << "\n";
    }
    const Content otherContent = LoadContent(other);
    Service second(*store_, otherContent, [this] { return now_; });

    const Fields m = {{"table", "MissionsVorn"}};
    const Fields c = {{"table", "ChallengeVorn"}};
    std::set<std::string> missions;
    for (int day = 1; day <= 6; ++day) {
        // Hours 0 and 23 are the two ends of one UTC day. The first service asks at the start, so
        // its pick is the one stored when the second asks.
        now_ = Day(2026, 12, day, 0);
        const std::string first = Form("/GetMissions.php", m).body;
        const std::string word = Form("/gamedownload/unicorn/GetChallenge.php", c).body;
        now_ = Day(2026, 12, day, 23);
        EXPECT_EQ(second.Handle({"POST", "/GetMissions.php", m}).body, first);
        EXPECT_EQ(second.Handle({"POST", "/gamedownload/unicorn/GetChallenge.php", c}).body, word);
        EXPECT_EQ(Form("/GetMissions.php", m).body, first);
        missions.insert(first);
    }
    EXPECT_EQ(missions.size(), 6u);  // each day its own text (the date leads it)
    // A day the second instance reaches first is its own pick, for everyone.
    now_ = Day(2027, 1, 1);
    EXPECT_EQ(second.Handle({"POST", "/GetMissions.php", m}).body, "2027-01-01;only;5;1;1;1");
    // The first service draws from the shipped content, yet has to return the other instance's
    // text because that was stored first.
    EXPECT_EQ(Form("/GetMissions.php", m).body, "2027-01-01;only;5;1;1;1");
}

TEST_P(ServiceOnDb, ScoresAndPicksOutliveARestartAtTheSchemaVersion) {
    ASSERT_EQ(PostScore("player-0001", "Zed", "500").body, "Done");
    const std::string mission = Form("/GetMissions.php", {{"table", "MissionsVorn"}}).body;
    // The service goes before the store it refers to, and the store goes before the same database
    // is opened again.
    service_.reset();
    store_.reset();
    store_ = servertest::Reopen(where_);
    EXPECT_EQ(store_->SchemaVersion(), kSchemaVersion);
    // service_ is empty from here on, so Form, Get and World must not be used; requests go
    // straight to the new instance.
    Service again(*store_, Shipped(), [this] { return now_; });
    EXPECT_EQ(again.Handle({"POST", "/GetScoreBS.php", {{"table", "usePondrivel"}, {"limit", "5"}}}).body, "Zed;Null;500");
    EXPECT_EQ(again.Handle({"POST", "/GetMissions.php", {{"table", "MissionsVorn"}}}).body, mission);
}

TEST_P(ServiceOnDb, FilesOnlyFromTheAssetsFolder) {
    for (const char* picture : {"/assets/avatars/bell.png", "/assets/exit/promo.png"}) {
        const Reply png = Get(picture);
        EXPECT_EQ(png.status, 200) << picture;
        EXPECT_EQ(png.contentType, "image/png") << picture;
        // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of one.
        EXPECT_EQ(png.body.substr(1, 3), "PNG") << picture;
    }
    // The desktop's store links land on a page of the service.
    EXPECT_EQ(Get("/store/details").status, 200);
    EXPECT_EQ(Get("/store/details").contentType, "text/html; charset=utf-8");
    // Climbing paths, plain or percent-encoded, dot files, the bare folder, an absent picture and
    // content files outside the folder get the same 404, so the status does not tell a refused
    // path from a missing file.
    for (const char* bad : {"/assets/../words.txt", "/assets/avatars/../../coupon.json", "/assets/.hidden", "/assets/", "/assets//etc/passwd",
                            "/assets/avatars/%2e%2e/x", "/assets/nothing.png", "/words.txt", "/missions.txt"})
        EXPECT_EQ(Get(bad).status, 404) << bad;
}

// The string reaches SetUp through GetParam, so every test above runs once for each backend.
INSTANTIATE_TEST_SUITE_P(Db, ServiceOnDb, ::testing::Values("sqlite", "postgresql"));

}  // namespace
