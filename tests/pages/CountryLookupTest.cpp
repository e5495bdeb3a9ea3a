// The country lookup at the game scene's start: the language's code is saved when none is;
// geocoding runs only with an address and a location in the settings and replaces the
// code only with a country it could read.
#include <gtest/gtest.h>

#include "core/pages/GetCountryPlayer.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "online/FakeServers.h"
#include "online/WebClient.h"
#include "persistence/SaveLoadData.h"

using namespace zs;

namespace {
std::string Geocode(const char* status, const char* code) {
    return std::string("<GeocodeResponse><status>") + status + "</status><result><address_component><short_name>" +
           code + "</short_name><type>country</type></address_component></result></GeocodeResponse>";
}
} // namespace

TEST(CountryLookup, LanguageFirstThenGeocodingWhenTheSettingsAllowIt) {
    FakeHttp http;
    std::string reply;
    std::string query;
    http.server.Get("/geo", [&](const httplib::Request& q, httplib::Response& s) {
        query = q.get_param_value("latlng");
        s.set_content(reply, "text/xml");
    });
    http.Start();
    SimClock clock;
    Engine engine(&clock);
    engine.SetStore(std::make_unique<MemoryStore>());
    engine.SetWeb(std::make_unique<online::CurlWebClient>());
    auto* lookup = engine.CreateObject("Country")->AddComponent<GetCountryPlayer>();
    lookup->systemLanguage = "Greek";

    lookup->CallStart(); // no geocoding address: the language alone
    EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", false), "JR");
    EXPECT_FALSE(lookup->geocoding());

    lookup->systemLanguage = "English";
    lookup->CallStart(); // a saved code stays
    EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", false), "JR");

    lookup->geocodeUrl = http.base() + "geo";
    lookup->latitude = 48.85;
    lookup->longitude = 2.35;
    for (auto [status, code, want] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"ZERO_RESULTS", "FR", "JR"}, {"OK", "usa", "JR"}, {"OK", "FR", "FR"}}) {
        reply = Geocode(status, code);
        lookup->CallStart();
        StepUntil(
            engine, [&] { return !lookup->geocoding(); }, 300);
        EXPECT_EQ(SaveLoadData::LoadData("CodeCountry", false), want) << status << " " << code;
    }
    EXPECT_EQ(query, "48.850000,2.350000");
}
