// The service's database: players' best scores and the picks of each day. Two back ends
// (SQLite, PostgreSQL) share one versioned schema; every value reaches SQL as a bound
// parameter. Safe to call from many threads at once: each call borrows a connection.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zserver {

struct ScorePost {
    std::string idUser, name, avatar, country;
    int64_t score = 0, win = 0, lose = 0, fail = 0;
};

struct ScoreRow {
    std::string name, avatar;
    int64_t score = 0;
};

class Store {
public:
    virtual ~Store() = default;
    // Keeps the player's best score, takes the newest name, avatar and country and adds
    // the match counters; one transaction, committed when this returns.
    virtual void PostScore(const ScorePost& post, int64_t nowMicros) = 0;
    virtual std::vector<ScoreRow> TopScores(int limit) = 0;
    virtual std::vector<ScoreRow> TopCountry(const std::string& country, int limit) = 0;
    // By wins, then score.
    virtual std::vector<ScoreRow> TopMultiplayer(int limit) = 0;
    // The stored pick of `kind` for `day`; when there is none yet, `candidate` is stored
    // first. Instances racing on a new day all get the one text that was stored first.
    virtual std::string DayPick(const std::string& kind, const std::string& day, const std::string& candidate) = 0;
    virtual int SchemaVersion() = 0;
    virtual std::string Describe() const = 0;
};

// The schema version this build writes; older databases are brought up to it at open.
constexpr int kSchemaVersion = 1;

// "sqlite:PATH" or "postgresql" with the connection string given apart (never from the
// command line). Throws std::runtime_error with a message fit for the log.
std::unique_ptr<Store> OpenSqlite(const std::string& path, int connections);
std::unique_ptr<Store> OpenPostgres(const std::string& connection, int connections);
bool PostgresAvailable();

}  // namespace zserver
