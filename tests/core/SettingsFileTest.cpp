// The desktop settings file: good values apply, bad lines are named and skipped, odd files
// give the defaults, and the command line wins over the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/SettingsFile.h"

namespace fs = std::filesystem;

TEST(SettingsFile, LinesApplyOrAreNamedAndSkipped) {
    struct Case {
        const char* text;
        size_t warnings;
        const char* firstWarning; // part of the first warning, "" = none expected
    };
    const Case cases[] = {
        {"width = 800\nheight=600\nfullscreen = true\nvsync = off\nframe_cap = 144\nstore = none\nads = sample\n"
         "server = https://scores.example.org/\naudio_device = USB Audio\nx = 10\ny = center\ntext_size = 1.25\n",
         0, ""},
        {"text_size = 2\n", 1, "text_size: '2'"},
        {"# only a comment\n\n   \n[window]\n", 0, ""},
        {"colour = blue\n", 1, "t.ini:1: unknown key 'colour'"},
        {"width = 800\nwidth = huge\n", 1, "t.ini:2: width: 'huge'"},
        {"frame_cap = 75\n", 1, "frame_cap: '75'"},
        {"server = ftp://x.org/\n", 1, "server: 'ftp://x.org/'"},
        {"just words\n", 1, "t.ini:1: 'just words' is not"},
        {"key_left = J, Left\npad_hoverboard = x\n", 0, ""},
        {"key_up = A\n", 1, "t.ini:1: key_up: 'A' already does left"},
        {"pad_back = a\n", 1, "'a' already does hoverboard"},
        {"key_jump = K\n", 1, "unknown key 'key_jump'"},
        {"key_down =\n", 1, "down needs at least one name"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        const SettingsFileResult r = ApplySettingsText(c.text, "t.ini", o);
        ASSERT_EQ(r.warnings.size(), c.warnings) << c.text;
        if (c.warnings) {
            EXPECT_NE(r.warnings[0].find(c.firstWarning), std::string::npos) << r.warnings[0];
        }
    }
    AppOptions o;
    ApplySettingsText(cases[0].text, "t.ini", o);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.height, 600);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_FALSE(o.vsync);
    EXPECT_EQ(o.frameCap, 144);
    EXPECT_EQ(o.store, "none");
    EXPECT_EQ(o.ads, "sample");
    EXPECT_EQ(o.server, "https://scores.example.org/");
    EXPECT_EQ(o.audioDevice, "USB Audio");
    EXPECT_EQ(o.windowX, 10);
    EXPECT_FALSE(o.windowY.has_value());
    EXPECT_EQ(o.textSize, 125);
    // A key moved frees its old place; a refused one changes nothing.
    AppOptions moved;
    ApplySettingsText("key_left = J\nkey_up = A, Up\nkey_right = J\n", "t.ini", moved);
    EXPECT_EQ(moved.controls.MoveOf(zs::Device::Keyboard, "j"), zs::Move::Left);
    EXPECT_EQ(moved.controls.MoveOf(zs::Device::Keyboard, "A"), zs::Move::Up);
    EXPECT_EQ(moved.controls.Names(zs::Move::Right, zs::Device::Keyboard), (std::vector<std::string>{"Right", "D"}));
    EXPECT_EQ(moved.controls.Hint(zs::Move::Up, zs::Device::Keyboard), "A");
    EXPECT_EQ(moved.controls.Hint(zs::Move::Hoverboard, zs::Device::Controller), "A");
    // A bad value keeps what was there before it.
    AppOptions kept;
    ApplySettingsText("width = 700\nwidth = 5\n", "t.ini", kept);
    EXPECT_EQ(kept.width, 700);
}

TEST(SettingsFile, MissingEmptyBinaryAndEnormousFilesGiveTheDefaultsAndDamageIsKeptAside) {
    const fs::path dir = fs::temp_directory_path() / ("zs-settings-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "zanthor-squad-run/settings.ini").string();
    AppOptions o;
    // Missing: written with its comments, which read back as nothing but defaults.
    SettingsFileResult r = LoadSettingsFile(path, o, true);
    EXPECT_TRUE(r.created);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_TRUE(ApplySettingsText(DefaultSettingsText(), "d", o).warnings.empty());
    EXPECT_EQ(o.width, AppOptions{}.width);
    // Binary or enormous: damage (a crash mid-write leaves zeros), kept aside whole beside
    // a fresh file; the same file asked for again is the fresh one, read without a word.
    struct Case {
        std::string bytes;
        bool damaged;
    };
    const Case cases[] = {{"", false},
                          {std::string("\x7f" "ELF\0\0\x01\nwidth\0=9\n", 14), true},
                          {std::string(16, '\0'), true},
                          {std::string(200 * 1024, 'w'), true}};
    for (const Case& c : cases) {
        fs::remove(path + ".bad");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        AppOptions d;
        r = LoadSettingsFile(path, d, true);
        EXPECT_EQ(r.created, c.damaged) << c.bytes.size();
        EXPECT_EQ(!r.warnings.empty(), c.damaged) << c.bytes.size();
        EXPECT_EQ(d.width, AppOptions{}.width);
        EXPECT_EQ(d.store, AppOptions{}.store);
        if (!c.damaged) continue;
        EXPECT_NE(r.warnings[0].find("kept it as " + path + ".bad"), std::string::npos) << r.warnings[0];
        std::ifstream aside(path + ".bad", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>()), c.bytes);
        std::ifstream fresh(path, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(fresh)), std::istreambuf_iterator<char>()),
                  DefaultSettingsText());
        EXPECT_TRUE(LoadSettingsFile(path, d, true).warnings.empty());
    }
    // A folder where the file should be is no file of ours: left alone, the defaults hold.
    fs::remove(path);
    fs::create_directory(path);
    r = LoadSettingsFile(path, o, true);
    EXPECT_FALSE(r.created);
    EXPECT_EQ(r.warnings.size(), 1u);
    EXPECT_TRUE(fs::is_directory(path));
    fs::remove_all(dir);
}

TEST(SettingsFile, CommandLineOverFileOverDefaults) {
    AppOptions base;
    ApplySettingsText("width = 800\nstore = none\nvsync = false\ntext_size = 1.5\n", "t.ini", base);
    const ParseResult p = ParseCommandLine({"--width", "1024", "--text-size", "1.0"}, base);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.options.width, 1024);   // the command line
    EXPECT_EQ(p.options.store, "none"); // the file
    EXPECT_FALSE(p.options.vsync);
    EXPECT_EQ(p.options.height, 960);   // the default
    EXPECT_EQ(p.options.textSize, 100); // the command line over the file's 1.5
    EXPECT_FALSE(ParseCommandLine({"--text-size", "1.3"}).ok());
}

// The game's own writes (the dialog's remaps and switches) keep the player's lines and
// comments, replace a key's line rather than adding another, and read back as written.
TEST(SettingsFile, SavedValuesReplaceTheirLineAndKeepTheRest) {
    const fs::path dir = fs::temp_directory_path() / ("zs-settings-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string path = (dir / "settings.ini").string();
    std::string why;
    ASSERT_TRUE(SaveSettingsValue(path, "key_left", "J", why)) << why; // missing: the commented defaults first
    {
        std::ofstream add(path, std::ios::app);
        add << "width = 700\n";
    }
    ASSERT_TRUE(SaveSettingsValue(path, "key_left", "K", why)) << why;
    ASSERT_TRUE(SaveSettingsValue(path, "colour_safe", "true", why)) << why;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("key_left = J"), std::string::npos);
    EXPECT_EQ(text.find("key_left = K"), text.rfind("key_left = K")); // once
    EXPECT_NE(text.find("# key_left = Left, A"), std::string::npos); // the comment stays
    AppOptions o;
    const SettingsFileResult r = LoadSettingsFile(path, o, false);
    EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
    EXPECT_EQ(o.controls.MoveOf(zs::Device::Keyboard, "K"), zs::Move::Left);
    EXPECT_TRUE(o.colourSafe);
    EXPECT_EQ(o.width, 700);
    // Damaged before the save: kept aside, the value lands in a fresh file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8, '\0');
    ASSERT_TRUE(SaveSettingsValue(path, "colour_safe", "true", why)) << why;
    EXPECT_EQ(fs::file_size(path + ".bad"), 8u);
    AppOptions fresh;
    EXPECT_TRUE(LoadSettingsFile(path, fresh, false).warnings.empty());
    EXPECT_TRUE(fresh.colourSafe);
    // A settings file linked from elsewhere: the file it names is rewritten, the link stays.
    const std::string kept = (dir / "kept.ini").string(), linked = (dir / "linked.ini").string();
    std::ofstream(kept) << "width = 640\n";
    fs::create_symlink(kept, linked);
    ASSERT_TRUE(SaveSettingsValue(linked, "height", "480", why)) << why;
    EXPECT_TRUE(fs::is_symlink(linked));
    AppOptions viaLink;
    LoadSettingsFile(kept, viaLink, false);
    EXPECT_EQ(viaLink.width, 640);
    EXPECT_EQ(viaLink.height, 480);
    fs::remove_all(dir);
}
