// The shipped roster: thirteen characters that load clean and can be told apart by shape.
#include <gtest/gtest.h>

#include <set>

#include "runner/CharacterData.h"

namespace {
// Each comparison counts 0 or 1, so the result runs from 0 for equal shapes to 6. Traits outside
// these six do not count.
int ShapeDifferences(const HeroLookStyle& a, const HeroLookStyle& b) {
    return (a.mane != b.mane) + (a.tail != b.tail) + (a.horn != b.horn) + (a.markings != b.markings) +
           (a.accessory != b.accessory) + (a.size != b.size);
}

TEST(RosterContent, ThirteenCharactersEachWithItsOwnShape) {
    std::vector<CharacterData> roster;
    for (int i = 1; i <= 13; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%03d", i);
        CharacterData d;
        EXPECT_EQ(LoadCharacterFile(CharacterDataDir() + "/" + code + ".txt", d), 0) << code;
        EXPECT_EQ(d.code, code);
        EXPECT_EQ(d.note, i - 1) << code; // the name table runs in roster order
        EXPECT_EQ(d.voice, std::string("voiceHero") + code);
        roster.push_back(d);
    }
    // Compares each pair once, 78 pairs for thirteen characters.
    for (size_t i = 0; i < roster.size(); ++i)
        for (size_t j = i + 1; j < roster.size(); ++j)
            EXPECT_GE(ShapeDifferences(roster[i].look, roster[j].look), 2) << roster[i].code << " vs " << roster[j].code;
    // Coin prices rise along the roster; the other routes are priced 0 on purpose.
    int last = 0;
    for (const auto& d : roster) {
        // The codes have equal length, so comparing them as text orders them like numbers. That
        // leaves 003, 004 and 006 to 010 as coin characters; the others do not touch last and so
        // cannot break the rising order.
        const bool coins = d.code != "001" && d.code != "002" && d.code != "005" && d.code < "011";
        if (coins) {
            EXPECT_GT(d.cost, last) << d.code;
            last = d.cost;
        } else {
            EXPECT_EQ(d.cost, 0) << d.code;
        }
    }
}

TEST(RosterContent, BadShapeEntriesAreReportedWithTheirLine) {
    // Prices are whole coins without separators, so both 12.5 and 1,000 are refused. The shipped
    // notes end at 12, one below the refused 13.
    const char* bad[] = {"shape mane wavy", "shape size 3", "shape colour red", "price 12.5", "price 1,000", "name 13"};
    for (const char* line : bad) {
        CharacterData d;
        EXPECT_GE(ParseCharacterText(line, "x.txt", d), 1) << line;
    }
}
} // namespace

#include "meta/ShopContent.h"

namespace {
TEST(ShopContentFile, ShippedFileIsCleanAndComplete) {
    zs::DataErrors errors;
    ASSERT_TRUE(meta::LoadShopContent(meta::ShopContent::DefaultPath(), errors)) << errors.Joined();
    const auto& c = meta::ShopContent::Get();
    ASSERT_EQ(c.boards.size(), 10u);
    std::set<std::string> decorations;
    // Starts below zero so that the first board may be free; after it each price must be strictly
    // higher.
    int last = -1;
    for (const auto& b : c.boards) {
        EXPECT_GT(b.price, last) << b.code;
        last = b.price;
        decorations.insert(b.decoration);
    }
    EXPECT_EQ(decorations.size(), 10u); // each board its own decoration
    // ASSERT stops the test on a wrong count, which keeps packs[4] below from reading past the
    // end.
    ASSERT_EQ(c.packs.size(), 6u);
    EXPECT_EQ(c.packs[4].product, 4);
    EXPECT_EQ(c.packs[4].count, 300);
}

TEST(ShopContentFile, ErrorsNameFileLineAndEntry) {
    struct Case {
        const char* text;
        const char* want;
    };
    const Case cases[] = {
        {"board 001 1,500 0 box 0x36c6ff wings\n", "t.txt:1: board 001: price needs whole coins"},
        {"board 001 0 0 box 0x36c6ff wings\nitem 1 100\n", "t.txt:2: item 1: codes 0 and 1 are store packs"},
        {"board 001 0 0 box 0x36c6ff wings\nupgrade 2 100\n", "t.txt:2: upgrade 2: maxCost below"},
        {"board 001 0 0 box 0x36c6ff wings\nbox 3 5 2\n", "t.txt:2: box: expected"},
        {"board 001 0 0 box 0x36c6ff lasers\n", "t.txt:1: board 001: unknown decoration"},
        {"", "t.txt:0: board: the list must start with board 001"},
    };
    for (const Case& k : cases) {
        meta::ShopContent out;
        zs::DataErrors errors;
        EXPECT_FALSE(meta::ParseShopContent(k.text, "t.txt", out, errors));
        ASSERT_FALSE(errors.empty());
        // rfind from position 0 matches only at the start, so want is the beginning of the message
        // and the rest may vary.
        EXPECT_EQ(errors.First().rfind(k.want, 0), 0u) << errors.First();
    }
}
} // namespace
