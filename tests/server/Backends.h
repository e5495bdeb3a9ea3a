// The two databases every service test runs on: a fresh SQLite file, and a fresh database
// of one throwaway PostgreSQL cluster shared by the whole test binary.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Store.h"
#include "ThrowawayPostgres.h"

namespace servertest {

struct SharedCluster {
    std::unique_ptr<zserver::ThrowawayPostgres> pg;
    std::string error;
    bool missing = false;  // no PostgreSQL installed: tests skip
};

inline SharedCluster& Cluster() {
    static SharedCluster c = [] {
        SharedCluster s;
        if (zserver::ThrowawayPostgres::FindBinaries().empty() || !zserver::PostgresAvailable()) {
            s.missing = true;
            s.error = "PostgreSQL server binaries (/usr/lib/postgresql/*/bin) or libpqxx are not installed";
            return s;
        }
        s.pg = std::make_unique<zserver::ThrowawayPostgres>();
        if (!s.pg->Start(zserver::ThrowawayPostgres::kNoSync, s.error)) s.pg.reset();
        return s;
    }();
    return c;
}

// Folders made here are removed when the test binary ends.
struct TempFolders {
    std::vector<std::string> made;
    ~TempFolders() {
        std::error_code ec;
        for (const auto& d : made) std::filesystem::remove_all(d, ec);
    }
};

inline std::string TempFolder(const std::string& what) {
    static TempFolders folders;
    static std::atomic<int> n{0};
    const auto dir = std::filesystem::temp_directory_path() /
                     ("zanthor-" + what + "-" + std::to_string(getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    folders.made.push_back(dir.string());
    return dir.string();
}

// Opens a fresh store of the kind named; skips the test when PostgreSQL is not there.
// `where` receives what is needed to open the same database again.
#define OPEN_FRESH_STORE(kind, store, where)                                                      \
    do {                                                                                          \
        static std::atomic<int> serial{0};                                                        \
        if ((kind) == "sqlite") {                                                                 \
            where = "sqlite:" + servertest::TempFolder("db") + "/server.sqlite";                  \
            store = zserver::OpenSqlite(where.substr(7), 4);                                      \
        } else {                                                                                  \
            auto& cl = servertest::Cluster();                                                     \
            if (cl.missing) GTEST_SKIP() << cl.error;                                             \
            ASSERT_TRUE(cl.pg) << "the throwaway PostgreSQL did not start: " << cl.error;         \
            where = cl.pg->NewDatabase("t" + std::to_string(getpid()) + "_" + std::to_string(serial++)); \
            store = zserver::OpenPostgres(where, 4);                                              \
        }                                                                                         \
    } while (0)

inline std::unique_ptr<zserver::Store> Reopen(const std::string& where) {
    if (where.rfind("sqlite:", 0) == 0) return zserver::OpenSqlite(where.substr(7), 4);
    return zserver::OpenPostgres(where, 4);
}

}  // namespace servertest
