// The service's endpoints, independent of the HTTP library: a request (method, path,
// form fields) goes in, a reply (status, body) comes out. Install() wires them to an
// httplib server. Every reply body, refusals included, is one a game client reads
// safely: refusals carry "null" (no ranking, no mission) and the reason in a header.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "Content.h"
#include "Store.h"

namespace httplib {
class Server;
}

namespace zserver {

struct Request {
    std::string method;  // "GET" or "POST"
    std::string path;    // without the query
    std::multimap<std::string, std::string> fields;
};

struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    std::string reason;  // why a request was refused (sent as X-Reason)
};

class Service {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Service(Store& store, const Content& content, Clock clock = [] { return std::chrono::system_clock::now(); });

    Reply Handle(const Request& req) const;
    void Install(httplib::Server& server) const;

    // The day's picks (yyyy-mm-dd, UTC), stored on first use so every instance and every
    // player gets the same one all day.
    std::string MissionOfDay(const std::string& day) const;
    std::string ChallengeOfDay(const std::string& day) const;
    std::string Today() const;

private:
    Reply PostScore(const Request& r) const;
    Reply Ranking(const Request& r, int which) const;
    Reply Asset(const std::string& path) const;

    Store& store_;
    const Content& content_;
    Clock clock_;
};

// A handful of demo players whose avatars are the service's own demo pictures under
// `assetsBase` (for example http://127.0.0.1:8765/assets/). Posting again keeps bests.
void SeedDemo(Store& store, const std::string& assetsBase, int64_t nowMicros);

}  // namespace zserver
