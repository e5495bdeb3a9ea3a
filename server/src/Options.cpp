#include "Options.h"

#include <fstream>
#include <stdexcept>

#include "Fields.h"

namespace zserver {

std::string HelpText() {
    return "usage: zanthor-server [options]\n"
           "The game's web service: leaderboards, mission of the day, daily challenge, time,\n"
           "configuration records and the partner coupon.\n"
           "  --listen HOST:PORT     address to serve (default 127.0.0.1:8765; port 0 picks a free one)\n"
           "  --db sqlite:PATH       SQLite database file (default: the game's data folder, server.sqlite)\n"
           "  --db postgresql        PostgreSQL; the connection string comes from the file of\n"
           "                         --db-conn-file, $ZANTHOR_SERVER_DB_FILE, $ZANTHOR_SERVER_DB or\n"
           "                         libpq's PG* variables, never from the command line\n"
           "  --db-conn-file FILE    file whose first line is the PostgreSQL connection string\n"
           "  --content DIR          the service's content folder (default: share/zanthor-squad-run/server\n"
           "                         beside the binary's folder)\n"
           "  --threads N            worker threads (default: 4 per core, at least 16)\n"
           "  --demo                 add a few demo players with avatars\n"
           "  --help                 this text\n"
           "  --version              the service's version\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--demo") o.demo = true;
        else if (a == "--listen") {
            if (!value(v)) return r;
            const auto colon = v.rfind(':');
            auto port = colon == std::string::npos ? std::nullopt : ParseBounded(v.substr(colon + 1), 0, 65535);
            if (!port || colon == 0) {
                r.error = "--listen: '" + v + "' is not HOST:PORT";
                return r;
            }
            o.host = v.substr(0, colon);
            o.port = static_cast<int>(*port);
        } else if (a == "--db") {
            if (!value(v)) return r;
            if (v.rfind("sqlite:", 0) == 0 && v.size() > 7) o.db = v;
            else if (v == "postgresql" || v == "postgres") o.db = "postgresql";
            else if (v.rfind("postgres", 0) == 0) {
                r.error = "--db: give the PostgreSQL connection string in a file or the environment, not on the command line (see --help)";
                return r;
            } else {
                r.error = "--db: '" + v + "' is neither sqlite:PATH nor postgresql";
                return r;
            }
        } else if (a == "--db-conn-file") {
            if (!value(o.dbConnFile)) return r;
        } else if (a == "--content") {
            if (!value(o.content)) return r;
        } else if (a == "--threads") {
            if (!value(v)) return r;
            auto n = ParseBounded(v, 1, 1024);
            if (!n) {
                r.error = "--threads: '" + v + "' is not a number of threads 1…1024";
                return r;
            }
            o.threads = static_cast<int>(*n);
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (!o.dbConnFile.empty() && o.db != "postgresql") r.error = "--db-conn-file goes with --db postgresql";
    return r;
}

std::string DefaultSqlitePath(const std::function<const char*(const char*)>& env) {
    const char* xdg = env("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/zanthor-squad-run/server.sqlite";
    const char* home = env("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/zanthor-squad-run/server.sqlite";
}

std::string PostgresConnection(const Options& o, const std::function<const char*(const char*)>& env) {
    std::string file = o.dbConnFile;
    if (file.empty())
        if (const char* f = env("ZANTHOR_SERVER_DB_FILE"); f && *f) file = f;
    if (!file.empty()) {
        std::ifstream in(file);
        std::string line;
        if (!in || !std::getline(in, line)) throw std::runtime_error("cannot read the connection string from " + file);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        return line;
    }
    if (const char* c = env("ZANTHOR_SERVER_DB")) return c;
    return "";
}

}  // namespace zserver
