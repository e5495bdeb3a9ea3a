// The web client against servers on loopback: replies arrive only through Poll on the main
// thread; form fields go out encoded and in order; every way a server can fail ends the
// request as a failure within the time-outs while frames go on; non-web addresses and a
// full queue fail at once.
#include <gtest/gtest.h>

#include "FakeServers.h"
#include "engine/Clock.h"
#include "online/WebClient.h"

using namespace zs;
using namespace zs::online;

namespace {
// Short time-outs so a failing server costs the test a fraction of a second.
WebLimits Quick() {
    // The text and picture limits lie on either side of the 2000-byte replies used below, so one
    // body can fail as text and pass as a picture.
    WebLimits l;
    l.connectTimeoutMs = 400;
    l.totalTimeoutMs = 600;
    l.maxTextBytes = 1024;
    l.maxPictureBytes = 4096;
    return l;
}

// Gives each test an engine with a quick client. The engine owns the client, so the raw pointer is
// valid only as long as the engine. Servers are locals of the test bodies and go away before the
// fixture does.
struct WebClientTest : ::testing::Test {
    SimClock clock;
    Engine engine{&clock};
    CurlWebClient* client = nullptr;
    void SetUp() override {
        auto c = std::make_unique<CurlWebClient>(Quick());
        // Taken before the move, which leaves `c` empty.
        client = c.get();
        engine.SetWeb(std::move(c));
    }
    // Gives up after StepUntil's frame limit without reporting it, so a test still has to check
    // the result.
    void Wait(const std::shared_ptr<WebRequest>& r) {
        StepUntil(engine, [&] { return r->done; });
    }
};
} // namespace

TEST_F(WebClientTest, PostSendsEncodedFieldsInOrderAndCompletesOnlyInPoll) {
    FakeHttp http;
    // Filled on the server's thread; the test reads them only once the request is done.
    std::string body, type;
    http.server.Post("/PostScoreBS.php", [&](const httplib::Request& q, httplib::Response& s) {
        body = q.body;
        type = q.get_header_value("Content-Type");
        s.set_content("Done", "text/plain");
    });
    http.server.Get("/big", [](const httplib::Request&, httplib::Response& s) {
        s.set_content(std::string(2000, 'x'), "text/plain");
    });
    http.server.Get("/pic", [](const httplib::Request&, httplib::Response& s) {
        s.set_content(std::string(2000, 'x'), "image/png");
    });
    http.Start();

    auto r =
        client->PostForm(http.base() + "PostScoreBS.php", {{"name", "Zoë & Co"}, {"score", "12"}, {"a=b", "x;y\n"}});
    // Long enough for the loopback reply to arrive, but no frame runs, so the request must still
    // be open.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(r->done) << "only Poll on the main thread completes a request";
    Wait(r);
    ASSERT_TRUE(r->ok) << r->error;
    EXPECT_EQ(r->text, "Done");
    // Names are encoded like values: "a=b" becomes a%3Db. A space is %20 and not a plus sign, "ë"
    // is its two UTF-8 bytes, and the line feed is kept as %0A.
    EXPECT_EQ(body, "name=Zo%C3%AB%20%26%20Co&score=12&a%3Db=x%3By%0A");
    EXPECT_EQ(type, "application/x-www-form-urlencoded");

    // Text has the smaller limit; the same bytes pass as a picture.
    auto big = client->Get(http.base() + "big");
    auto pic = client->GetPicture(http.base() + "pic");
    Wait(big);
    Wait(pic);
    EXPECT_FALSE(big->ok);
    // A reply over the limit leaves no partial text behind.
    EXPECT_TRUE(big->text.empty());
    EXPECT_TRUE(pic->ok) << pic->error;
    // Finished requests leave the count, whether they succeeded or failed.
    EXPECT_EQ(client->pending(), 0u);
}

TEST_F(WebClientTest, EveryServerFaultEndsAsAFailureWhileFramesGoOn) {
    FakeHttp http;
    http.server.Get("/slow", [](const httplib::Request&, httplib::Response& s) {
        // Longer than the 600 ms total time-out, so the answer comes too late.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        s.set_content("late", "text/plain");
    });
    http.server.Get("/missing", [](const httplib::Request&, httplib::Response& s) { s.status = 404; });
    // Each hop redirects to the next number until 4 answers, so /hop/0 takes four redirects and
    // /hop/1 takes three.
    http.server.Get(R"(/hop/(\d+))", [](const httplib::Request& q, httplib::Response& s) {
        const int n = std::stoi(q.matches[1]);
        if (n >= 4) s.set_content("end", "text/plain");
        else s.set_redirect("/hop/" + std::to_string(n + 1));
    });
    // The first address is a web one; the scheme has to be checked again on the redirect.
    http.server.Get("/tofile",
                    [](const httplib::Request&, httplib::Response& s) { s.set_redirect("file:///etc/passwd"); });
    http.Start();
    RawServer reset(RawMode::Reset), garbage(RawMode::Garbage), hole(RawMode::BlackHole);

    const std::vector<std::pair<const char*, std::string>> cases = {
        {"slow", http.base() + "slow"},
        {"not found", http.base() + "missing"},
        {"four redirects", http.base() + "hop/0"},
        {"redirect to a file", http.base() + "tofile"},
        {"reset", reset.base() + "x"},
        {"garbage", garbage.base() + "x"},
        {"black hole", hole.base() + "x"},
        {"nobody listening", "http://127.0.0.1:1/x"},
    };
    std::vector<std::shared_ptr<WebRequest>> reqs;
    // All requests are started before the first frame, so their time-outs run side by side instead
    // of adding up.
    for (const auto& c : cases) reqs.push_back(client->Get(c.second));
    // True only when every request has ended; the return value is the number of frames that took.
    const int frames = StepUntil(engine, [&] {
        for (auto& r : reqs)
            if (!r->done) return false;
        return true;
    });
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(reqs[i]->done) << cases[i].first;
        EXPECT_FALSE(reqs[i]->ok) << cases[i].first;
        // A failure always carries a text, whether it came from the network, the status code or a
        // limit.
        EXPECT_FALSE(reqs[i]->error.empty()) << cases[i].first;
    }
    EXPECT_GT(frames, 5) << "the frames ran while the requests were in the air";
    // Entry 1 is "not found". The status survives the failure, so a caller can tell a 404 from a
    // lost connection.
    EXPECT_EQ(reqs[1]->status, 404);

    // Three redirects are still followed.
    auto three = client->Get(http.base() + "hop/1");
    Wait(three);
    EXPECT_TRUE(three->ok) << three->error;
}

TEST_F(WebClientTest, NonWebAddressesAndAFullQueueFailAtOnce) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "", "http://",
                            "javascript:alert(1)", "http://exa mple.com/"}) {
        auto r = client->Get(url);
        // No frame is run here: a refused address is already done when Get returns, so a caller
        // must look at `done` before waiting.
        EXPECT_TRUE(r->done && !r->ok) << url;
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(IsWebAddress("HTTPS://example.com/a"));

    RawServer hole(RawMode::BlackHole);
    // The most requests the client holds at once: those being transferred plus those waiting in
    // line.
    const size_t room = static_cast<size_t>(client->limits().maxTransfers) + client->limits().maxQueued;
    std::vector<std::shared_ptr<WebRequest>> held;
    for (size_t i = 0; i < room; ++i) held.push_back(client->Get(hole.base() + std::to_string(i)));
    // The server never answers and no frame has run, so all of them are still open and every place
    // is taken.
    for (auto& r : held) EXPECT_FALSE(r->done);
    auto over = client->Get(hole.base() + "over");
    EXPECT_TRUE(over->done && !over->ok);
    // The refused request was not added to the count.
    EXPECT_EQ(client->pending(), room);
}

TEST(WebClientQueue, ARequestWaitingForATransferStillEnds) {
    SimClock clock;
    Engine engine(&clock);
    WebLimits l = Quick();
    // One transfer at a time, so the second request has to wait behind one that never gets an
    // answer.
    l.maxTransfers = 1;
    auto* client = new CurlWebClient(l);
    // From here the engine owns the client; the raw pointer is only for making calls.
    engine.SetWeb(std::unique_ptr<IWebClient>(client));
    RawServer hole(RawMode::BlackHole);
    auto first = client->Get(hole.base() + "1");
    auto second = client->Get(hole.base() + "2");
    StepUntil(engine, [&] { return first->done && second->done; });
    EXPECT_TRUE(first->done && !first->ok);
    // The waiting request must not be left open when the one ahead of it times out.
    EXPECT_TRUE(second->done && !second->ok);
    EXPECT_FALSE(second->error.empty()); // how soon it failed is a figure of bench/online_bench
}

// A caller that keeps one request and posts again gets exactly what a fresh request would:
// a short reply after a long one leaves no tail, a failure after a success no old body, a
// success after a failure no old error. A request someone still holds is never refilled.
TEST_F(WebClientTest, AKeptRequestPostedAgainEndsAsAFreshOne) {
    FakeHttp http;
    // Appended by the server's handlers; the loop below finishes each request before it sends the
    // next, so the order is the order of posting.
    std::vector<std::string> bodies;
    http.server.Post("/long", [&](const httplib::Request& q, httplib::Response& s) {
        bodies.push_back(q.body);
        s.set_content(std::string(300, 'L'), "text/plain");
    });
    http.server.Post("/short", [&](const httplib::Request& q, httplib::Response& s) {
        bodies.push_back(q.body);
        s.set_content("ok", "text/plain");
    });
    http.server.Post("/missing", [](const httplib::Request&, httplib::Response& s) { s.status = 404; });
    http.Start();

    // What a round should end as. A null text stands for the 300 letters that /long sends.
    struct Case {
        const char* path;
        bool ok;
        const char* text;
        long status;
    };
    // The last case never reaches a server: its address is not a web one, so it ends at once with
    // status 0.
    const Case cases[] = {{"long", true, nullptr, 200},
                          {"short", true, "ok", 200},
                          {"missing", false, "", 404},
                          {"short", true, "ok", 200},
                          {"bad", false, "", 0}};
    std::shared_ptr<WebRequest> kept;
    WebRequest* first = nullptr;
    for (const Case& c : cases) {
        const std::string url = std::string(c.path) == "bad" ? "ftp://127.0.0.1/x" : http.base() + c.path;
        // Moving the pointer in gives up the caller's only reference, which is what allows the
        // refill. In the first round it is null and a new request is made.
        kept = client->PostFormReusing(std::move(kept), url, {{"table", c.path}});
        // A raw pointer on purpose: a second shared_ptr would count as a holder and prevent the
        // reuse.
        if (!first) first = kept.get();
        EXPECT_EQ(kept.get(), first) << c.path << ": the kept request is refilled";
        Wait(kept);
        // The same post as a new request, the yardstick for each field compared below.
        const std::shared_ptr<WebRequest> fresh = client->PostForm(url, {{"table", c.path}});
        Wait(fresh);
        EXPECT_EQ(kept->url, fresh->url) << c.path;
        EXPECT_EQ(kept->ok, c.ok) << c.path << ": " << kept->error;
        EXPECT_EQ(kept->ok, fresh->ok) << c.path;
        EXPECT_EQ(kept->status, c.status) << c.path;
        EXPECT_EQ(kept->status, fresh->status) << c.path;
        EXPECT_EQ(kept->text, c.text ? std::string(c.text) : std::string(300, 'L')) << c.path;
        EXPECT_EQ(kept->text, fresh->text) << c.path;
        // The error text is empty exactly when the request succeeded, so an old error would show
        // here.
        EXPECT_EQ(kept->error.empty(), c.ok) << c.path;
        EXPECT_EQ(kept->error, fresh->error) << c.path;
    }
    // Three of the five cases reach a handler that records (long and short twice), each posted
    // once reused and once fresh. "missing" does not record.
    ASSERT_EQ(bodies.size(), 6u);
    // Entries come in pairs, the reused post followed by its fresh twin.
    for (size_t i = 0; i < bodies.size(); i += 2) EXPECT_EQ(bodies[i], bodies[i + 1]) << "the same post goes out";

    // Held elsewhere (a routine still waiting on it): a new request goes out, the held one
    // keeps its reply.
    const std::shared_ptr<WebRequest> holder = kept;
    const std::string before = holder->error;
    kept = client->PostFormReusing(std::move(kept), http.base() + "short", {});
    // Moving `kept` in is not enough here, because `holder` still refers to the request.
    EXPECT_NE(kept.get(), holder.get());
    Wait(kept);
    EXPECT_EQ(kept->text, "ok");
    EXPECT_EQ(holder->error, before);
    // The new post succeeded, so a true value here would mean its result had been written into the
    // held request.
    EXPECT_FALSE(holder->ok);
}
