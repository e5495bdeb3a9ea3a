// SQLite back end: WAL, one connection per busy worker, statements prepared once per
// connection. Writers queue on the database lock (busy timeout) rather than failing.
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <thread>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "Pool.h"
#include "Schema.h"
#include "Store.h"

namespace zserver {

namespace {

// Indexes the statement cache of a connection. kSlots must stay last, because it sizes the array.
enum Slot { kPost, kTop, kCountry, kMulti, kPickGet, kPickPut, kSlots };

// One connection with its cached statements. It is opened with SQLITE_OPEN_NOMUTEX, so SQLite does
// no locking for it and two threads must never use it at once; borrowing from the pool gives each
// user its own.
class SqliteConn {
public:
    explicit SqliteConn(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            // SQLite usually leaves a handle even when opening fails. The message is copied from
            // it before the close, which has to happen here because the destructor does not run
            // after a throwing constructor.
            const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + path + ": " + msg);
        }
        sqlite3_busy_timeout(db_, 10000);
        // NORMAL in WAL mode: a commit survives the process being killed; only a power
        // cut can take the last commits.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        // Checkpoints run on the store's own thread, not inside a player's post.
        Exec("PRAGMA wal_autocheckpoint=0");
    }
    ~SqliteConn() {
        // Statements go first, since sqlite3_close refuses while any are open. Slots never used
        // are null, which sqlite3_finalize accepts.
        for (sqlite3_stmt* s : stmts_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    SqliteConn(const SqliteConn&) = delete;
    SqliteConn& operator=(const SqliteConn&) = delete;

    void Exec(const std::string& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            // The message is copied before its SQLite-owned buffer is freed.
            const std::string msg = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw std::runtime_error("sqlite: " + msg);
        }
    }

    // The prepared statement for `sql`, reset and with its bindings cleared.
    sqlite3_stmt* Prepared(Slot slot, const char* sql) {
        // A reference, so that preparing fills the cache itself. Once the slot is filled, sql is
        // no longer looked at, so a slot must always be used with the same text. The reset also
        // recovers a statement that an earlier exception left half run.
        sqlite3_stmt*& st = stmts_[slot];
        if (!st && sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }

    // sqlite3_errmsg describes the latest call on the connection, so check a result before making
    // another.
    void Check(int rc) {
        if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, kSlots> stmts_{};
};

void BindText(SqliteConn& c, sqlite3_stmt* s, int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so v need not outlive the call.
    c.Check(sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
}

class SqliteStore final : public Store {
public:
    // Brings the schema up to date before the checkpoint thread starts. BEGIN IMMEDIATE takes the
    // write lock before the version is read, so when two processes start together the second waits
    // and then finds the steps already done.
    SqliteStore(const std::string& path, int connections)
        : path_(path), pool_(connections, [path] { return std::make_unique<SqliteConn>(path); }) {
        auto c = pool_.Borrow();
        c->Exec("BEGIN IMMEDIATE");
        try {
            c->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            int have = ReadVersion(*c);
            if (have > kSchemaVersion) throw std::runtime_error("database schema " + std::to_string(have) + " is newer than this server (" + std::to_string(kSchemaVersion) + ")");
            // A new database has version 0 and runs every step from 1; one already at
            // kSchemaVersion runs none.
            for (int v = have + 1; v <= kSchemaVersion; ++v)
                for (const std::string& sql : MigrationSteps(v, Dialect::Sqlite)) c->Exec(sql);
            if (have == 0) c->Exec("INSERT INTO schema_version(version) VALUES (" + std::to_string(kSchemaVersion) + ")");
            else if (have < kSchemaVersion) c->Exec("UPDATE schema_version SET version = " + std::to_string(kSchemaVersion));
            c->Exec("COMMIT");
        } catch (...) {
            // SQLite rolls back CREATE statements as well, so a failed step leaves no half-made
            // schema.
            c->Exec("ROLLBACK");
            throw;
        }
        checkpointer_ = std::thread([this] { Checkpoints(); });
    }

    ~SqliteStore() override {
        {
            // Setting the flag under the lock means the thread cannot miss the wake-up between
            // testing the flag and going to sleep.
            std::lock_guard lock(stopMu_);
            stopping_ = true;
        }
        stopCv_.notify_all();
        // The thread uses members of this object, so it must end before they are destroyed.
        checkpointer_.join();
    }

    void PostScore(const ScorePost& p, int64_t now) override {
        // The connection is borrowed before the writer lock is taken, in the same order as in
        // DayPick, so the two cannot wait on each other in a circle.
        auto c = pool_.Borrow();
        // Writers of this process take turns here instead of in SQLite's busy handler,
        // whose sleeps of up to 100 ms would be the slowest answers.
        std::lock_guard write(writer_);
        sqlite3_stmt* s = c->Prepared(kPost, UpsertScoreSql(Dialect::Sqlite));
        BindText(*c, s, 1, p.idUser);
        BindText(*c, s, 2, p.name);
        BindText(*c, s, 3, p.avatar);
        BindText(*c, s, 4, p.country);
        sqlite3_bind_int64(s, 5, p.score);
        sqlite3_bind_int64(s, 6, p.win);
        sqlite3_bind_int64(s, 7, p.lose);
        sqlite3_bind_int64(s, 8, p.fail);
        sqlite3_bind_int64(s, 9, now);
        // One statement in autocommit is one write transaction.
        c->Check(sqlite3_step(s));
        sqlite3_reset(s);
    }

    std::vector<ScoreRow> TopScores(int limit) override { return Rows(kTop, TopScoresSql(Dialect::Sqlite), nullptr, limit); }
    std::vector<ScoreRow> TopCountry(const std::string& country, int limit) override {
        return Rows(kCountry, TopCountrySql(Dialect::Sqlite), &country, limit);
    }
    std::vector<ScoreRow> TopMultiplayer(int limit) override { return Rows(kMulti, TopMultiplayerSql(Dialect::Sqlite), nullptr, limit); }

    // Reads first, so once a day's pick exists no writer lock is needed. If two processes offer A
    // and B and A is inserted first, B's insert changes nothing and the second read gives A to
    // both.
    std::string DayPick(const std::string& kind, const std::string& day, const std::string& candidate) override {
        auto c = pool_.Borrow();
        if (auto got = GetPick(*c, kind, day)) return *got;
        std::lock_guard write(writer_);
        sqlite3_stmt* s = c->Prepared(kPickPut, InsertPickSql(Dialect::Sqlite));
        BindText(*c, s, 1, kind);
        BindText(*c, s, 2, day);
        BindText(*c, s, 3, candidate);
        c->Check(sqlite3_step(s));
        sqlite3_reset(s);
        if (auto got = GetPick(*c, kind, day)) return *got;
        throw std::runtime_error("sqlite: day pick vanished");
    }

    int SchemaVersion() override {
        auto c = pool_.Borrow();
        return ReadVersion(*c);
    }
    std::string Describe() const override { return "sqlite:" + path_; }

private:
    // Folds the write-ahead log back into the database twice a second, and once more at
    // the end so a stopped service leaves one whole file.
    void Checkpoints() {
        try {
            // Has its own connection, so it never takes one from the pool. An exception leaving a
            // thread would end the process, hence the catch below.
            SqliteConn c(path_);
            std::unique_lock lock(stopMu_);
            // wait_for returns false when the time runs out, which leads to a passive checkpoint
            // that waits for neither readers nor writers. It returns true once stopping_ is set.
            // The lock is released only while waiting, so the destructor waits out a checkpoint in
            // progress.
            while (!stopCv_.wait_for(lock, std::chrono::milliseconds(500), [&] { return stopping_; }))
                sqlite3_wal_checkpoint_v2(c.db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // TRUNCATE, unlike PASSIVE, waits for other users through the busy timeout and cuts
            // the log file to zero bytes.
            sqlite3_wal_checkpoint_v2(c.db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "zanthor-server: checkpoints stopped: %s\n", e.what());
        }
    }

    // MAX over an empty table still gives one row holding NULL, which reads as 0, the version of a
    // new database.
    static int ReadVersion(SqliteConn& c) {
        sqlite3_stmt* s = nullptr;
        c.Check(sqlite3_prepare_v2(c.db_, "SELECT MAX(version) FROM schema_version", -1, &s, nullptr));
        int v = 0;
        if (sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return v;
    }

    std::optional<std::string> GetPick(SqliteConn& c, const std::string& kind, const std::string& day) {
        sqlite3_stmt* s = c.Prepared(kPickGet, SelectPickSql(Dialect::Sqlite));
        BindText(c, s, 1, kind);
        BindText(c, s, 2, day);
        std::optional<std::string> out;
        const int rc = sqlite3_step(s);
        c.Check(rc);
        // The text is copied here because SQLite's pointer is no longer valid after the reset.
        if (rc == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        // Ends the read; a statement left on a row would keep its snapshot open and hold back
        // checkpoints.
        sqlite3_reset(s);
        return out;
    }

    // Runs any of the three rankings. With a country, that is parameter 1 and the limit is 2; with
    // a null country the limit is parameter 1.
    std::vector<ScoreRow> Rows(Slot slot, const char* sql, const std::string* country, int limit) {
        auto c = pool_.Borrow();
        sqlite3_stmt* s = c->Prepared(slot, sql);
        int i = 1;
        if (country) BindText(*c, s, i++, *country);
        sqlite3_bind_int(s, i, limit);
        std::vector<ScoreRow> out;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ScoreRow r;
            r.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            r.avatar = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            r.score = sqlite3_column_int64(s, 2);
            out.push_back(std::move(r));
        }
        // The loop also stops on an error, so this check throws rather than returning a cut-off
        // list as if it were whole.
        c->Check(rc);
        sqlite3_reset(s);
        return out;
    }

    std::string path_;
    Pool<SqliteConn> pool_;
    // Orders the writers within this process; writers in other processes are met by the busy
    // timeout.
    std::mutex writer_;
    std::mutex stopMu_;
    std::condition_variable stopCv_;
    // Guarded by stopMu_.
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace

std::unique_ptr<Store> OpenSqlite(const std::string& path, int connections) { return std::make_unique<SqliteStore>(path, connections); }

}  // namespace zserver
