// The shared game record: its defaults and reset, the one-shot sound with the rising coin
// pitch, and the small helpers every screen uses.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/physics/Physics.h"

using namespace zs;

namespace {
// The record is static and outlives each test, so it is reset on both sides. The reset in TearDown
// runs while the engine still exists, which drops pointers such as mainCharacter before their
// objects are destroyed.
class ModulesTest : public testing::Test {
protected:
    void SetUp() override { Modules::ResetToDefaults(); }
    void TearDown() override { Modules::ResetToDefaults(); }
    // Must stay above the engine, which takes its address: members are built in declaration order
    // and destroyed in reverse.
    SimClock clock;
    Engine e{&clock};
};

} // namespace

// Spoils fields of many kinds, resets once, and expects the defaults back.
TEST_F(ModulesTest, ResetRestoresTheStaticDefaults) {
    // The values written here differ from the defaults, for example 99 keys against 10; a field
    // the reset forgot would keep its value and fail below.
    Modules::totalKey = 99;
    Modules::totalScore = 5;
    Modules::statusGame = StatusGame::over;
    Modules::codeHeroUse = "007";
    Modules::listHeroUnlock = {"001", "004"};
    Modules::timeUseSkis = {1, 2};
    Modules::KTCScenes = Vec2(1, 1);
    Modules::MissionsTargets_Set_3.clear();
    Modules::promoCodeUnlockStatus = PromoCodeUnlockStatus::None;
    Modules::menuOfferStartTime.year = 2030;
    Modules::mainCharacter = e.CreateObject("hero");
    Modules::SubscribeDataUpdater([] {});
    Modules::linkPost = "elsewhere";
    Modules::ResetToDefaults();
    EXPECT_EQ(Modules::totalKey, 10);
    EXPECT_EQ(Modules::totalScore, 100.0f);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::timeUseSkis, FloatPair(10, 12));
    EXPECT_EQ(Modules::KTCScenes, Vec2(480, 800));
    EXPECT_EQ(Modules::MissionsTargets_Set_3.size(), 19u);
    EXPECT_EQ(Modules::MissionsTargets_Set_3.back(), 500000);
    EXPECT_EQ(Modules::promoCodeUnlockStatus, PromoCodeUnlockStatus::Hearts);
    EXPECT_EQ(Modules::menuOfferStartTime, DateTime{});
    EXPECT_EQ(Modules::mainCharacter, nullptr);
    // Subscribers are dropped as well, so a callback from one test can't run in another.
    EXPECT_TRUE(Modules::DataUpdaterEvent.empty());
    // The links are put together from the settings' base addresses, so the expectation builds them
    // the same way instead of repeating a fixed address.
    EXPECT_EQ(Modules::linkPost, GameSettings::Get().leaderboardBase + "PostScoreBS.php");
    EXPECT_EQ(Modules::linkGetChallenge, GameSettings::Get().challengeBase + "gamedownload/unicorn/GetChallenge.php");
}

TEST_F(ModulesTest, DefaultsOfTheRecord) {
    // A sample across the groups, where a wrong default would change play.
    EXPECT_EQ(Modules::versionCode, 2);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::maxHoverboard, 9999);
    EXPECT_EQ(Modules::maxHeadstart, 10);
    EXPECT_EQ(Modules::maxScorebooster, 7);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_EQ(Modules::speedGame, 0.78f);
    EXPECT_EQ(Modules::timeUseMagnet, FloatPair(5, 10));
    EXPECT_TRUE(Modules::allowUseHoverbike);
    EXPECT_EQ(Modules::maxSpeedGame, 1.5f);
    EXPECT_EQ(Modules::rangeReborn, 200.0f);
    EXPECT_EQ(Modules::indexLanguage, 10);
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::fbName, "Null");
    EXPECT_EQ(Modules::bonusFacebook, "No");
    EXPECT_EQ(Modules::colorListLine, Color(235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1));
    EXPECT_EQ(Modules::linkStoreGame, "?index=0");
    EXPECT_EQ(Modules::listProductID, (std::vector<std::string>{"ProductCoinA", "ProductKeyA"}));
    EXPECT_EQ(Modules::numberKeyBonus, FloatPair(1, 2));
    EXPECT_EQ(Modules::timeShowInterstitial, 2);
    EXPECT_EQ(Modules::MissionsTargets_Set_1.size(), 15u);
    EXPECT_EQ(Modules::MissionsTargets_Set_1.back(), 30);
    EXPECT_EQ(Modules::MissionsTargets_Set_4.back(), 1000);
    EXPECT_EQ(Modules::RandomCount, (std::vector<int>{50, 100, 150, 200}));
    EXPECT_EQ(Modules::listPromoCodes, std::vector<std::string>{""});
    EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
    EXPECT_EQ(Modules::oldTypeMessage, 2);
    EXPECT_TRUE(Modules::autoGetMissions && Modules::autoGetChallenge);
}

namespace {
// Gives Modules a set of players to choose from and tells which one a request started. The engine
// is held by reference and must outlive the rig.
struct CoinRig {
    Engine& e;
    AudioClip* coin;
    AudioClip* other;
    std::vector<SoundPlayer*> players;
    CoinRig(Engine& engine, int count, float clipLength) : e(engine) {
        coin = e.audio().AddClip({"coin", clipLength, {}, 44100});
        other = e.audio().AddClip({"button", clipLength, {}, 44100});
        GameObject* holder = e.CreateObject("audio");
        for (int i = 0; i < count; ++i) players.push_back(holder->AddComponent<SoundPlayer>());
        // Both lists hold the same pointers in the same order, so an index into the rig's list is
        // also the order in which Modules sees the players.
        Modules::audioSource = players;
    }
    uint64_t Plays() const {
        uint64_t n = 0;
        for (auto* p : players) n += p->playCount();
        return n;
    }
    // Requests a sound; returns the player that started it, or null when it was dropped.
    SoundPlayer* Request(const AudioClip* clip, bool typeCoin) {
        // Play counts are compared rather than isPlaying, since a busy player that is cut and
        // started again is playing both before and after.
        std::vector<uint64_t> before;
        for (auto* p : players) before.push_back(p->playCount());
        Modules::PlayAudioClipFree(clip, typeCoin);
        for (size_t i = 0; i < players.size(); ++i)
            if (players[i]->playCount() != before[i]) return players[i];
        return nullptr;
    }
    // Steps of 0.02 s: 50 frames make one second of game time.
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) e.Frame(0.02);
    }
};
} // namespace

// Checks the two time rules of coin sounds: a request too soon after the last one played is
// dropped, and a quiet spell brings the pitch back to its start.
TEST_F(ModulesTest, CoinSoundsCloseTogetherClimbInPitchAndDropTheTooClose) {
    // The clip is shorter than one frame, so a player is free again by the next request and a drop
    // can't be blamed on busy players.
    CoinRig rig(e, 3, 0.01f);
    rig.Wait(50); // a run is under way: game time 1 s
    // Requests 0.06 s apart: every other one is dropped, the rest climb by 0.04 to 0.95.
    const float expected[] = {0.75f, -1, 0.79f, -1, 0.83f, -1, 0.87f, -1, 0.91f, -1, 0.95f, -1, 0.95f, -1, 0.95f};
    // With every other request dropped, the sounds that play are 0.12 s apart. Five steps lead
    // from 0.75 to 0.95 (0.75 + 5 × 0.04), and from then on the pitch stays at 0.95. A want of -1
    // marks a request to be dropped.
    for (float want : expected) {
        SoundPlayer* p = rig.Request(rig.coin, true);
        if (want < 0) {
            EXPECT_EQ(p, nullptr) << "at " << e.time.time;
        } else {
            ASSERT_NE(p, nullptr) << "at " << e.time.time;
            // The pitch is reached by repeated float additions, so it is compared with a
            // tolerance.
            EXPECT_NEAR(p->pitch, want, 1e-5f);
            EXPECT_LE(p->pitch, Modules::maxPitchCoin);
        }
        rig.Wait(3);
    }
    // Half a second of quiet starts a new chain.
    rig.Wait(27); // 0.06 + 0.54 = 0.6 s after the last request
    SoundPlayer* p = rig.Request(rig.coin, true);
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->pitch, 0.75f, 1e-6f);
}

// Covers the choice of player and the cases in which nothing may play, each on its own engine.
TEST_F(ModulesTest, OneShotSoundEdgeCases) {
    struct Case {
        const char* name;
        int players;
        float clipLength;
        int volumeAction;
        bool typeCoin;
        bool clipMissing;
        int busyBefore;     // players already playing a long sound
        int expectPlayer;   // index of the player that plays; -1 none
        float expectPitch;
    };
    const Case cases[] = {
        {"first free player", 3, 0.3f, 1, false, false, 0, 0, 1.0f},
        {"skips busy players", 3, 0.3f, 1, false, false, 2, 2, 1.0f},
        {"all busy: the first is cut", 3, 0.3f, 1, false, false, 3, 0, 1.0f},
        {"coin sound", 3, 0.3f, 1, true, false, 1, 1, 0.75f},
        {"sound effects off", 3, 0.3f, 0, true, false, 0, -1, 0},
        {"no clip", 3, 0.3f, 1, true, true, 0, -1, 0},
        {"no players", 0, 0.3f, 1, false, false, 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The coin chain and the volume are static; without this reset a case would start from
        // what the one before it left behind.
        Modules::ResetToDefaults();
        SimClock clk;
        Engine eng(&clk);
        // The rig also replaces the player list in Modules, which until now could point into the
        // previous case's engine.
        CoinRig rig(eng, c.players, c.clipLength);
        // At 100 s this clip outlasts the one-second wait below, so the players given it are still
        // busy when the request comes.
        AudioClip* longClip = eng.audio().AddClip({"music", 100.0f, {}, 44100});
        for (int i = 0; i < c.busyBefore; ++i) {
            rig.players[static_cast<size_t>(i)]->clip = longClip;
            rig.players[static_cast<size_t>(i)]->Play();
        }
        rig.Wait(50);
        Modules::volumeAction = c.volumeAction;
        // Taken just before the request, so that a refused sound can be shown to leave the chain's
        // pitch and times untouched.
        const float pitchBefore = Modules::pitchCoin, oldTimeBefore = Modules::oldTime;
        const float playBefore = Modules::oldTimePlayCoin;
        SoundPlayer* p = rig.Request(c.clipMissing ? nullptr : (c.typeCoin ? rig.coin : rig.other), c.typeCoin);
        if (c.expectPlayer < 0) {
            EXPECT_EQ(p, nullptr);
            if (c.players > 0) { // nothing played: the coin chain is as it was
                EXPECT_EQ(Modules::pitchCoin, pitchBefore);
                EXPECT_EQ(Modules::oldTime, oldTimeBefore);
                EXPECT_EQ(Modules::oldTimePlayCoin, playBefore);
            }
            continue;
        }
        // With all three players busy the expected index is 0: its long clip is cut and replaced,
        // which the clip check on the next line confirms.
        ASSERT_EQ(p, rig.players[static_cast<size_t>(c.expectPlayer)]);
        EXPECT_EQ(p->clip, c.typeCoin ? rig.coin : rig.other);
        EXPECT_NEAR(p->pitch, c.expectPitch, 1e-6f);
        EXPECT_TRUE(p->isPlaying());
        // A sound that is not a coin leaves the coin chain alone.
        if (!c.typeCoin) {
            // Otherwise a button click between two coins could cause the next coin to be dropped
            // or change its pitch.
            EXPECT_EQ(Modules::oldTimePlayCoin, playBefore);
        }
    }
}

// The loop call puts a player on the given object the first time and uses the same one again after
// that.
TEST_F(ModulesTest, MusicLoopsOnTheObjectAtTheMusicVolume) {
    AudioClip* music = e.audio().AddClip({"music", 30.0f, {}, 44100});
    GameObject* cam = e.CreateObject("camera");
    // Silent music is still started, so the player exists and can be made audible later.
    Modules::volumeBackground = 0;
    Modules::PlayAudioClipLoop(music, cam);
    auto* p = cam->GetComponent<SoundPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->loop);
    EXPECT_EQ(p->volume, 0.0f);
    // Changing the setting alone isn't what is tested: the volume is checked after a second call,
    // which must update the existing player rather than add another on top of it.
    Modules::volumeBackground = 1;
    Modules::PlayAudioClipLoop(music, cam); // the same player again
    EXPECT_EQ(cam->GetComponents<SoundPlayer>().size(), 1u);
    EXPECT_EQ(p->volume, 1.0f);
    EXPECT_TRUE(p->isPlaying());
}

// Seconds become a number of fixed steps, rounded up: 1 s at 0.03 is 33.3 steps and gives 34, and
// 2 s gives 67.
TEST_F(ModulesTest, SecondsToTimePerFrameInTheStepsOwnPrecision) {
    struct Case {
        int seconds;
        float step;
        int frames;
    };
    // The 0.02 rows guard the precision. The float 0.02 is a little less than 0.02, so dividing in
    // double gives slightly more than 50, and rounding up would then yield 51 instead of 50.
    const Case cases[] = {{1, 0.02f, 50}, {1, 0.03f, 34}, {0, 0.02f, 0}, {3, 0.02f, 150},
                          {5, 0.02f, 250}, {2, 0.03f, 67}, {10, 0.03f, 334}, {60, 0.02f, 3000}};
    for (const auto& c : cases) {
        // The conversion takes its step from the engine's time, so each case sets it there first.
        e.time.fixedDeltaTime = c.step;
        EXPECT_EQ(Modules::SecondsToTimePerFrame(c.seconds), c.frames) << c.seconds << " s at " << c.step;
    }
}

// Reading stops at the first character that isn't a digit, and a number too large for an int
// becomes INT_MAX.
TEST_F(ModulesTest, IntParseFastKeepsDigitStringsAndSaturates) {
    struct Case {
        const char* text;
        int value;
    };
    // "12a3" gives 12, the digits before the letter. "-5" and " 5" give 0, because neither a sign
    // nor a leading space is accepted and no digit has been read by then.
    const Case cases[] = {
        {"", 0}, {"0", 0}, {"7", 7}, {"123", 123}, {"007", 7}, {"2147483647", INT_MAX},
        {"2147483648", INT_MAX}, // too large: the largest, never a tenth of the value
        {"99999999999999999999", INT_MAX},
        {"12a3", 12}, {"-5", 0}, {" 5", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Modules::IntParseFast(c.text), c.value) << "'" << c.text << "'";
}

TEST_F(ModulesTest, SmallConversions) {
    // Upper and lower case are treated alike. An unknown or empty word gives 0, the same as coins,
    // so a caller can't tell the two apart by the result.
    const std::pair<const char*, int> words[] = {{"coins", 0}, {"keys", 1}, {"Keys", 1}, {"HOVERBOARDS", 2},
                                                 {"wings", 3}, {"ScoreBooster", 4}, {"gems", 0}, {"", 0}};
    for (auto& [w, v] : words) EXPECT_EQ(Modules::IntChallengeBonus(w), v) << w;

    EXPECT_EQ(Modules::ConvertIntArrayToString({}), "");
    EXPECT_EQ(Modules::ConvertIntArrayToString({5}), "5");
    // The separator stands between the numbers and not after the last; it is a comma unless the
    // caller passes another, as in the next line.
    EXPECT_EQ(Modules::ConvertIntArrayToString({1, -2, 30}), "1,-2,30");
    EXPECT_EQ(Modules::ConvertIntArrayToString({1, 2}, ";"), "1;2");
}

// The counter goes up with each call and returns to 0 on reaching the limit. With a limit of 3 it
// reads 1, 2, 0, 1; with a limit of 1 it is back at 0 after each call.
TEST_F(ModulesTest, CheckShowAdsCountsFinishedRunsInACycle) {
    struct Case {
        int every;
        std::vector<int> counts; // after each call, from 0
    };
    const Case cases[] = {{2, {1, 0, 1, 0}}, {3, {1, 2, 0, 1}}, {1, {0, 0, 0}}};
    for (const auto& c : cases) {
        Modules::timeShowInterstitial = c.every;
        // The counter is static, so it is set back before each cycle length is tried.
        Modules::runTimeShowInterstitial = 0;
        std::vector<int> got;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            Modules::CheckShowAds();
            got.push_back(Modules::runTimeShowInterstitial);
        }
        EXPECT_EQ(got, c.counts) << "every " << c.every;
    }
}

// Changes the list of subscribers from inside a callback, then checks the object that holds a
// subscription through its scope, a move and a reset.
TEST_F(ModulesTest, DataUpdaterNotifiesSubscribersInOrder) {
    std::vector<int> calls;
    // Captured by reference because the first callback needs the token of a subscription that is
    // made after it.
    int tokenB = 0;
    const int a = Modules::SubscribeDataUpdater([&] {
        calls.push_back(1);
        Modules::UnsubscribeDataUpdater(tokenB); // hides the next one while notified
        Modules::SubscribeDataUpdater([&] { calls.push_back(9); }); // waits for the next time
    });
    tokenB = Modules::SubscribeDataUpdater([&] { calls.push_back(2); });
    {
        DataUpdaterSubscription scoped([&] { calls.push_back(3); });
        Modules::DataUpdater();
        // The second subscriber was removed before its turn, so there is no 2. The one added
        // during the pass has to wait, so there is no 9 either.
        EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    } // destroyed: gone
    calls.clear();
    // Left in place, the first callback would add another subscriber on each notification, and the
    // counts below would grow.
    Modules::UnsubscribeDataUpdater(a);
    Modules::DataUpdater();
    EXPECT_EQ(calls, (std::vector<int>{9}));
    DataUpdaterSubscription s;
    EXPECT_FALSE(s.active());
    s.Subscribe([&] { calls.push_back(4); });
    // The move hands the subscription over: the source turns inactive, and the callback still runs
    // once per notification, not twice.
    DataUpdaterSubscription moved = std::move(s);
    EXPECT_FALSE(s.active());
    calls.clear();
    Modules::DataUpdater();
    EXPECT_EQ(calls, (std::vector<int>{9, 4}));
    // Ends the subscription before the holder's own end; the next notification reaches only the
    // subscriber that adds 9.
    moved.Reset();
    calls.clear();
    Modules::DataUpdater();
    EXPECT_EQ(calls, (std::vector<int>{9}));
}

// Uses a chain of three objects, so that the shoe is a grandchild and both calls have to go deeper
// than one level.
TEST_F(ModulesTest, LayersAndChildLookup) {
    GameObject* hero = e.CreateObject("hero");
    GameObject* body = e.CreateObject("body", hero);
    GameObject* shoe = e.CreateObject("shoe", body);
    // Without the last flag the layer is set on the object alone and the body keeps layer 0; with
    // it the change reaches the shoe too.
    Modules::SetLayer(hero, "KRT-Hero", false);
    EXPECT_EQ(hero->layer, Layers::NameToLayer("KRT-Hero"));
    EXPECT_EQ(body->layer, 0);
    Modules::SetLayer(hero, "KRT-Barrier", true);
    EXPECT_EQ(shoe->layer, Layers::Barrier);
    Modules::SetLayer(hero, "NoSuchLayer", true); // logged; nothing changes
    EXPECT_EQ(shoe->layer, Layers::Barrier);
    EXPECT_EQ(Modules::GetChildObject(hero, "shoe"), shoe);
    // The search covers what is below the object, not the object itself, so looking for its own
    // name finds nothing.
    EXPECT_EQ(Modules::GetChildObject(hero, "hero"), nullptr);
    EXPECT_EQ(Modules::GetChildObject(nullptr, "shoe"), nullptr);
}

// These properties read and write the engine's key-value store. An absent key gives a default:
// "true" for the two spin flags, empty text for the time and 0 for the coins.
TEST_F(ModulesTest, SavedPlainKeyProperties) {
    EXPECT_EQ(Modules::FirstSpin(), "true"); // absent
    EXPECT_EQ(Modules::IsSpinAvailable(), "true");
    EXPECT_EQ(Modules::SpinUsedTime(), "");
    EXPECT_EQ(Modules::FreeStuffCoins(), 0);
    Modules::SetFirstSpin("false");
    Modules::SetFreeStuffCoins(3);
    EXPECT_EQ(Modules::FirstSpin(), "false");
    EXPECT_EQ(Modules::FreeStuffCoins(), 3);
    // Reads the store directly to pin the key's name; under another name, values already saved
    // would no longer be found.
    EXPECT_EQ(e.store().GetString("FirstSpin"), "false");
}

TEST(GameSetting, OneTestPerChannel) {
    using C = GameSetting::ChannelType;
    // The channel is a static setting, so it is kept here and put back after the loop has gone
    // through the other values.
    const auto saved = GameSetting::appChannelType;
    // The order matters: the function at index t must be the test for the channel with value t.
    bool (*const tests[])() = {GameSetting::IsXiaoMi, GameSetting::IsOppo,   GameSetting::IsVivo,
                               GameSetting::IsTiTaok, GameSetting::Is_233,   GameSetting::IsIos,
                               GameSetting::IsHuawei, GameSetting::IsHuaweiTest, GameSetting::IsNoAd};
    for (int v = 0; v <= 8; ++v) {
        GameSetting::appChannelType = static_cast<C>(v);
        // Checks the full 9 × 9 table, so a test that also answers true for a neighbouring channel
        // fails as surely as one that misses its own.
        for (int t = 0; t <= 8; ++t) EXPECT_EQ(tests[t](), t == v) << "channel " << v << " test " << t;
    }
    GameSetting::appChannelType = saved;
    // Runs after the restore, so it looks at the channel the build starts with and not at the
    // loop's last value.
    EXPECT_TRUE(GameSetting::IsNoAd()); // the desktop build has no channel SDK
}
