/*
 * Covers the item data file, the models hung on the hero, the set-up of a pick-up and what a
 * contact does. Text is parsed into ItemModelData, which names the bone and placement of each
 * model for a body shape. On the track, CallStart decides from the state in Modules whether an
 * item shows and which look it gets; a contact then changes totals, letters or the hero's state.
 * Most tests therefore set Modules first, call CallStart next and only then touch the item. Items
 * under a block are hidden and put back rather than destroyed, because the block is used again.
 */
#include <gtest/gtest.h>

#include "ItemsScene.h"
#include "runner/CameraController.h"
#include "runner/ItemModels.h"

TEST(ItemData, ParsesEntriesAndSkipsBadLines) {
    // Good and bad lines are mixed on purpose: a bad line must be dropped alone, without stopping
    // the parse or losing the entries around it. Of two body lines and two skin lines, one each
    // survives.
    const ItemModelData d = ParseItemModelData(
        "model Magnet\n"
        "body N01 Bone_Mouth 0 0 0.1  0 90 0  1 1 1   # comment\n"
        "body N02 Bone_Head 1 2\n"          // too short: skipped
        "magnet sneaker 8 0.2 0.3\n"
        "skin 002 ramp 0xff0000\n"
        "skin 003 blob 0x00ff00\n"          // unknown shape: skipped
        "wobble\n",
        "test.txt");
    ASSERT_EQ(d.models.size(), 1u);
    const auto& m = d.models[0];
    ASSERT_EQ(m.bodies.size(), 1u);
    EXPECT_EQ(m.bodies[0].nameBoneAdd, "Bone_Mouth");
    EXPECT_FLOAT_EQ(m.bodies[0].localAngle.y, 90.0f);
    EXPECT_TRUE(m.hasMagnet);
    // The word "sneaker" is stored as kind 1, and the 8 after it becomes the radius.
    EXPECT_EQ(m.magnetKind, 1);
    EXPECT_FLOAT_EQ(m.radiusMagnet, 8.0f);
    ASSERT_EQ(d.skins.size(), 1u);
    EXPECT_EQ(d.skins[0].id, "002");
}

TEST(ItemData, ShippedFileCoversEveryModelAndTenBoards) {
    ItemModelData d;
    // Reads the real data file, so a model or board removed from it fails here and not first in a
    // run.
    ASSERT_TRUE(LoadItemModelData(std::string(ZANTHOR_DATA_DIR) + "/items.txt", d));
    for (const char* n : {"Skis", "ShoeLeftFront", "ShoeRightFront", "ShoeLeftBack", "ShoeRightBack", "Magnet",
                          "Rocket", "Cable"}) {
        // The assert on the pointer must come before the use of bodies, since Find may give null
        // for an unknown name.
        const ItemModelData::Model* m = d.Find(n);
        ASSERT_NE(m, nullptr) << n;
        EXPECT_FALSE(m->bodies.empty()) << n;
    }
    EXPECT_EQ(d.skins.size(), 10u);
}

TEST(ItemModels, HangOnTheNamedNodeByBodyShape) {
    ItemsScene s;
    zs::GameObject* hero = s.hero->gameObject();
    // The body shape "N01" picks the entry, and the entry names the bone that becomes the parent.
    // A shape with no entry, such as "X99" below, yields null and hangs nothing.
    zs::GameObject* magnet = Modules::SetModelUseItem(hero, "N01", Modules::itemMagnet, "Magnet", true);
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->parent()->name, "Bone_Mouth");
    EXPECT_FLOAT_EQ(magnet->localPosition.z, 0.1f);
    EXPECT_EQ(Modules::SetModelUseItem(hero, "X99", Modules::itemMagnet, "Magnet", true), nullptr);
    // Hiding returns the model it found and only deactivates it, so it can be shown again;
    // removing is what takes it off the hero. After that, hiding finds nothing and returns null.
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Magnet"), magnet);
    EXPECT_FALSE(magnet->activeSelf());
    Modules::RemoveModelUseItem(hero, "Magnet");
    EXPECT_EQ(s.Models("Magnet"), 0);
    EXPECT_EQ(Modules::HideModelUseItem(hero, "Magnet"), nullptr);
}

TEST(ItemSetUp, ServerFedIndexesOutOfRangeHideTheItem) {
    ItemsScene s;
    Modules::dataMissionsUse = "a;b;0;3;1;5";
    Modules::dataChallengeUse = "word";
    Modules::listMissions.assign(2, ListMissionsClass{});
    // The list holds two missions, so valid indexes are 0 and 1. Index 2 is the first one past the
    // end and must hide the item instead of reading there.
    Modules::indexItemMissions = 2;
    ItemInformation* mission = s.Item(TypeItems::missions, zs::Vec3(0, 1, 40));
    mission->CallStart();
    EXPECT_FALSE(mission->gameObject()->activeSelf());
    Modules::indexItemMissions = 1;
    mission->CallStart();
    EXPECT_TRUE(mission->gameObject()->activeSelf());
    Modules::listTextRequire = {"A", "B"};
    // With both letters collected, the next index would be 2 in a list of 2, so no letter is left
    // to show.
    Modules::listTextColect = {"A", "B"};
    zs::GameObject* model = s.engine.CreateObject("LetterModel");
    Modules::listChallenge = {{"A", model}, {"B", model}};
    ItemInformation* letter = s.Item(TypeItems::challenge, zs::Vec3(0, 1, 40));
    letter->CallStart();
    EXPECT_FALSE(letter->gameObject()->activeSelf());
    // One letter collected makes index 1 the next, which is why the item takes "B" from the
    // required list.
    Modules::listTextColect = {"A"};
    letter->CallStart();
    EXPECT_TRUE(letter->gameObject()->activeSelf());
    EXPECT_EQ(letter->valueText, "B");
    EXPECT_EQ(letter->indexText, 1);
    // A letter without a model is hidden, so it cannot be taken in its plain look.
    Modules::listChallenge = {{"A", model}};
    letter->CallStart();
    EXPECT_FALSE(letter->gameObject()->activeSelf());
}

TEST(ItemSetUp, ReusedBlockReplacesItsModelCopyInsteadOfPilingUp) {
    ItemsScene s;
    Modules::dataChallengeUse = "word";
    Modules::listTextRequire = {"A", "B"};
    zs::GameObject* model = s.engine.CreateObject("LetterModel");
    Modules::listChallenge = {{"A", model}, {"B", model}};
    ItemInformation* letter = s.Item(TypeItems::challenge, zs::Vec3(0, 1, 40));
    // Each CallStart stands for one more use of the same block. The old copy must go when the new
    // one comes, so three starts still leave one live LetterModel.
    for (int i = 0; i < 3; ++i) {
        letter->CallStart();
        s.Frame();
    }
    EXPECT_EQ(ItemsScene::CountNamed(letter->gameObject(), "LetterModel"), 1);
    EXPECT_EQ(letter->meshShow->name, "LetterModel");
    // The plain mesh is switched off, or it would be drawn together with the letter.
    EXPECT_FALSE(letter->gameObject()->Find("Mesh")->activeSelf());
}

TEST(ItemContact, ChallengeLetterForALaterPositionCountsOnlyInTurn) {
    ItemsScene s;
    Modules::dataChallengeUse = "word";
    Modules::listTextRequire = {"A", "B", "C"};
    Modules::listTextColect = {"A"};
    s.hero->valueChallenge = "C";
    // One letter is collected, so only index 1 is in turn. "C" at index 2 is ignored, while "B" at
    // index 1 brings the list to two.
    s.hero->indexChallenge = 2;
    s.hero->RunFunctionItem(TypeItems::challenge, 0, false);
    EXPECT_EQ(Modules::listTextColect.size(), 1u);
    s.hero->valueChallenge = "B";
    s.hero->indexChallenge = 1;
    s.hero->RunFunctionItem(TypeItems::challenge, 0, false);
    EXPECT_EQ(Modules::listTextColect.size(), 2u);
}

TEST(ItemContact, NextGateGoesBackHiddenUnderItsBlock) {
    ItemsScene s;
    zs::GameObject* block = s.engine.CreateObject("Block");
    ItemInformation* gate = s.Item(TypeItems::nextGate, zs::Vec3(0, 1, 3), block);
    gate->pointFllow = s.engine.CreateObject("Follow", gate->gameObject());
    gate->CallStart();
    s.Touch(gate);
    EXPECT_EQ(s.hero->itemCamera.Get(), gate->gameObject());
    // The gate leaves its block while the camera uses it, so the block's own movement or reuse
    // does not carry it along.
    EXPECT_EQ(gate->gameObject()->parent(), nullptr);
    s.Run(2.1f);
    EXPECT_FALSE(s.hero->itemCamera);
    // The gate must survive the 2.1 s and return to its parent, as the block needs it for the next
    // use.
    EXPECT_FALSE(gate->gameObject()->destroyed());
    EXPECT_EQ(gate->gameObject()->parent(), block);
    EXPECT_FALSE(gate->gameObject()->activeSelf());
}

TEST(ItemContact, CollectableCountsSavesAndShowsItsCount) {
    ItemsScene s;
    Modules::totalHearts = 3;
    // Starting from 3, a single heart reaches the target of 4, which also sets the unlock status.
    Modules::targetHeartsCount = 4;
    ItemInformation* heart = s.Item(TypeItems::hearts, zs::Vec3(0, 1, 3));
    heart->CallStart();
    s.Touch(heart);
    EXPECT_EQ(Modules::totalHearts, 4);
    // The total is written at the contact itself, with no need to wait for the end of the run.
    EXPECT_EQ(ItemsScene::Saved("SaveHearts"), "4");
    EXPECT_EQ(s.hero->collectedCount, 4);
    EXPECT_EQ(s.hero->targetCount, 4);
    EXPECT_EQ(Modules::promoCodeUnlockStatus, PromoCodeUnlockStatus::Hearts);
    EXPECT_FALSE(heart->gameObject()->activeSelf());
}

TEST(ItemContact, BonusBoxOutsideTheBonusRoadDoesNothing) {
    ItemsScene s;
    const int skis = Modules::totalSkis, keys = Modules::totalKey;
    // The scene is in normal play, not on the bonus road, so the contact may neither grant a
    // reward nor change the game state.
    s.hero->RunFunctionItem(TypeItems::boxBonus, 0, false);
    EXPECT_EQ(Modules::totalSkis, skis);
    EXPECT_EQ(Modules::totalKey, keys);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
}

TEST(ItemContact, TrampolineStaysVisibleOthersHide) {
    ItemsScene s;
    ItemInformation* tramp = s.Item(TypeItems::trampoline, zs::Vec3(5, 1, 3));
    ItemInformation* key = s.Item(TypeItems::key, zs::Vec3(0, 1, 3));
    tramp->CallStart();
    key->CallStart();
    s.Touch(key);
    EXPECT_FALSE(key->gameObject()->activeSelf());
    s.Touch(tramp);
    EXPECT_TRUE(tramp->gameObject()->activeSelf());
    EXPECT_TRUE(Modules::useJumper);
    // The hero is moved to the trampoline's lane, x 5, because the item was placed there.
    EXPECT_FLOAT_EQ(s.hero->Position().x, 5.0f);
}

TEST(ItemLooks, EveryPickUpKindHasItsOwnModelAndCoinsAndMarkersKeepTheirs) {
    ItemsScene s;
    int built = 0;
    // The numbers 0 up to carrots are cast to kinds, so a kind declared after carrots would escape
    // this loop.
    for (int k = 0; k <= static_cast<int>(TypeItems::carrots); ++k) {
        const auto kind = static_cast<TypeItems>(k);
        ItemInformation* it = s.Item(kind, zs::Vec3(0, 1, 30));
        it->BuildLook();
        const bool own = it->meshShow->childCount() > 0;
        const bool keeps = kind == TypeItems::coin || kind == TypeItems::nextGate || kind == TypeItems::startTunner ||
                           kind == TypeItems::endTunner || kind == TypeItems::roadBonus;
        EXPECT_EQ(own, !keeps) << k;
        // The plain mesh is visible exactly when no own model was built, so an item has one look
        // and never both.
        EXPECT_EQ(it->meshShow->GetComponent<zs::MeshRenderer>()->visible, keeps) << k;
        it->BuildLook(); // once only
        built += own ? it->meshShow->childCount() : 0;
    }
    // The sum counts model parts over the kinds, not the kinds themselves.
    EXPECT_GT(built, 40);
}

TEST(ItemSetUp, ShowRulesByStateFlightTutorialAndChance) {
    // Each row changes one condition of the show rule. A percent of 100 takes chance out of it and
    // 0 rules the item out, so no row depends on a random draw.
    struct Case {
        const char* name;
        TypeItems kind;
        int percent;
        float z;
        bool sky;
        std::function<void()> set;
        bool shown;
    } cases[] = {
        {"play", TypeItems::key, 100, 20, false, [] {}, true},
        {"tutorial", TypeItems::key, 100, 20, false, [] { Modules::gameGuide = "YES"; }, false},
        {"menu near", TypeItems::key, 100, 20, false, [] { Modules::statusGame = StatusGame::menu; }, false},
        {"menu far", TypeItems::key, 100, 40, false, [] { Modules::statusGame = StatusGame::menu; }, true},
        {"over", TypeItems::key, 100, 40, false, [] { Modules::statusGame = StatusGame::over; }, false},
        {"bonus road", TypeItems::key, 100, 20, false, [] {
             Modules::statusGame = StatusGame::bonusEffect;
             Modules::useBonus = true;
         }, true},
        {"jetpack ground", TypeItems::coin, 100, 20, false, [] { Modules::useRocket = true; }, false},
        {"jetpack sky", TypeItems::coin, 100, 20, true, [] { Modules::useRocket = true; }, true},
        {"never", TypeItems::magnet, 0, 20, false, [] {}, false},
        {"first run", TypeItems::magnet, 0, 20, false, [] { ItemInformation::isFirstPlay = [] { return true; }; }, true},
        {"tap-to-play box", TypeItems::mysteryBox, 0, 20, false, [] { Modules::mPlayStart = true; }, true},
        {"no mission", TypeItems::missions, 100, 20, false, [] { Modules::dataMissionsUse.clear(); }, false},
    };
    for (const Case& c : cases) {
        ItemsScene s;
        auto keep = ItemInformation::isFirstPlay;
        // Cleared so that a first run cannot override a percent of 0, as the "first run" row does
        // on purpose. The rule is static, so the former one is put back at the end of the row.
        ItemInformation::isFirstPlay = nullptr;
        // Must run after the scene is built, because the scene's constructor resets Modules and
        // would wipe these settings.
        c.set();
        ItemInformation* it = s.Item(c.kind, zs::Vec3(0, 1, c.z));
        it->percentShow = c.percent;
        it->heightItem = c.sky;
        it->CallStart();
        EXPECT_EQ(it->gameObject()->activeSelf(), c.shown) << c.name;
        EXPECT_EQ(it->startNow, c.shown) << c.name;
        if (c.kind == TypeItems::mysteryBox) {
            // The flag is used up by the box it forces to show, so a later box falls back on its
            // own chance.
            EXPECT_FALSE(Modules::mPlayStart) << c.name;
        }
        ItemInformation::isFirstPlay = keep;
    }
}

TEST(ItemSetUp, AnItemNotShownStartsItsReplacement) {
    ItemsScene s;
    ItemInformation* item = s.Item(TypeItems::magnet, zs::Vec3(0, 1, 20));
    ItemInformation* other = s.Item(TypeItems::key, zs::Vec3(0, 1, 20));
    // Switched off first, so that finding it active afterwards proves the hidden item started it.
    other->gameObject()->SetActive(false);
    item->percentShow = 0;
    item->objectOther = other->gameObject();
    item->CallStart();
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_TRUE(other->gameObject()->activeSelf());
    EXPECT_TRUE(other->startNow);
}
