// The mystery-box page in the run's end: boxes one after another, one grant per box, the
// doubled claim through a video, and the hand-over to the results or back to the shop.
#include "pages/PagesFixture.h"

#include "core/pages/PageOpenMysteryBox.h"
#include "core/pages/PageShopItems.h"
#include "meta/ShopContent.h"

namespace {
class BoxPage : public PagesTest {
protected:
    PageOpenMysteryBox* box = nullptr;
    void SetUp() override {
        PagesTest::SetUp();
        zs::DataErrors errors;
        ASSERT_TRUE(meta::LoadShopContent(meta::ShopContent::DefaultPath(), errors)) << errors.Joined();
        PageOpenMysteryBox::Build(engine);
        box = PageOpenMysteryBox::Find();
        Services::Get().runEnd.openMysteryBox = [this] { box->CallStart(); };
        PageShopItems::Build(engine);
    }
    // Tap to open, wait out the reveal.
    void OpenBox() {
        box->TapScene();
        Run(0.6);
    }
    int Owned() const {
        return Modules::totalCoin + Modules::totalKey + Modules::totalSkis + Modules::totalHeadStart +
               Modules::totalScoreBooster;
    }
};

TEST_F(BoxPage, FiveBoxesAfterARunThenTheResults) {
    Modules::totalMysteryBox = 5;
    Modules::statusGame = StatusGame::over;
    Modules::totalScore = 1e9f; // no new best: straight to the boxes
    Modules::HandleGameOver();
    EXPECT_TRUE(Shown(Modules::containOpenBox));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(Shown(Modules::containAchievement));
        OpenBox();
        ASSERT_TRUE(Shown(box->buttonClaim));
        EXPECT_EQ(Modules::totalMysteryBox, 4 - i);
        box->ButtonClaimClick();
        Run(0.1);
    }
    EXPECT_FALSE(Shown(Modules::containOpenBox));
    EXPECT_TRUE(Shown(Modules::containAchievement));
}

TEST_F(BoxPage, ATapDuringTheRevealDoesNothingAndNoTapSkipsAnUnclaimedReward) {
    Modules::totalMysteryBox = 1;
    Modules::nextPageOpenBox = "ShowAchievement";
    Modules::containOpenBox->SetActive(true);
    box->CallStart();
    box->TapScene();
    Run(0.2);
    box->TapScene(); // mid-reveal
    Run(0.5);
    EXPECT_EQ(box->turn.phase(), meta::BoxTurn::Phase::Revealed);
    box->AllowClickTap();
    box->TapScene();
    box->TapToNext();
    EXPECT_TRUE(Shown(Modules::containOpenBox)); // the reward is still there to claim
}

TEST_F(BoxPage, DoubleClaimPaysOnceAndTheDelayedMoveOnOpensNothingUnasked) {
    Modules::totalMysteryBox = 2;
    Modules::containOpenBox->SetActive(true);
    box->CallStart();
    OpenBox();
    Modules::totalSkis = Modules::totalHeadStart = Modules::totalScoreBooster = 0; // far from every cap
    const int before = Owned();
    const int amount = box->valueRan;
    box->Button2XClaimClick();
    sdk.FinishVideo();
    sdk.FinishVideo(); // the facade reports twice
    EXPECT_EQ(Owned() - before, 2 * amount);
    const int afterDouble = Owned();
    box->ButtonClaimClick(); // and the plain claim after it
    EXPECT_EQ(Owned(), afterDouble);
    box->TapScene(); // the player moves on before the delayed move-on
    EXPECT_EQ(box->turn.phase(), meta::BoxTurn::Phase::Waiting);
    Run(1.2); // the delayed move-on of the first box must not open the second
    EXPECT_EQ(box->turn.phase(), meta::BoxTurn::Phase::Waiting);
    EXPECT_EQ(Modules::totalMysteryBox, 1);
}

TEST_F(BoxPage, AVideoEndingAfterThePlainClaimPaysNothing) {
    Modules::totalMysteryBox = 1;
    Modules::containOpenBox->SetActive(true);
    box->CallStart();
    OpenBox();
    box->Button2XClaimClick(); // asks for the video, the player claims plainly meanwhile
    const int before = Owned();
    box->ButtonClaimClick();
    const int paid = Owned() - before;
    EXPECT_GT(paid, 0);
    sdk.FinishVideo();
    EXPECT_EQ(Owned() - before, paid);
}

TEST_F(BoxPage, TheShopsBoxGoesBackToTheShop) {
    Modules::totalMysteryBox = 0;
    Modules::nextPageOpenBox = "ShopItems";
    Modules::containOpenBox->SetActive(true);
    box->CallStart();
    OpenBox();
    EXPECT_EQ(Modules::totalMysteryBox, 0);
    box->ButtonClaimClick();
    EXPECT_FALSE(Shown(Modules::containOpenBox));
    EXPECT_TRUE(Shown(Modules::containShopItem));
}
} // namespace
