// Scratch cards: which targets a card resets, where its claim returns, what it files, and
// the partner coupon's checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Stepper.h"
#include "core/pages/CouponHandler.h"
#include "core/state/Modules.h"
#include "core/state/Services.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ui.h"
#include "persistence/GameData.h"
#include "platform/PluginManager.h"
#include "rewards/PromoCodes.h"
#include "rewards/WobbleroozHandler.h"
#include "util/UiFactory.h"

namespace {
// Replaces the platform layer: a test switches the connection through online and reads back the
// messages shown.
struct Plugin : PluginManager {
    bool online = true;
    std::vector<std::string> toasts;
    bool IsOnline() const override { return online; }
    void ShowToast(const std::string& t) override { toasts.push_back(t); }
};

using K = PromoCodeUnlockStatus;

class PromoCardTest : public ::testing::Test {
public:
    // Declared before the engine because members are built in this order and the engine is handed
    // the clock's address.
    zs::SimClock clock;
    zs::Engine engine{&clock};
    Plugin plugin;
    WobbleroozHandler partner;
    CouponHandler* card = nullptr;
    zs::GameObject *main = nullptr, *heroPage = nullptr, *results = nullptr;

    // Modules and PromoCodes hold static state that outlives a test, so they are reset first, and
    // only then are this test's pages and targets put in place. Only the main page starts out
    // active.
    void SetUp() override {
        Modules::ResetToDefaults();
        GameDataHandler::Instance().Reset();
        PromoCodes::ResetForTests();
        PluginManager::SetInstance(&plugin);
        main = Modules::containMainGame = engine.CreateObject("MainGame");
        heroPage = Modules::containHeroConstruct = engine.CreateObject("HeroPage");
        results = Modules::containAchievement = engine.CreateObject("Results");
        heroPage->SetActive(false);
        results->SetActive(false);
        card = CouponHandler::Build(engine)->GetComponent<CouponHandler>();
        // Fixed targets let the tests work out exactly which kinds are met and how far a target
        // has moved.
        Modules::targetHeartsCount = 15;
        Modules::targetCampaniansCount = 25;
        Modules::targetCrownCount = 20;
        Modules::targetMagicStickCount = 20;
        Modules::targetCarrotsCount = 25;
    }
    void TearDown() override {
        // The plugin is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture is destroyed.
        PluginManager::SetInstance(nullptr);
        Modules::ResetToDefaults();
        PromoCodes::ResetForTests();
    }
    // Every stamp lands on the same spot, so the reveal depends on the number of stamps and not on
    // the area uncovered. The update with zero elapsed time lets the card act on them without
    // moving time on.
    void Rub() {
        for (int i = 0; i < CouponHandler::kStampsToReveal; ++i) card->Stamp({0, 0});
        card->Update(0.0f);
    }
    // The claim is clicked only after the delay that follows the reveal. A failed ASSERT here
    // leaves just this helper, and the calling test carries on.
    void RevealAndClaim() {
        Rub();
        ASSERT_TRUE(card->couponRevealed);
        test::Run(engine, 0.6); // ClaimDelay
        card->ClaimBtnClick();
    }
    // Reads the object's own flag, not its parents', and counts a null object as not shown.
    static bool Shown(zs::GameObject* o) { return o && o->activeSelf(); }
};

TEST_F(PromoCardTest, RevealResetsEveryMetKindAndNoUnmetOne) {
    // Hearts met, then a crown meets its target within the second: the pick-up last is a
    // crown, both cards' kinds are due, the campanians are not.
    Modules::totalHearts = 15;
    Modules::totalCrowns = 20;
    Modules::totalCampanians = 3;
    Modules::statusGame = StatusGame::play;
    // The status names only the last kind picked up, yet the hearts must be reset as well: what is
    // due is judged from totals against targets.
    Modules::promoCodeUnlockStatus = K::Crowns;
    // A card in a run opens in two steps: the check stops the run and raises the request flag,
    // then OpenPromoCodePage swaps the main page for the card.
    PromoCodes::CheckPromoCode();
    EXPECT_EQ(Modules::statusGame, StatusGame::promoCode);
    ASSERT_TRUE(Modules::showPromoCodePage);
    PromoCodes::OpenPromoCodePage();
    EXPECT_TRUE(Shown(Modules::containScratchCard));
    EXPECT_FALSE(Shown(main));
    // Taken before the rub, because the prize is paid at the reveal and not at the claim.
    const int coins = Modules::totalCoin;
    Rub();
    EXPECT_EQ(Modules::totalHearts, 0);
    EXPECT_EQ(Modules::totalCrowns, 0);
    EXPECT_EQ(Modules::totalCampanians, 3);
    EXPECT_EQ(Modules::targetCampaniansCount, 25);
    // A met target grows by 50, 100, 150 or 200, so hearts at 15 move on to 65, 115, 165 or 215.
    for (auto [target, first] : {std::pair{Modules::targetHeartsCount, 15}, {Modules::targetCrownCount, 20}}) {
        const int step = target - first;
        EXPECT_TRUE(step == 50 || step == 100 || step == 150 || step == 200) << step;
    }
    const int prize = Modules::totalCoin - coins;
    EXPECT_TRUE(prize % 50 == 0 && prize >= 100 && prize <= 300) << prize;
    Rub(); // a revealed card reveals once
    EXPECT_EQ(Modules::totalCoin - coins, prize);
}

TEST_F(PromoCardTest, GrantMeetingTwoTargetsGivesOneCardThatResetsNothingMore) {
    // Both totals are well above their targets of 15 and 20. The surplus is dropped: the totals go
    // to 0, not to 45 and 40.
    Modules::totalHearts = 60;
    Modules::totalCrowns = 60;
    PromoCodes::CheckPromoCodeInPages();
    EXPECT_EQ(Modules::totalHearts, 0);
    EXPECT_EQ(Modules::totalCrowns, 0);
    EXPECT_EQ(Modules::promoCodeUnlockStatus, K::None);
    EXPECT_TRUE(Shown(Modules::containScratchCard));
    // Noted after the check, which has already done the resetting, so a change found after the rub
    // could only come from the reveal.
    const int hearts = Modules::targetHeartsCount, crowns = Modules::targetCrownCount;
    Rub();
    EXPECT_EQ(Modules::targetHeartsCount, hearts);
    EXPECT_EQ(Modules::targetCrownCount, crowns);

    // A grant that meets nothing opens nothing.
    Modules::containScratchCard->SetActive(false);
    Modules::showPromoCodePage = false;
    // Ten is below the hearts target whatever step was drawn, since a target starts at 15 and only
    // grows.
    Modules::totalHearts = 10;
    PromoCodes::CheckPromoCodeInPages();
    EXPECT_FALSE(Shown(Modules::containScratchCard));
}

TEST_F(PromoCardTest, FreeCardResetsNothingAndReturnsToTheMainPage) {
    // The hearts stand exactly at their target and the status names them, so only the free flag
    // keeps the reveal from resetting them.
    Modules::totalHearts = 15;
    Modules::freePromoCode = Modules::earnedScratchCardFromFreePromoCode = true;
    Modules::promoCodeUnlockStatus = K::Hearts;
    main->SetActive(false);
    Modules::containScratchCard->SetActive(true);
    RevealAndClaim();
    EXPECT_EQ(Modules::totalHearts, 15);
    EXPECT_EQ(Modules::targetHeartsCount, 15);
    EXPECT_FALSE(Modules::freePromoCode);
    EXPECT_FALSE(Modules::earnedScratchCardFromFreePromoCode);
    EXPECT_TRUE(Shown(main));
    EXPECT_FALSE(Shown(Modules::containScratchCard));
}

TEST_F(PromoCardTest, RunCardResumesTheRunWhateverAnOfferLeftStandingAndIsNoRevive) {
    int revives = 0;
    // The replacement callback captures a local by reference, so the saved one has to be put back
    // before this test returns.
    auto saved = Services::Get().report.onRevive;
    Services::Get().report.onRevive = [&] { ++revives; };
    // This flag would otherwise make the claim return as if the card had come from the menu. A
    // card opened from a run must ignore it and set the game playing again.
    Modules::inMenu = true; // an offer closed without buying
    Modules::timeSaveMe = 1;
    Modules::statusGame = StatusGame::play;
    Modules::totalHearts = 15;
    Modules::promoCodeUnlockStatus = K::Hearts;
    PromoCodes::CheckPromoCode();
    PromoCodes::OpenPromoCodePage();
    RevealAndClaim();
    Services::Get().report.onRevive = saved;
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_EQ(revives, 0);
    EXPECT_TRUE(Shown(main));
    EXPECT_FALSE(PromoCodes::runCard);
}

TEST_F(PromoCardTest, ClaimReturnsToThePageOfOrigin) {
    struct Row {
        bool menu, upgrade, results;
        // A pointer to member lets the table name a page of the fixture; it is resolved against
        // this test's own object in the loop.
        zs::GameObject* PromoCardTest::*back;
    };
    for (const Row& r : {Row{true, false, false, &PromoCardTest::main}, Row{false, true, false, &PromoCardTest::heroPage},
                         Row{false, false, true, &PromoCardTest::results}}) {
        Modules::inMenu = r.menu;
        Modules::inUpgrade = r.upgrade;
        Modules::inResults = r.results;
        (this->*r.back)->SetActive(true);
        // Each round resets the hearts and moves their target, so the total is set to the current
        // target, which also shows that equality is enough.
        Modules::totalHearts = Modules::targetHeartsCount;
        PromoCodes::CheckPromoCodeInPages();
        EXPECT_FALSE(Shown(this->*r.back));
        RevealAndClaim();
        EXPECT_TRUE(Shown(this->*r.back));
        // The claim clears the origin flags, otherwise the next card could return to a page the
        // player has already left.
        EXPECT_FALSE(Modules::inMenu || Modules::inUpgrade || Modules::inResults);
    }
}

TEST_F(PromoCardTest, CodesAreCountedOnlyWhenFiledAndTheFirstReplacesTheEmptyEntry) {
    ASSERT_TRUE(partner.Accept(R"({"coupon_code":"WOB-1","discount":10,"expiry_date":"2027-03-31"})"));
    struct Row {
        bool onlineAtReveal, onlineAtClaim;
        int filed;
    };
    // Filing follows the connection at the claim alone: offline at the reveal but online at the
    // claim still files the code, and the reverse does not.
    for (const Row& r : {Row{false, false, 0}, Row{true, false, 0}, Row{false, true, 1}, Row{true, true, 1}}) {
        // A list holding one empty string stands for no codes. The first filed code takes that
        // place instead of being added behind it.
        Modules::listPromoCodes = {""};
        Modules::listPromoCodesDate = {""};
        Modules::havingPromoCodes = 0;
        plugin.toasts.clear();
        Modules::freePromoCode = true;
        // Hiding before showing gives a real change to active each time, so every row starts with
        // a fresh, unrevealed card.
        Modules::containScratchCard->SetActive(false);
        Modules::containScratchCard->SetActive(true);
        EXPECT_EQ(card->couponText->text, "WOB-1");
        plugin.online = r.onlineAtReveal;
        Rub();
        EXPECT_EQ(plugin.toasts.size(), r.onlineAtReveal ? 0u : 1u);
        EXPECT_EQ(Modules::havingPromoCodes, 0);
        plugin.online = r.onlineAtClaim;
        test::Run(engine, 0.6);
        card->ClaimBtnClick();
        card->ClaimBtnClick(); // claimed once
        EXPECT_EQ(Modules::havingPromoCodes, r.filed);
        if (r.filed) {
            EXPECT_EQ(Modules::listPromoCodes, std::vector<std::string>{"WOB-1"});
            EXPECT_EQ(Modules::listPromoCodesDate, std::vector<std::string>{"2027-03-31"});
        } else {
            EXPECT_EQ(Modules::listPromoCodes, std::vector<std::string>{""});
        }
    }
    // The last row left WOB-1 filed, so this code is appended after it.
    PromoCodes::AddPromoCode("WOB-2", "2027-04-01");
    EXPECT_EQ(Modules::listPromoCodes, (std::vector<std::string>{"WOB-1", "WOB-2"}));
}

// Only a press is sent, with no movement or release, so the stamps must come from the finger being
// held down frame after frame.
TEST_F(PromoCardTest, HoldingTheFingerStillOnTheCoverOpensTheCardIn50Frames) {
    Modules::freePromoCode = true;
    Modules::containScratchCard->SetActive(true);
    const zs::Vec2 at = engine.ui().ScreenCenter(card->scratchCardCover);
    zs::InputEvent down;
    down.type = zs::InputEvent::Type::PointerDown;
    down.x = at.x;
    down.y = at.y;
    engine.input().Push(down);
    // The checks fall after 49 and 51 frames, leaving one frame of slack around the fiftieth.
    test::Frames(engine, 49);
    EXPECT_FALSE(card->couponRevealed);
    EXPECT_LT(card->tilesLeft(), CouponHandler::kTileCols * CouponHandler::kTileRows); // rubbed where it rests
    test::Frames(engine, 2);
    EXPECT_TRUE(card->couponRevealed);
    EXPECT_EQ(Modules::scratchCard, nullptr);
}

TEST(PartnerCoupon, OnlyAStrictRecordReplacesTheCoupon) {
    WobbleroozHandler h;
    // The unknown field "extra" does no harm; strictness applies to the three fields that are read
    // and to the size of the body.
    ASSERT_TRUE(h.Accept(R"({"coupon_code":"OLD","discount":5,"expiry_date":"2027-01-31","extra":[1,2]})"));
    // Well formed in every field, so its length of over 17000 characters is the only ground for
    // refusing it.
    const std::string big = R"({"coupon_code":"BIG","discount":1,"expiry_date":"2027-01-01","pad":")" +
                            std::string(17000, 'x') + "\"}";
    // Each body breaks one rule. The number 99999999999 does not fit in 32 bits, February 30 does
    // not exist, and the \n is a JSON escape that puts a real line break into the code.
    for (const std::string& body : std::vector<std::string>{
             big, "not json", "[1]", R"({"discount":1,"expiry_date":"2027-01-01"})",
             R"({"coupon_code":"","discount":1,"expiry_date":"2027-01-01"})",
             R"({"coupon_code":"A;B","discount":1,"expiry_date":"2027-01-01"})",
             R"({"coupon_code":"A\nB","discount":1,"expiry_date":"2027-01-01"})",
             R"({"coupon_code":")" + std::string(65, 'C') + R"(","discount":1,"expiry_date":"2027-01-01"})",
             R"({"coupon_code":"A","discount":1.5,"expiry_date":"2027-01-01"})",
             R"({"coupon_code":"A","discount":"10","expiry_date":"2027-01-01"})",
             R"({"coupon_code":"A","discount":99999999999,"expiry_date":"2027-01-01"})",
             R"({"coupon_code":"A","discount":1,"expiry_date":"2027-02-30"})",
             R"({"coupon_code":"A","discount":1,"expiry_date":"31-01-2027"})",
             R"({"coupon_code":"A","discount":1})"}) {
        // Cut to 80 characters so that the oversized body does not flood a failure message.
        SCOPED_TRACE(body.substr(0, 80));
        EXPECT_FALSE(h.Accept(body));
        ASSERT_TRUE(h.coupon);
        EXPECT_EQ(h.coupon->coupon_code, "OLD");
    }
    // Still the date of the first record, read as midnight: a refused body must change neither the
    // coupon nor its parsed date.
    EXPECT_EQ(h.expiryDate, (DateTime{2027, 1, 31, 0, 0, 0}));
    // The accepted edges: 64 characters where 65 were refused, a negative discount, and February
    // 29 in a leap year.
    EXPECT_TRUE(h.Accept(R"({"coupon_code":")" + std::string(64, 'C') + R"(","discount":-3,"expiry_date":"2028-02-29"})"));
    EXPECT_EQ(h.coupon->discount, -3);
}

TEST(PromoLists, SavedListsAreBroughtToTheSameLength) {
    zs::SimClock clock;
    zs::Engine engine{&clock};
    Modules::ResetToDefaults();
    struct Row {
        std::vector<std::string> codes, dates, wantDates;
    };
    // The codes decide the length. Missing dates are filled with empty strings, surplus ones are
    // cut, and two empty lists each become one empty entry.
    for (const Row& r : {Row{{"A", "B"}, {"1"}, {"1", ""}}, Row{{"A"}, {"1", "2", "3"}, {"1"}}, Row{{}, {}, {""}}}) {
        Modules::listPromoCodes = r.codes;
        Modules::listPromoCodesDate = r.dates;
        PromoCodes::NormalizeLists();
        EXPECT_EQ(Modules::listPromoCodesDate, r.wantDates);
        EXPECT_EQ(Modules::listPromoCodes.size(), Modules::listPromoCodesDate.size());
    }
    Modules::listPromoCodes = {"A", "B"};
    Modules::listPromoCodesDate = {"1", "2"};
    Modules::havingPromoCodes = 2;
    // Removing a code also lowers the count, here from 2 to 1, while an index past the end leaves
    // both as they are.
    PromoCodes::RemovePromoCode(0);
    PromoCodes::RemovePromoCode(5); // none such: nothing
    EXPECT_EQ(Modules::listPromoCodes, std::vector<std::string>{"B"});
    EXPECT_EQ(Modules::havingPromoCodes, 1);
    Modules::ResetToDefaults();
}
} // namespace
