// The exit page: exit writes the game record and quits, cancel removes only its own back
// entry, install opens the promoted game's store page as a web address or nothing.
#include "MenuFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/pages/ExitPage.h"
#include "core/state/Settings.h"
#include "engine/Pictures.h"
#include "online/ServerData.h"

// Drives the exit page through the menu fixture, with the platform calls replaced by lambdas that
// record what was asked, so no browser opens and the test process keeps running. Each test starts
// with a promoted package and a local store page already set, then changes what it needs. The
// store page setting and the server data instance are global, so they are put back after each
// test.
class ExitPageTest : public MenuTest {
protected:
    zs::online::ServerDataHandler* config = nullptr;
    std::vector<std::string> opened;
    std::string savedStorePage;

    // Base set-up goes first, so the values set here are the ones in force when a test begins.
    void SetUp() override {
        MenuTest::SetUp();
        config = engine.CreateObject("Config")->AddComponent<zs::online::ServerDataHandler>();
        config->BaseData.ExitGame.gamePackage = "org.zanthor.skylinedash";
        savedStorePage = GameSettings::Get().storeWebPage;
        GameSettings::Get().storeWebPage = "http://127.0.0.1:8765/store/";
        Services::Get().platform.openUrl = [this](const std::string& url) { opened.push_back(url); };
    }
    // Undone before the base tears down: the hook captures this fixture, and the static Instance
    // points at a component made for this test.
    void TearDown() override {
        Services::Get().platform.openUrl = nullptr;
        GameSettings::Get().storeWebPage = savedStorePage;
        zs::online::ServerDataHandler::Instance = nullptr;
        MenuTest::TearDown();
    }
    ExitPage* Exit() { return page->exitPage; }
    // Clicks through the scene's button by name, so the button's wiring is tested along with its
    // handler. The name must exist in the canvas.
    void Tap(const char* name) { scene.canvas->FindDeep(name)->GetComponent<zs::UiButton>()->Click(); }
};

TEST_F(ExitPageTest, ExitWritesTheRecordThenQuits) {
    const std::string dir = std::filesystem::temp_directory_path() / ("zanthor-exit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    GameDataHandler::Instance().SetDataDir(dir);
    GameDataHandler::Instance().NoInternetLoadGameData();
    GameDataHandler::Instance().GameData.userPlayCount = 41; // changed in memory only
    Services::Get().platform.requestQuit = [this] {
        // By the time the app is asked to close the record is on disk.
        std::ifstream in(GameDataHandler::Instance().LocalGameDataPath());
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_NE(ss.str().find("\"userPlayCount\": 41"), std::string::npos) << ss.str();
        quit = true;
    };
    // The way to the page is the dialog first, then a yes; that yes only shows the page, and
    // quitting takes a second tap.
    page->ShowExitDialog();
    pages.alert->Answer(true);
    ASSERT_TRUE(Exit()->IsShown());
    EXPECT_FALSE(quit);
    Tap("ExitPageExit");
    EXPECT_TRUE(quit);
    GameDataHandler::Instance().Reset();
    std::filesystem::remove_all(dir);
}

TEST_F(ExitPageTest, CancelRemovesOnlyItsOwnBackEntry) {
    StackManager& stack = StackManager::Get();
    page->ButtonFreeCoinsClick(); // a popup under the page
    Exit()->Show();
    EXPECT_FALSE(Shown(page->containUIMenu));
    // The exit page's entry now lies between two others, so merely popping the top would remove
    // "Later" instead.
    stack.Push("Later", nullptr, [] {}); // and one pushed after it, now on top
    Tap("ExitPageCancel");
    EXPECT_FALSE(Exit()->IsShown());
    EXPECT_TRUE(Shown(page->containUIMenu));
    EXPECT_FALSE(stack.Contains(ExitPage::kBackId));
    EXPECT_TRUE(stack.Contains("Later"));
    EXPECT_TRUE(Shown(page->mFreeCoinsPopup));
    // Three entries less one: "Later" and the one beneath the exit page's remain.
    EXPECT_EQ(stack.pages.size(), 2u);
    EXPECT_FALSE(quit);
}

// The address is the store page followed by "details?id=" and the package. It needs an http or
// https page and a well-formed package; a blank value, a file page or a package with spaces and
// semicolons gives nothing.
TEST_F(ExitPageTest, InstallOpensOnlyAWebStorePage) {
    struct Case {
        const char* package;
        const char* storePage;
        const char* opens; // "" = the button is hidden and nothing opens
    };
    const Case cases[] = {
        {"org.zanthor.skylinedash", "http://127.0.0.1:8765/store/",
         "http://127.0.0.1:8765/store/details?id=org.zanthor.skylinedash"},
        {"org.zanthor.skylinedash", "https://games.example/", "https://games.example/details?id=org.zanthor.skylinedash"},
        {"", "http://127.0.0.1:8765/store/", ""},
        {"org.zanthor.skylinedash", "", ""},
        {"org.zanthor.skylinedash", "file:///store/", ""},
        {"x;xdg-open /etc/passwd", "http://127.0.0.1:8765/store/", ""},
    };
    for (const Case& c : cases) {
        config->BaseData.ExitGame.gamePackage = c.package;
        GameSettings::Get().storeWebPage = c.storePage;
        opened.clear();
        Exit()->Show();
        const bool offered = *c.opens != 0;
        EXPECT_EQ(Shown(Exit()->installButton), offered) << c.package << " " << c.storePage;
        // Called directly even while the button is hidden, so the handler itself must refuse, not
        // just the display.
        Exit()->ButtonInstallClick();
        if (offered) {
            ASSERT_EQ(opened.size(), 1u) << c.package;
            EXPECT_EQ(opened[0], c.opens);
        } else {
            EXPECT_TRUE(opened.empty()) << c.package << " " << c.storePage;
        }
        Exit()->ButtonCancelClick();
    }
}

// Covers three states in order: no picture named, one named but not loaded, and one loaded. The
// first two show the same drawn icon.
TEST_F(ExitPageTest, ShowsTheDownloadedPictureElseTheDrawnOne) {
    Exit()->Show();
    const std::string drawn = Exit()->picture->icon;
    const zs::Picture* p = engine.pictures().Find(drawn);
    ASSERT_NE(p, nullptr);
    EXPECT_GT(p->width, 0);
    Exit()->ButtonCancelClick();
    plugin.gameExitTexture = "exit:1:http://127.0.0.1:8765/assets/exit/promo.png"; // named, not downloaded
    Exit()->Show();
    EXPECT_EQ(Exit()->picture->icon, drawn);
    Exit()->ButtonCancelClick();
    // Four bytes per pixel, so 20 × 25 × 4 = 2000 bytes. Shown 250 high, the width becomes 250 ×
    // 20 / 25 = 200.
    engine.pictures().Set(plugin.gameExitTexture, 20, 25, std::vector<uint8_t>(20 * 25 * 4, 255)); // a tall one
    Exit()->Show();
    EXPECT_EQ(Exit()->picture->icon, plugin.gameExitTexture);
    const zs::Vec2 size = Exit()->picture->gameObject()->GetComponent<zs::UiRect>()->size;
    EXPECT_FLOAT_EQ(size.y, 250.0f) << "whole, at its own proportions";
    EXPECT_FLOAT_EQ(size.x, 200.0f);
}
