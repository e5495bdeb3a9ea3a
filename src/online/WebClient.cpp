/*
 * Carries each web request across two threads under a numeric id. Start checks the address and the
 * room, files the request in inflight_ and pushes a Job; the worker loop turns the job into a curl
 * transfer and publishes a Result with the same id. Poll matches that id and fills in the request,
 * so request objects are touched only on the caller's side. Poll has to be called regularly: it
 * alone completes accepted requests and frees their room.
 */
#include "online/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace zs::online {
namespace {
void GlobalInit() {
    // curl_global_init has to run once before other curl use, however many clients are created.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::shared_ptr<WebRequest> Fresh(std::shared_ptr<WebRequest> kept, const std::string& url) {
    std::shared_ptr<WebRequest> r = Refillable(kept) ? std::move(kept) : std::make_shared<WebRequest>();
    r->Restart(url);
    return r;
}

// A refused request comes back already done, with no id and no inflight_ entry. Callers see it as
// they see any finished request, and Poll has nothing to do for it.
std::shared_ptr<WebRequest> Failed(std::shared_ptr<WebRequest> kept, const std::string& url, std::string why) {
    std::shared_ptr<WebRequest> r = Fresh(std::move(kept), url);
    r->done = true;
    r->error = std::move(why);
    return r;
}

// What the main thread hands over and gets back: plain values, never the request itself,
// so the two threads share nothing but the two queues below.
struct Job {
    uint64_t id = 0;
    std::string url, body;
    bool post = false;
    size_t cap = 0;
    std::chrono::steady_clock::time_point issued; // the total time-out counts from here
};
struct Result {
    uint64_t id = 0;
    bool ok = false;
    long status = 0;
    std::string text, error;
};

// Curl keeps raw pointers to this object and its errbuf, so it must stay at one address until the
// easy handle is cleaned up.
struct Transfer {
    Job job;
    std::string data;
    bool tooLarge = false;
    char errbuf[CURL_ERROR_SIZE] = {};
};

// Curl calls this for each piece of the body, on the worker thread. With a cap of 100 and 90 bytes
// held, a piece of 10 is kept and a piece of 11 ends the transfer. Returning any count other than
// the bytes offered is what makes curl stop.
size_t Write(char* ptr, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * n;
    if (t->data.size() + bytes > t->job.cap) {
        t->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    t->data.append(ptr, bytes);
    return bytes;
}
} // namespace

struct CurlWebClient::Worker {
    explicit Worker(const WebLimits& l) : limits(l) {
        // The multi handle has to exist before the thread starts, since Run uses it at once.
        multi = curl_multi_init();
        thread = std::thread([this] { Run(); });
    }
    // The order matters: set stop, wake the poll, join, and only then touch active and multi,
    // which the thread uses without a lock. Each easy handle leaves the multi handle before it is
    // cleaned up.
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stop = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        for (auto& [easy, t] : active) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi);
    }

    void Push(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            incoming.push_back(std::move(job));
        }
        // Wakes a sleeping poll, so a new job does not wait out its interval. curl_multi_wakeup
        // may be called from another thread.
        curl_multi_wakeup(multi);
    }
    // The swap empties the shared list in one short step, so the lock is not held while the caller
    // works through the results.
    std::vector<Result> TakeFinished() {
        std::vector<Result> out;
        std::lock_guard<std::mutex> lock(mutex);
        out.swap(finished);
        return out;
    }

    // Each round takes over new jobs under the lock, then starts, drives and finishes transfers
    // without it. Jobs start in the order they were pushed.
    void Run() {
        std::deque<Job> waiting;
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stop) return;
                while (!incoming.empty()) {
                    waiting.push_back(std::move(incoming.front()));
                    incoming.pop_front();
                }
            }
            // Begin can fail without filling a slot, so the count is read again before each start.
            while (!waiting.empty() && static_cast<int>(active.size()) < limits.maxTransfers) {
                Begin(std::move(waiting.front()));
                waiting.pop_front();
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // The message is invalid once its handle is removed, so the result code is passed
                // by value and msg is not used afterwards.
                Finish(msg->easy_handle, msg->data.result);
            }
            // A slot freed above goes to the next waiting request without sleeping.
            if (!waiting.empty() && static_cast<int>(active.size()) < limits.maxTransfers) continue;
            curl_multi_poll(multi, nullptr, 0, active.empty() ? 1000 : 50, nullptr);
        }
    }

    void Begin(Job job) {
        // Time spent in the queue counts: a request ends within the total time-out of being
        // asked for, however many wait before it.
        const long waited = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - job.issued)
                .count());
        const long left = limits.totalTimeoutMs - waited;
        // With a total of 15000 ms, a job that waited 4000 has 11000 left. Zero must be refused as
        // well, because curl reads a time-out of 0 as no limit.
        if (left <= 0) {
            Publish({job.id, false, 0, {}, "timed out waiting for a free transfer"});
            return;
        }
        auto t = std::make_unique<Transfer>();
        t->job = std::move(job);
        CURL* e = curl_easy_init();
        if (!e) {
            Publish({t->job.id, false, 0, {}, "cannot start a transfer"});
            return;
        }
        curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, left);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(limits.connectTimeoutMs, left));
        // Only the web: libcurl would also read file://, ftp:// and more, redirects included.
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // Stops a reply whose announced length is over the cap; Write catches one that announces
        // no length or is found too large only as it arrives.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->job.cap));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "zanthor-squad-run");
        // Makes the request a POST and copies the body up to its first zero byte. EncodeForm
        // writes a zero byte as %00, so the form is sent whole.
        if (t->job.post) curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, t->job.body.c_str());
        curl_multi_add_handle(multi, e);
        // Moving the unique_ptr leaves the Transfer where it is, so the pointers given to curl
        // above stay valid.
        active.emplace(e, std::move(t));
    }

    void Finish(CURL* e, CURLcode code) {
        auto it = active.find(e);
        if (it == active.end()) return;
        Transfer& t = *it->second;
        Result r;
        r.id = t.job.id;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &r.status);
        // Tested before the general error: a body cut off by Write arrives here as a plain write
        // error, which would hide the real reason.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "reply larger than " + std::to_string(t.job.cap) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = t.errbuf[0] ? t.errbuf : curl_easy_strerror(code);
        } else if (r.status < 200 || r.status > 299) {
            r.error = "status " + std::to_string(r.status);
        } else {
            r.ok = true;
        }
        // The body of an error status such as 404 is kept for the caller; only a body cut off at
        // the cap is dropped.
        r.text = std::move(t.data);
        if (!r.ok && t.tooLarge) r.text.clear();
        // Erasing frees the Transfer, so it comes after the cleanup of the handle that points into
        // it. From then on t is dangling and only r may be used.
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);
        active.erase(it);
        Publish(std::move(r));
    }

    void Publish(Result r) {
        std::lock_guard<std::mutex> lock(mutex);
        finished.push_back(std::move(r));
    }

    WebLimits limits;
    CURLM* multi = nullptr;
    std::thread thread;
    std::mutex mutex; // guards incoming, finished and stop; never held during a transfer
    std::deque<Job> incoming;
    std::vector<Result> finished;
    bool stop = false;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active; // worker thread only
};

CurlWebClient::CurlWebClient(WebLimits limits) : limits_(limits) {
    GlobalInit();
    worker_ = std::make_unique<Worker>(limits_);
}

CurlWebClient::~CurlWebClient() { worker_.reset(); }

std::shared_ptr<WebRequest> CurlWebClient::Get(const std::string& url) {
    return Start(nullptr, url, {}, false, limits_.maxTextBytes);
}
std::shared_ptr<WebRequest> CurlWebClient::GetPicture(const std::string& url) {
    return Start(nullptr, url, {}, false, limits_.maxPictureBytes);
}
std::shared_ptr<WebRequest> CurlWebClient::PostForm(const std::string& url, const FormFields& fields) {
    return Start(nullptr, url, EncodeForm(fields), true, limits_.maxTextBytes);
}
std::shared_ptr<WebRequest> CurlWebClient::PostFormReusing(std::shared_ptr<WebRequest> kept, const std::string& url,
                                                           const FormFields& fields) {
    return Start(std::move(kept), url, EncodeForm(fields), true, limits_.maxTextBytes);
}

std::shared_ptr<WebRequest> CurlWebClient::Start(std::shared_ptr<WebRequest> kept, const std::string& url,
                                                 std::string body, bool post, size_t cap) {
    if (!IsWebAddress(url)) return Failed(std::move(kept), url, "not an http(s) address");
    // With the default limits the room is 8 + 64 = 72, so a 73rd request fails at once. Finished
    // requests count until Poll has collected them.
    const size_t room = static_cast<size_t>(limits_.maxTransfers) + limits_.maxQueued;
    if (inflight_.size() >= room) return Failed(std::move(kept), url, "too many requests waiting");
    std::shared_ptr<WebRequest> r = Fresh(std::move(kept), url);
    Job job{nextId_++, url, std::move(body), post, cap, std::chrono::steady_clock::now()};
    // Filed before the push, and before the move of job, so the id is known when the result comes
    // back.
    inflight_.emplace(job.id, r);
    worker_->Push(std::move(job));
    return r;
}

void CurlWebClient::Poll() {
    for (Result& res : worker_->TakeFinished()) {
        auto it = inflight_.find(res.id);
        if (it == inflight_.end()) continue;
        WebRequest& r = *it->second;
        r.ok = res.ok;
        r.status = res.status;
        r.text = std::move(res.text);
        r.error = std::move(res.error);
        // Set after the other fields, so a request marked done already holds its whole result.
        r.done = true;
        inflight_.erase(it);
    }
}

bool IsWebAddress(const std::string& url) {
    auto starts = [&](const char* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i)
            if (i >= url.size() || std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return url.size() > i; // a host must follow
    };
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return starts("http://") || starts("https://");
}

// Encodes byte by byte, high half first: a space (0x20) becomes %20, and a two-byte UTF-8 letter
// becomes two escapes. Fields keep their order, and duplicate names are all written.
std::string EncodeForm(const FormFields& fields) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    auto put = [&](const std::string& s) {
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
    };
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += '&';
        put(fields[i].first);
        out += '=';
        put(fields[i].second);
    }
    return out;
}

} // namespace zs::online
