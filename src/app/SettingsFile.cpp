/*
 * Turns the text of settings.ini into values in AppOptions and writes single values back into it.
 * LoadSettingsFile reads the file within a size limit and hands sound text to ApplySettingsText; a
 * damaged file is moved aside first and a commented default takes its place. ApplySettingsText
 * works line by line and leaves an option as the caller set it when the value is refused, so the
 * defaults must be in place before the call. SaveSettingsValue edits the existing lines and, like
 * the loader, writes through WriteSettings. Problems travel back as warnings or an error string.
 */
#include "app/SettingsFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "engine/Log.h"
#include "persistence/Files.h"

namespace fs = std::filesystem;

namespace {
// Larger than any settings file a person writes: such a file is not read at all.
constexpr std::uintmax_t kMaxBytes = 64 * 1024;

std::string Trim(const std::string& s) {
    // The carriage return counts as blank because getline leaves it on lines with Windows endings.
    // "  a b \r" gives a = 2 and a last kept index of 4, so three characters, "a b".
    const size_t a = s.find_first_not_of(" \t\r");
    // A blank line has no first character to keep, and substr would throw on npos.
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}
bool Int(const std::string& v, long lo, long hi, long& out) {
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    // The whole value must be the number: "540px" stops at 'p' and is refused. Empty text needs
    // its own test, since strtol then returns 0 with end already at the terminator. out keeps its
    // old value on refusal.
    if (v.empty() || errno || *end || n < lo || n > hi) return false;
    out = n;
    return true;
}
bool Bool(const std::string& v, bool& out) {
    // The result says whether the word was recognised, while out carries its meaning, so "off"
    // returns true with out false. The words are matched in lower case.
    if (v == "true" || v == "on" || v == "yes" || v == "1") return out = true, true;
    if (v == "false" || v == "off" || v == "no" || v == "0") return out = false, true;
    return false;
}
// "key_left" / "pad_hoverboard": a move on the keyboard or on a controller.
std::optional<std::pair<zs::Move, zs::Device>> ControlKey(const std::string& key) {
    zs::Device d;
    // Both prefixes are four characters long, which the substr(4) below relies on.
    if (key.rfind("key_", 0) == 0) d = zs::Device::Keyboard;
    else if (key.rfind("pad_", 0) == 0) d = zs::Device::Controller;
    else return std::nullopt;
    // Comparing against MoveName for each value below Count lets a newly added move be configured
    // without a change here.
    for (int m = 0; m < static_cast<int>(zs::Move::Count); ++m)
        if (key.substr(4) == zs::Controls::MoveName(static_cast<zs::Move>(m))) return std::make_pair(static_cast<zs::Move>(m), d);
    return std::nullopt;
}
} // namespace

std::string ControllerDbPath() {
    const std::string settings = SettingsFilePath();
    // The +1 keeps the slash, so ".../zanthor-squad-run/settings.ini" becomes
    // ".../zanthor-squad-run/gamecontrollerdb.txt".
    return settings.substr(0, settings.rfind('/') + 1) + "gamecontrollerdb.txt";
}

std::string SettingsFilePath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, as it would make the file's place depend on the
    // directory the game was started from.
    if (xdg && *xdg == '/') base = xdg;
    else {
        const char* home = std::getenv("HOME");
        // With HOME unset or empty the path falls back to .config under the working directory.
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/zanthor-squad-run/settings.ini";
}

std::string DefaultSettingsText() {
    // Each setting stands commented out, so a fresh file changes no option. The names must match
    // the keys ApplySettingsText accepts, and SaveSettingsValue finds these lines to put a
    // player's value beside its explanation.
    return "# Zanthor Squad Run: desktop settings. One \"key = value\" a line; '#' starts a comment.\n"
           "# A line the game cannot use is named in its log and skipped. Options given on the\n"
           "# command line win over this file. Remove a line (or the file) for the default.\n"
           "\n"
           "# Window size in pixels (64 ... 16384) and position (x, y; \"center\" = the system's choice).\n"
           "# width = 540\n"
           "# height = 960\n"
           "# x = center\n"
           "# y = center\n"
           "# Start fullscreen (F11 toggles): true or false.\n"
           "# fullscreen = false\n"
           "# Wait for the display between frames: true or false.\n"
           "# vsync = true\n"
           "# Frames a second at most: off, 30, 60, 120, 144 or display.\n"
           "# frame_cap = off\n"
           "# The interface's text size: 1.0, 1.25 or 1.5 (also in the game's settings; this line,\n"
           "# when present, sets it at each start).\n"
           "# text_size = 1.0\n"
           "# Audio output device by name; empty = the system's default.\n"
           "# audio_device =\n"
           "# The game's web service (http:// or https://); empty = the game's own on this computer.\n"
           "# server =\n"
           "# Store: test (a confirmation marked as a test, no payment) or none (buying is off).\n"
           "# store = test\n"
           "# Ads: noad (rewarded videos grant at once) or sample (sample pages).\n"
           "# ads = noad\n"
           "# Colours chosen to stay apart for colour-blind players, with marks on the obstacles:\n"
           "# true or false (the settings dialog switches it too).\n"
           "# colour_safe = false\n"
           "# Pause the run when the game controller is unplugged: true or false.\n"
           "# pause_on_pad_loss = true\n"
           "\n"
           "# Controls: the keys (key_...) and controller buttons (pad_...) of each move, a comma\n"
           "# between names. Keys by their names (Up, W, Space, Escape, ...), buttons as a, b, x, y,\n"
           "# back, start, leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright. A name another\n"
           "# move has is refused. More controllers: SDL_GAMECONTROLLERCONFIG, or mappings in\n"
           "# gamecontrollerdb.txt beside this file.\n"
           "# key_up = Up, W\n"
           "# key_down = Down, S\n"
           "# key_left = Left, A\n"
           "# key_right = Right, D\n"
           "# key_hoverboard = Space\n"
           "# key_back = Escape, Backspace, AC Back\n"
           "# pad_up = dpup\n"
           "# pad_down = dpdown\n"
           "# pad_left = dpleft\n"
           "# pad_right = dpright\n"
           "# pad_hoverboard = a\n"
           "# pad_back = b, start\n";
}

SettingsFileResult ApplySettingsText(const std::string& text, const std::string& name, AppOptions& o) {
    SettingsFileResult r;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before anything is skipped, so the number in a warning matches what an editor
        // shows.
        ++lineNo;
        // Only records the warning; each caller must itself make sure the value is not applied.
        auto bad = [&](const std::string& why) { r.warnings.push_back(name + ":" + std::to_string(lineNo) + ": " + why); };
        if (raw.find('\0') != std::string::npos) {
            bad("not text, skipped");
            continue;
        }
        const std::string line = Trim(raw);
        // Section headers in brackets are passed over without a warning, so keys mean the same
        // under any heading.
        if (line.empty() || line[0] == '#' || line[0] == ';' || line[0] == '[') continue;
        // The first equals sign splits the line, so a value may contain more of them: "a = b=c"
        // gives key "a" and value "b=c".
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            bad("'" + line.substr(0, 40) + "' is not \"key = value\", skipped");
            continue;
        }
        const std::string key = Trim(line.substr(0, eq)), v = Trim(line.substr(eq + 1));
        long n = 0;
        bool b = false;
        if (key == "width" || key == "height") {
            if (!Int(v, 64, 16384, n)) bad(key + ": '" + v + "' is not a size between 64 and 16384");
            else (key == "width" ? o.width : o.height) = static_cast<int>(n);
        } else if (key == "x" || key == "y") {
            // Clearing the optional is what stands for "center"; a number fills it. Each axis is
            // set on its own.
            if (v == "center") (key == "x" ? o.windowX : o.windowY).reset();
            else if (!Int(v, -32768, 32767, n)) bad(key + ": '" + v + "' is not a position or center");
            else (key == "x" ? o.windowX : o.windowY) = static_cast<int>(n);
        } else if (key == "fullscreen" || key == "vsync") {
            if (!Bool(v, b)) bad(key + ": '" + v + "' is not true or false");
            else (key == "fullscreen" ? o.fullscreen : o.vsync) = b;
        } else if (key == "colour_safe" || key == "pause_on_pad_loss") {
            if (!Bool(v, b)) bad(key + ": '" + v + "' is not true or false");
            else (key == "colour_safe" ? o.colourSafe : o.pauseOnPadLoss) = b;
        } else if (key == "frame_cap") {
            // Two values are special: 0 means no cap, and -1 is replaced by the display's own rate
            // once the window is open.
            if (v == "off") o.frameCap = 0;
            else if (v == "display") o.frameCap = -1;
            else if (v == "30" || v == "60" || v == "120" || v == "144") o.frameCap = std::atoi(v.c_str());
            else bad("frame_cap: '" + v + "' is not off, 30, 60, 120, 144 or display");
        } else if (key == "text_size") {
            if (const std::optional<int> size = ParseTextSize(v)) o.textSize = size;
            else bad("text_size: '" + v + "' is not 1.0, 1.25 or 1.5");
        } else if (key == "audio_device") {
            o.audioDevice = v;
        } else if (key == "server") {
            const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
            if (!v.empty() && (!web || v.size() <= 8 || v.find_first_of(" \t") != std::string::npos))
                bad("server: '" + v + "' is not an http:// or https:// address");
            else o.server = v;
        } else if (key == "store") {
            if (v != "test" && v != "none") bad("store: '" + v + "' is not test or none");
            else o.store = v;
        } else if (key == "ads") {
            if (v != "noad" && v != "sample") bad("ads: '" + v + "' is not noad or sample");
            else o.ads = v;
        } else if (const std::optional<std::pair<zs::Move, zs::Device>> control = ControlKey(key)) {
            std::string why;
            // Bind makes the change itself and fills why when it refuses the names.
            if (!o.controls.Bind(control->first, control->second, zs::SplitNames(v), why))
                bad(key + ": " + why + "; the move keeps its keys");
        } else {
            bad("unknown key '" + key.substr(0, 40) + "', skipped");
        }
    }
    return r;
}

namespace {
// A settings file is text a person edits: one with NUL bytes (what a crash mid-write can
// leave) or far past any such size is damage, not a choice of the player. "" when sound.
std::string Damage(zs::files::ReadResult read, const std::string& text) {
    // Size is tested first because such a file is judged by the read result alone, without looking
    // at text.
    if (read == zs::files::ReadResult::TooLarge) return "too large for a settings file";
    if (read == zs::files::ReadResult::Ok && text.find('\0') != std::string::npos) return "not text";
    return "";
}

// The file a link names is the one rewritten, so a settings file kept elsewhere and linked
// here stays where the player keeps it.
std::string WriteTarget(const std::string& path) {
    if (!zs::files::IsLink(path)) return path;
    // With an error code, canonical reports a link whose target is gone instead of throwing; the
    // link's own path is then the target.
    std::error_code ec;
    const fs::path real = fs::canonical(path, ec);
    return ec ? path : real.string();
}

bool WriteSettings(const std::string& path, const std::string& text, std::string& error) {
    // On a first start the settings directory may not exist yet, so it is made before the write.
    if (!zs::files::EnsureDir(zs::files::DirOf(path), error)) return false;
    return zs::files::WriteFileAtomic(WriteTarget(path), text, error);
}
} // namespace

SettingsFileResult LoadSettingsFile(const std::string& path, AppOptions& o, bool createWhenMissing) {
    SettingsFileResult r;
    std::string text, why;
    const zs::files::ReadResult read = zs::files::ReadRegularFile(path, kMaxBytes, text, why);
    // An empty file also goes this way: it has no lines, so options stay as they were and the file
    // is not rewritten.
    if (read == zs::files::ReadResult::Ok && Damage(read, text).empty()) return ApplySettingsText(text, path, o);
    // Something that is not a regular file, or cannot be read, is left untouched, because its
    // contents are unknown.
    if (read == zs::files::ReadResult::NotRegular || read == zs::files::ReadResult::Failed) {
        r.warnings.push_back(path + ": not a readable file (" + why + "); the defaults hold");
        return r;
    }
    std::string note;
    if (read != zs::files::ReadResult::Missing) {
        // Kept whole beside the new file, so the player can take back what is in it.
        const std::string damage = Damage(read, text);
        const std::string aside = zs::files::MoveAside(path, why);
        // If the damaged file cannot be moved, nothing is written, so the player's only copy is
        // not replaced.
        if (aside.empty()) {
            r.warnings.push_back(path + ": " + damage + " and " + why + "; the defaults hold");
            return r;
        }
        note = path + ": " + damage + "; kept it as " + aside + ", the defaults hold";
        r.warnings.push_back(note);
    }
    // createWhenMissing governs a missing file alone. After a damaged one was moved aside, note is
    // filled and a fresh file is written even when the flag is false.
    if (!createWhenMissing && note.empty()) return r;
    if (WriteSettings(path, DefaultSettingsText(), why)) r.created = true;
    else r.warnings.push_back(path + ": could not be written (" + why + "); the defaults hold");
    return r;
}

bool SaveSettingsValue(const std::string& path, const std::string& key, const std::string& value, std::string& error) {
    std::string text, why;
    const zs::files::ReadResult read = zs::files::ReadRegularFile(path, kMaxBytes, text, why);
    if (read == zs::files::ReadResult::NotRegular || read == zs::files::ReadResult::Failed) {
        error = path + ": not a settings file this game can rewrite (" + why + ")";
        return false;
    }
    if (read == zs::files::ReadResult::Missing) {
        // Starting from the full default text gives the new value its place among the
        // explanations, instead of a file with one bare line.
        text = DefaultSettingsText();
    } else if (const std::string damage = Damage(read, text); !damage.empty()) {
        const std::string aside = zs::files::MoveAside(path, why);
        if (aside.empty()) {
            error = path + ": " + damage + " and " + why;
            return false;
        }
        ZS_LOG_WARN("settings: %s: %s; kept it as %s and wrote a new one", path.c_str(), damage.c_str(), aside.c_str());
        text = DefaultSettingsText();
    }
    // The key's own line wins over its commented default; either is replaced in place.
    std::istringstream in(text);
    // Lines are kept untrimmed, so spacing and comments the player wrote survive the rewrite.
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Gives the key of a line whether it is active or commented: "# vsync = true" and "vsync =
    // false" both yield "vsync". A line without an equals sign yields an empty key.
    auto keyOf = [](std::string l) {
        l = Trim(l);
        if (!l.empty() && l[0] == '#') l = Trim(l.substr(1));
        const size_t eq = l.find('=');
        return eq == std::string::npos ? std::string() : Trim(l.substr(0, eq));
    };
    const std::string line = key + " = " + value;
    // Indexes of the first active line and the first commented one, with -1 for none.
    int own = -1, commented = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (keyOf(lines[i]) != key) continue;
        const bool isComment = Trim(lines[i]).rfind('#', 0) == 0;
        if (!isComment && own < 0) own = static_cast<int>(i);
        if (isComment && commented < 0) commented = static_cast<int>(i);
    }
    if (own >= 0) lines[static_cast<size_t>(own)] = line;
    else if (commented >= 0) lines.insert(lines.begin() + commented + 1, line);
    else lines.push_back(line);
    std::string out;
    // getline dropped the line ends, so each is put back; a last line that had none gains one.
    for (const std::string& l : lines) out += l + "\n";

    return WriteSettings(path, out, error);
}
