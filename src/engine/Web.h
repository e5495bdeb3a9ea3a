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
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

class IWebClient {
public:
    virtual ~IWebClient() = default;
    virtual std::shared_ptr<WebRequest> Get(const std::string& url) = 0;
    virtual std::shared_ptr<WebRequest> PostForm(const std::string& url, const FormFields& fields) = 0;
    // A picture download: the same as Get, with the larger byte limit of an image.
    virtual std::shared_ptr<WebRequest> GetPicture(const std::string& url) { return Get(url); }
    // Called once a frame on the main thread: completes finished requests.
    virtual void Poll() {}
};

class NullWebClient final : public IWebClient {
public:
    std::shared_ptr<WebRequest> Get(const std::string& url) override { return Fail(url); }
    std::shared_ptr<WebRequest> PostForm(const std::string& url, const FormFields&) override { return Fail(url); }

private:
    static std::shared_ptr<WebRequest> Fail(const std::string& url) {
        auto r = std::make_shared<WebRequest>();
        r->url = url;
        r->done = true;
        r->error = "offline";
        return r;
    }
};
} // namespace zs
