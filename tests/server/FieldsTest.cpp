/*
 * Pins down which field values the service accepts and what its logs may show. Most tests run
 * tables of good and bad values through the validators, with pairs just inside and just outside a
 * limit. One test reads the language files of the data folder instead, so that a new translation
 * of the default name is checked against the same rule as typed names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Fields.h"

using namespace zserver;

TEST(ServerFields, NamesThatWouldBreakARowAreRefused) {
    // `name` is a std::string because one case holds a NUL byte, which a C string would cut off.
    // Length is counted in characters: one three-byte character plus 31 letters is 34 bytes and
    // passes, while 33 plain letters fail.
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"Zed", true},
        {"Ánh Dương", true},
        {"独角兽", true},
        {std::string(32, 'a'), true},
        {std::string(33, 'a'), false},
        {"\xE7\x8B\xAC" + std::string(31, 'b'), true},  // 32 characters, 34 bytes
        {"", false},
        {"a;b", false},
        {"a\nb", false},
        {"a\rb", false},
        {std::string("a\0b", 3), false},
        {"a\x7f", false},
        {"\xC3\x28", false},          // broken sequence
        {"\xC0\xAF", false},          // overlong "/"
        {"\xED\xA0\x80", false},      // surrogate
        {"\xE2\x80\xA8", false},      // line separator
        {"x' OR '1'='1", true},       // plain text to a bound value
    };
    for (const auto& c : cases) EXPECT_EQ(ValidName(c.name), c.ok) << c.name;
}

TEST(ServerFields, AvatarCountryIdAndNumbers) {
    EXPECT_TRUE(ValidAvatar("Null"));
    EXPECT_TRUE(ValidAvatar("https://example.org/a.png"));
    EXPECT_TRUE(ValidAvatar("http://127.0.0.1:8765/assets/avatars/bell.png"));
    EXPECT_TRUE(ValidAvatar("https://x/" + std::string(246, 'a')));
    EXPECT_FALSE(ValidAvatar("https://x/" + std::string(247, 'a')));
    for (const char* bad : {"", "null", "ftp://x/a", "javascript:alert(1)", "https://", "https://x/a;b", "https://x/a b", "https://x/\n"})
        EXPECT_FALSE(ValidAvatar(bad)) << bad;

    for (const char* ok : {"Null", "US", "JR", "FU"}) EXPECT_TRUE(ValidCountry(ok)) << ok;
    for (const char* bad : {"", "us", "USA", "U", "NULL", "U1"}) EXPECT_FALSE(ValidCountry(bad)) << bad;

    EXPECT_TRUE(ValidIdUser("abcd-1234"));
    EXPECT_TRUE(ValidIdUser(std::string(64, 'Z')));
    // Seven characters are too few and 65 too many; "Null" fails on length alone.
    for (const std::string& bad : {std::string("abc1234"), std::string(65, 'a'), std::string("abcd_1234"), std::string("abcd 1234"), std::string("Null")})
        EXPECT_FALSE(ValidIdUser(bad)) << bad;

    // Zero is a valid result and must stay distinct from a refusal, which tests as false.
    EXPECT_EQ(ParseBounded("0", 0, 1000000000), 0);
    EXPECT_EQ(ParseBounded("1000000000", 0, 1000000000), 1000000000);
    // The last value has 20 digits and does not fit in 64 bits, so overflow must be refused and
    // not wrapped into range.
    for (const char* bad : {"1000000001", "-1", "+5", " 5", "5 ", "1e3", "", "0x10", "99999999999999999999"})
        EXPECT_FALSE(ParseBounded(bad, 0, 1000000000)) << bad;
}

TEST(ServerFields, LogsShowNoSecretsAndNoWholeDeviceId) {
    EXPECT_EQ(ShortId("abcdefgh12345678"), "abcd…");
    EXPECT_EQ(RedactConnection("host=db user=zs password=s3cret dbname=x"), "host=db user=zs password=*** dbname=x");
    // The quoted value holds a space and an escaped quote; masking must run to the closing quote,
    // or part of the password would remain.
    EXPECT_EQ(RedactConnection("host=db password = 'a b\\'c' port=5"), "host=db password = *** port=5");
    EXPECT_EQ(RedactConnection("postgresql://zs:s3cret@db:5432/x"), "postgresql://zs:***@db:5432/x");
    EXPECT_EQ(RedactConnection("postgresql://db/x?user=zs&password=s3cret&sslmode=require"), "postgresql://db/x?user=zs&password=***&sslmode=require");
    EXPECT_EQ(RedactConnection("host=db user=zs"), "host=db user=zs");
}

// The name a player without a profile posts is the localized "no name" text: the service
// must take it in every language.
TEST(ServerFields, TheGamesDefaultNameIsAcceptedInEveryLanguage) {
    int languages = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZANTHOR_DATA_DIR) + "/lang")) {
        if (e.path().filename() == "keys.txt") continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("topNoName\t", 0) == 0) {
                // "topNoName" and the tab take 10 characters; the rest of the line is the name.
                const std::string name = line.substr(10);
                EXPECT_TRUE(ValidName(name)) << e.path() << ": '" << name << "'";
                ++languages;
            }
    }
    // Without this count, a language file lacking the key would pass unnoticed.
    EXPECT_EQ(languages, 11);
}
