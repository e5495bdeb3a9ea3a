// The configuration record (authored files, checked fields, the refresh kept in the data
// folder) and the network time's reading of "datetime".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakeServers.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "online/NetworkTime.h"
#include "online/ServerData.h"
#include "online/WebClient.h"

using namespace zs;
using namespace zs::online;

namespace {
// Checks how a configuration record comes together and how a network time reply is read.
// ServerDataHandler::Load reads the authored folder, then the cached copy on top of it, and
// Refresh asks a server for newer values that it merges and writes to the cache folder.
// ApplyConfig does the merging one field at a time, so a refused field leaves the earlier value
// standing. The engine has to be stepped between a request and its result, because callbacks and
// replies arrive during Frame. The time tests feed ParseNetworkDateTime fixed texts, then make the
// request fail to reach the local clock.
std::string Authored() { return std::string(ZANTHOR_DATA_DIR) + "/online"; }

// A folder of its own for one test, deleted with its contents at the end of the scope. The tests
// declare it before the engine, so it is destroyed after everything that uses the path.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the six X's, so this must be a writable array and
        // not a pointer to a literal.
        char t[] = "/tmp/zs_online_XXXXXX";
        path = mkdtemp(t);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};
} // namespace

TEST(ServerData, AuthoredRecordsHoldTheReferenceValues) {
    SimClock clock;
    Engine engine(&clock);
    auto* h = engine.CreateObject("ServerData")->AddComponent<ServerDataHandler>();
    // Instance is set as soon as the component is added, before Load has run.
    EXPECT_EQ(ServerDataHandler::Instance, h);
    std::string error;
    ASSERT_TRUE(h->Load({Authored(), "", "", ""}, error)) << error;
    const BaseDataRecord& b = h->BaseData;
    // The extra parentheses are needed: the preprocessor does not group by braces, so the comma in
    // the list would split the macro's arguments.
    EXPECT_EQ(b.MenuAds, (std::vector<int>{2, 0}));
    EXPECT_EQ(b.InterstitialAds, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(b.RatePopUp.levelNumbers, (std::vector<int>{3, 7, 10}));
    EXPECT_EQ(b.SharePopUp.Coins, 100);
    EXPECT_FLOAT_EQ(b.AdsDelay.AdToAdDelay, 30.0f);
    EXPECT_TRUE(h->CommonData.Discount.isAvailable);
    // The whole record goes back out with every member in field order.
    const auto j = ToJson(b);
    // Sorted keys would put "AdsDelay" before this one, so the check fails if the JSON type stops
    // keeping insertion order.
    EXPECT_EQ(j.begin().key(), "InterstitialAdsShowingType");
    EXPECT_EQ((--j.end()).key(), "isAdaptiveBannerAdAvailable");
    // Counts top-level members only; a field added to the record's output changes this number.
    EXPECT_EQ(j.size(), 23u);

    bool loaded = false;
    // The flag is read inside the callback, so `loaded` turns true only if the callback ran and
    // the handler was already marked ready by then.
    h->LoadServerData([&](ServerDataHandler& s) { loaded = s.isInitilized; });
    EXPECT_FALSE(loaded) << "ready one frame later";
    engine.Frame(0.02);
    EXPECT_TRUE(loaded);
}

// Each case starts from a copy of a record with values set by hand, so a field that was reset
// instead of kept would show.
TEST(ServerData, EachBadFieldKeepsItsValue) {
    BaseDataRecord authored;
    authored.MenuAds = {2, 0};
    authored.AdsDelay.AdToAdDelay = 30;
    authored.RatePopUp.Coins = 100;
    authored.couponCodeL = "https://coupon.example/";
    // The two results are independent: a text can be accepted as a whole while one of its fields
    // is refused.
    struct Case {
        const char* json;
        bool accepted; // the text as a whole
        int rejected;  // fields refused
    };
    // One bad entry refuses a whole list: [1,10] does not leave [1] behind. The row of zeros fails
    // for its length, as 0 itself is a valid entry. "500" in quotes is not converted to a number,
    // and [1,2] is valid JSON but no object, so it fails as a whole with no field counted.
    const std::vector<Case> cases = {
        {R"({"MenuAds":[1,2,3]})", true, 0},
        {R"({"MenuAds":[1,10]})", true, 1},
        {R"({"MenuAds":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})", true, 1},
        {R"({"AdsDelay":{"AdToAdDelay":3601}})", true, 1},
        {R"({"AdsDelay":{"AdToAdDelay":-1}})", true, 1},
        {R"({"RatePopUp":{"Coins":100001}})", true, 1},
        {R"({"RatePopUp":{"Coins":"500"}})", true, 1},
        {R"({"couponCodeL":"file:///etc/passwd"})", true, 1},
        {R"({"InterstitialAdsShowingType":3})", true, 1},
        {R"({"Promo":"yes"})", true, 1},
        {R"([1,2])", false, 0},
        {R"(not json)", false, 0},
    };
    for (const Case& c : cases) {
        BaseDataRecord r = authored;
        std::vector<std::string> rejected;
        std::string error;
        EXPECT_EQ(ApplyConfig(c.json, r, rejected, error), c.accepted) << c.json;
        EXPECT_EQ(static_cast<int>(rejected.size()), c.rejected) << c.json;
        // Every refused case sends a single field, so the entire record must equal the authored
        // one, which also catches a write to a neighbouring field.
        if (c.rejected) {
            EXPECT_EQ(ToJson(r).dump(), ToJson(authored).dump()) << c.json << ": a bad field keeps its value";
        }
    }
    BaseDataRecord r = authored;
    std::vector<std::string> rejected;
    std::string error;
    // A well-formed object, but its wrapping adds 8 bytes to kMaxConfigBytes of filler, so it is
    // over the limit.
    EXPECT_FALSE(ApplyConfig("{\"x\":\"" + std::string(kMaxConfigBytes, 'a') + "\"}", r, rejected, error));
    // Nested objects merge too: Coins becomes 7 while levelNumbers, absent from the text, is left
    // alone.
    ASSERT_TRUE(ApplyConfig(R"({"MenuAds":[4],"RatePopUp":{"Coins":7,"message":"hi"}})", r, rejected, error));
    EXPECT_EQ(r.MenuAds, std::vector<int>{4});
    EXPECT_EQ(r.RatePopUp.Coins, 7);
    EXPECT_EQ(r.RatePopUp.levelNumbers, authored.RatePopUp.levelNumbers) << "fields not sent stay";

    r.Promo.PromoCode = "ABCDE123";
    // The second argument asks for the masked form, in which a code that is set comes out as three
    // stars.
    EXPECT_EQ(ToJson(r, true)["Promo"]["PromoCode"], "***");
}

TEST(ServerData, BrokenAuthoredFileNamesFileLineAndField) {
    TempDir dir;
    // The good CommonData.json is copied in so that BaseData.json is the only file that can fail
    // the load.
    std::filesystem::copy_file(Authored() + "/CommonData.json", dir.path + "/CommonData.json");
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it. The bad value stands on the third line, which is the 3 in the expected error.
    std::ofstream(dir.path + "/BaseData.json")
        << "{\n  \"MenuAds\": [2, 0],\n  \"AdsDelay\": {\"AdToAdDelay\": 99999}\n}\n";
    SimClock clock;
    Engine engine(&clock);
    auto* h = engine.CreateObject("ServerData")->AddComponent<ServerDataHandler>();
    std::string error;
    EXPECT_FALSE(h->Load({dir.path, "", "", ""}, error));
    // An authored file is held to a stricter rule than a reply: one value out of range fails the
    // whole load.
    EXPECT_EQ(error, dir.path + "/BaseData.json:3: AdsDelay.AdToAdDelay: out of range");
}

TEST(ServerData, RefreshTakesValidFieldsAndKeepsThemForTheNextStart) {
    FakeHttp http;
    // Two good fields, one out of range and a promo code in one reply, to show that they are
    // handled separately.
    http.server.Get("/config/BaseData", [](const httplib::Request&, httplib::Response& s) {
        s.set_content(
            R"({"MenuAds":[5],"SharePopUp":{"Coins":250},"AdsDelay":{"AdToAdDelay":-4},"Promo":{"PromoCode":"SECRET1"}})",
            "application/json");
    });
    http.server.Get("/config/CommonData",
                    [](const httplib::Request&, httplib::Response& s) { s.set_content("garbage", "text/plain"); });
    http.Start();
    TempDir cache;
    SimClock clock;
    Engine engine(&clock);
    engine.SetWeb(std::make_unique<CurlWebClient>());
    auto* h = engine.CreateObject("ServerData")->AddComponent<ServerDataHandler>();
    // In order: authored folder, cache folder, CommonData address, BaseData address.
    const ServerDataSources src{Authored(), cache.path, http.base() + "config/CommonData",
                                http.base() + "config/BaseData"};
    std::string error;
    ASSERT_TRUE(h->Load(src, error)) << error;
    h->Refresh(engine.web());
    // Refresh only starts the requests; the replies are taken in while frames run.
    StepUntil(engine, [&] { return !h->refreshing(); });
    EXPECT_EQ(h->BaseData.MenuAds, std::vector<int>{5});
    EXPECT_EQ(h->BaseData.SharePopUp.Coins, 250);
    EXPECT_EQ(h->BaseData.Promo.PromoCode, "SECRET1");
    // The reply's -4 was refused, so the authored 30 remains.
    EXPECT_FLOAT_EQ(h->BaseData.AdsDelay.AdToAdDelay, 30.0f);
    EXPECT_TRUE(std::filesystem::exists(cache.path + "/BaseData.json"));
    EXPECT_FALSE(std::filesystem::exists(cache.path + "/CommonData.json")) << "a refused reply is not kept";
    EXPECT_FALSE(std::filesystem::exists(cache.path + "/BaseData.json.tmp"));
    {
        std::ifstream f(cache.path + "/BaseData.json");
        // The parentheses around the first iterator keep this from being parsed as a function
        // declaration.
        const std::string kept((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ(kept.find("SECRET1"), std::string::npos) << "the promo code is never written out";
    }

    // Next start: the cache over the authored values, without the network.
    Engine second(&clock);
    auto* h2 = second.CreateObject("ServerData")->AddComponent<ServerDataHandler>();
    ASSERT_TRUE(h2->Load({Authored(), cache.path, "", ""}, error)) << error;
    // The authored file says {2, 0}, so a 5 can only have come from the cache.
    EXPECT_EQ(h2->BaseData.MenuAds, std::vector<int>{5});
}

TEST(NetworkTime, DatetimeReplies) {
    // 07:08:09 at -05:00 is 12:08:09 UTC, so the first three texts give the same second: the
    // fraction is dropped and a missing offset is read as UTC. The 1999 text is refused although
    // it falls in 2000 by UTC, and 30 February is refused, not rolled over into March.
    const std::vector<std::pair<std::string, std::optional<std::time_t>>> cases = {
        {R"({"datetime":"2026-12-24T07:08:09.123456-05:00","timezone":"EST"})", 1798114089},
        {R"({"datetime":"2026-12-24T12:08:09Z"})", 1798114089},
        {R"({"datetime":"2026-12-24T12:08:09"})", 1798114089},
        {R"({"utc_datetime":"2026-12-24T12:08:09"})", std::nullopt},
        {R"({"datetime":"1999-12-31T23:59:59-05:00"})", std::nullopt},
        {R"({"datetime":"2101-01-01T00:00:00Z"})", std::nullopt},
        {R"({"datetime":"2026-02-30T00:00:00Z"})", std::nullopt},
        {R"({"datetime":"yesterday"})", std::nullopt},
        {R"({"datetime":20261224})", std::nullopt},
        {"<html>", std::nullopt},
    };
    for (const auto& [reply, want] : cases) EXPECT_EQ(ParseNetworkDateTime(reply), want) << reply;
}

TEST(NetworkTime, AFailedRequestGivesTheLocalClock) {
    SimClock clock;
    Engine engine(&clock); // the null client: every request fails at once
    auto* t = engine.CreateObject("Time")->AddComponent<NetworkTimeUtility>();
    t->url = "http://127.0.0.1:1/EST";
    // The local clock is a replaceable function, so a fixed value can be told from the real time.
    t->localNow = [] { return std::time_t{1798000000}; };
    std::optional<std::pair<std::time_t, bool>> got;
    t->GetNetworkTime([&](std::time_t v, bool net) { got = {v, net}; });
    // A fixed few frames are enough, since no worker thread or server is involved.
    for (int i = 0; i < 3; ++i) engine.Frame(0.02);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->first, 1798000000);
    // The flag tells the caller that this time did not come from the network.
    EXPECT_FALSE(got->second);
}
