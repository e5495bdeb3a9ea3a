#include "persistence/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Log.h"
#include "persistence/Files.h"
#include "persistence/SaveHealth.h"

namespace zs {
namespace {
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// One statement, stepped to the end; the SQLite result code.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};
} // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->path_ = path;
    OpenResult r = store->TryOpen(error);
    if (r == OpenResult::Damaged) {
        store->Close();
        std::string moveError;
        const std::string aside = files::MoveAside(path, moveError);
        if (aside.empty()) {
            error = "the saved store " + path + " is unreadable (" + error + ") and " + moveError;
            return nullptr;
        }
        ZS_LOG_ERROR("saved store %s is unreadable (%s); kept it as %s and started a new store", path.c_str(),
                     error.c_str(), aside.c_str());
        // The journal beside a damaged file belongs to it; it goes with it, so that the new
        // store never replays another file's pages.
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string side = path + suffix;
            if (files::Exists(side) && files::MoveAside(side, moveError).empty())
                ZS_LOG_WARN("could not move %s aside: %s", side.c_str(), moveError.c_str());
        }
        store->movedAside_ = aside;
        error.clear();
        r = store->TryOpen(error);
        if (r != OpenResult::Ok) {
            store->Close();
            error = "cannot create a new saved store at " + path + ": " + error;
            return nullptr;
        }
    } else if (r == OpenResult::Failed) {
        store->Close();
        error = "cannot open the saved store " + path + ": " + error;
        return nullptr;
    }
    store->MakeSpareRows();
    return store;
}

namespace {
// Enough for every key a session adds (the saved fields, their guarded twins, the keys
// made per hero, mission and offer), each with room for a long key and a number's text.
constexpr size_t kSpareRows = 160, kKeyRoom = 48, kValueRoom = 32, kMarkedAtOnce = 64;
} // namespace

void SqliteStore::MakeSpareRows() {
    spare_.reserve(kSpareRows);
    std::map<std::string, std::string> made;
    for (size_t i = 0; i < kSpareRows; ++i) {
        auto row = made.extract(made.emplace(std::to_string(i), std::string()).first);
        row.key().reserve(kKeyRoom);
        row.mapped().reserve(kValueRoom);
        spare_.push_back(std::move(row));
    }
    // The list of changed keys takes its nodes from recycled room: marking and clearing a
    // few leaves them there for the saves to come.
    std::vector<std::string> keys(kMarkedAtOnce);
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = std::to_string(i);
    for (const auto& k : keys) dirty_.insert(&k);
    dirty_.clear();
}

SqliteStore::OpenResult SqliteStore::TryOpen(std::string& error) {
    // The store holds the player's progress: readable by the player alone, like the other
    // files of the folder. Made here, so SQLite never creates it with the umask's mode.
    struct stat st{};
    bool made = false;
    if (::stat(path_.c_str(), &st) != 0) {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        made = fd >= 0;
    } else {
        if (S_ISREG(st.st_mode) && st.st_size == 0)
            ZS_LOG_WARN("saved store %s is empty (0 bytes); starting a new store in it", path_.c_str());
        if (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::chmod(path_.c_str(), 0600);
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return OpenResult::Failed;
    }
    // Another process of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, 2000);
    auto fail = [&](int code) {
        error = sqlite3_errmsg(db_);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    // Reading the schema is the first thing that touches the file's contents: a file that
    // is not a database fails here.
    rc = Exec(db_, "SELECT count(*) FROM sqlite_master");
    if (rc != SQLITE_OK) return fail(rc);
    {
        Stmt mode(db_, "PRAGMA journal_mode=WAL", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(mode.s);
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* m = reinterpret_cast<const char*>(sqlite3_column_text(mode.s, 0));
        if (!m || std::string(m) != "wal")
            ZS_LOG_WARN("saved store %s: write-ahead journal unavailable, using \"%s\"", path_.c_str(),
                        m ? m : "?");
    }
    // FULL: every committed flush is on the disk before Flush() returns. With WAL,
    // NORMAL would survive a crash of the game but may drop the last flushes on a power
    // cut; the game flushes only when a value changes, so the extra sync costs little.
    rc = Exec(db_, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return fail(rc);
    // A short journal: after each checkpoint the next flushes write over the journal's
    // existing pages, and a sync of pages already in the file costs the disk about half
    // what one that grows it does (the file's size need not be written too). Every
    // commit is still synced before Flush() returns.
    rc = Exec(db_, "PRAGMA wal_autocheckpoint=16");
    if (rc != SQLITE_OK) return fail(rc);
    rc = Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    if (rc != SQLITE_OK) return fail(rc);
    // SQLite syncs the pages it writes and the journal's entry, never the new database's
    // own entry in the folder: without this a power cut could leave no file at all behind
    // the flushes that reported success.
    if (made && !files::SyncDir(files::DirOf(path_)))
        ZS_LOG_WARN("saved store %s: its folder could not be synced", path_.c_str());
    {
        Stmt check(db_, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!verdict || std::string(verdict) != "ok") {
            // The first few findings are enough to say what is wrong.
            error = "integrity check:";
            for (int row = 0; row < 3 && rc == SQLITE_ROW; ++row, rc = sqlite3_step(check.s)) {
                const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
                error += std::string(" ") + (line ? line : "?");
            }
            for (char& c : error)
                if (c == '\n') c = ' ';
            if (error.size() > 160) error = error.substr(0, 160) + "...";
            return OpenResult::Damaged;
        }
    }
    dirty_.clear(); // it points into values_
    values_.clear();
    Stmt all(db_, "SELECT key, value FROM prefs", rc);
    // A plain error here means a prefs table of another shape (a foreign file): as
    // unusable as a damaged one, and treated the same way.
    if ((rc & 0xff) == SQLITE_ERROR) {
        error = sqlite3_errmsg(db_);
        return OpenResult::Damaged;
    }
    if (rc != SQLITE_OK) return fail(rc);
    while ((rc = sqlite3_step(all.s)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 0));
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all.s, 1));
        if (!k || !v) continue;
        values_[std::string(k, sqlite3_column_bytes(all.s, 0))] = std::string(v, sqlite3_column_bytes(all.s, 1));
    }
    if (rc != SQLITE_DONE) return fail(rc);
    return OpenResult::Ok;
}

void SqliteStore::Close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

SqliteStore::~SqliteStore() {
    Flush();
    Close();
}

int SqliteStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : ParseStoredInt(it->second, def);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool SqliteStore::GetStringInto(const std::string& key, std::string& out) const {
    return CopyStoredText(values_, key, out);
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        if (spare_.empty()) {
            it = values_.emplace(key, value).first;
        } else {
            auto row = std::move(spare_.back());
            spare_.pop_back();
            row.key().assign(key);
            row.mapped().assign(value);
            it = values_.insert(std::move(row)).position;
        }
    } else {
        // The same text again changes nothing: the key stays as it was (pending or on disk),
        // and a flush with nothing else to write syncs nothing.
        if (it->second == value) return;
        it->second = value;
    }
    dirty_.insert(&it->first);
    if (!deleted_.empty()) deleted_.erase(key);
}

void SqliteStore::DeleteKey(const std::string& key) {
    // values_ holds every stored row and every pending one: a key in neither has nothing to
    // delete, and a flush with nothing else to write then commits (and syncs) nothing.
    if (!values_.count(key)) return;
    if (auto d = dirty_.find(key); d != dirty_.end()) dirty_.erase(d); // before its entry goes
    if (auto row = values_.extract(key); row && spare_.size() < spare_.capacity()) {
        row.mapped().clear();
        spare_.push_back(std::move(row));
    }
    if (!clearAll_) deleted_.insert(key);
}

void SqliteStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleted_.clear();
    clearAll_ = true;
}

bool SqliteStore::Flush() {
    if (!clearAll_ && dirty_.empty() && deleted_.empty()) return true;
    if (!db_) return false;
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    auto fail = [&](const char* what) {
        // Told once per streak of failures (a full disk fails every save after the first).
        SaveHealth::Report(false, path_, std::string(what) + " failed: " + sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false; // the changes stay pending and go with the next flush
    };
    if (rc != SQLITE_OK) return fail("begin");
    if (clearAll_ && Exec(db_, "DELETE FROM prefs") != SQLITE_OK) return fail("delete all");
    if (!deleted_.empty()) {
        Stmt del(db_, "DELETE FROM prefs WHERE key = ?1", rc);
        if (rc != SQLITE_OK) return fail("delete");
        for (const auto& key : deleted_) {
            sqlite3_bind_text(del.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(del.s) != SQLITE_DONE) return fail("delete");
            sqlite3_reset(del.s);
        }
    }
    if (!dirty_.empty()) {
        Stmt put(db_,
                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                 rc);
        if (rc != SQLITE_OK) return fail("write");
        for (const std::string* k : dirty_) {
            const std::string& key = *k;
            const std::string& value = values_[key];
            sqlite3_bind_text(put.s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(put.s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            if (sqlite3_step(put.s) != SQLITE_DONE) return fail("write");
            sqlite3_reset(put.s);
        }
    }
    if (Exec(db_, "COMMIT") != SQLITE_OK) return fail("commit");
    SaveHealth::Report(true, path_, "");
    dirty_.clear();
    deleted_.clear();
    clearAll_ = false;
    return true;
}
} // namespace zs
