// The real web client: libcurl on a worker thread of its own (one multi handle). Get and
// PostForm return at once; finished requests are completed in Poll() on the main thread,
// which never waits on the network nor on a lock held during I/O. TLS is always verified;
// only http and https are spoken, redirects included; every request has time-outs and a
// byte limit, and the number of requests in the air is bounded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Web.h"

namespace zs::online {

struct WebLimits {
    long connectTimeoutMs = 5000;         // a server that does not answer the handshake is down
    long totalTimeoutMs = 15000;          // no reply the game waits for is worth more than this
    size_t maxTextBytes = 256 * 1024;     // rankings, configuration, time: a few KiB at most
    size_t maxPictureBytes = 1024 * 1024; // an avatar picture
    int maxTransfers = 8;                 // at once; the rest wait in the queue
    size_t maxQueued = 64;                // waiting beyond the transfers; more fail at once
    long maxRedirects = 3;
};

class CurlWebClient final : public IWebClient {
public:
    explicit CurlWebClient(WebLimits limits = {});
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebRequest> Get(const std::string& url) override;
    std::shared_ptr<WebRequest> PostForm(const std::string& url, const FormFields& fields) override;
    std::shared_ptr<WebRequest> PostFormReusing(std::shared_ptr<WebRequest> kept, const std::string& url,
                                                const FormFields& fields) override;
    std::shared_ptr<WebRequest> GetPicture(const std::string& url) override;
    void Poll() override;

    // Requests started and not yet completed by Poll.
    size_t pending() const { return inflight_.size(); }
    const WebLimits& limits() const { return limits_; }

    struct Worker; // the thread's side

private:
    std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> kept, const std::string& url, std::string body,
                                      bool post, size_t cap);

    WebLimits limits_;
    std::unique_ptr<Worker> worker_;
    std::unordered_map<uint64_t, std::shared_ptr<WebRequest>> inflight_; // main thread only
    uint64_t nextId_ = 1;
};

// True for an address the client may fetch: http:// or https:// (any letter case) with a host.
bool IsWebAddress(const std::string& url);
// "a=1&b=x%20y": names and values percent-encoded (unreserved characters kept).
std::string EncodeForm(const FormFields& fields);

} // namespace zs::online
