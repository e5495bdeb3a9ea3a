// A throwaway PostgreSQL cluster for the tests and the load test: initdb into a fresh
// folder, a server on a free loopback port, stopped and removed again at the end. The
// server never runs as root (CI does): as root it runs as the user "nobody".
#pragma once
#include <string>

namespace zserver {

class ThrowawayPostgres {
public:
    // The folder of initdb and pg_ctl, or "" when PostgreSQL is not installed.
    static std::string FindBinaries();

    ThrowawayPostgres() = default;
    ~ThrowawayPostgres();
    ThrowawayPostgres(const ThrowawayPostgres&) = delete;
    ThrowawayPostgres& operator=(const ThrowawayPostgres&) = delete;

    // settings: extra server settings, e.g. kNoSync for tests.
    bool Start(const std::string& settings, std::string& error);
    // Tests: nothing is flushed to disk.
    static constexpr const char* kNoSync = "-c fsync=off -c synchronous_commit=off -c full_page_writes=off";
    // The load test: commits survive a killed server but not a power cut, as SQLite's
    // synchronous=NORMAL in WAL mode, so the two are compared alike.
    static constexpr const char* kLikeSqliteNormal = "-c synchronous_commit=off";
    void Stop();
    // A connection string to a new empty database of this cluster.
    std::string NewDatabase(const std::string& name);
    std::string Connection(const std::string& db = "postgres") const;
    int Port() const { return port_; }

private:
    std::string Run(const std::string& command) const;

    std::string bin_, dir_;
    int port_ = 0;
    bool running_ = false;
};

}  // namespace zserver
