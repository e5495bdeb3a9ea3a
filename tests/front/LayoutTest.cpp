// The interface laid out in real windows: the game's layout tour walks its main screens in
// portrait and landscape windows, resized while a run goes on, and at each text size writes
// where every button and text lies. Every reachable button must lie inside the window and
// apart from the others; every text of the screen's page must keep its letters inside the
// window, its box and its button, and off the other texts and buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>


namespace fs = std::filesystem;

namespace {
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool Inside(const Box& o, float slack) const {
        return x >= o.x - slack && y >= o.y - slack && x + w <= o.x + o.w + slack && y + h <= o.y + o.h + slack;
    }
    bool Overlaps(const Box& o, float slack) const {
        const float ix = std::min(x + w, o.x + o.w) - std::max(x, o.x);
        const float iy = std::min(y + h, o.y + o.h) - std::max(y, o.y);
        return ix > slack && iy > slack;
    }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x << ", " << b.y << " " << b.w << "x" << b.h << ")";
}

struct Placed {
    std::string name;
    Box box, letters, owner;
    bool reachable = false, cover = false, page = false, onButton = false;
};

struct Screen {
    Box window;
    std::vector<Placed> buttons, texts;
};

Screen Read(const fs::path& file) {
    Screen s;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string kind;
        l >> kind;
        Placed p;
        if (kind == "screen") {
            l >> s.window.w >> s.window.h;
        } else if (kind == "button") {
            l >> p.name >> p.box.x >> p.box.y >> p.box.w >> p.box.h >> p.reachable >> p.cover;
            s.buttons.push_back(p);
        } else if (kind == "text") {
            l >> p.name >> p.page >> p.box.x >> p.box.y >> p.box.w >> p.box.h >> p.letters.x >> p.letters.y >> p.letters.w >>
                p.letters.h;
            std::string owner;
            if (l >> owner >> p.owner.x >> p.owner.y >> p.owner.w >> p.owner.h) p.onButton = true;
            s.texts.push_back(p);
        }
    }
    return s;
}

// Faults of one screen, one a line (empty when it is laid out well).
std::string Faults(const Screen& s) {
    std::ostringstream f;
    std::vector<const Placed*> live;
    for (const Placed& b : s.buttons)
        if (b.reachable && !b.cover) live.push_back(&b);
    for (size_t i = 0; i < live.size(); ++i) {
        if (!live[i]->box.Inside(s.window, 1.0f)) f << "button " << live[i]->name << " " << live[i]->box << " leaves the window\n";
        for (size_t j = i + 1; j < live.size(); ++j)
            if (live[i]->box.Overlaps(live[j]->box, 1.0f))
                f << "buttons " << live[i]->name << " and " << live[j]->name << " overlap\n";
    }
    std::vector<const Placed*> texts;
    for (const Placed& t : s.texts)
        if (t.page) texts.push_back(&t);
    for (size_t i = 0; i < texts.size(); ++i) {
        const Placed& t = *texts[i];
        if (!t.letters.Inside(s.window, 1.0f)) f << "text " << t.name << " " << t.letters << " leaves the window\n";
        if (!t.letters.Inside(t.box, 1.0f)) f << "text " << t.name << " " << t.letters << " spills out of its box " << t.box << "\n";
        if (t.onButton && !t.letters.Inside(t.owner, 1.0f))
            f << "text " << t.name << " " << t.letters << " spills off its button " << t.owner << "\n";
        for (const Placed* b : live)
            if (!(t.onButton && b->box.Inside(t.owner, 0.5f) && t.owner.Inside(b->box, 0.5f)) && t.letters.Overlaps(b->box, 2.0f))
                f << "text " << t.name << " " << t.letters << " lies over the button " << b->name << "\n";
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (t.letters.Overlaps(texts[j]->letters, 2.0f))
                f << "texts " << t.name << " " << t.letters << " and " << texts[j]->name << " " << texts[j]->letters << " overlap\n";
    }
    return f.str();
}

// The width a PNG's header gives (0 when the file is no PNG).
int PngWidth(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return 0;
    return (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
}

struct Sizes {
    int w, h;         // the window at the start
    int rw, rh;       // the size it is given while the run goes on
    const char* lang; // the system's language at the first start (the game's language then)
};
std::string Tag(const Sizes& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
void PrintTo(const Sizes& s, std::ostream* os) { *os << Tag(s) << " resized to " << s.rw << "x" << s.rh << " in " << s.lang; }

// The screens every tour reaches, and the text sizes each is drawn at.
const char* const kScreens[] = {"daily", "menu", "settings", "spin", "free", "gift", "hud", "hud_resized", "results", "menu_resized"};
const char* const kTextSizes[] = {"100", "125", "150"};

class Layout : public ::testing::TestWithParam<Sizes> {};

TEST_P(Layout, EveryScreenFitsItsWindowAtEveryTextSize) {
    const Sizes sz = GetParam();
    // Beside the game in the build folder, where a reader can look at the pictures.
    const fs::path out = fs::path(ZANTHOR_BIN).parent_path() / "layout-shots" / Tag(sz);
    const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string saves = tmp + "/zs_layout_" + std::to_string(getpid()) + "_" + Tag(sz);
    fs::remove_all(out);
    fs::create_directories(out);
    fs::remove_all(saves);
    const std::string cmd = "xvfb-run -a -n " + std::to_string(100 + (getpid() * 7 + sz.w) % 800) +
                            " -s '-screen 0 1920x1920x24' env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy LANG=" + sz.lang +
                            " LC_ALL=" + sz.lang + " LANGUAGE= " +
                            std::string(ZANTHOR_BIN) + " --data-dir " + saves + " --offline --first-run-pages off --width " +
                            std::to_string(sz.w) + " --height " + std::to_string(sz.h) + " --layout-resize " +
                            std::to_string(sz.rw) + "x" + std::to_string(sz.rh) + " --layout-tour " + out.string() + " 2>&1";
    std::string log;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buf[512];
    while (fgets(buf, sizeof buf, p)) log += buf;
    const int status = pclose(p);
    fs::remove_all(saves);
    ASSERT_EQ(status, 0) << log;
    for (const char* screen : kScreens)
        for (const char* size : kTextSizes) {
            const std::string name = std::string(screen) + "_" + size;
            const Screen s = Read(out / (name + ".txt"));
            // The window is resized on the run's HUD; the results page and the menu after it
            // come at the new size.
            const bool resized = std::string(screen).find("resized") != std::string::npos || std::string(screen) == "results";
            EXPECT_EQ(s.window.w, resized ? sz.rw : sz.w) << name;
            EXPECT_EQ(s.window.h, resized ? sz.rh : sz.h) << name;
            EXPECT_GE(s.buttons.size(), 1u) << name;
            EXPECT_GE(s.texts.size(), 1u) << name;
            EXPECT_EQ(Faults(s), "") << name << " at " << Tag(sz);
            EXPECT_EQ(PngWidth(out / (name + ".png")), static_cast<int>(s.window.w)) << name;
        }
}

// Portrait phones and landscape desktops, each resized to another shape mid-run, each in a
// language of its own (long German and Russian words, Japanese and Arabic scripts).
INSTANTIATE_TEST_SUITE_P(Windows, Layout,
                         ::testing::Values(Sizes{540, 960, 1280, 720, "C.UTF-8"}, Sizes{720, 1280, 1920, 1080, "de_DE.UTF-8"},
                                           Sizes{1080, 1920, 540, 960, "ja_JP.UTF-8"}, Sizes{1280, 720, 720, 1280, "ru_RU.UTF-8"},
                                           Sizes{1920, 1080, 1080, 1920, "ar_SA.UTF-8"}),
                         [](const auto& info) { return Tag(info.param); });

// The check itself: a button off the window, two buttons on one place, a text off its button.
TEST(LayoutCheck, NamesEachKindOfFault) {
    Screen s;
    s.window = {0, 0, 100, 100};
    Placed a{"A", {10, 10, 30, 20}, {}, {}, true, false, false, false};
    Placed b{"B", {30, 15, 30, 20}, {}, {}, true, false, false, false};
    Placed hidden{"Hidden", {30, 15, 30, 20}, {}, {}, false, false, false, false};
    Placed off{"Off", {90, 80, 30, 10}, {}, {}, true, false, false, false};
    Placed shade{"Shade", {-100, -100, 400, 400}, {}, {}, true, true, false, false};
    s.buttons = {a, b, hidden, off, shade};
    Placed t{"T", {10, 10, 30, 20}, {12, 12, 40, 10}, {10, 10, 30, 20}, false, false, true, true};
    s.texts = {t};
    const std::string f = Faults(s);
    EXPECT_NE(f.find("buttons A and B overlap"), std::string::npos) << f;
    EXPECT_NE(f.find("button Off"), std::string::npos) << f;
    EXPECT_NE(f.find("text T (12, 12 40x10) spills out of its box"), std::string::npos) << f;
    EXPECT_NE(f.find("spills off its button"), std::string::npos) << f;
    EXPECT_EQ(f.find("Hidden"), std::string::npos) << f;
    EXPECT_EQ(f.find("Shade"), std::string::npos) << f;
}
} // namespace
