// The day's offers from the web service: one request per box at a time, polling then
// waiting, and what each reply leaves in the box.
#include <gtest/gtest.h>

#include "FakeWeb.h"
#include "core/state/Modules.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "missions/MissionsContent.h"
#include "missions/OfferFetch.h"

using namespace missions;

namespace {
// Stands in for the letter catalogue that challenge replies are checked against. It accepts
// exactly one ASCII capital, so the words DOG and CAT can be spelled; the size test comes first,
// so an empty string is refused before its first character is read.
struct AtoZ : LetterModels {
    bool HasLetter(const std::string& l) const override { return l.size() == 1 && l[0] >= 'A' && l[0] <= 'Z'; }
};

class OfferFetchTest : public ::testing::Test {
protected:
    // Declared before the engine, which keeps its address: members are built in this order and
    // destroyed in reverse, so the clock outlives the engine.
    zs::SimClock clock;
    zs::Engine engine{&clock};
    std::vector<FakeWeb::Sent> sent;
    OfferFetch* fetch = nullptr;
    zs::Random random{5};

    void SetUp() override {
        Modules::ResetToDefaults();
        engine.SetWeb(std::make_unique<FakeWeb>(&sent));
        fetch = engine.CreateObject("Box")->AddComponent<OfferFetch>();
        fetch->requestTime = 0.5f;
        fetch->maxTime = 2.0f;
    }
    void TearDown() override { Modules::ResetToDefaults(); }
    void Run(double seconds) {
        // Fifty frames of 0.02 s make one second, and a fraction of a frame is dropped: Run(0.1)
        // gives 5 frames, Run(30.0) gives 1500.
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) engine.Frame(0.02);
    }
};

TEST_F(OfferFetchTest, OneRequestAtATimeThatPollsThenWaitsWithoutTimeOut) {
    int firstDone = 0;
    std::string got;
    EXPECT_TRUE(fetch->Fetch("http://s/GetMissions.php", "MissionsVorn", [&](const zs::WebRequest&) { ++firstDone; }));
    // False means that no second request was posted, not that the ask was ignored: its callback
    // takes the place of the first one.
    EXPECT_FALSE(fetch->Fetch("http://s/GetMissions.php", "MissionsVorn",
                              [&](const zs::WebRequest& r) { got = r.text; }));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields, (zs::FormFields{{"table", "MissionsVorn"}}));
    Run(30.0);
    // 2.0 s divided by 0.5 s gives the 4 checks; polling on through all 30 s would give about 60.
    EXPECT_EQ(fetch->checks(), 4) << "looked at every 0.5 s up to 2 s, then only waited";
    EXPECT_TRUE(fetch->busy());
    // The fake and the box share this request object, so filling it in is enough, but the callback
    // runs only once frames are stepped.
    FakeWeb::Answer(*sent[0].request, "late reply");
    Run(0.1);
    EXPECT_FALSE(fetch->busy());
    EXPECT_EQ(firstDone, 0) << "the newer ask receives the reply";
    EXPECT_EQ(got, "late reply");
    EXPECT_TRUE(fetch->Fetch("http://s/GetMissions.php", "MissionsVorn", [](const zs::WebRequest&) {}));
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(OfferFetchTest, RepliesLeaveTheBoxEmptyOfferedOrAccepted) {
    // Same text as the 2026-12-23 replies below, which is what makes them count as already done
    // unless newDay is set.
    Modules::dataMissionsOld = "2026-12-23;1;2;5;0;500";
    struct Case {
        const char* reply;
        bool ok, newDay, autoGet;
        BoxState state;
    } cases[] = {
        {"2026-12-24;2;3;10;1;4\n", true, false, false, BoxState::Offered},
        {"2026-12-24;2;3;10;1;4", true, false, true, BoxState::Accepted},
        {"null", true, false, true, BoxState::Empty},
        {"", true, false, true, BoxState::Empty},
        {"2026-12-24;2;3;10;1;4", false, false, true, BoxState::Empty},  // the request failed
        {"2026-12-23;1;2;5;0;500", true, false, true, BoxState::Empty},  // yesterday's, done
        {"2026-12-23;1;2;5;0;500", true, true, true, BoxState::Accepted}, // a new day offers it again
        {"<html>oops</html>", true, false, true, BoxState::Empty},
    };
    // Modules is global state and an accepted reply switches autoGetMissions off, so each case
    // sets the slots and flags again before applying its reply.
    for (const Case& c : cases) {
        Modules::dataMissionsUse.clear();
        Modules::dataMissionsNew.clear();
        Modules::newMissions = c.newDay;
        Modules::autoGetMissions = c.autoGet;
        zs::WebRequest r;
        r.url = "http://s/GetMissions.php";
        // The request is filled by hand, without engine or fetch. In the failed case the text is
        // still a well-formed offer, so only the ok flag can turn it down.
        FakeWeb::Answer(r, c.reply, c.ok);
        MissionOffer shown;
        EXPECT_EQ(ApplyMissionReply(r, 6, OfferLimits{}, shown), c.state) << c.reply;
        // Checked both ways: the slot is filled when the offer is accepted and stays empty when it
        // is merely offered.
        EXPECT_EQ(Modules::dataMissionsUse.empty(), c.state != BoxState::Accepted) << c.reply;
        if (c.state == BoxState::Accepted) {
            EXPECT_FALSE(Modules::autoGetMissions);
            EXPECT_EQ(Modules::totalItemMissions, shown.count) << "the run is prepared";
        }
    }

    Modules::dataChallengeOld = "2026-12-23;1;DOG;0;100,200";
    const struct {
        const char* reply;
        bool newDay;
        BoxState state;
    } challenges[] = {
        {"2026-12-24;2;CAT;keys;2,4", false, BoxState::Accepted},
        {"2026-12-23;1;DOG;0;100,200", false, BoxState::Empty},
        {"2026-12-23;1;DOG;0;100,200", true, BoxState::Accepted},
        {"2026-12-24;2;CAT;keys", false, BoxState::Empty},
        {"null", false, BoxState::Empty},
    };
    for (const auto& c : challenges) {
        Modules::dataChallengeUse.clear();
        Modules::newChallenge = c.newDay;
        // Set for every row, so a usable challenge is expected as Accepted, never as Offered. The
        // row that stops after "keys" lacks the fifth field and must leave the box empty.
        Modules::autoGetChallenge = true;
        zs::WebRequest r;
        r.url = "http://s/gamedownload/unicorn/GetChallenge.php";
        FakeWeb::Answer(r, c.reply);
        ChallengeOffer shown;
        EXPECT_EQ(ApplyChallengeReply(r, AtoZ{}, OfferLimits{}, random, shown), c.state) << c.reply;
        if (c.state == BoxState::Accepted) {
            // Compares lengths only; a wrong letter or order would not show here.
            EXPECT_EQ(Modules::listTextRequire.size(), shown.letters.size());
        }
    }
}

// Offline (the game's default client) each ask posts again in the box's kept request: the
// reply each callback sees is the one a fresh request gets, whatever the ask before held.
TEST_F(OfferFetchTest, EachAskAfterAFailedOneSeesWhatAFreshRequestWould) {
    engine.SetWeb(nullptr);
    // The address changes with every ask, so one left over from the previous ask would fail the
    // url checks.
    const std::string urls[] = {"http://s/gamedownload/unicorn/GetChallenge.php", "http://s/GetMissions.php",
                                "http://s/gamedownload/unicorn/GetChallenge.php"};
    const zs::WebRequest* last = nullptr;
    for (const std::string& url : urls) {
        const zs::WebRequest* seen = nullptr;
        // A copy of the contents, taken inside the callback; the pointer beside it serves only to
        // compare identity between asks.
        zs::WebRequest got;
        EXPECT_TRUE(fetch->Fetch(url, "ChallengeVorn", [&](const zs::WebRequest& r) {
            seen = &r;
            got = r;
        }));
        Run(0.1);
        ASSERT_NE(seen, nullptr) << url;
        // Posted straight to the client with the same form field that Fetch builds from its table
        // argument, so both replies answer the same question.
        const std::shared_ptr<zs::WebRequest> fresh = engine.web().PostForm(url, {{"table", "ChallengeVorn"}});
        EXPECT_EQ(got.url, url);
        EXPECT_EQ(got.url, fresh->url);
        EXPECT_EQ(got.done, fresh->done);
        EXPECT_EQ(got.ok, fresh->ok);
        EXPECT_EQ(got.status, fresh->status);
        EXPECT_EQ(got.text, fresh->text);
        EXPECT_EQ(got.error, fresh->error);
        if (last) {
            EXPECT_EQ(seen, last) << "the box's request is refilled, not made again";
        }
        // Kept across passes to compare addresses; it is never dereferenced.
        last = seen;
        EXPECT_FALSE(fetch->busy());
    }
}
} // namespace
