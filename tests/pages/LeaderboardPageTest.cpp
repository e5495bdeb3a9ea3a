// The results page against a leaderboard server on loopback: the post goes first and only
// the exact "Done" lets the lists download; the lists show names as text, scores, an index
// without gaps, every second row shaded and the rows' avatars; leaving before the post is
// accepted downloads nothing; an empty country ranking keeps its loading panel.
#include <mutex>

#include "PagesFixture.h"
#include "engine/Pictures.h"
#include "online/AvatarCache.h"
#include "online/FakeServers.h"
#include "online/WebClient.h"
#include "persistence/Persistence.h"

namespace {
// Holds what the fake server answers and what it has been asked. Tests set the replies and delays,
// show the results page, and step the engine with StepUntil until the page's flags or the request
// counts say enough has happened. The server's handlers run on other threads than the test, so m
// guards the recorded requests and the replies as they are sent. The paths are kept in order of
// arrival, which is how a test can tell that the post came before the lists.
struct Board {
    std::mutex m;
    std::string postReply = "Done", country, world, multiplayer;
    int postDelayMs = 0, countryDelayMs = 0;
    std::vector<std::string> paths;
    httplib::Params lastPost;
    std::string png;
    // Takes m itself, and m is not recursive, so a handler must call this before it locks m for
    // its reply.
    void Hit(const httplib::Request& q) {
        std::lock_guard<std::mutex> l(m);
        paths.push_back(q.path);
    }
    // Locks m as well, so it must not be called by code already holding it.
    int Count(const std::string& path) {
        std::lock_guard<std::mutex> l(m);
        return static_cast<int>(std::count(paths.begin(), paths.end(), path));
    }
};

// A 2 × 2 PNG (red), written by hand-free means: libpng's simplified writer.
std::string RedPng();

class LeaderboardPageTest : public PagesTest {
protected:
    Board board; // outlives the server, whose handlers may still be answering at the end
    FakeHttp http;
    zs::online::AvatarCache* avatars = nullptr;

    void SetUp() override {
        PagesTest::SetUp();
        board.png = RedPng();
        // Makes a handler for one of the text replies. The field is read at each request and not
        // when the route is set up, so a test can change board.country between two downloads.
        auto text = [this](std::string Board::*field) {
            return [this, field](const httplib::Request& q, httplib::Response& s) {
                board.Hit(q);
                std::lock_guard<std::mutex> l(board.m);
                s.set_content(board.*field, "text/plain");
            };
        };
        // The request is recorded before the delay, so a test can see that the post has arrived
        // while its reply is still held back. The sleep is outside the lock, otherwise Count would
        // block for as long.
        http.server.Post("/PostScoreBS.php", [this](const httplib::Request& q, httplib::Response& s) {
            board.Hit(q);
            if (board.postDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(board.postDelayMs));
            std::lock_guard<std::mutex> l(board.m);
            board.lastPost = q.params;
            s.set_content(board.postReply, "text/plain");
        });
        // Here the delay comes before the request is recorded, the other way round from the post:
        // during the delay Count does not include it yet, and a test has to ask the page's
        // requesting(0) instead.
        http.server.Post("/GetScoreCountryBS.php", [this, text](const httplib::Request& q, httplib::Response& s) {
            if (board.countryDelayMs) std::this_thread::sleep_for(std::chrono::milliseconds(board.countryDelayMs));
            text (&Board::country)(q, s);
        });
        http.server.Post("/GetScoreBS.php", text(&Board::world));
        http.server.Post("/GetDataMultiplayerBS.php", text(&Board::multiplayer));
        http.server.Get(R"(/avatar/.*)", [this](const httplib::Request& q, httplib::Response& s) {
            board.Hit(q);
            s.set_content(board.png, "image/png");
        });
        http.Start();
        const std::string base = http.base();
        // The page takes its addresses from these globals, so its requests go to the fake server.
        Modules::linkPost = base + "PostScoreBS.php";
        Modules::linkGet = base + "GetScoreBS.php";
        Modules::linkGetCountry = base + "GetScoreCountryBS.php";
        Modules::linkGetDataMultiplayer = base + "GetDataMultiplayerBS.php";
        engine.SetWeb(std::make_unique<zs::online::CurlWebClient>());
        avatars = engine.CreateObject("Avatars")->AddComponent<zs::online::AvatarCache>();
        // The page asks for avatars through this service, which hands them to the cache made
        // above. The function holds this fixture's pointer, so TearDown has to clear it.
        Services::Get().online.loadAvatar = [this](const std::string& url,
                                                   std::function<void(const std::string&)> done) {
            avatars->Load(url, std::move(done));
        };
        // Fixed values that the posted fields are compared with. The score of 150 is also the line
        // above which a ranked player counts as an opponent.
        Persistence::SetDeviceIdForTests("dev-42");
        Modules::fbName = "Mia";
        Modules::totalScore = 150;
    }
    void TearDown() override {
        Services::Get().online = {};
        engine.SetWeb(nullptr);
        PagesTest::TearDown();
    }
    void OpenResults() {
        Modules::showScorePlay = true;
        Modules::containAchievement->SetActive(true);
    }
    zs::GameObject* Rows(zs::GameObject* list) { return list ? list->Find("Content") : nullptr; }
};

std::string RedPng() {
    // Stored deflate by hand would be long; the avatar test in tests/online covers decoding,
    // so here any valid PNG does: 1 × 1, 8-bit RGBA.
    static const unsigned char kPng[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
        0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF,
        0x89, 0x99, 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is given because the bytes contain zeros; built from a plain C string, the
    // picture would end at the first of them.
    return std::string(reinterpret_cast<const char*>(kPng), sizeof kPng);
}
} // namespace

TEST_F(LeaderboardPageTest, AcceptedPostFillsEveryListWithRowsAndAvatars) {
    const std::string av = http.base() + "avatar/";
    // Four rows and a blank line. "Cy" is dropped for its score "abc", so Ann, Bo and Dee remain,
    // and Dee is numbered 3, not 4.
    board.country = "Ann;" + av + "a.png;900\nBo <b>x</b>;Null;500\n\nCy;Null;abc\nDee;" + av + "d.png;100\n";
    board.world = "W1;Null;5000\nW2;Null;4000\n";
    board.multiplayer = "M1;Null;70\n";
    OpenResults();
    PageAchievement* page = results();
    StepUntil(engine, [&] {
        return page->listBuilt[0] && page->listBuilt[1] && page->listBuilt[2] && avatars->PictureOf(av + "d.png") != "";
    });
    {
        // The lock ends with this block. Held any longer, it would stop the handlers from
        // answering the second download further down.
        std::lock_guard<std::mutex> l(board.m);
        const std::vector<std::string> order = {"table",   "idUser", "name", "avatar", "score",
                                                "country", "win",    "lose", "fail"};
        ASSERT_EQ(board.lastPost.size(), order.size());
        EXPECT_EQ(board.lastPost.find("idUser")->second, "dev-42");
        EXPECT_EQ(board.lastPost.find("score")->second, "150");
        EXPECT_EQ(board.lastPost.find("avatar")->second, "Null");
        EXPECT_EQ(board.paths.front(), "/PostScoreBS.php") << "the lists wait for the post";
    }
    ASSERT_NE(page->panelTopCountry, nullptr);
    zs::GameObject* content = Rows(page->panelTopCountry);
    ASSERT_EQ(content->children().size(), 3u) << "the row with letters as score is skipped";
    // The tags around Bo's "x" are gone from the shown name, and rich text is off, so a player's
    // name cannot style the list.
    const std::vector<std::string> names = {"Ann", "Bo x", "Dee"};
    for (size_t i = 0; i < 3; ++i) {
        zs::GameObject* row = content->children()[i];
        EXPECT_EQ(TextOf(row->Find("Name")->GetComponent<zs::UiText>()), names[i]);
        EXPECT_FALSE(row->Find("Name")->GetComponent<zs::UiText>()->rich);
        EXPECT_EQ(TextOf(row->Find("Index")->GetComponent<zs::UiText>()), std::to_string(i + 1));
        const zs::Color bg = row->GetComponent<zs::UiImage>()->color;
        // True only for a row that is fully opaque in the line colour; of three rows that has to
        // be the middle one.
        EXPECT_EQ(bg.r == Modules::colorListLine.r && bg.a == 1.0f, i == 1) << "row " << i;
    }
    EXPECT_EQ(TextOf(content->children()[2]->Find("Score")->GetComponent<zs::UiText>()), "100");
    // Avatars arrive after the rows are built. Index 2 is Dee, the last row, whose picture has its
    // own address.
    StepUntil(
        engine, [&] { return !page->listAvatarCountry.empty() && !page->listAvatarCountry[2].empty(); }, 200);
    const std::string pic = content->children()[0]->Find("Avatar")->GetComponent<zs::UiImage>()->icon;
    EXPECT_NE(engine.pictures().Find(pic), nullptr) << "the row shows its downloaded avatar";
    EXPECT_EQ(page->listAvatarCountry.size(), 3u);
    EXPECT_EQ(Rows(page->panelTopWorld)->children().size(), 2u);
    EXPECT_NE(page->panelTopWorld->Find("ScrollArea"), nullptr) << "a long list scrolls";
    EXPECT_EQ(Rows(page->panelTopMultiplayer)->children().size(), 1u);
    EXPECT_FALSE(Shown(page->panelLoadingC));
    // The run panel's opponents: the rows above the best score (150), best first.
    EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bo x"}));
    // A second download rebuilds the list from scratch.
    board.country = "Solo;Null;10\n";
    // Asks for the country list directly, without a new post. Rows added to the old ones would
    // make 4 instead of 1.
    page->GetScoreCountry();
    StepUntil(
        engine, [&] { return Rows(page->panelTopCountry)->children().size() == 1; }, 300);
    EXPECT_EQ(Rows(page->panelTopCountry)->children().size(), 1u);
}

// A reply of "Done" with a line break after it is refused like an error or an empty reply: the
// text is compared as it stands, without trimming.
TEST_F(LeaderboardPageTest, OnlyExactDoneLetsTheListsLoad) {
    for (const char* reply : {"Done\n", "Error", ""}) {
        board.postReply = reply;
        // Starts the count afresh, so that the wait for one post below means this round's post.
        board.paths.clear();
        results()->statusPost = false;
        OpenResults();
        StepUntil(
            engine, [&] { return board.Count("/PostScoreBS.php") == 1; }, 300);
        // Long enough for two of the page's one-second checks to pass without starting a download.
        Run(2.5); // the 1 s checks keep waiting
        EXPECT_FALSE(results()->statusPost) << reply;
        EXPECT_EQ(board.Count("/GetScoreCountryBS.php"), 0) << reply;
        EXPECT_TRUE(Shown(results()->panelLoadingC)) << reply;
        // Hidden again so that the next OpenResults is a real opening and posts once more.
        Modules::containAchievement->SetActive(false);
    }
}

TEST_F(LeaderboardPageTest, LeavingBeforeThePostIsAcceptedDownloadsNothing) {
    // Holds the reply back long enough for the page to be hidden between the arrival of the post
    // and its acceptance.
    board.postDelayMs = 300;
    board.country = "Ann;Null;900\n";
    OpenResults();
    StepUntil(
        engine, [&] { return board.Count("/PostScoreBS.php") == 1; }, 300);
    Modules::containAchievement->SetActive(false);
    // The condition never holds, so this only steps the engine up to its limit, giving the late
    // "Done" time to arrive and be ignored.
    StepUntil(
        engine, [] { return false; }, 120);
    EXPECT_EQ(board.Count("/GetScoreCountryBS.php"), 0);
    EXPECT_FALSE(results()->listBuilt[0]);

    // The next visit posts again and, once accepted, loads the lists; one left mid-download
    // also starts afresh.
    board.postDelayMs = 0;
    // Now the post is quick and the country download slow, so the page can be left while request 0
    // is under way.
    board.countryDelayMs = 300;
    OpenResults();
    StepUntil(engine, [&] { return results()->requesting(0); });
    Modules::containAchievement->SetActive(false);
    board.countryDelayMs = 0;
    OpenResults();
    StepUntil(engine, [&] { return results()->listBuilt[0]; });
    // The abandoned download must not leave request 0 marked as busy, or this visit would never
    // build its list.
    EXPECT_TRUE(results()->listBuilt[0]);
}

// Covers both forms of an empty ranking: the word "null" for the country and no text at all for
// multiplayer.
TEST_F(LeaderboardPageTest, AnEmptyCountryRankingKeepsItsLoadingPanel) {
    board.country = "null";
    board.multiplayer = "";
    board.world = "W1;Null;5000\n";
    OpenResults();
    PageAchievement* page = results();
    // Index 0 is the country, 1 the world and 2 multiplayer. An empty list never sets listBuilt,
    // so the end of its request is awaited instead. The count is needed too, as requesting(2) is
    // also false before that request has begun.
    StepUntil(engine, [&] {
        return page->listBuilt[1] && board.Count("/GetDataMultiplayerBS.php") == 1 && !page->requesting(0) &&
               !page->requesting(2);
    });
    EXPECT_FALSE(page->listBuilt[0]);
    EXPECT_TRUE(Shown(page->panelLoadingC));
    // With no rows to show, the multiplayer list is not even created.
    EXPECT_EQ(page->panelTopMultiplayer, nullptr);
    // W1's 5000 is above the best score of 150 but comes from the world list, and it adds no
    // opponent.
    EXPECT_TRUE(Modules::fbHighScore.empty());
}
