// The service's command line. Parsing is pure: it reads the arguments and the environment
// getter it is given and never exits, so tests can drive it.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zserver {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8765;
    std::string db;         // "sqlite:PATH" or "postgresql"
    std::string dbConnFile; // file holding the PostgreSQL connection string
    std::string content;
    int threads = 0;        // 0: from the number of cores
    bool demo = false, help = false, version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // set: exit 2 with this message
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string HelpText();

// The default database: the game's data folder, server.sqlite.
std::string DefaultSqlitePath(const std::function<const char*(const char*)>& env);

// The PostgreSQL connection string: the file given, else $ZANTHOR_SERVER_DB_FILE, else
// $ZANTHOR_SERVER_DB, else "" (libpq's own PG* variables and ~/.pgpass). Throws when a
// named file cannot be read.
std::string PostgresConnection(const Options& o, const std::function<const char*(const char*)>& env);

}  // namespace zserver
