// zanthor-server: the game's web service. Stops cleanly on SIGTERM or SIGINT: the listener
// closes, requests in flight finish (every "Done" already sent is committed), then the
// database closes.
#include <httplib.h>
#include <sched.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "Content.h"
#include "Fields.h"
#include "Options.h"
#include "Service.h"
#include "Store.h"

using namespace zserver;

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "zanthor-server: " << parsed.error << "\n(zanthor-server --help lists the options)\n";
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << HelpText();
        return 0;
    }
    if (o.version) {
        std::cout << "zanthor-server " << ZANTHOR_VERSION << "\n";
        return 0;
    }
    const auto env = [](const char* n) { return std::getenv(n); };

    Content content;
    try {
        content = LoadContent(o.content.empty() ? DefaultContentFolder() : o.content);
    } catch (const ContentError& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }

    // The cores this process may run on (taskset and containers narrow them).
    cpu_set_t mask;
    unsigned cores = std::thread::hardware_concurrency();
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) cores = static_cast<unsigned>(CPU_COUNT(&mask));
    cores = std::max(1u, cores);
    const int threads = o.threads > 0 ? o.threads : static_cast<int>(std::max(16u, 4 * cores));
    // Each connection does one short call at a time; more than a few per core only waits.
    const int connections = std::min(threads, static_cast<int>(std::max(4u, 2 * cores)));

    // Signals are taken by one thread with sigwait, so stopping never runs inside a handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<Store> store;
    try {
        if (o.db == "postgresql") {
            store = OpenPostgres(PostgresConnection(o, env), connections);
        } else {
            const std::string path = o.db.empty() ? DefaultSqlitePath(env) : o.db.substr(7);
            std::error_code ec;
            if (auto dir = std::filesystem::path(path).parent_path(); !dir.empty()) std::filesystem::create_directories(dir, ec);
            store = OpenSqlite(path, connections);
        }
    } catch (const std::exception& e) {
        std::cerr << "zanthor-server: cannot open the database: " << RedactConnection(e.what()) << "\n";
        return 1;
    }

    httplib::Server server;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server.set_payload_max_length(8 * 1024);
    // Replies are small and written in pieces: without this, delayed ACKs stall each one.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(100000);
    // Short, so a stop does not wait long on idle connections.
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    Service service(*store, content);
    service.Install(server);

    int port = o.port;
    if (port == 0) port = server.bind_to_any_port(o.host.c_str());
    else if (!server.bind_to_port(o.host.c_str(), port)) port = -1;
    if (port <= 0) {
        std::cerr << "zanthor-server: cannot listen on " << o.host << ":" << o.port << "\n";
        return 1;
    }

    if (o.demo) {
        const std::string host = o.host == "0.0.0.0" || o.host == "::" ? "127.0.0.1" : o.host;
        try {
            SeedDemo(*store, "http://" + host + ":" + std::to_string(port) + "/assets/",
                     std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
        } catch (const std::exception& e) {
            std::cerr << "zanthor-server: demo rows not written: " << e.what() << "\n";
        }
    }

    std::printf("listening on %s:%d\n", o.host.c_str(), port);
    std::printf("zanthor-server %s: database %s, content %s, %d workers\n", ZANTHOR_VERSION, store->Describe().c_str(), content.folder.c_str(), threads);
    std::fflush(stdout);

    std::atomic<bool> signalled{false};
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        signalled = true;
        server.stop();
    });
    const bool ok = server.listen_after_bind();
    // The listener ended on its own: wake the stopper so it can be joined.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    store.reset();
    std::printf("stopped\n");
    return ok || signalled ? 0 : 1;
}
