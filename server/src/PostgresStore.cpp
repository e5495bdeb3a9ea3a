// PostgreSQL back end through libpqxx: a pool of connections, each with the service's
// statements prepared once. Several service instances may share one database: the schema
// is brought up under an advisory lock, the day picks are settled by the primary key.
#include "Store.h"

#ifdef ZANTHOR_SERVER_POSTGRES
#include <pqxx/pqxx>

#include "Fields.h"
#include "Pool.h"
#include "Schema.h"

namespace zserver {

namespace {

// Taken while the schema is checked or upgraded, so instances starting together do not
// both create it.
constexpr long long kSchemaLock = 0x7a616e74686f72LL;

class PgConn {
public:
    explicit PgConn(const std::string& conninfo) : c(conninfo) {
        c.prepare("post", UpsertScoreSql(Dialect::Postgres));
        c.prepare("top", TopScoresSql(Dialect::Postgres));
        c.prepare("country", TopCountrySql(Dialect::Postgres));
        c.prepare("multi", TopMultiplayerSql(Dialect::Postgres));
        c.prepare("pick_get", SelectPickSql(Dialect::Postgres));
        c.prepare("pick_put", InsertPickSql(Dialect::Postgres));
    }
    pqxx::connection c;
};

std::vector<ScoreRow> ToRows(const pqxx::result& r) {
    std::vector<ScoreRow> out;
    out.reserve(r.size());
    for (const auto& row : r) out.push_back({row[0].c_str(), row[1].c_str(), row[2].as<long long>()});
    return out;
}

class PostgresStore final : public Store {
public:
    PostgresStore(const std::string& conninfo, int connections)
        : describe_("postgresql:" + RedactConnection(conninfo)),
          pool_(connections, [conninfo] { return std::make_unique<PgConn>(conninfo); }) {
        pqxx::connection c(conninfo);
        pqxx::work w(c);
        w.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
        w.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
        const int have = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>();
        if (have > kSchemaVersion)
            throw std::runtime_error("database schema " + std::to_string(have) + " is newer than this server (" + std::to_string(kSchemaVersion) + ")");
        for (int v = have + 1; v <= kSchemaVersion; ++v)
            for (const std::string& sql : MigrationSteps(v, Dialect::Postgres)) w.exec(sql);
        if (have == 0) w.exec_params("INSERT INTO schema_version (version) VALUES ($1)", kSchemaVersion);
        else if (have < kSchemaVersion) w.exec_params("UPDATE schema_version SET version = $1", kSchemaVersion);
        w.commit();
    }

    void PostScore(const ScorePost& p, int64_t now) override {
        Run([&](pqxx::nontransaction& w) {
            w.exec_prepared("post", p.idUser, p.name, p.avatar, p.country, static_cast<long long>(p.score), static_cast<long long>(p.win),
                            static_cast<long long>(p.lose), static_cast<long long>(p.fail), static_cast<long long>(now));
            return 0;
        });
    }
    std::vector<ScoreRow> TopScores(int limit) override {
        return Run([&](pqxx::nontransaction& w) { return ToRows(w.exec_prepared("top", limit)); });
    }
    std::vector<ScoreRow> TopCountry(const std::string& country, int limit) override {
        return Run([&](pqxx::nontransaction& w) { return ToRows(w.exec_prepared("country", country, limit)); });
    }
    std::vector<ScoreRow> TopMultiplayer(int limit) override {
        return Run([&](pqxx::nontransaction& w) { return ToRows(w.exec_prepared("multi", limit)); });
    }
    std::string DayPick(const std::string& kind, const std::string& day, const std::string& candidate) override {
        return Run([&](pqxx::nontransaction& w) {
            auto r = w.exec_prepared("pick_get", kind, day);
            if (!r.empty()) return std::string(r[0][0].c_str());
            w.exec_prepared("pick_put", kind, day, candidate);
            r = w.exec_prepared("pick_get", kind, day);
            return std::string(r[0][0].c_str());
        });
    }
    int SchemaVersion() override {
        return Run([&](pqxx::nontransaction& w) { return w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0][0].as<int>(); });
    }
    std::string Describe() const override { return describe_; }

private:
    // Every statement of the service stands alone, so each runs in its own implicit
    // transaction (a post is one write transaction) without BEGIN and COMMIT round trips.
    // A connection that broke is dropped from the pool.
    template <class F>
    auto Run(F&& f) -> decltype(f(std::declval<pqxx::nontransaction&>())) {
        auto lease = pool_.Borrow();
        try {
            pqxx::nontransaction w(lease->c);
            return f(w);
        } catch (const pqxx::broken_connection&) {
            lease.Discard();
            throw;
        }
    }

    std::string describe_;
    Pool<PgConn> pool_;
};

}  // namespace

std::unique_ptr<Store> OpenPostgres(const std::string& conninfo, int connections) {
    return std::make_unique<PostgresStore>(conninfo, connections);
}
bool PostgresAvailable() { return true; }

}  // namespace zserver

#else

#include <stdexcept>

namespace zserver {
std::unique_ptr<Store> OpenPostgres(const std::string&, int) { throw std::runtime_error("this build has no PostgreSQL support (libpqxx missing)"); }
bool PostgresAvailable() { return false; }
}  // namespace zserver

#endif
