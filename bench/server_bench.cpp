// Load test of the web service over loopback: the service binary on an ephemeral port
// (pinned to two cores when the machine has more than four), keep-alive clients on the
// other cores, a bounded number of requests in a bounded time. Figures: requests/s,
// p50/p99 latency, errors, the server's peak memory; SQLite, then PostgreSQL (a
// throwaway cluster started here), then two instances sharing that PostgreSQL.
//   server_bench [--seconds S] [--clients N] [--max-requests N]
#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServerProcess.h"
#include "ThrowawayPostgres.h"

using namespace zserver;
using Clock = std::chrono::steady_clock;

namespace {

// Limits of one Load run: it ends at the time limit or the request limit, whichever comes first.
struct Settings {
    double seconds = 3;
    int clients = 16;
    long maxRequests = 300000;
};

// Serves both as one client thread's tally and as the merged total. Only the merged one has
// seconds set and micros sorted; failed requests have their latency in micros too.
struct Result {
    long requests = 0, errors = 0;
    double seconds = 0;
    std::vector<uint32_t> micros;
};

enum class Mix { Game, PostsOnly };

const char* kForm = "application/x-www-form-urlencoded";

// One request of the game's mix: posts 20 %, rankings 60 %, missions, challenge, time and
// configuration 20 %. Returns false when the reply is not the expected one.
bool OneRequest(httplib::Client& c, int client, long i, Mix mix, std::mt19937& rng) {
    // The caller's counter picks the request, so the shares are exact over 20 consecutive
    // requests: 0-3 post, 4-15 split evenly over three rankings, 16-19 one each of the rest.
    // PostsOnly pins it to 0.
    const int pick = mix == Mix::PostsOnly ? 0 : static_cast<int>(i % 20);
    if (pick < 4) {
        // A few thousand players, each posting now and then.
        const std::string id = "bench-" + std::to_string(client) + "-" + std::to_string(rng() % 400);
        const std::string body = "table=usePondrivel&idUser=" + id + "&name=Runner" + std::to_string(client) + "&avatar=Null&score=" +
                                 std::to_string(rng() % 1000000) + "&country=" + (client % 2 ? "US" : "VN") + "&win=0&lose=0&fail=0";
        auto r = c.Post("/PostScoreBS.php", body, kForm);
        // A transport failure leaves r empty, so it is tested before the status and body are read.
        return r && r->status == 200 && r->body == "Done";
    }
    auto send = [&]() {
        if (pick < 8) return c.Post("/GetScoreCountryBS.php", "table=usePondrivel&limit=30&country=US", kForm);
        if (pick < 12) return c.Post("/GetDataMultiplayerBS.php", "table=usePondrivel&limit=30", kForm);
        if (pick < 16) return c.Post("/GetScoreBS.php", "table=usePondrivel&limit=30", kForm);
        if (pick == 16) return c.Post("/GetMissions.php", "table=MissionsVorn", kForm);
        if (pick == 17) return c.Post("/gamedownload/unicorn/GetChallenge.php", "table=ChallengeVorn", kForm);
        if (pick == 18) return c.Get("/time");
        return c.Get("/config/BaseData.json");
    };
    auto r = send();
    // An empty body or a bare "null" counts as an error even with status 200.
    return r && r->status == 200 && !r->body.empty() && r->body != "null";
}

// Runs one thread per client against the ports and merges their tallies once all have joined.
Result Load(const std::vector<int>& ports, const Settings& s, Mix mix) {
    // Shared by all clients. fetch_sub returns the value before the subtraction, so a budget of 3
    // lets through the claims that see 3, 2 and 1, and no more.
    std::atomic<long> budget{s.maxRequests};
    // Sized before the threads start and never resized, so each thread can hold a reference to its
    // own element and write it without a lock.
    std::vector<Result> per(s.clients);
    std::vector<std::thread> threads;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s.seconds));
    for (int t = 0; t < s.clients; ++t)
        threads.emplace_back([&, t] {
            // Clients are dealt out in turn: with two ports, even clients use the first and odd
            // ones the second.
            httplib::Client c("127.0.0.1", ports[t % ports.size()]);
            c.set_keep_alive(true);
            c.set_tcp_nodelay(true);
            c.set_read_timeout(10);
            // A fixed seed per client makes its sequence of ids and scores the same in every run.
            std::mt19937 rng(1234 + t);
            Result& r = per[t];
            r.micros.reserve(200000);
            // Starting at t staggers the clients over the mix, so they don't all post at the same
            // moment.
            for (long i = t; budget.fetch_sub(1) > 0; ++i) {
                const auto t0 = Clock::now();
                // Checked only before sending: a request under way at the deadline still finishes
                // and is counted.
                if (t0 >= deadline) break;
                const bool ok = OneRequest(c, t, i, mix, rng);
                r.micros.push_back(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count()));
                ++r.requests;
                r.errors += !ok;
            }
        });
    for (auto& th : threads) th.join();
    Result all;
    // Taken after the joins, so the rate is divided by the real duration, including requests that
    // ran past the deadline.
    all.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (auto& r : per) {
        all.requests += r.requests;
        all.errors += r.errors;
        all.micros.insert(all.micros.end(), r.micros.begin(), r.micros.end());
    }
    std::sort(all.micros.begin(), all.micros.end());
    return all;
}

// Needs ascending microseconds and returns milliseconds. With 200 samples, p 0.99 reads index 198;
// the min keeps p = 1 inside the array.
double Percentile(const std::vector<uint32_t>& sorted, double p) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))] / 1000.0;
}

void Report(const std::string& what, const Result& r, long peakKiB, const std::string& note) {
    std::printf("figure: %s: %.0f requests/s, p50 %.2f ms, p99 %.2f ms, errors %ld of %ld, server peak memory %.1f MiB%s\n", what.c_str(),
                r.requests / r.seconds, Percentile(r.micros, 0.50), Percentile(r.micros, 0.99), r.errors, r.requests, peakKiB / 1024.0, note.c_str());
    std::fflush(stdout);
}

// Cores 0 and 1 for the service, the rest for the clients, when there are enough.
std::vector<std::string> ServerCores(int instance) {
    const unsigned n = std::thread::hardware_concurrency();
    // Instance 0 needs 4 cores and instance 1 needs 6, which leaves at least two for the clients.
    // An empty result means no pinning; otherwise instance 1 gets the prefix "taskset -c 2,3".
    if (n < 4 + 2u * instance) return {};
    const int first = 2 * instance;
    return {"taskset", "-c", std::to_string(first) + "," + std::to_string(first + 1)};
}

void PinClients(int firstFree) {
    const unsigned n = std::thread::hardware_concurrency();
    if (n < static_cast<unsigned>(firstFree) + 2) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (unsigned c = firstFree; c < n; ++c) CPU_SET(c, &set);
    // Pid 0 means the calling thread. Threads created later inherit the mask, so this must run
    // before Load starts its clients.
    sched_setaffinity(0, sizeof set, &set);
}

// A keep-alive connection occupies a worker while it is open, so there must be more workers than
// clients: 16 clients give 36, 4 clients give the floor of 16.
std::string Threads(const Settings& s) { return std::to_string(std::max(16, 2 * s.clients + 4)); }

// Starts the instances on one database, seeds it, measures, then stops them. A failed start prints
// a line and gives up on this scenario only.
void Scenario(const std::string& name, const std::vector<std::string>& dbArgs, const std::vector<std::string>& env, const Settings& s,
              int instances) {
    std::vector<std::unique_ptr<ServerProcess>> servers;
    std::vector<int> ports;
    for (int i = 0; i < instances; ++i) {
        auto p = std::make_unique<ServerProcess>();
        std::vector<std::string> args = {"--listen", "127.0.0.1:0", "--threads", Threads(s)};
        args.insert(args.end(), dbArgs.begin(), dbArgs.end());
        if (!p->Start(ZANTHOR_SERVER_BIN, args, env, ServerCores(i))) {
            std::printf("figure: %s: the service did not start: %s\n", name.c_str(), p->Output().c_str());
            return;
        }
        // The service was told to listen on port 0, so its real port is known only after Start.
        ports.push_back(p->Port());
        servers.push_back(std::move(p));
    }
    const std::string cores = ServerCores(0).empty() ? " (unpinned)" : instances == 1 ? " (service on 2 cores)" : " (each instance on 2 cores)";
    // Players to rank before anything is measured.
    Settings seed = s;
    // The seeding run has its own limits, whatever the command line says, and its result is
    // dropped.
    seed.seconds = 10;
    seed.maxRequests = 3000;
    Load(ports, seed, Mix::PostsOnly);
    // Each instance gets the same number of clients as a lone one.
    Settings load = s;
    load.clients = s.clients * instances;
    const std::string clients = instances == 1 ? "" : ", " + std::to_string(load.clients) + " clients";
    Report(name + " mix", Load(ports, load, Mix::Game), servers[0]->PeakKiB(), cores + clients);
    if (instances == 1) Report(name + " posts only", Load(ports, s, Mix::PostsOnly), servers[0]->PeakKiB(), cores);
    for (auto& p : servers) p->Stop(SIGTERM);
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    // Options are read as name and value pairs; an unknown name is skipped with its value, and a
    // last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds") s.seconds = std::atof(argv[i + 1]);
        else if (a == "--clients") s.clients = std::atoi(argv[i + 1]);
        else if (a == "--max-requests") s.maxRequests = std::atol(argv[i + 1]);
    }
    // Writing to a connection the server has closed then fails as an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    // Cores 0 to 3 are left to the two instances of the last scenario.
    PinClients(4);

    char tmpl[] = "/tmp/zanthor-bench-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable array, and the path is copied only
    // afterwards.
    if (!mkdtemp(tmpl)) return 1;
    const std::string dir = tmpl;
    std::printf("load test: %d keep-alive clients, at most %.0f s and %ld requests per figure\n", s.clients, s.seconds, s.maxRequests);
    Scenario("sqlite", {"--db", "sqlite:" + dir + "/bench.sqlite"}, {}, s, 1);

    ThrowawayPostgres pg;
    std::string error;
    // Without a PostgreSQL the SQLite figures still stand and the exit code stays 0.
    if (!pg.Start(ThrowawayPostgres::kLikeSqliteNormal, error)) {
        std::printf("figure: postgresql: skipped: %s\n", error.c_str());
    } else {
        const std::string one = "ZANTHOR_SERVER_DB=" + pg.NewDatabase("bench_one");
        Scenario("postgresql", {"--db", "postgresql"}, {one}, s, 1);
        // A separate database, so the rows of the single-instance run don't weigh on this one.
        const std::string shared = "ZANTHOR_SERVER_DB=" + pg.NewDatabase("bench_shared");
        Scenario("postgresql, two instances", {"--db", "postgresql"}, {shared}, s, 2);
        pg.Stop();
    }
    std::filesystem::remove_all(dir);
    return 0;
}
