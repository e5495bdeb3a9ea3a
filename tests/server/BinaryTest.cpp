// The service binary itself: its command line, its HTTP limits, and a stop by SIGTERM
// in the middle of a stream of posts.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "Backends.h"
#include "ReplyChecks.h"
#include "ServerProcess.h"
#include "Content.h"
#include "Store.h"

#ifdef ZANTHOR_SERVER_POSTGRES
#include <pqxx/pqxx>
#endif

using namespace zserver;

namespace {

// Runs the binary through the shell, so `args` and `env` are shell text: quotes in them group
// words, and `env` takes effect as NAME=value assignments before the command. Returns the exit
// code, or -1 when the shell itself did not end by exiting.
int RunQuiet(const std::string& args, std::string* out = nullptr, const std::string& env = "") {
    const std::string file = servertest::TempFolder("out") + "/out.txt";
    // The file redirect comes before 2>&1, so error messages land in the same file as normal
    // output. std::system waits for the command, so the file is complete when it is read below.
    const int status = std::system((env + " " + ZANTHOR_SERVER_BIN + " " + args + " >" + file + " 2>&1").c_str());
    if (out) {
        std::ifstream in(file);
        // assign replaces what an earlier call left, so one string can serve several runs.
        out->assign(std::istreambuf_iterator<char>(in), {});
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ServerBinary, CommandLine) {
    std::string out;
    EXPECT_EQ(RunQuiet("--help", &out), 0);
    EXPECT_NE(out.find("usage: zanthor-server"), std::string::npos);
    EXPECT_EQ(RunQuiet("--version", &out), 0);
    // Equality rather than a search: the version line must be the whole of both output streams.
    EXPECT_EQ(out, "zanthor-server " ZANTHOR_VERSION "\n");
    // Arguments that must be refused with exit 2, as opposed to exit 1 for a well-formed command
    // that fails later. The inner single quotes keep a connection string with a space one
    // argument. Two of the strings hold the word "secret", which must not be echoed in the
    // message.
    for (const char* bad : {"--bogus", "--listen", "--listen 127.0.0.1", "--listen 127.0.0.1:99999", "--db mysql:x", "--threads 0",
                            "--db 'postgresql://zs:secret@db/x'", "--db 'postgres:host=db password=secret'", "--db-conn-file /x"}) {
        EXPECT_EQ(RunQuiet(bad, &out), 2) << bad;
        EXPECT_EQ(out.find("secret"), std::string::npos) << out;
    }
    // A database that cannot be reached: exit 1, and the password stays out of the message.
    if (PostgresAvailable()) {
        // The string comes in by the environment, and connect_timeout=2 bounds the wait should the
        // connection attempt hang.
        EXPECT_EQ(RunQuiet("--db postgresql", &out, "ZANTHOR_SERVER_DB='host=127.0.0.1 port=1 user=zs password=hunter2 connect_timeout=2'"), 1);
        EXPECT_NE(out.find("cannot open the database"), std::string::npos) << out;
        EXPECT_EQ(out.find("hunter2"), std::string::npos) << out;
        EXPECT_EQ(RunQuiet("--db postgresql --db-conn-file /nonexistent/db.conf", &out), 1);
        EXPECT_NE(out.find("cannot read the connection string from /nonexistent/db.conf"), std::string::npos) << out;
    }
    const std::string dir = servertest::TempFolder("content");
    // A full copy of the shipped content, so that the one file rewritten below is the only thing
    // wrong with it.
    std::filesystem::copy(zserver::DefaultContentFolder(), dir, std::filesystem::copy_options::recursive);
    // Opening truncates the copied file, and the temporary stream is destroyed at the semicolon,
    // which flushes and closes it before the binary starts.
    std::ofstream(dir + "/missions.txt") << "x;9;1;0;100\n";
    EXPECT_EQ(RunQuiet("--content " + dir, &out), 1);
    EXPECT_EQ(out, dir + "/missions.txt:1: x: kind '9' is not a whole number in 0…5\n");
}

TEST(ServerBinary, HttpLimitsAndKeepAlive) {
    const std::string db = servertest::TempFolder("db") + "/s.sqlite";
    ServerProcess server;
    // Port 0 lets the system choose a free port, so test runs do not collide; server.Port() gives
    // the one in use.
    ASSERT_TRUE(server.Start(ZANTHOR_SERVER_BIN, {"--listen", "127.0.0.1:0", "--db", "sqlite:" + db, "--demo"})) << server.Output();
    httplib::Client c("127.0.0.1", server.Port());
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    // Ranking with the demo players, each avatar served from assets/.
    auto r = c.Post("/GetScoreBS.php", "table=usePondrivel&limit=30", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(replycheck::Ranking(r->body, 30, true), "");
    const std::string first = r->body.substr(0, r->body.find('\n'));
    // A row is name;avatar;score, so index 1 is the avatar link.
    const std::string avatar = replycheck::Split(first, ';')[1];
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    // Must stop the test on failure, because the next request cuts base.size() characters off the
    // link to get the path. It also shows that the link carries the port really bound, not the 0
    // that was asked for.
    ASSERT_EQ(avatar.rfind(base + "/assets/", 0), 0u) << avatar;
    auto img = c.Get(avatar.substr(base.size()).c_str());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->status, 200);
    EXPECT_EQ(img->get_header_value("Content-Type"), "image/png");
    // Over 8 KiB of body is refused before it is read as a form.
    auto big = c.Post("/PostScoreBS.php", "table=usePondrivel&name=" + std::string(9000, 'a'), "application/x-www-form-urlencoded");
    // The body is 24 + 9000 = 9024 bytes, over the 8192 allowed.
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    EXPECT_NE(big->body, "Done");
    // Percent-encoded climbing out of assets/ finds nothing.
    httplib::Client raw("127.0.0.1", server.Port());
    // %2e is a dot and %2f a slash, so the first two decode to "../words.txt" and
    // "../../coupon.json" seen from their folders; the third climbs without encoding. The targets
    // are names of content files, so a 404 cannot be put down to a made-up name.
    for (const char* path : {"/assets/%2e%2e/words.txt", "/assets/avatars/..%2f..%2fcoupon.json", "/assets/../missions.txt"}) {
        auto res = raw.Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
    c.stop();
    raw.stop();
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

// Posts from four keep-alive clients until the server is told to stop; every post that was
// answered "Done" must be in the database the restarted server reads. On both databases.
class SigtermOnDb : public ::testing::TestWithParam<std::string> {};

// Records the ids answered "Done" while the service is being stopped, starts a second process on
// the same database, then reads the players table directly and looks up each recorded id.
TEST_P(SigtermOnDb, LosesNoAnsweredScore) {
    std::vector<std::string> dbArgs, env;
    std::string sqlitePath, pgConn;
    if (GetParam() == "sqlite") {
        sqlitePath = servertest::TempFolder("db") + "/s.sqlite";
        dbArgs = {"--db", "sqlite:" + sqlitePath};
    } else {
        auto& cl = servertest::Cluster();
        if (cl.missing) GTEST_SKIP() << cl.error;
        ASSERT_TRUE(cl.pg) << "the throwaway PostgreSQL did not start: " << cl.error;
        pgConn = cl.pg->NewDatabase("sigterm_" + std::to_string(getpid()));
        // Here --db names only the kind of database; the connection string travels in the
        // environment. `args` and `env` are used unchanged for the second start, which is what
        // makes both processes open the same data.
        dbArgs = {"--db", "postgresql"};
        env = {"ZANTHOR_SERVER_DB=" + pgConn};
    }
    std::vector<std::string> args = {"--listen", "127.0.0.1:0"};
    args.insert(args.end(), dbArgs.begin(), dbArgs.end());
    ServerProcess server;
    ASSERT_TRUE(server.Start(ZANTHOR_SERVER_BIN, args, env)) << server.Output();
    // Guards `answered`, which four threads fill. `total` is atomic instead, so the main thread
    // can poll it without the lock.
    std::mutex mu;
    std::set<std::string> answered;
    std::atomic<int> total{0};
    std::vector<std::thread> clients;
    // `t` is captured by value because the loop changes it while the threads run; the rest is
    // captured by reference and must outlive the join below.
    for (int t = 0; t < 4; ++t)
        clients.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", server.Port());
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            for (int i = 0; i < 100000; ++i) {
                // A new id for each post, such as client2-17, gives each accepted post a player
                // row of its own that can be looked up later.
                const std::string id = "client" + std::to_string(t) + "-" + std::to_string(i);
                auto r = c.Post("/PostScoreBS.php", "table=usePondrivel&idUser=" + id + "&name=P&avatar=Null&score=" + std::to_string(i) + "&country=US",
                                "application/x-www-form-urlencoded");
                // No reply means the connection failed, and the post may or may not have been
                // stored, so it is not recorded. This is also how a client normally ends: 100000
                // is only a ceiling.
                if (!r) break;
                if (r->body == "Done") {
                    // The id goes in before `total` is raised, so 2000 replies that are all "Done"
                    // mean at least 2000 ids in the set.
                    std::lock_guard lock(mu);
                    answered.insert(id);
                }
                ++total;
            }
        });
    while (total < 2000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Stop comes before the joins on purpose: the clients are still posting when the signal
    // arrives, and its effect ends their loops. Joining first would wait for up to 100000 posts
    // from each.
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    for (auto& c : clients) c.join();
    // The threads have ended, so the set is read without the lock. `total` also counts replies
    // other than "Done"; this makes sure enough of them were real acceptances for the comparison
    // to mean something.
    ASSERT_GE(answered.size(), 2000u);

    ServerProcess again;
    ASSERT_TRUE(again.Start(ZANTHOR_SERVER_BIN, args, env)) << again.Output();
    std::set<std::string> stored;
    if (!sqlitePath.empty()) {
        // Reads the table itself, since a ranking of 100 rows could not show some 2000 ids.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(sqlitePath.c_str(), &raw), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, "SELECT id_user FROM players", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW) stored.insert(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        sqlite3_close(raw);
    } else {
#ifdef ZANTHOR_SERVER_POSTGRES
        pqxx::connection c(pgConn);
        pqxx::nontransaction n(c);
        for (const auto& row : n.exec("SELECT id_user FROM players")) stored.insert(row[0].c_str());
#endif
    }
    size_t missing = 0;
    // count gives 0 or 1, so each answered id that is absent adds one. Stored ids that were not
    // answered are no error: a post may be saved and its reply lost.
    for (const auto& id : answered) missing += !stored.count(id);
    EXPECT_EQ(missing, 0u) << "of " << answered.size() << " answered";
    httplib::Client c("127.0.0.1", again.Port());
    auto r = c.Post("/GetScoreBS.php", "table=usePondrivel&limit=100", "application/x-www-form-urlencoded");
    ASSERT_TRUE(r);
    EXPECT_EQ(replycheck::Ranking(r->body, 100, true), "");
    // With at least 2000 players the limit is filled. Split would give 101 parts if the body ended
    // in a line feed, so this also fixes that it does not.
    EXPECT_EQ(replycheck::Split(r->body, '\n').size(), 100u);
    c.stop();
    EXPECT_EQ(again.Stop(SIGTERM), 0);
}

// These strings are what GetParam returns; whatever is not "sqlite" takes the PostgreSQL branch.
INSTANTIATE_TEST_SUITE_P(Db, SigtermOnDb, ::testing::Values("sqlite", "postgresql"));

// Two service processes on one PostgreSQL database, as behind a load balancer: a score
// posted to one is ranked by the other, both hand out the same mission, and the password
// of the connection string never shows in their output.
TEST(ServerBinary, TwoInstancesShareOnePostgres) {
    auto& cl = servertest::Cluster();
    if (cl.missing) GTEST_SKIP() << cl.error;
    ASSERT_TRUE(cl.pg) << "the throwaway PostgreSQL did not start: " << cl.error;
    // The password is added so that there is something to search for in both outputs at the end.
    const std::string conn = cl.pg->NewDatabase("shared_" + std::to_string(getpid())) + " password=not-a-real-secret";
    const std::string file = servertest::TempFolder("conn") + "/db.conf";
    std::ofstream(file) << conn << "\n";
    ServerProcess a, b;
    // One instance gets the connection string from the environment and the other from a file,
    // which covers both ways in. Only the first has --demo, so the demo players that the second
    // ranks must come from the shared database.
    ASSERT_TRUE(a.Start(ZANTHOR_SERVER_BIN, {"--listen", "127.0.0.1:0", "--db", "postgresql", "--demo"}, {"ZANTHOR_SERVER_DB=" + conn})) << a.Output();
    ASSERT_TRUE(b.Start(ZANTHOR_SERVER_BIN, {"--listen", "127.0.0.1:0", "--db", "postgresql", "--db-conn-file", file})) << b.Output();
    httplib::Client ca("127.0.0.1", a.Port()), cb("127.0.0.1", b.Port());
    auto post = ca.Post("/PostScoreBS.php", "table=usePondrivel&idUser=shared-0001&name=Both&avatar=Null&score=123456789&country=JP",
                        "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->body, "Done");
    auto ranked = cb.Post("/GetScoreCountryBS.php", "table=usePondrivel&limit=5&country=JP", "application/x-www-form-urlencoded");
    ASSERT_TRUE(ranked);
    // The whole body must be this one row, so the test depends on no demo player having the
    // country JP.
    EXPECT_EQ(ranked->body, "Both;Null;123456789");
    auto world = cb.Post("/GetScoreBS.php", "table=usePondrivel&limit=30", "application/x-www-form-urlencoded");
    ASSERT_TRUE(world);
    EXPECT_EQ(replycheck::Ranking(world->body, 30, true), "");
    EXPECT_EQ(replycheck::Split(world->body, '\n').size(), 7u);  // the six demo players and the new one
    auto ma = ca.Post("/GetMissions.php", "table=MissionsVorn", "application/x-www-form-urlencoded");
    auto mb = cb.Post("/GetMissions.php", "table=MissionsVorn", "application/x-www-form-urlencoded");
    ASSERT_TRUE(ma && mb);
    EXPECT_EQ(replycheck::Mission(ma->body), "") << ma->body;
    EXPECT_EQ(ma->body, mb->body);
    ca.stop();
    cb.stop();
    EXPECT_EQ(a.Stop(SIGTERM), 0);
    EXPECT_EQ(b.Stop(SIGTERM), 0);
    // Finding password=*** shows that the connection string was printed in masked form; without
    // it, the missing password could just mean that nothing was printed.
    for (const std::string& out : {a.Output(), b.Output()}) {
        EXPECT_EQ(out.find("not-a-real-secret"), std::string::npos) << out;
        EXPECT_NE(out.find("password=***"), std::string::npos) << out;
    }
}
