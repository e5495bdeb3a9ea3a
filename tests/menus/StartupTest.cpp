// Start-up: the time reply, the daily gift counter, the intro's steps, the login page,
// the back stack and the exit dialog.
#include "MenuFixture.h"

#include "core/pages/ExitPage.h"

#include "core/pages/IntroPage.h"
#include "core/pages/LoginHandler.h"
#include "core/pages/LoginSceneCalls.h"
#include "core/pages/StartupFlow.h"
#include "engine/Input.h"
#include "util/WebLink.h"

TEST(StartupTime, ReplyIsReadOnlyWhenEveryFieldIsInRange) {
    struct Case {
        const char* reply;
        int64_t utc; // -1: refused
    };
    const Case cases[] = {
        {"24-12-2026#13:05:09", 1798117509},
        {"1-1-2000#0:0:0", 946684800},
        {"29-2-2024#23:59:59", 1709251199},
        {"31-02-2024#1:2:3", -1},  // no such day
        {"29-2-2023#1:2:3", -1},   // not a leap year
        {"24-12-2026 13:05:09", -1}, // no "#"
        {"24-12-2026#13:05", -1},
        {"24-12-2026#13:05:09:01", -1}, // extra fields
        {"24-12-2026-1#13:05:09", -1},
        {"2a-12-2026#13:05:09", -1},
        {"24-12-2026#13:05:09 ", -1},
        {"-24-12-2026#13:05:09", -1},
        {"24-13-2026#1:2:3", -1},
        {"24-12-1999#1:2:3", -1},
        {"24-12-2101#1:2:3", -1},
        {"24-12-2026#24:0:0", -1},
        {"24-12-2026#1:60:0", -1},
        {"24-12-2026#1:0:60", -1},
        {"", -1},
        {"#", -1},
    };
    for (const Case& c : cases) {
        const auto t = ParseTimeReply(c.reply);
        if (c.utc < 0) EXPECT_FALSE(t.has_value()) << c.reply;
        else EXPECT_EQ(t.value_or(-1), c.utc) << c.reply;
    }
}

TEST(StartupLinks, OnlyPlainWebAddressesOpen) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {{"https://example.org/privacy", true}, {"http://127.0.0.1:8765/assets/a.html", true},
                          {"file:///etc/passwd", false},         {"javascript:alert(1)", false},
                          {"https://a b", false},                {"https://x/$(rm -rf ~)", false},
                          {"https://x/'; ls", false},            {"-https://x", false},
                          {"https://", false},                   {"http:///path", false}};
    for (const Case& c : cases) EXPECT_EQ(zs::IsWebLink(c.url), c.ok) << c.url;
}

TEST_F(MenuTest, GiftButtonHidesAfterTheThirdClaimOfTheDay) {
    DeviceTools::SetToday(DateTime{2024, 3, 7, 10, 0, 0});
    EXPECT_EQ(DeviceTools::ToadyTime(), "2024_3_7");
    const bool expected[] = {true, true, false};
    for (bool visible : expected) {
        DeviceTools::SetGetGiftOneDay();
        EXPECT_EQ(DeviceTools::CanShowGiftBtnOneDay(), visible);
    }
    DeviceTools::SetToday(DateTime{2024, 3, 8, 0, 0, 1});
    EXPECT_TRUE(DeviceTools::CanShowGiftBtnOneDay());
}

TEST_F(MenuTest, IntroStepsThroughFourPanelsThenOpensTheFreePromoCodePage) {
    ASSERT_TRUE(IntroPage::ShouldShow());
    IntroPage* intro = page->introPage;
    intro->ShowIntro();
    int taps = 0;
    while (Shown(intro->gameObject()) && taps < 10) {
        // Exactly one hint panel shows at each step.
        int shown = 0;
        for (zs::GameObject* p : intro->introButtons) shown += Shown(p);
        EXPECT_EQ(shown, 1) << "step " << taps;
        intro->ButtonContinueClick();
        ++taps;
    }
    EXPECT_EQ(intro->shownPanels, (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(taps, 4);
    EXPECT_EQ(engine.store().GetString(Modules::ShowIntro, ""), "false");
    EXPECT_FALSE(IntroPage::ShouldShow());
    EXPECT_TRUE(Shown(page->freePromoCodePage));
    EXPECT_TRUE(StackManager::Get().Back());
    EXPECT_FALSE(Shown(page->freePromoCodePage));
}

TEST_F(MenuTest, LoginPageWaitsForBothAgreementsAndSocialSignInStaysGuest) {
    LoginSceneCalls* login = LoginSceneCalls::Build(engine);
    int opened = 0;
    login->openNextScene = [&] { ++opened; };
    login->gameObject()->SetActive(true);
    struct Case {
        const char* what;
        bool privacy, user;
        void (LoginSceneCalls::*press)();
        int opened;
    };
    const Case cases[] = {
        {"nothing ticked", false, false, &LoginSceneCalls::GuestClick, 0},
        {"privacy only", true, false, &LoginSceneCalls::FacebookClick, 0},
        {"user only", false, true, &LoginSceneCalls::TwitterClick, 0},
    };
    for (const Case& c : cases) {
        login->privacyAgreed = c.privacy;
        login->userAgreed = c.user;
        (login->*c.press)();
        EXPECT_EQ(opened, c.opened) << c.what;
        EXPECT_FALSE(LoginSceneCalls::Accepted()) << c.what;
    }
    // A social sign-in fails at once on the desktop: the player stays a guest and goes on.
    login->privacyAgreed = login->userAgreed = true;
    login->FacebookClick();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(LoginHandler::Get().loginType(), LoginType::GUEST);
    EXPECT_TRUE(LoginSceneCalls::Accepted());
    // The menu's sign-in button: no sign-out of someone never signed in.
    page->FacebookBtnClick();
    EXPECT_EQ(LoginHandler::Get().loginType(), LoginType::GUEST);
    // A guest goes on and is stored as one.
    login->opened = 0;
    login->GuestClick();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(engine.store().GetInt(LoginHandler::kSavedKey, -1), static_cast<int>(LoginType::GUEST));
    login->gameObject()->SetActive(false);
}

TEST(BackStack, EachPopupRemovesItsOwnEntry) {
    StackManager stack;
    std::vector<std::string> calls;
    auto entry = [&](const char* id) {
        CallMethod m;
        m.id = id;
        m.call = [&calls, &stack, id] {
            calls.push_back(id);
            stack.Remove(id);
        };
        return m;
    };
    stack.Push(entry("A"));
    stack.Push(entry("A")); // no duplicate on top
    EXPECT_EQ(stack.pages.size(), 1u);
    stack.Push(entry("B"));
    stack.Push(entry("A")); // another A above B is a new entry
    EXPECT_EQ(stack.pages.size(), 3u);
    EXPECT_TRUE(stack.Remove("B")); // B closed by its own button: the A entries stay
    ASSERT_EQ(stack.pages.size(), 2u);
    EXPECT_EQ(stack.pages.back().id, "A");
    EXPECT_TRUE(stack.Back());
    EXPECT_TRUE(stack.Back());
    EXPECT_FALSE(stack.Back());
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "A"}));
    // Text and object entries.
    std::string got;
    CallMethod t;
    t.id = "T";
    t.type = MethodType::STRING;
    t.text = "hello";
    t.callText = [&](const std::string& s) { got = s; };
    stack.Push(t);
    EXPECT_TRUE(stack.Back());
    EXPECT_EQ(got, "hello");
}

TEST_F(MenuTest, BackKeyClosesTheTopPopupThenAsksToExit) {
    auto back = [&] {
        zs::InputEvent e;
        e.type = zs::InputEvent::Type::KeyDown;
        e.key = zs::Key::Back;
        engine.input().Push(e);
        e.type = zs::InputEvent::Type::KeyUp;
        test::Frames(engine, 1);
        engine.input().Push(e);
        test::Frames(engine, 1);
    };
    engine.CreateObject("Back")->AddComponent<BackKeyHandler>();
    page->mesSetting->Open();
    page->ButtonFreeCoinsClick(); // a second popup over the first
    back();
    EXPECT_FALSE(Shown(page->mFreeCoinsPopup));
    EXPECT_TRUE(page->mesSetting->IsShown());
    back();
    test::Run(engine, 0.3);
    EXPECT_FALSE(page->mesSetting->IsShown());
    back(); // nothing left: the exit dialog
    ASSERT_TRUE(Shown(pages.alert->gameObject()));
    EXPECT_EQ(pages.alert->text->text, "Do you want to exit?");
    pages.alert->Answer(false); // "No": back to the menu
    EXPECT_FALSE(quit);
    EXPECT_TRUE(Shown(page->containUIMenu));
    back();
    back(); // back over the dialog answers "No" too
    EXPECT_FALSE(Shown(pages.alert->gameObject()));
    back();
    pages.alert->Answer(true); // "Yes": the exit page, whose own button quits
    EXPECT_TRUE(page->exitPage->IsShown());
    EXPECT_FALSE(quit);
    back(); // back over the exit page cancels it
    EXPECT_FALSE(page->exitPage->IsShown());
    EXPECT_TRUE(Shown(page->containUIMenu));
    EXPECT_FALSE(quit);
}
