// Web requests as the game sees them: start one, wait for it in a routine (WaitWeb), read
// the result. The real client (libcurl, TLS verified) lives in online/; the null client
// answers every request at once with a failure, so every caller's fallback path runs.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zs {
struct WebRequest {
    std::string url;
    bool done = false;
    bool ok = false;        // transport succeeded and the status was 2xx
    long status = 0;
    std::string text;       // body
    std::string error;      // why it failed

    // Back to the state of a fresh request for `address`, keeping the room of its strings:
    // nothing of the last reply is left (a shorter body leaves no tail of a longer one).
    void Restart(const std::string& address) {
        url.assign(address);
        done = false;
        ok = false;
        status = 0;
        text.clear();
        error.clear();
    }
};

// True when `kept` may be refilled for a new request: nobody else (a client still
// completing it, a routine waiting on it) holds it.
inline bool Refillable(const std::shared_ptr<WebRequest>& kept) { return kept && kept.use_count() == 1; }

using FormFields = std::vector<std::pair<std::string, std::string>>;

class IWebClient {
public:
    virtual ~IWebClient() = default;
    virtual std::shared_ptr<WebRequest> Get(const std::string& url) = 0;
    virtual std::shared_ptr<WebRequest> PostForm(const std::string& url, const FormFields& fields) = 0;
    // The same post, sent in `kept` (handed over with std::move) when it is Refillable: a
    // caller that posts again and again keeps one request and its room. Otherwise it goes
    // in a new request. Either way the
    // request sent and what comes back are those of PostForm(url, fields).
    virtual std::shared_ptr<WebRequest> PostFormReusing(std::shared_ptr<WebRequest> kept, const std::string& url,
                                                        const FormFields& fields) {
        (void)kept;
        return PostForm(url, fields);
    }
    // A picture download: the same as Get, with the larger byte limit of an image.
    virtual std::shared_ptr<WebRequest> GetPicture(const std::string& url) { return Get(url); }
    // Called once a frame on the main thread: completes finished requests.
    virtual void Poll() {}
};

class NullWebClient final : public IWebClient {
public:
    std::shared_ptr<WebRequest> Get(const std::string& url) override { return Fail(nullptr, url); }
    std::shared_ptr<WebRequest> PostForm(const std::string& url, const FormFields&) override {
        return Fail(nullptr, url);
    }
    std::shared_ptr<WebRequest> PostFormReusing(std::shared_ptr<WebRequest> kept, const std::string& url,
                                                const FormFields&) override {
        return Fail(std::move(kept), url);
    }

private:
    static std::shared_ptr<WebRequest> Fail(std::shared_ptr<WebRequest> kept, const std::string& url) {
        std::shared_ptr<WebRequest> r = Refillable(kept) ? std::move(kept) : std::make_shared<WebRequest>();
        r->Restart(url);
        r->done = true;
        r->error = "offline";
        return r;
    }
};
} // namespace zs
