// Rewarded videos on the no-ad channel, the sample channel and a bare bridge: one grant per
// video, the counter, the toasts, the time scale, and the placement route.
#include "PlatformFixture.h"
#include "platform/SampleAdChannel.h"

using namespace channel;

namespace {
// Follows a reward request from ShowReward to its single answer over three kinds of channel. The
// no-ad channel answers inside the call, the sample channel leaves a page open until EndPage
// answers it, and the recording bridge waits for a code sent by hand with Code. Outcome counts
// which callback ran, so a double grant shows as 2. Further tests cover what a placement grants,
// how interstitials and banners are held back or chained, and the toast queue. The callbacks point
// into their Outcome, which must outlive late answers.
struct Outcome {
    int success = 0, fail = 0;
    std::function<void()> Success() { return [this] { ++success; }; }
    std::function<void()> Fail() { return [this] { ++fail; }; }
};
} // namespace

class SampleVideoTest : public PlatformTest {
protected:
    SampleAdSettings settings;
    std::unique_ptr<SampleAdChannel> sample;
    std::unique_ptr<SDKInterfaceAndroid> channel;
    std::vector<SampleAdRequest> pages;

    // Closes the loop for the sample channel: sdk asks channel, channel sends to sample, sample
    // opens a page, and the page's done leads through reply and receiver back to channel. Sample
    // has to exist before channel, which takes its raw pointer.
    void UseSample(SampleAdSettings::Ready ready = SampleAdSettings::Ready::Always) {
        settings.ready = ready;
        sample = std::make_unique<SampleAdChannel>(settings);
        channel = std::make_unique<SDKInterfaceAndroid>(sample.get());
        sample->reply = [this](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
        sample->pageView = [this](SampleAdRequest r) { pages.push_back(std::move(r)); };
        sdk.SetChannel(channel.get());
        receiver.SetChannel(channel.get());
    }
    void EndPage(bool watched) {
        ASSERT_FALSE(pages.empty());
        // The callback is copied before the call, and the page stays in the list, so a second
        // EndPage answers the same page again.
        auto done = pages.back().done;
        done(watched);
    }
};

TEST_F(SampleVideoTest, OneVideoOneResult) {
    struct Row {
        const char* name;
        bool sample;
        SampleAdSettings::Ready ready;
        std::vector<bool> ends; // page ends, in order (sample only)
        int success, fail, count, toasts;
    };
    // A video that is not ready runs neither callback and shows one toast, so a caller cannot
    // count on fail being called. Skipping a page does run fail, without a toast.
    const std::vector<Row> rows = {
        {"no-ad grants at once", false, SampleAdSettings::Ready::Always, {}, 1, 0, 1, 0},
        {"sample watched", true, SampleAdSettings::Ready::Always, {true}, 1, 0, 1, 0},
        {"sample skipped", true, SampleAdSettings::Ready::Always, {false}, 0, 1, 0, 0},
        {"sample not ready", true, SampleAdSettings::Ready::Never, {}, 0, 0, 0, 1},
        {"page answers twice", true, SampleAdSettings::Ready::Always, {true, true}, 1, 0, 1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The counter lives in the save data and would otherwise carry over from one row to the
        // next.
        SaveLoadData::DeleteVar("GetVideoCount");
        plugin.toasts.clear();
        pages.clear();
        if (r.sample)
            UseSample(r.ready);
        else
            UseNoAd();
        Outcome o;
        sdk.ShowReward(o.Success(), o.Fail());
        for (bool watched : r.ends) EndPage(watched);
        EXPECT_EQ(o.success, r.success);
        EXPECT_EQ(o.fail, r.fail);
        EXPECT_EQ(VideoCount(), r.count);
        EXPECT_EQ(plugin.toasts.size(), static_cast<size_t>(r.toasts));
        if (r.toasts) {
            EXPECT_EQ(plugin.toasts[0], "暂时没有广告！");
        }
        EXPECT_FALSE(sdk.VideoShowing());
        EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
    }
}

TEST_F(SampleVideoTest, ARepeatedOrLateOneGrantsNothing) {
    UseSample();
    Outcome o;
    sdk.ShowReward(o.Success(), o.Fail());
    Code(VIDEO_REWARDED);
    // The first code already ended the video, so this one and the page's answer find no request to
    // grant.
    Code(VIDEO_REWARDED);
    EndPage(true); // the page's own late answer
    EXPECT_EQ(o.success, 1);
    EXPECT_EQ(VideoCount(), 1);
}

TEST_F(SampleVideoTest, NoSecondRequestWhileAVideoShows) {
    UseSample();
    Outcome first, second;
    sdk.ShowReward(first.Success(), first.Fail());
    // Ignored outright while the first page is open: no page is added, and neither of its
    // callbacks runs, not even fail.
    sdk.ShowReward(second.Success(), second.Fail());
    EXPECT_EQ(pages.size(), 1u);
    EndPage(true);
    EXPECT_EQ(first.success, 1);
    EXPECT_EQ(second.success + second.fail, 0);
    // After it, a new request is the one answered.
    sdk.ShowReward(second.Success(), second.Fail());
    EndPage(true);
    EXPECT_EQ(first.success, 1);
    EXPECT_EQ(second.success, 1);
}

TEST_F(SampleVideoTest, ShowReward2LeavesTheCounter) {
    int refreshes = 0;
    // The listener refers to a local variable; TearDown clears the listeners before another test
    // can raise the event.
    KestrelTools::EventManager::Instance().RegisterClientEventListener(
        KestrelTools::ClientEventType::RefeshVideoCount, [&](const auto&) { ++refreshes; });
    UseNoAd();
    Outcome o;
    sdk.ShowReward2(o.Success(), o.Fail());
    EXPECT_EQ(o.success, 1);
    EXPECT_EQ(VideoCount(), 0);
    EXPECT_EQ(refreshes, 0);
    sdk.ShowReward(o.Success(), o.Fail());
    EXPECT_EQ(VideoCount(), 1);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(SampleVideoTest, TimeScaleFrozenWhilePlayingAndRestoredAsFound) {
    UseSample();
    for (float found : {1.0f, 0.0f}) { // 0: a paused run stays paused
        SCOPED_TRACE(found);
        engine.time.timeScale = found;
        Outcome o;
        sdk.ShowReward(o.Success(), o.Fail());
        EXPECT_FLOAT_EQ(engine.time.timeScale, 0.0f);
        EndPage(false);
        EXPECT_FLOAT_EQ(engine.time.timeScale, found);
    }
    engine.time.timeScale = 1.0f;
    UseNoAd(); // the no-ad channel never touches it
    // This channel grants inside the call, so the check has to sit in the callback to see the time
    // scale at the moment of the grant.
    sdk.ShowReward([&] { EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f); }, {});
}

TEST_F(SampleVideoTest, AResultThatNeverComesEndsAsNotWatched) {
    UseSample();
    Outcome o;
    sdk.ShowReward(o.Success(), o.Fail());
    sdk.Tick(sdk.videoTimeoutSeconds - 1);
    EXPECT_EQ(o.fail, 0);
    // The two ticks add up to exactly videoTimeoutSeconds, so the request fails on reaching the
    // limit, not only after passing it.
    sdk.Tick(1);
    EXPECT_EQ(o.fail, 1);
    EXPECT_FLOAT_EQ(engine.time.timeScale, 1.0f);
    EndPage(true); // too late: nothing
    EXPECT_EQ(o.success, 0);
}

TEST_F(PlatformTest, NetworkIsAskedOnlyByChannelsThatFetchAds) {
    bridge.fetches = true;
    Outcome o;
    sdk.ShowReward(o.Success(), o.Fail());
    ASSERT_EQ(plugin.toasts.size(), 1u);
    EXPECT_EQ(plugin.toasts[0], "请连接网络！");
    // The missing connection stops the request before it reaches the bridge, even though the video
    // flag is true.
    EXPECT_EQ(bridge.Count(OUT_SHOW_VIDEO), 0);
    plugin.online = true;
    sdk.ShowReward(o.Success(), o.Fail());
    EXPECT_EQ(bridge.Count(OUT_SHOW_VIDEO), 1);
    Code("106"); // an interstitial's close: the video goes on
    EXPECT_TRUE(sdk.VideoShowing());
    Code(VIDEO_REWARDED);
    EXPECT_EQ(o.success, 1);
}

TEST_F(PlatformTest, PlacementRoute) {
    UseNoAd();
    int handled = 0;
    plugin.SetPlacementHandler(RewardType_QuillMark::DoubleReward, [&] { ++handled; });
    struct Row {
        const char* placement;
        bool callerAction;
        int coins, boards, handled, callerRuns;
    };
    // Without a caller's action the placement name picks the reward: coins, one board, or a
    // registered handler. A given action replaces all of that, so "Get250Coins" with an action
    // adds no coins and shows no toast. An unknown name grants nothing.
    const std::vector<Row> rows = {
        {"Coins", false, 200, 0, 0, 0},
        {"Get250Coins", false, 250, 0, 0, 0},
        {"FreeHoverboard", false, 0, 1, 0, 0},
        {"Hammer", false, 0, 0, 0, 0},
        {"DoubleReward", false, 0, 0, 1, 0},
        {"DoubleReward", true, 0, 0, 0, 1},   // the caller's action, never both
        {"Get250Coins", true, 0, 0, 0, 1},
        {"SkipMissions", false, 0, 0, 0, 0},  // no handler yet: nothing
        {"NoSuchPlace", false, 0, 0, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.placement) + (r.callerAction ? " with action" : ""));
        Modules::totalCoin = 0;
        Modules::totalSkis = 0;
        handled = 0;
        int callerRuns = 0;
        sdk.ShowReward(r.placement, r.callerAction ? std::function<void()>([&] { ++callerRuns; }) : nullptr);
        EXPECT_EQ(Modules::totalCoin, r.coins);
        EXPECT_EQ(Modules::totalSkis, r.boards);
        EXPECT_EQ(handled, r.handled);
        EXPECT_EQ(callerRuns, r.callerRuns);
    }
    EXPECT_EQ(plugin.toasts, (std::vector<std::string>{"200 Gold Added Successfully", "250 Gold Added Successfully"}));
}

TEST_F(PlatformTest, PlacementHooksSetThePlacementAndShowAVideo) {
    UseNoAd();
    plugin.ShowRewardedVideoAd(RewardType_QuillMark::Coins);
    EXPECT_EQ(PluginManager::RewardPlacement, RewardType_QuillMark::Coins);
    EXPECT_EQ(Modules::totalCoin, 200);
    EXPECT_TRUE(Modules::isRewardedVideo);
    // Nothing to show: the revive countdown is let go again.
    sdk.SetChannel(&android);
    receiver.SetChannel(&android);
    bridge.flags[FLAG_VIDEO] = false;
    // Set by hand, so that the false below shows the failed request released it; the coin total
    // stays at 200 from the first video.
    Modules::stopSaveMeTimer = true;
    plugin.ShowRewardedVideoAd(RewardType_QuillMark::Coins);
    EXPECT_FALSE(Modules::stopSaveMeTimer);
    EXPECT_EQ(Modules::totalCoin, 200);
}

TEST(ToastWording, BothCoinWordingsAndDiamonds) {
    // Marks the localized part with brackets, showing that the amount stays outside it: "37 Coins
    // added Sucessfully !" becomes "37 <Gold Added Successfully>". It appends because out may
    // already hold the amount.
    auto loc = [](const std::string& s, std::string& out) { out.append("<").append(s).append(">"); };
    struct Row {
        const char *in, *out;
    };
    for (const Row& r : std::vector<Row>{{"200 Coins Added Successfully", "200 <Gold Added Successfully>"},
                                         {"37 Coins added Sucessfully !", "37 <Gold Added Successfully>"},
                                         {"5 Diamond Added Successfully", "5 <Diamond Added Successfully>"},
                                         {"Hello", "<Hello>"}})
        EXPECT_EQ(PluginManager::ToastWording(r.in, loc), r.out) << r.in;
}

TEST_F(PlatformTest, NoAdsProductStopsBannersNativesAndInterstitialsButNotVideos) {
    // Both flags are raised so that the counts of 0 further down come from the purchase and not
    // from an ad that is not ready.
    bridge.flags[FLAG_INTERS] = true;
    bridge.flags[FLAG_BIG_NATIVE] = true;
    auto& h = GameDataHandler::Instance();
    char dir[] = "/tmp/zanthor-noads-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    h.SetDataDir(dir);
    h.NoInternetLoadGameData();
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        h.GameData.NoadsPurchased = owned;
        bridge.sent.clear();
        sdk.ShowBanner("0");
        sdk.ShowBigNative();
        sdk.ShowNativeLucency(0.6f, 0.6f);
        sdk.ShowInters();
        const int ads = bridge.Count(OUT_SHOW_BANNER) + bridge.Count(OUT_SHOW_BIG_NATIVE) +
                        bridge.Count(OUT_SHOW_NATIVE_LUCENCY) + bridge.Count(OUT_SHOW_INTERS);
        EXPECT_EQ(ads, owned ? 0 : 4);
        sdk.ShowReward([] {}, [] {});
        EXPECT_EQ(bridge.Count(OUT_SHOW_VIDEO), 1);
        // Ends the video; left open, it would make the next round's ShowReward an ignored second
        // request.
        Code(VIDEO_FAILED);
    }
    h.Reset();
    std::system((std::string("rm -rf ") + dir).c_str());
}

// The actions of a shown ad wait in the manager; one that shows the next ad of its kind
// from inside its own run replaces them for the statuses after, never under its own feet.
TEST_F(PlatformTest, AnAdActionMayShowTheNextAd) {
    std::vector<std::string> ran;
    AdStatusActions second;
    second.close = [&] { ran.push_back("second"); };
    AdStatusActions first;
    first.close = [&] {
        ran.push_back("first");
        // Runs while first.close is still executing, so the manager must not destroy that action
        // when it stores the new ones. The first 507 logs "first" and installs second, the next
        // 507 logs "second", and the two close codes then run the new callback twice: a code does
        // not use it up.
        sdk.ShowInters([&] { ran.push_back("closed"); }, second);
    };
    sdk.ShowInters(nullptr, first);
    for (int i = 0; i < 2; ++i) Receive(AdStatusText(AD_TYPE_INTERSTITIAL, 507));
    Code(INTERS_CLOSED);
    Code(INTERS_CLOSED);
    AdStatusActions banner;
    banner.click = [&] {
        ran.push_back("banner");
        // The replacement only logs, so the first click gives "banner" and the next one "banner
        // again".
        sdk.ShowBanner("1", [&] { ran.push_back("banner again"); });
    };
    sdk.ShowBanner("0", banner.click);
    for (int i = 0; i < 2; ++i) Receive(AdStatusText(AD_TYPE_BANNER, 506));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "closed", "closed", "banner", "banner again"}));
}

TEST_F(PlatformTest, InterstitialHooksCountWaitAndPace) {
    bridge.flags[FLAG_INTERS] = true;
    PluginManager hooks; // the real hooks (the fixture's stand-in records toasts only)
    PluginManager::LevelFailCount = 0;
    hooks.ShowLevelFailedInterstitialAd();
    EXPECT_EQ(PluginManager::LevelFailCount, 1);
    hooks.Tick(0.5);
    EXPECT_EQ(bridge.Count(OUT_SHOW_INTERS), 0); // the level-failed delay (1 s by default)
    // 0.5 and 0.6 add up to 1.1 seconds, past the delay. The fail count, in contrast, went up at
    // once.
    hooks.Tick(0.6);
    EXPECT_EQ(bridge.Count(OUT_SHOW_INTERS), 1);
    hooks.ShowPauseToHomeInterstitalAd();
    hooks.Tick(1.0);
    EXPECT_EQ(bridge.Count(OUT_SHOW_INTERS), 1); // paced: 30 s between two
    // Clears the pacing. The count is still 1 afterwards, so the request refused above was
    // dropped, not postponed.
    hooks.Tick(30.0);
    Modules::statusGame = StatusGame::play;
    hooks.ShowLevelFailedInterstitialAd();
    hooks.Tick(2.0);
    EXPECT_EQ(bridge.Count(OUT_SHOW_INTERS), 1); // never during a run
    Modules::statusGame = StatusGame::over;
    hooks.remoteNumber = [](std::string_view key, double fallback) {
        return key == "AdsDelay_LevelFailedDelay" ? 3.0 : fallback;
    };
    hooks.ShowLevelFailedInterstitialAd();
    // The remote value raises the delay to 3 seconds: 2.0 is too early, and 1.5 more makes 3.5.
    hooks.Tick(2.0);
    EXPECT_EQ(bridge.Count(OUT_SHOW_INTERS), 1);
    hooks.Tick(1.5);
    EXPECT_EQ(bridge.Count(OUT_SHOW_INTERS), 2);
    // A channel whose ads come over the network waits for a connection first.
    bridge.fetches = true;
    // Gets the pacing out of the way, so that it cannot be what holds the next request back.
    hooks.Tick(60.0);
    hooks.ShowLevelFailedInterstitialAd();
    hooks.Tick(5.0);
    EXPECT_EQ(bridge.Count(OUT_SHOW_INTERS), 2);
}

TEST(ToastQueue, ShowsOneAfterAnother) {
    ToastMgr toasts;
    std::vector<std::string> shown;
    toasts.present = [&](const std::string* t) { shown.push_back(t ? *t : "<hidden>"); };
    int done = 0;
    toasts.Show("a", [&] { ++done; });
    toasts.Show("b");
    // A toast stays for 2 seconds, so "a" is halfway through here. The next tick ends it, runs its
    // callback and brings up "b"; two more seconds end "b", and present gets null to hide the
    // view.
    toasts.Tick(1.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"a"}));
    toasts.Tick(1.0);
    toasts.Tick(2.0);
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "<hidden>"}));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(toasts.Current(), nullptr);
    // The queue is a ring that grows: many at once, and more while it wraps, keep their
    // order; each callback runs once, after its toast.
    shown.clear();
    std::vector<std::string> expected, called;
    for (int i = 0; i < 5; ++i) {
        toasts.Show("w" + std::to_string(i));
        expected.push_back("w" + std::to_string(i));
    }
    toasts.Tick(2.0);
    toasts.Tick(2.0);
    for (int i = 0; i < 30; ++i) {
        // The texts grow up to 261 dots, so the ring has to carry both short and long strings
        // intact while it grows.
        const std::string t = "t" + std::to_string(i) + std::string(static_cast<size_t>(i) * 9, '.');
        toasts.Show(t, [&called, t] { called.push_back(t); });
        expected.push_back(t);
    }
    // Two of the five "w" toasts have finished, leaving 3 plus the 30 new ones; the toast on show
    // is counted too.
    EXPECT_EQ(toasts.Queued(), 33u);
    while (toasts.Current()) toasts.Tick(2.0);
    expected.push_back("<hidden>");
    EXPECT_EQ(shown, expected);
    // Leaves out the first five entries, which had no callback, and the closing "<hidden>".
    EXPECT_EQ(called, std::vector<std::string>(expected.begin() + 5, expected.end() - 1));
}
