// Damaged copies of the authored data: each stops the start with the fault's file, line,
// entry and reason, before any save is opened or anything is built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FileText.h"

#include "app/Game.h"
#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

namespace fs = std::filesystem;

namespace {
using test::ReadAll;

// Each test works on its own damaged copy of the data. The process id in the folder's name keeps
// test processes that run at the same time from deleting each other's copy.
struct ContentFaults : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("zs_content_" + std::to_string(::getpid()));
    void SetUp() override { Modules::ResetToDefaults(); }
    void TearDown() override {
        // The settings outlive the test, so the path is cleared before its folder goes; a later
        // test would otherwise look for its data in a folder that is gone.
        GameSettings::Get().contentDir.clear();
        fs::remove_all(dir);
    }
    // A fresh copy of the shipped data.
    void Copy() {
        // The old copy goes first: it still holds the previous case's damage, and a copy without
        // an overwrite option fails on files that already exist.
        fs::remove_all(dir);
        fs::copy(ZANTHOR_DATA_DIR, dir, fs::copy_options::recursive);
    }
    // Starts a game on the damaged copy, expects the start to fail, and returns the error text for
    // the caller to search.
    std::string Start() {
        // The engine keeps to this clock by address, so the clock is declared first and destroyed
        // last.
        zs::SimClock clock;
        zs::Engine engine(&clock);
        GameSettings::Get().contentDir = dir.string();
        AppOptions o;
        // Inside the copy, so one removal clears both, and the check below can tell whether the
        // start got as far as opening a save.
        o.dataDir = (dir / "saves").string(); // never the player's folder
        Game game(engine, o);
        std::string error;
        EXPECT_FALSE(game.Start(error));
        EXPECT_FALSE(fs::exists(dir / "saves" / "prefs.db")) << "a save was opened";
        return error;
    }
};
} // namespace

// Each case makes one change to a fresh copy, works out the line it falls on, and looks for the
// full location and reason in the error.
TEST_F(ContentFaults, EachDamageStopsTheStartNamingFileLineEntryAndReason) {
    struct Case {
        const char* file;
        std::string from, to; // the first `from` becomes `to`; from "" means the whole file
        std::string expect;   // after "<dir>/<file>:<line>: ", the line being that of the change
        bool remove = false;
    };
    // Most number patterns end in a space so that they match the whole value: "fieldOfView 60 "
    // can't match the start of a longer number. A pattern that no longer occurs in the shipped
    // data fails the case at once instead of testing an undamaged file.
    const Case cases[] = {
        {"characters/001.txt", "", "", "0: file: cannot be read", true},
        {"characters/001.txt", "tune speedJumpNormal 9 ", "tune speedJumpNormal 9x ",
         "speedJumpNormal: '9x' is not a number"},
        {"characters/001.txt", "tune jumpRocketHeight 20 ", "tune jumpRocketHeight 2000 ",
         "jumpRocketHeight: value 2000 is out of range (above 0 and at most 500)"},
        {"characters/001.txt", "clip aniCallSkis summonBoard 0.5 once", "clip aniCallSkiz summonBoard 0.5 once",
         "aniCallSkiz: unknown clip field"},
        {"camera.txt", "menuMoveDuration 1.2 ", "menuMoveDuration 1e30 ",
         "menuMoveDuration: value 1e30 is out of range (above 0 and at most 10)"},
        {"camera.txt", "fieldOfView 60 ", "fieldOfVision 60 ", "fieldOfVision: unknown entry"},
        {"items.txt", "magnet magnet 10 0.5 0.3", "magnet magnet ten 0.5 0.3",
         "model Magnet: magnet radius: 'ten' is not a number"},
        {"items.txt", "model Rocket", "model Rockets",
         "model: 'Rockets' is not one of Skis, ShoeLeftFront, ShoeRightFront, "
         "ShoeLeftBack, ShoeRightBack, Magnet, Rocket, Cable"},
        {"audio/clips.txt", "audioButton blip wave=square f0=900", "audioButton blip wave=square f0=90000",
         "audioButton: f0: value 90000 is out of range (20 to 20000)"},
        {"audio/clips.txt", "audioButton blip wave=square f0=900", "audioButton blip wave=square freq=900",
         "audioButton: unknown key 'freq' for a blip"},
        {"MultiLanguageData.tsv", "Settings\tSettings\t", "Settings\t",
         "Settings: has 10 texts for 11 languages; the missing ones show empty"},
        {"track/tuning.txt", "", "", "1: file: holds no entries"},
        {"store/catalogue.txt", "4  | zsr.keys.300 ", "4  | zsr.keys.300 | extra ",
         "4: expected 6 fields separated by '|', found 7"},
        {"fonts.txt", "font EN A ", "font EN C ", "font EN C: 'C' is not one of A, B"},
        {"fonts.txt", "font RU B ", "font EN B ", "font EN B: given twice"},
        {"fonts.txt", "font JP B NotoSansCJK-Regular.ttc:0", "font JP B NotoSansCJK-Regular.ttc:x",
         "NotoSansCJK-Regular.ttc:x: 'x' is not a whole number"},
        {"fonts.txt", "fallback DejaVuSans.ttf", "fallbak DejaVuSans.ttf",
         "fallbak: unknown entry (search, font or fallback)"},
        {"track/tuning.txt", "",
         "\xEF\xBB\xBF"
         "maxShowTerrainFront 6\r\n",
         "1: maxShowTerrainBack: missing"},
    };
    for (const auto& c : cases) {
        Copy();
        const fs::path file = dir / c.file;
        // Zero means that no line is worked out; the expected text then brings its own number,
        // such as "0: file: cannot be read" for a removed file.
        int line = 0;
        if (c.remove) {
            fs::remove(file);
        } else if (c.from.empty()) {
            // Binary mode writes the bytes as given, so the last case really has a byte order mark
            // and a CRLF ending. Its single entry must still be understood, leaving
            // maxShowTerrainBack as the one reported missing.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.to;
        } else {
            std::string text = ReadAll(file);
            const size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.file << ": " << c.from;
            line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
            text.replace(at, c.from.size(), c.to);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        }
        const std::string expect = file.string() + ":" + (line ? std::to_string(line) + ": " : "") + c.expect;
        const std::string error = Start();
        // A search rather than equality, as the error may hold more than this one fault.
        EXPECT_NE(error.find(expect), std::string::npos) << "expected: " << expect << "\ngot: " << error;
    }
}

// The missing recipe of a sound the game plays, and a roster without its first character.
TEST_F(ContentFaults, RequiredEntriesLeftOutAreNamed) {
    Copy();
    std::string clips = ReadAll(dir / "audio/clips.txt");
    // The erase stops short of the newline, so the entry leaves an empty line and the lines after
    // it keep their numbers.
    const size_t at = clips.find("audioButton ");
    clips.erase(at, clips.find('\n', at) - at);
    std::ofstream(dir / "audio/clips.txt", std::ios::binary | std::ios::trunc) << clips;
    // One rename makes two faults: 001.txt is missing, and 002.txt holds a character whose code
    // doesn't fit its name.
    fs::rename(dir / "characters/001.txt", dir / "characters/002.txt");
    // A single start has to report the faults of both the sound and the character files, so
    // loading can't stop at the first one.
    const std::string error = Start();
    EXPECT_NE(error.find("clips.txt:"), std::string::npos) << error;
    EXPECT_NE(error.find(": audioButton: no recipe"), std::string::npos) << error;
    EXPECT_NE(error.find("characters/001.txt:0: file: cannot be read"), std::string::npos) << error;
    EXPECT_NE(error.find("characters/002.txt:"), std::string::npos) << error; // code 001 in a file named 002
}
