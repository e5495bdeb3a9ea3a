/*
 * Drives initdb and pg_ctl through shell commands to run a private database server. Start fills in
 * the binaries' folder, the temporary folder and the port, and the later calls build their paths
 * and connection strings from these, so NewDatabase needs a successful Start first. Stop undoes
 * whatever Start got done, even after a failure halfway, and the destructor calls it too.
 */
#include "ThrowawayPostgres.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Store.h"

#ifdef ZANTHOR_SERVER_POSTGRES
#include <pqxx/pqxx>
#endif

namespace zserver {

namespace fs = std::filesystem;

namespace {

int FreeLoopbackPort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    // Binding to port 0 lets the kernel pick a free port, which getsockname then reads back; a
    // failure of either leaves 0.
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) port = ntohs(a.sin_port);
    close(s);
    return port;
}

// The last lines of a log, for a message that outlives the removed folder.
std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::string line, out;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    // With six lines the loop starts at index 2 and joins the last four with " | "; with four or
    // fewer it takes them all.
    for (size_t i = lines.size() > 4 ? lines.size() - 4 : 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? " | " : "");
    return out;
}

}  // namespace

std::string ThrowawayPostgres::FindBinaries() {
    std::error_code ec;
    const fs::path root = "/usr/lib/postgresql";
    std::string best;
    // Passing ec makes a missing root an empty loop instead of an exception, so the result stays
    // "".
    for (const auto& e : fs::directory_iterator(root, ec)) {
        const fs::path bin = e.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && bin.string() > best) best = bin.string();
    }
    return best;
}

// Commands are built from our own paths and numbers only.
std::string ThrowawayPostgres::Run(const std::string& command) const {
    const std::string as = geteuid() == 0 ? "runuser -u nobody -- " : "";
    // The user nobody may have no access to the caller's current folder, so the command starts
    // from /.
    return "cd / && " + as + command;
}

bool ThrowawayPostgres::Start(const std::string& settings, std::string& error) {
    if (!PostgresAvailable()) {
        error = "this build has no PostgreSQL client library";
        return false;
    }
    bin_ = FindBinaries();
    if (bin_.empty()) {
        error = "no PostgreSQL server binaries under /usr/lib/postgresql/*/bin";
        return false;
    }
    // initdb's own shell steps write to /dev/null; say so plainly when it is not a device.
    struct stat devnull {};
    if (stat("/dev/null", &devnull) != 0 || !S_ISCHR(devnull.st_mode)) {
        error = "/dev/null is not a device on this machine (something replaced it), initdb cannot run";
        return false;
    }
    char tmpl[] = "/tmp/zanthor-pg-XXXXXX";
    if (!mkdtemp(tmpl)) {
        error = "cannot make a temporary folder";
        return false;
    }
    // Set before the next step can fail, so that Stop finds the folder and removes it.
    dir_ = tmpl;
    // mkdtemp gives the folder to root alone; without the new owner, initdb running as nobody
    // could not create its data there.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("nobody");
        if (!pw || chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            error = "cannot hand " + dir_ + " to the user nobody";
            return false;
        }
    }
    const std::string data = dir_ + "/data";
    if (std::system(Run(bin_ + "/initdb -D " + data + " -U zanthor -A trust -E UTF8 --no-sync >" + dir_ + "/initdb.log 2>&1").c_str()) != 0) {
        error = "initdb failed: " + Tail(dir_ + "/initdb.log");
        return false;
    }
    // FreeLoopbackPort has closed its socket by now, so another process can take the port before
    // the server binds it. Each of the up to five attempts therefore asks for a new one.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = FreeLoopbackPort();
        std::string opts = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) + " -k " + dir_ + " -c max_connections=300";
        opts += " " + settings;
        // The single quotes hand all options to pg_ctl as one argument, so settings must not
        // contain a single quote.
        const std::string cmd = bin_ + "/pg_ctl -w -t 30 -D " + data + " -l " + dir_ + "/server.log -o '" + opts + "' start >" + dir_ + "/pg_ctl.log 2>&1";
        running_ = std::system(Run(cmd).c_str()) == 0;
    }
    if (!running_) error = "pg_ctl start failed: " + Tail(dir_ + "/server.log");
    return running_;
}

void ThrowawayPostgres::Stop() {
    if (running_) {
        // The server has to be down before its folder goes; fast mode disconnects clients instead
        // of waiting for them to leave.
        std::system(Run(bin_ + "/pg_ctl -w -D " + dir_ + "/data -m fast stop >/dev/null 2>&1").c_str());
        running_ = false;
    }
    if (!dir_.empty()) {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        dir_.clear();
    }
}

ThrowawayPostgres::~ThrowawayPostgres() { Stop(); }

std::string ThrowawayPostgres::Connection(const std::string& db) const {
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=zanthor dbname=" + db;
}

std::string ThrowawayPostgres::NewDatabase(const std::string& name) {
#ifdef ZANTHOR_SERVER_POSTGRES
    pqxx::connection c(Connection());
    // PostgreSQL refuses to create or drop a database inside a transaction block.
    pqxx::nontransaction n(c);
    // The name is the caller's own identifier (tests and the load test), quoted anyway.
    n.exec("DROP DATABASE IF EXISTS " + n.quote_name(name));
    n.exec("CREATE DATABASE " + n.quote_name(name));
#endif
    return Connection(name);
}

}  // namespace zserver
