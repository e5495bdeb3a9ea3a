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

    // durable = false turns fsync off (tests); true keeps PostgreSQL's defaults.
    bool Start(bool durable, std::string& error);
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
