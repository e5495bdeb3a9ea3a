// The spin wheel: which sector an angle reads, what the page offers when it opens, one
// prize per spin, the same spin length at any frame rate, and one spin per video.
#include "RewardsFixture.h"
#include "rewards/DailySpinHandler.h"

namespace {
// Holds the page's handler without owning it. Each query reads a button's own active flag, so what
// the page offers can be checked without clicking anything.
struct Wheel {
    DailySpinHandler* h;
    bool spinOffered() const { return h->mBtnSpin->activeSelf(); }
    bool videoOffered() const { return h->mBtnFreeSpin->activeSelf(); }
};
} // namespace

class SpinWheelTest : public RewardsTest {
protected:
    // Wires by hand the parts the handler uses. Callers fill the store before or after this but
    // before SetActive(true), because showing the page is what reads the stored state and picks
    // the button.
    Wheel MakeWheel() {
        auto* h = Make<DailySpinHandler>("SpinWheelPage");
        zs::GameObject* page = h->gameObject();
        h->mSpinWheel = Child(page, "SpinWheel");
        h->mBtnSpin = Child(page, "ButtonSpin");
        h->mBtnSpin->AddComponent<zs::UiButton>();
        h->mBtnFreeSpin = Child(page, "ButtonFreeSpin");
        h->mRewardPopUp = Child(page, "PopUp");
        for (auto& m : h->mBlurMasks) m = Child(page, "Mask");
        h->mTextFreeSpinTimer = Child(page, "Timer")->AddComponent<zs::UiText>();
        return {h};
    }
    // Turns the wheel to a stop at `dt` a frame; the simulated seconds it took.
    static double SpinToStop(zs::Engine& e, DailySpinHandler* h, double dt) {
        h->ButtonSpinClick();
        double t = 0;
        // canSpin is true while the wheel turns and false once it stops. The 60 second limit ends
        // the loop if the wheel never stops, so the test fails on its time and does not hang.
        while (h->canSpin && t < 60) {
            e.Frame(dt);
            t += dt;
        }
        return t;
    }
};

TEST_F(SpinWheelTest, AngleToSector) {
    // Sectors are 45 degrees wide and own their lower edge: 44.99 reads 0, 45 reads 1. Angles
    // outside one turn wrap first: 735 - 720 = 15 reads 0, and -45.5 + 360 = 314.5 reads 6.
    const struct {
        float angle;
        int sector;
    } rows[] = {{0, 0}, {44.99f, 0}, {45, 1}, {90, 2}, {359.9f, 7}, {360, 0}, {-0.1f, 7}, {735, 0}, {-360, 0}, {-45.5f, 6}};
    for (const auto& r : rows) EXPECT_EQ(DailySpinHandler::SectorOf(r.angle), r.sector) << r.angle;
}

TEST_F(SpinWheelTest, StateOnShowing) {
    constexpr int64_t H = 3600;
    struct Row {
        const char* name;
        const char* firstSpin;   // nullptr: absent
        const char* available;   // "IsSpinAvailable"
        int64_t nextFromNow;     // "SpinNextRewardTime" from now; INT64_MIN: an unreadable text
        bool spin;               // the spin button (else the video button)
        int64_t storedAfter;     // "SpinNextRewardTime" from now after showing
    };
    // A wait can't be longer than two hours, so a stored time 5 h ahead is cut back to 2 h, and a
    // text that doesn't parse starts a full wait too. In the last row the availability flag wins
    // over an hour still left, and the stored time is not touched.
    const Row rows[] = {
        {"first opening ever", nullptr, nullptr, 2 * H, true, 2 * H},
        {"1 h 59 after a spin", "false", "false", 60, false, 60},
        {"2 h after a spin", "false", "false", 0, true, 0},
        {"clock set back 3 h", "false", "false", 5 * H, false, 2 * H},
        {"a time that does not parse", "false", "false", INT64_MIN, false, 2 * H},
        {"a spin waiting", "false", "true", H, true, H},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row starts from an empty store; otherwise the null entries of the first row would
        // not mean absent.
        store().DeleteAll();
        if (r.firstSpin) Modules::SetFirstSpin(r.firstSpin);
        if (r.available) Modules::SetIsSpinAvailable(r.available);
        if (r.nextFromNow == INT64_MIN) store().SetString("SpinNextRewardTime", "yesterday-ish");
        else StoreMoment("SpinNextRewardTime", r.nextFromNow);
        Wheel w = MakeWheel();
        w.h->gameObject()->SetActive(true);
        EXPECT_EQ(w.spinOffered(), r.spin);
        EXPECT_EQ(w.videoOffered(), !r.spin);
        EXPECT_EQ(StoredFromNow("SpinNextRewardTime"), r.storedAfter);
        // Showing the page marks the first opening as done, even in the row where the key was
        // absent.
        EXPECT_EQ(Modules::FirstSpin(), "false");
        if (!r.spin) {
            engine.Frame(1.0 / 60);
            // Comparing as text works because the fields are zero-padded to a fixed width. It is
            // an upper bound since the count may already have dropped a second.
            EXPECT_LE(w.h->mTextFreeSpinTimer->text, r.storedAfter <= 60 ? "00:01:00" : "02:00:00");
        }
        engine.Destroy(w.h->gameObject());
        engine.Frame(1.0 / 60);
    }
}

TEST_F(SpinWheelTest, OpenPageTurnsToSpinWhenTheWaitEnds) {
    Modules::SetFirstSpin("false");
    Modules::SetIsSpinAvailable("false");
    StoreMoment("SpinNextRewardTime", 30);
    Wheel w = MakeWheel();
    w.h->gameObject()->SetActive(true);
    ASSERT_TRUE(w.videoOffered());
    // 31 s is one second past the stored 30 s wait. A single frame must then switch the button and
    // store the flag, with no reopening of the page.
    Later(31);
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(w.spinOffered());
    EXPECT_EQ(Modules::IsSpinAvailable(), "true");
}

TEST_F(SpinWheelTest, OneSpinPaysOneSectorOnce) {
    Wheel w = MakeWheel();
    w.h->gameObject()->SetActive(true);
    ASSERT_TRUE(w.spinOffered());
    const Totals before = Zero();
    w.h->ButtonSpinClick();
    engine.Frame(1.0 / 60);
    ASSERT_TRUE(w.h->canSpin);
    w.h->ButtonCloseClick(); // does nothing while the wheel turns
    EXPECT_TRUE(w.h->gameObject()->activeSelf());
    w.h->ButtonSpinClick(); // nor does a second spin
    while (w.h->canSpin) engine.Frame(1.0 / 60);
    const int sector = w.h->mRewardIndex;
    ASSERT_EQ(sector, DailySpinHandler::SectorOf(w.h->wheelAngle));
    // The mask of the winning sector is the one that is off; the other seven are on.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(w.h->mBlurMasks[i]->activeSelf(), static_cast<int>(i) != sector);
    EXPECT_TRUE(w.videoOffered());
    // The spin is used up as the wheel stops: the flag is cleared and a new wait stored before the
    // pop-up opens or any prize is given.
    EXPECT_EQ(Modules::IsSpinAvailable(), "false");
    EXPECT_EQ(StoredFromNow("SpinNextRewardTime"), DailySpinHandler::kSpinPeriod);
    test::Run(engine, 2.1);
    EXPECT_TRUE(w.h->mRewardPopUp->activeSelf());
    // The second call must add nothing: the inventory below is compared with the starting totals
    // plus exactly one grant.
    w.h->GiveReward();
    w.h->GiveReward();
    const Grant& g = RewardContent::Get().sectors[static_cast<size_t>(sector)].grant;
    EXPECT_EQ(Inventory(), (Totals{before.coins + g.coins, before.keys + g.keys, before.boards + g.boards,
                                   before.headStarts + g.headStarts}));
    EXPECT_FALSE(w.h->mRewardPopUp->activeSelf());
    w.h->ButtonSpinClick(); // the spin was used
    EXPECT_FALSE(w.h->canSpin);
}

TEST_F(SpinWheelTest, SpinLastsAsLongAtAnyFrameRate) {
    double seconds[2] = {};
    const double rates[2] = {60.0, 144.0};
    for (int i = 0; i < 2; ++i) {
        store().DeleteAll();
        engine.random.Seed(5); // the same start speed
        Wheel w = MakeWheel();
        w.h->gameObject()->SetActive(true);
        seconds[i] = SpinToStop(engine, w.h, 1.0 / rates[i]);
        // The spin lasts its start speed divided by 60, in seconds: a speed of 300 would take 5 s.
        // The tolerance of 0.05 s leaves room for the last step, which is at most 1/60 s here.
        EXPECT_NEAR(seconds[i], w.h->spinSpeedSet / 60.0, 0.05);
        engine.Destroy(w.h->gameObject());
        engine.Frame(1.0 / 60);
    }
    EXPECT_NEAR(seconds[0], seconds[1], 0.05);
}

TEST_F(SpinWheelTest, OneVideoOneSpin) {
    Modules::SetFirstSpin("false");
    Modules::SetIsSpinAvailable("false");
    StoreMoment("SpinNextRewardTime", 3600);
    Wheel w = MakeWheel();
    w.h->gameObject()->SetActive(true);
    ASSERT_TRUE(w.videoOffered());
    // One video reports up to three times: the placement's dispatch, its result code, and a late
    // dispatch after the prize. The first one grants the spin and the other two must leave the
    // state alone.
    w.h->ButtonFreeSpinClick(); // the channel holds the video
    w.h->FreeSpinSuccess();     // the placement's dispatch of the asked-for video
    EXPECT_TRUE(w.spinOffered()) << "the placement's dispatch of the asked-for video pays";
    Code("1");                  // the same video's own result: already paid
    while (w.h->mIsSpinAvailable && !w.h->canSpin) w.h->ButtonSpinClick();
    while (w.h->canSpin) engine.Frame(1.0 / 60);
    w.h->GiveReward();
    w.h->FreeSpinSuccess(); // late: no second spin
    EXPECT_FALSE(w.h->mIsSpinAvailable);
    EXPECT_TRUE(w.videoOffered());
}
