/*
 * Checks how saved settings and progress come back from the key-value store into Modules. Most
 * tests write entries with Put, or raw through store() to imitate an edit, then call LoadDataSave
 * or LoadDataGame and compare the fields. A guarded value counts only while its "mh" copy agrees
 * with it under the current key; otherwise its default is taken. The simulated clock and the LANG
 * variable stand in for the day and the system language, so both must be set before the load that
 * uses them. The last test needs no store and covers the date text format alone.
 */
#include <string>

#include "Fixture.h"
#include "persistence/DateTimeText.h"

namespace {
// 2026-03-10 12:00 local time.
int64_t LocalNoon(int year, int month, int day) { return zs::datetime::ToUnix(DateTime{year, month, day, 12, 0, 0}); }
} // namespace

TEST_F(SaveTest, GuardedValueReadsBackAndEditedOrUnguardedReadsAbsent) {
    Put("SaveCoin", "750");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "750");
    EXPECT_TRUE(store().HasKey("SaveCoinmh"));

    store().SetString("SaveCoin", "999999"); // edited by hand, copy untouched
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    // An unguarded read skips the comparison and returns whatever is stored.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", false), "999999");

    Put("SaveKey", "40");
    // The value and its copy are untouched, but the copy was enciphered under the old key and no
    // longer matches.
    SaveLoadData::khoaBiMat = "other"; // another install's key
    EXPECT_EQ(SaveLoadData::LoadData("SaveKey", true), "");
}

TEST_F(SaveTest, RemovedCopyAndEditedValueTakeTheirDefaults) {
    // Marks the store as written by this release, so that the load doesn't take its version-change
    // path.
    store().SetInt("SaveVersionCode", Modules::versionCode);
    Put("SaveKey", "40");
    // A value without its copy is treated like an edited one and falls back to its default, 1 for
    // keys.
    store().DeleteKey("SaveKeymh");
    Put("SaveSkis", "12");
    store().SetString("SaveSkis", "13");
    Put("SaveCoin", "250");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalKey, 1);
    EXPECT_EQ(Modules::totalSkis, 5);
    // Values are judged one by one: the two bad ones don't cost the coins.
    EXPECT_EQ(Modules::totalCoin, 250);
}

TEST_F(SaveTest, TrackPointsAreSignedThousandths) {
    const struct {
        const char* text;
        // The stored text divided by 1000: "-2500" gives -2.5 and "1250" gives 1.25. A doubled
        // minus sign still reads as one negative.
        float value;
    } cases[] = {{"-2500", -2.5f}, {"1250", 1.25f}, {"0", 0.0f}, {"--2500", -2.5f}};
    for (const auto& c : cases) {
        store().SetInt("SaveVersionCode", Modules::versionCode);
        Put("SavePointRunTerrain", c.text);
        Put("SavePointHeroTerrain", c.text);
        Modules::LoadDataSave();
        EXPECT_FLOAT_EQ(Modules::pointRunTerrain, c.value) << c.text;
        EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, c.value) << c.text;
    }
    Modules::pointRunTerrain = -2.5f;
    Modules::SavePointRunTerrain();
    // Saving does the reverse, -2.5 times 1000, and writes a whole number without a decimal part.
    EXPECT_EQ(store().GetString("SavePointRunTerrain"), "-2500");
}

TEST_F(SaveTest, VersionChangeForgetsTheResumePointButNotTheHeroHeight) {
    // Any number other than the current versionCode makes the load drop the resume point.
    store().SetInt("SaveVersionCode", 1);
    Put("SaveIndexTypeTerrain", "3");
    Put("SaveIndexRunTerrain", "7");
    Put("SavePointRunTerrain", "1500");
    Put("SaveCodeRunTerrain", "a1;b2");
    Put("SavePointHeroTerrain", "2000");
    Modules::LoadDataSave();
    EXPECT_EQ(store().GetInt("SaveVersionCode"), Modules::versionCode);
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0.0f);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    // The enciphered copy is removed with its value, not left behind as an orphan.
    EXPECT_FALSE(store().HasKey("SaveIndexTypeTerrainmh"));
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 2.0f);

    // Same release on the next start: the point is kept.
    Put("SaveIndexRunTerrain", "7");
    // The first load stored the current version, so this one sees no change and keeps the 7.
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexRunTerrain, 7);
}

TEST_F(SaveTest, NewCalendarDayFlagsMissionsAndResetsInviteCoins) {
    clock.SetUnixTime(LocalNoon(2027, 3, 10));
    // Day, month and year without leading zeros, the same form the load writes back below.
    Put("SaveOldDay", "10;3;2027");
    Put("SaveCheckInviteFB", "1200");
    Modules::LoadDataSave();
    // The saved day equals the clock's, so nothing is flagged and the 1200 stays.
    EXPECT_FALSE(Modules::newMissions);
    EXPECT_FALSE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 1200);

    // Only the clock moves on; the second load must notice the new day from the stored
    // "10;3;2027".
    clock.SetUnixTime(LocalNoon(2027, 3, 11));
    Modules::LoadDataSave();
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(SaveLoadData::LoadData("SaveOldDay", true), "11;3;2027");
    // The reset is saved as well as set in memory, so another load on the same day has 5000 to
    // read.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckInviteFB", true), "5000");
}

TEST_F(SaveTest, LaunchCounterCountsUpToItsCap) {
    const struct {
        int stored, expected;
        bool timersStarted;
    } cases[] = {{0, 1, true}, {5, 6, false}, {999, 1000, false}, {1000, 1000, false}};
    for (const auto& c : cases) {
        // Clears the timer keys too, which the first case creates and the later ones must not
        // find.
        store().DeleteAll();
        // A zero means no stored counter at all, as on a first launch.
        if (c.stored) store().SetInt("SaveTotalUseGame", c.stored);
        Persistence::LoadDataGame();
        EXPECT_EQ(Modules::totalUseGame, c.expected);
        EXPECT_EQ(store().GetInt("SaveTotalUseGame"), c.expected);
        // The timers start on the first launch only. The counter stops at 1000: 999 goes up to it
        // and 1000 stays.
        EXPECT_EQ(store().HasKey("GetSkisYear") && store().HasKey("GetKeySecond"), c.timersStarted) << c.stored;
        EXPECT_EQ(store().GetInt(Modules::UnlocKedUnicornCount), 1);
        EXPECT_EQ(Modules::surpriseGiftValue, 1);
    }
}

TEST_F(SaveTest, CharacterPacksAddTheirCharactersToThoseOwned) {
    Put("SaveHeroUnlock", "001;011;013");
    store().SetString(Modules::AllUnicornsUnlocked, "true");
    store().SetString(Modules::UnlockedUnicorn_5, "true");
    Persistence::LoadDataGame();
    auto& owned = Modules::listHeroUnlock;
    for (const char* code : {"001", "002", "005", "010", "011", "013"})
        EXPECT_NE(std::find(owned.begin(), owned.end(), code), owned.end()) << code;
    // Three owned characters become twelve with the two packs; an entry added twice would break
    // the count.
    EXPECT_EQ(owned.size(), 12u);
    EXPECT_TRUE(Modules::Unicorn5Unlocked);
}

TEST_F(SaveTest, SettingsRoundTripIncludingTheSkyEffect) {
    Modules::indexLanguage = 2;
    Modules::volumeBackground = 0;
    Modules::skyEffect = 1;
    Modules::valueSensitivity = 35;
    Modules::SaveSettingValue();
    // Zero marks language detection as done, so the load takes the saved language rather than the
    // system's.
    Put("SaveCheckLanguage", "0");
    // The fields are changed after saving, so the values checked below can come only from the
    // store.
    Modules::indexLanguage = 10;
    Modules::volumeBackground = 1;
    Modules::skyEffect = 0;
    Modules::LoadDataSave();
    // The language is stored as a code but held in memory as an index, here 2 for "FR".
    EXPECT_EQ(store().GetString("SaveSetLanguage"), "FR");
    EXPECT_EQ(Modules::indexLanguage, 2);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::skyEffect, 1);
    EXPECT_EQ(Modules::valueSensitivity, 35);
    // The name "Null" set by the fixture is replaced by the placeholder text of the loaded
    // language.
    EXPECT_EQ(Modules::fbName, "Aucun nom");
}

TEST_F(SaveTest, FirstStartTakesTheSystemLanguageWithoutLosingSavedSettings) {
    Put("SaveSetVolumeAT", "0");
    SetLanguageEnv("ru_RU.UTF-8");
    Modules::LoadDataSave();
    // "ru_RU.UTF-8" selects index 1. The choice is saved at once with the check flag at 0, so
    // detection doesn't run again.
    EXPECT_EQ(Modules::indexLanguage, 1);
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "RU");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage", true), "0");
    EXPECT_EQ(Modules::volumeAction, 0);
    // Saving the detected language must not overwrite other settings with defaults: the stored
    // volume is still 0.
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetVolumeAT", true), "0");

    // Detection is done: a later start reads the saved language, whatever the system's.
    SetLanguageEnv("de_DE.UTF-8");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, 1);
}

TEST_F(SaveTest, SavedLanguageCodeOutsideTheListSelectsEnglish) {
    SetLanguageEnv("it_IT.UTF-8"); // a language the game has no texts in: the saved language decides
    Put("SaveSetLanguage", "XX");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, 0);
    // The flag is 1 here, where a recognized system language leaves it at 0.
    EXPECT_EQ(Modules::autoCheckLang, 1);
}

TEST_F(SaveTest, NetworkNamesLoseTheirSpacesAndListsSplitAtSemicolons) {
    Modules::namePlayOnline = "Big Star 7";
    Modules::SaveNetworkNamePlay();
    Put("SaveBonusWinFirst", "1;4;9");
    Put("SavePromoCodeUnlock", "AB12;CD34");
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::namePlayOnline, "BigStar7");
    // rfind with position 0 can match only at the start, so this tests for the prefix "Room".
    EXPECT_EQ(Modules::nameRoomOnline.rfind("Room", 0), 0u);
    // The three parts of "1;4;9" fill bonusFirst, bonusWin and totalWin in that order.
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::bonusWin, 4);
    EXPECT_EQ(Modules::totalWin, 9);
    EXPECT_EQ(Modules::listPromoCodes, (std::vector<std::string>{"AB12", "CD34"}));
}

TEST_F(SaveTest, SavedDateTimeReadsBackAndMissingPartsTakeNow) {
    const DateTime t{2026, 2, 28, 23, 59, 30};
    // Each part goes under its own key, made of the prefix and the part's name, such as
    // GetKeyYear.
    Modules::SaveNewDateTime("GetKey", t);
    DateTime out;
    EXPECT_TRUE(Modules::LoadOldDateTime("GetKey", out));
    EXPECT_EQ(out, t);

    clock.SetUnixTime(LocalNoon(2027, 6, 1));
    store().DeleteKey("GetKeyYear");
    // The return value tells that not everything was read, yet the parts still stored are used:
    // the year comes from the clock and the day stays 28.
    EXPECT_FALSE(Modules::LoadOldDateTime("GetKey", out));
    EXPECT_EQ(out.year, 2027);
    EXPECT_EQ(out.day, 28);

    store().SetInt("GetKeyYear", 2026);
    store().SetInt("GetKeyMonth", 2);
    store().SetInt("GetKeyDay", 31); // no such day: reads as now
    EXPECT_FALSE(Modules::LoadOldDateTime("GetKey", out));
    // An impossible date is replaced as a whole, not clamped to the end of February. The simulated
    // clock doesn't advance between the two readings, so they compare equal.
    EXPECT_EQ(out, zs::datetime::NowLocal());
}

TEST_F(SaveTest, DateTimeTextsAreIsoAndForeignFormsReadAsAbsent) {
    const DateTime t{2027, 1, 5, 8, 3, 9};
    Modules::SaveDateTimeText(Modules::UnicornTimer, t);
    EXPECT_EQ(store().GetString(Modules::UnicornTimer), "2027-01-05T08:03:09");
    DateTime out;
    ASSERT_TRUE(Modules::LoadDateTimeText(Modules::UnicornTimer, out));
    EXPECT_EQ(out, t);
    store().SetString(Modules::MenuOfferTimer, "1/5/2027 8:03:09 AM");
    // Cleared first, so the last check shows that neither failed read wrote into it.
    out = DateTime{};
    EXPECT_FALSE(Modules::LoadDateTimeText(Modules::MenuOfferTimer, out));
    EXPECT_FALSE(Modules::LoadDateTimeText(Modules::DailyBonusCurrentTime, out));
    EXPECT_EQ(out, DateTime{});

    // Each read is made in room kept from the one before: whatever came before (longer,
    // valid, absent), a text reads as itself alone.
    store().SetString("Short", "2027-01-05T08:03:0"); // a valid one less its last digit
    store().SetString("Long", "2027-01-05T08:03:09 and more after it");
    const struct {
        const char* key;
        bool read;
    } reads[] = {{"Long", false},   {Modules::UnicornTimer, true}, {"Short", false},
                 {"Absent", false}, {Modules::UnicornTimer, true}, {"Long", false},
                 {"Short", false}};
    // The order matters: valid, longer, shorter and absent texts follow one another, so anything
    // left from the read before would change a result.
    for (const auto& r : reads) {
        out = DateTime{};
        EXPECT_EQ(Modules::LoadDateTimeText(r.key, out), r.read) << r.key;
        EXPECT_EQ(out, r.read ? t : DateTime{}) << r.key;
    }
}

TEST(DateTimeText, IsoLocalTextAndItsRejects) {
    DateTime t;
    ASSERT_TRUE(zs::datetime::Parse("2026-12-22T19:44:10", t));
    EXPECT_EQ(t, (DateTime{2026, 12, 22, 19, 44, 10}));
    EXPECT_EQ(zs::datetime::Format(t), "2026-12-22T19:44:10");
    // 2028 is a leap year, so 29 February is valid, and a space is accepted in place of the T.
    EXPECT_TRUE(zs::datetime::Parse("2028-02-29 00:00:00", t));
    // The texts refused include one with no time, month 13, 29 February in a common year, hour 24,
    // a trailing Z and a letter among the digits.
    for (const char* bad : {"", "12/22/2026 7:44:10 PM", "2026-12-22", "2026-13-01T00:00:00", "2027-02-29T00:00:00",
                            "2026-12-22T24:00:00", "2026-12-22T19:44:10Z", "2026-12-2xT19:44:10"})
        EXPECT_FALSE(zs::datetime::Parse(bad, t)) << bad;
}
