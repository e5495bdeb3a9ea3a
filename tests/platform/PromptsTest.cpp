// The rate, share and update prompts: which open (configuration, listed numbers, rated,
// newer version), their words, and what each answer does.
#include "PlatformFixture.h"
#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "persistence/GameData.h"

// Replaces the outer ends of the prompts with recorders: alerts are kept in a list instead of
// shown, opened links are noted, and the configuration comes from a member that a test can edit or
// withhold. A test changes config or the rated mark, asks the plugin for a prompt, then plays the
// player by calling onYes or onNo on the recorded alert. The order of alerts matters, as the tests
// pick them by index.
class PromptsTest : public PlatformTest {
protected:
    std::vector<AlertRequest> alerts;
    std::vector<std::string> opened;
    PluginManager::PromptSettings config;
    bool haveConfig = true;

    void SetUp() override {
        PlatformTest::SetUp();
        GameDataHandler::Instance().Reset();
        config.rateEnabled = true;
        config.rateLevels = {3, 7, 10};
        config.shareLevels = {5, 8, 9};
        // Carries an encoded line feed: the prompt must show "&#10;" as a real line break and keep
        // the spaces after it.
        config.shareMessage = "Love the run &#10;  Please Share!";
        plugin.alertView = [this](AlertRequest r) { alerts.push_back(std::move(r)); };
        plugin.promptSettings = [this]() -> std::optional<PluginManager::PromptSettings> {
            if (!haveConfig) return std::nullopt;
            return config;
        };
        Services::Get().platform.openUrl = [this](const std::string& url) { opened.push_back(url); };
    }
    void TearDown() override {
        // The services outlive the fixture and this hook points into it, so it is removed before
        // the members go; the plugin's hooks go with the plugin itself.
        Services::Get().platform.openUrl = nullptr;
        GameDataHandler::Instance().Reset();
        PlatformTest::TearDown();
    }
    std::string OwnStorePage() const { return "market://details?id=" + GameSettings::Get().packageId; }
};

TEST_F(PromptsTest, RateAndShareOpenOnlyForWhatTheConfigurationLists) {
    struct Case {
        const char* what;
        bool rate;
        int level; // 0: the plain prompt
        bool enabled, rated, configured;
        bool opens;
    };
    // The two level lists differ, so a mix-up would show: 5 is listed for sharing but not for
    // rating, and 3 the other way round. A missing record closes the plain prompt and the numbered
    // one alike.
    const Case cases[] = {
        {"rate", true, 0, true, false, true, true},
        {"rate, no record", true, 0, true, false, false, false},
        {"rate at a listed number", true, 7, true, false, true, true},
        {"rate at another number", true, 5, true, false, true, false},
        {"rate switched off", true, 3, false, false, true, false},
        {"rate, already rated", true, 3, true, true, true, false},
        {"share", false, 0, true, false, true, true},
        {"share at a listed number", false, 8, true, false, true, true},
        {"share at another number", false, 3, true, false, true, false},
        {"share, no record", false, 5, true, false, false, false},
    };
    for (const Case& c : cases) {
        alerts.clear();
        config.rateEnabled = c.enabled;
        haveConfig = c.configured;
        GameDataHandler::Instance().GameData.isRated = c.rated;
        const bool opened = c.rate ? (c.level ? plugin.ShowRatePopUp(c.level) : plugin.ShowRatePopUp())
                                   : (c.level ? plugin.ShowSharePopUp(c.level) : plugin.ShowSharePopUp());
        EXPECT_EQ(opened, c.opens) << c.what;
        EXPECT_EQ(alerts.size(), c.opens ? 1u : 0u) << c.what;
    }
}

TEST_F(PromptsTest, AnswersRateShareAndCancel) {
    ASSERT_TRUE(plugin.ShowRatePopUp());
    EXPECT_EQ(alerts[0].text, "Please Rate this game");
    EXPECT_EQ(alerts[0].yes, "Rate US");
    EXPECT_EQ(alerts[0].no, "Cancel");
    // The handler may be empty, and calling an empty std::function throws.
    if (alerts[0].onNo) alerts[0].onNo();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(GameDataHandler::Instance().GameData.isRated);
    alerts[0].onYes();
    EXPECT_TRUE(GameDataHandler::Instance().GameData.isRated);
    EXPECT_EQ(opened, std::vector<std::string>{OwnStorePage()});
    // 3 is in the rate list, so the rated mark alone keeps this prompt closed.
    EXPECT_FALSE(plugin.ShowRatePopUp(3)) << "rated: never asked again";

    alerts.clear();
    ASSERT_TRUE(plugin.ShowSharePopUp());
    EXPECT_EQ(alerts[0].text, "Love the run \n  Please Share!");
    EXPECT_EQ(alerts[0].yes, "Share");
    EXPECT_EQ(alerts[0].no, "Cancel");
    alerts[0].onYes(); // shares: the desktop's share sheet is an alert of its own
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].title, "Share");
}

TEST_F(PromptsTest, UpdateIsOfferedForANewerVersionUntilPutOff) {
    struct Case {
        const char* latest;
        const char* current;
        bool newer;
    };
    // Parts compare as numbers, so 1.10 is newer than 1.9, and a missing part counts as zero, so
    // 1.0 equals 1.0.0. Text that is not a plain dotted number, on either side, gives false rather
    // than an update prompt, and so does the seven-digit part.
    const Case versions[] = {
        {"0.2.0", "0.1.0", true}, {"1.10", "1.9", true},   {"1.0.1", "1.0", true},  {"1.0", "1.0.0", false},
        {"0.1.0", "0.2.0", false}, {"", "0.1.0", false},    {"v2", "0.1.0", false},  {"2.", "0.1.0", false},
        {"2..1", "0.1.0", false},  {"9999999", "1", false}, {"2", "garbage", false},
    };
    for (const Case& c : versions) EXPECT_EQ(PluginManager::NewerVersion(c.latest, c.current), c.newer) << c.latest;

    config.latestVersion = "0.1.0";
    EXPECT_FALSE(plugin.ShowUpdatePopUp("0.1.0"));
    config.latestVersion = "0.3.1";
    ASSERT_TRUE(plugin.ShowUpdatePopUp("0.1.0"));
    alerts[0].onYes();
    EXPECT_EQ(opened, std::vector<std::string>{OwnStorePage()});
    // Accepting does not put the prompt off: it opens again for the same version, and only onNo
    // silences it.
    ASSERT_TRUE(plugin.ShowUpdatePopUp("0.1.0"));
    alerts[1].onNo(); // "Later": no more this process
    EXPECT_FALSE(plugin.ShowUpdatePopUp("0.1.0"));
    EXPECT_EQ(opened.size(), 1u);
}
