/*
 * Checks when coins show themselves, how a magnet pulls them and when they add to the coin count.
 * Each test builds a fresh ItemsScene, starts its coins by hand with CallStart and lets physics
 * steps pass. Contacts are fired directly through Touch, so the hero never has to run into a coin.
 * Outcomes are read from the shared counters in Modules and from the coin's own object, parent and
 * components.
 */
#include <gtest/gtest.h>

#include "ItemsScene.h"
#include "runner/MagnetController.h"

namespace {
// Reads the first child, the Mesh that Item() adds, because a coin can be started while only that
// child is switched off.
bool Shown(ItemInformation* it) { return it->gameObject()->GetChild(0)->activeSelf(); }
} // namespace

TEST(CoinReveal, UnrevealedCoinIsNotTakenThenIsOnceRevealed) {
    ItemsScene s;
    zs::GameObject* block = s.engine.CreateObject("Block");
    // The coin sits at local z 0, so the block's z is its distance: 80 now, and 40 once the block
    // is moved.
    block->localPosition = zs::Vec3(0, 0, 80);
    ItemInformation* coin = s.Item(TypeItems::coin, zs::Vec3(0, 1, 0), block);
    coin->CallStart();
    EXPECT_TRUE(coin->startNow);
    EXPECT_FALSE(Shown(coin));
    s.Touch(coin);
    EXPECT_EQ(Modules::coinPlayer, 0);
    s.Steps(2);
    EXPECT_FALSE(Shown(coin)); // 80 ahead: beyond rangeShowCoin
    block->localPosition.z = 40;
    s.Steps(1);
    EXPECT_TRUE(Shown(coin));
    s.Touch(coin);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_FALSE(coin->startNow);
}

TEST(CoinReveal, GroundCoinsStayHiddenDuringAFlight) {
    ItemsScene s;
    ItemInformation* coin = s.Item(TypeItems::coin, zs::Vec3(0, 1, 20));
    coin->CallStart();
    // At z 20 the coin is near enough to show, so only the flight flag can be keeping it hidden.
    Modules::useCable = true;
    s.Steps(3);
    EXPECT_FALSE(Shown(coin));
    Modules::useCable = false;
    s.Steps(1);
    EXPECT_TRUE(Shown(coin));
}

TEST(CoinMagnet, PulledCoinIsNeitherTouchableNorClaimedTwiceAndCountsOnce) {
    ItemsScene s;
    zs::GameObject* block = s.engine.CreateObject("Block");
    ItemInformation* coin = s.Item(TypeItems::coin, zs::Vec3(0, 1, 6), block);
    coin->CallStart();
    s.Steps(2);
    ASSERT_TRUE(Shown(coin));
    s.hero->RunFunctionItem(TypeItems::magnet, 0, false);
    s.Steps(8); // the magnet scans within 0.1 s
    auto* pull = coin->gameObject()->GetComponent<MoveToMagnet>();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(coin->gameObject()->parent(), nullptr); // left its block
    s.Touch(coin);
    // A coin under pull is counted on arrival; counting this contact too would pay it twice.
    EXPECT_EQ(Modules::coinPlayer, 0);
    // A second magnet passing by does not take it over.
    zs::GameObject* other = s.engine.CreateObject("OtherMagnet");
    other->localPosition = zs::Vec3(0, 1, 6);
    auto* second = other->AddComponent<MagnetController>();
    second->Scan();
    EXPECT_EQ(coin->gameObject()->GetComponents<MoveToMagnet>().size(), 1u);
    s.Run(3.0f);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->gameObject()->parent(), block); // back under its block for the next use
    EXPECT_FLOAT_EQ(coin->gameObject()->localPosition.z, 6.0f);
    EXPECT_EQ(coin->gameObject()->GetComponent<MoveToMagnet>(), nullptr);
}

TEST(CoinMagnet, CoinWhoseTargetIsGoneGoesBackToItsBlock) {
    ItemsScene s;
    zs::GameObject* block = s.engine.CreateObject("Block");
    ItemInformation* coin = s.Item(TypeItems::coin, zs::Vec3(2, 1, 30), block);
    coin->CallStart();
    s.Steps(1);
    zs::GameObject* target = s.engine.CreateObject("Target");
    auto* m = target->AddComponent<MagnetController>();
    // A very slow pull keeps the coin from reaching the target and being counted before the target
    // is gone.
    m->speedMove = 0.01f;
    m->SetupCoins(coin->gameObject(), target);
    s.engine.Destroy(target);
    s.Steps(3);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(coin->gameObject()->parent(), block);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // The collider must be back and enabled, or the coin could not be touched when its block is
    // used again.
    EXPECT_NE(coin->gameObject()->GetComponent<zs::Collider>(), nullptr);
    EXPECT_TRUE(coin->gameObject()->GetComponent<zs::Collider>()->enabled());
}

TEST(CoinMagnet, SneakerMagnetTakesOnlyCoinsJumpedOverInTheLane) {
    ItemsScene s;
    ItemInformation* inLane = s.Item(TypeItems::coin, zs::Vec3(0, 0.2f, -1));
    ItemInformation* aside = s.Item(TypeItems::coin, zs::Vec3(5, 0.2f, -1));
    for (auto* c : {inLane, aside}) {
        c->CallStart();
        // No step runs before the scan, so the meshes are switched on by hand.
        for (auto* ch : c->gameObject()->children()) ch->SetActive(true);
    }
    s.hero->SetPosition(zs::Vec3(0, 3, 0));
    zs::GameObject* shoe = s.engine.CreateObject("Shoe");
    auto* m = shoe->AddComponent<MagnetController>();
    m->typeMagnet = TypeMagnet::sneaker;
    m->Scan();
    EXPECT_NE(inLane->gameObject()->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(aside->gameObject()->GetComponent<MoveToMagnet>(), nullptr);
}

TEST(CoinSound, CoinsChimeWithARisingPitch) {
    ItemsScene s;
    std::vector<float> pitches;
    for (int i = 0; i < 4; ++i) {
        ItemInformation* coin = s.Item(TypeItems::coin, zs::Vec3(0, 1, 3));
        coin->CallStart();
        s.Steps(2);
        s.Touch(coin);
        pitches.push_back(Modules::pitchCoin);
        s.Run(0.15f);
    }
    EXPECT_EQ(Modules::coinPlayer, 4);
    EXPECT_FLOAT_EQ(pitches[0], 0.75f);
    // Four coins mean three rises: 0.87 - 0.75 = 0.12, or 0.04 a coin on average.
    EXPECT_NEAR(pitches[3], 0.87f, 1e-5f);
}
