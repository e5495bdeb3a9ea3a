#include <gtest/gtest.h>

#include <set>
#include <string>

#include "persistence/SaveLoadData.h"

TEST(Cipher, TableHoldsTheSixtySixSymbolsOnce) {
    const auto& t = SaveLoadData::banKyTu;
    const std::set<char> unique(t.begin(), t.end());
    EXPECT_EQ(unique.size(), 66u);
    for (char c = '0'; c <= '9'; ++c) EXPECT_GE(SaveLoadData::IndexOf(c), 0) << c;
    for (char c = 'a'; c <= 'z'; ++c) EXPECT_GE(SaveLoadData::IndexOf(c), 0) << c;
    for (char c : std::string("/-.,;")) EXPECT_GE(SaveLoadData::IndexOf(c), 0) << c;
    int capitals = 0;
    for (char c = 'A'; c <= 'Z'; ++c) capitals += SaveLoadData::IndexOf(c) >= 0;
    EXPECT_EQ(capitals, 25);
}

// Copies already on players' disks were made with this table order: these answers must
// never change.
TEST(Cipher, KnownAnswersPinTheTableOrder) {
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("0", "k3y9x"), "b");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("100", "k3y9x"), "-ls");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("001;011", "zanthor"), "r/2oxgj");
}

TEST(Cipher, RoundTripOfTableSymbols) {
    const char* texts[] = {"", "0", "5000", "001;002;005", "25;12;2026", "-2500", "YES", "abc,XYZ./-;", "zzzzzzzzzzzzzzzzzzzz"};
    const char* keys[] = {"k3y9x", "a", "zanthor", "ab cd", "Q", ""};
    for (const char* key : keys)
        for (const char* text : texts) {
            const std::string enc = SaveLoadData::MaHoaVigenere(text, key);
            EXPECT_EQ(enc.size(), std::string(text).size());
            EXPECT_EQ(SaveLoadData::GiaiMaVigenere(enc, key), text) << "key '" << key << "' text '" << text << "'";
        }
}

TEST(Cipher, CharactersOutsideTheTablePassThroughBothWays) {
    const std::string key = "k3y9x";
    for (const std::string text : {"Q", "a b", "Né:1", "Play 12!", "x\ty", "名前"}) {
        const std::string enc = SaveLoadData::MaHoaVigenere(text, key);
        ASSERT_EQ(enc.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            if (SaveLoadData::IndexOf(text[i]) < 0) {
                EXPECT_EQ(enc[i], text[i]) << text << " at " << i;
            }
        }
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(enc, key), text);
    }
    // The table symbols of a mixed text encipher as they would alone at those positions.
    const std::string mixed = SaveLoadData::MaHoaVigenere("a b", key);
    const std::string plain = SaveLoadData::MaHoaVigenere("a,b", key);
    EXPECT_EQ(mixed[0], plain[0]);
    EXPECT_EQ(mixed[2], plain[2]);
}

TEST(Cipher, KeyPositionsSkipKeyCharactersOutsideTheTable) {
    auto at = [](char c) { return SaveLoadData::IndexOf(c); };
    struct Case {
        std::string text, key;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // The key is repeated to the text's length and cut.
        {"abcde", "xy", {at('x'), at('y'), at('x'), at('y'), at('x')}},
        // A longer key gives only its first characters.
        {"ab", "xyz", {at('x'), at('y')}},
        // "a Qb" stretched to 6 is "a Qba ": the space and 'Q' take no position, later
        // ones move up and the tail stays 0.
        {"123456", "a Qb", {at('a'), at('b'), at('a'), 0, 0, 0}},
        {"abc", "", {0, 0, 0}},
        {"", "key", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa(c.text, c.key), c.expected) << c.key;
        // Enciphering shifts each table symbol of the text by exactly those positions.
        const std::string out = SaveLoadData::MaHoaVigenere(c.text, c.key);
        ASSERT_EQ(out.size(), c.text.size());
        for (size_t i = 0; i < out.size(); ++i) {
            const int j = at(c.text[i]);
            if (j < 0) EXPECT_EQ(out[i], c.text[i]);
            else EXPECT_EQ(at(out[i]), (j + c.expected[i]) % static_cast<int>(SaveLoadData::banKyTu.size())) << c.key << " at " << i;
        }
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(out, c.key), c.text) << c.key;
    }
}
