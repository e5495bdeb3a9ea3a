// Which offer a pop-up picks, and the surprise gift's thresholds.
#include <gtest/gtest.h>

#include <set>

#include "core/state/Modules.h"
#include "engine/Random.h"
#include "rewards/OfferRules.h"

namespace {
using offers::ResultsOffer;

// Each row's whole set of picks is compared, so an outcome that never turns up fails the test just
// as an unwanted one does.
TEST(OfferChoice, CharacterPageOffers) {
    zs::Random rng(7);
    struct Row {
        bool unlockAll, heartCrown, magic, allUnlocked;
        int openedCount;
        std::set<int> can;
    };
    const Row rows[] = {
        {false, true, false, false, 1, {1}},      // only heart-and-crown: always that one
        {true, true, true, false, 3, {0}},        // odd count with unlock-all: always unlock-all
        {true, true, true, false, 2, {0, 1, 2}},  // even: any
        {true, true, false, true, 3, {1}},        // all owned: no unlock-all
        {false, false, false, false, 1, {-1}},    // nothing switched on
    };
    for (const Row& r : rows) {
        GameIAPPopups s;
        s.unlockAllUnicorns.isAvailable = r.unlockAll;
        s.heartCrownGold.isAvailable = r.heartCrown;
        s.campanianMagicGold.isAvailable = r.magic;
        std::set<int> seen;
        // Sixty draws make a missed outcome very unlikely: with three equally likely offers, the
        // chance of one never appearing is about 3 × (2/3)^60, far below one in a billion.
        for (int i = 0; i < 60; ++i) seen.insert(offers::ChooseUpgradeOffer(s, r.allUnlocked, r.openedCount, rng));
        EXPECT_EQ(seen, r.can);
    }
}

// The counter is taken by reference and raised before its parity is read: from 0 the first call
// sees 1 and gives Unicorn5, the second sees 2 and gives Keys.
TEST(OfferChoice, ResultsOffersAlternateByTheRaisedCount) {
    zs::Random rng(3);
    GameIAPPopups both;
    both.keysOfferPack.isAvailable = both.unicornOfferPack.isAvailable = true;
    int count = 0;
    std::vector<ResultsOffer> got;
    for (int i = 0; i < 4; ++i) got.push_back(offers::ChooseResultsOffer(both, count, false, false, rng));
    EXPECT_EQ(got, (std::vector<ResultsOffer>{ResultsOffer::Unicorn5, ResultsOffer::Keys, ResultsOffer::Unicorn5,
                                              ResultsOffer::Keys}));
    EXPECT_EQ(count, 4);

    struct Row {
        bool keys, unicorn, owns005, allUnlocked;
        std::set<ResultsOffer> can;
    };
    // Owning 005 turns the unicorn offer into UnlockAll, and owning everything as well turns it
    // into one of the two gold offers.
    const Row rows[] = {
        {true, false, false, false, {ResultsOffer::Keys}},
        {false, true, true, false, {ResultsOffer::UnlockAll}},
        {false, true, true, true, {ResultsOffer::HeartCrown, ResultsOffer::MagicCampanian}},
        {false, false, false, false, {ResultsOffer::None}},
    };
    for (const Row& r : rows) {
        GameIAPPopups s;
        s.keysOfferPack.isAvailable = r.keys;
        s.unicornOfferPack.isAvailable = r.unicorn;
        std::set<ResultsOffer> seen;
        for (int i = 0; i < 40; ++i) seen.insert(offers::ChooseResultsOffer(s, count, r.owns005, r.allUnlocked, rng));
        EXPECT_EQ(seen, r.can);
    }
    // Without a configuration record every switch is off.
    EXPECT_EQ(offers::ChooseResultsOffer(offers::Switches(), count, false, false, rng), ResultsOffer::None);
    EXPECT_EQ(offers::ChooseShopOffer(offers::Switches(), rng), -1);
}

TEST(OfferChoice, ShopListButtonsBuyTheirProducts) {
    // The index is the button's place in the list. Button 9 gives -2, which is distinct from the
    // -1 for an index past the end.
    const int want[12] = {0, 1, 2, 3, 21, 4, 20, 5, 19, -2, 23, 24};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(offers::ShopListProduct(i), want[i]) << i;
    EXPECT_EQ(offers::ShopListProduct(12), -1);
}

TEST(SurpriseGift, OneGiftPerThresholdOf2500) {
    struct Row {
        float score;
        int value;
        bool due;
    };
    // The threshold is value × 2500 and is inclusive: 2500 is due for value 1, while 7500 is not
    // due for value 4, which needs 10000.
    for (const Row& r : {Row{2499, 1, false}, Row{2500, 1, true}, Row{4999, 2, false}, Row{5000, 2, true},
                         Row{7500, 3, true}, Row{7500, 4, false}})
        EXPECT_EQ(offers::SurpriseDue(r.score, r.value), r.due) << r.score << " " << r.value;
}
} // namespace
