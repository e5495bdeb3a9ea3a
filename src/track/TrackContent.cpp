// Loading the authored track (data/track/): generator tuning, palettes, block templates and
// scenes, each checked against what the generator relies on. Builds nothing (TrackBuild.cpp).
#include "track/TrackContent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "runner/ItemInformation.h"
#include "util/DataReader.h"

using zs::Color;

namespace {
// Block codes travel in saved texts joined by ";" and through the save cipher's table.
bool ValidCode(const std::string& s) {
    // The empty test has to be explicit, because all_of over no characters is true and would let
    // an empty code through.
    if (s.empty() || s.size() > 16) return false;
    // The cast keeps isalnum defined where char is signed, since a negative value other than EOF
    // is undefined behaviour. Allowing letters and digits alone also keeps ";" out of a code, so a
    // joined list splits back into the same codes.
    return std::all_of(s.begin(), s.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
}

// ------------------------------------------------------------------ tuning

bool LoadTuning(const std::string& path, TrackTuning& t, zs::DataErrors& errors) {
    // The reader reports into the caller's `errors`, so a false return comes with its message
    // already recorded there.
    zs::DataReader r(errors);
    if (!r.Open(path)) return false;
    // Each entry ties a key in the file to a field of `t` and the range it must lie in. The two
    // maxShow counts are used again by LoadScenes to work out how many codes a scene needs, so
    // tuning has to be loaded before scenes.
    return zs::DataFields()
        .Int("maxShowTerrainFront", t.maxShowTerrainFront, zs::Range::Between(1, 30))
        .Int("maxShowTerrainBack", t.maxShowTerrainBack, zs::Range::Between(1, 30))
        .Float("numEditSpeed", t.numEditSpeed, zs::Range::Between(0.01, 500))
        .Float("pointBySpeed", t.pointBySpeed, zs::Range::Between(0.0001, 1000))
        .Float("timeChangeSpeed", t.timeChangeSpeed, zs::Range::Between(0.05, 600))
        .Float("stepSpeedMove", t.stepSpeedMove, zs::Range::Between(0.00001, 1))
        .Float("destanShowMore", t.destanShowMore, zs::Range::Between(0, 500))
        .Read(r);
}

// ------------------------------------------------------------------ palettes

bool LoadPalettes(const std::string& path, TrackContent& c, zs::DataErrors& errors) {
    zs::DataReader r(errors);
    if (!r.Open(path)) return false;
    const auto& roles = TrackPaletteRoles();
    // An empty `current` means the loop stands between palettes and accepts nothing but a header;
    // otherwise it names the palette being filled.
    std::string current;
    // Kept so that a missing role or a missing 'end' is reported at the palette's header, not at
    // the line where the lack was noticed.
    int startLine = 0;
    for (const zs::DataLine& l : r.lines()) {
        const std::string& w = l.words[0];
        if (current.empty()) {
            if (w != "palette" || l.words.size() != 2) return r.Error(l.number, w, "expected 'palette <name>'");
            current = l.words[1];
            startLine = l.number;
            // This must come before the map is indexed below, because operator[] creates the entry
            // and every palette would then look like a duplicate.
            if (c.palettes.count(current)) return r.Error(l.number, "palette " + current, "defined twice");
            // Indexing by name adds the palette with no colours yet, which is what lets the test
            // above catch a second header of the same name.
            c.palettes[current];
            continue;
        }
        if (w == "end") {
            // Completeness can be judged only at 'end', as roles may come in any order. A palette
            // that passes has a colour for every role, so painting a block for one scene and then
            // another leaves no role in the earlier scene's colour.
            for (const auto& role : roles)
                if (!c.palettes[current].count(role))
                    return r.Error(startLine, "palette " + current, "has no colour for '" + role + "'");
            current.clear();
            continue;
        }
        // A misspelt role is refused here by name; otherwise it would show up only as a missing
        // role at 'end'.
        if (std::find(roles.begin(), roles.end(), w) == roles.end())
            return r.Error(l.number, "palette " + current, "unknown colour role '" + w + "'");
        uint32_t col = 0;
        if (l.words.size() != 2 || !zs::ParseHexColor(l.words[1], col))
            return r.Error(l.number, "palette " + current, "role '" + w + "' needs a colour 0xRRGGBB");
        c.palettes[current][w] = Color::Hex(col);
    }
    // A name still held after the last line means the file ended inside a palette, whose roles
    // were never checked for completeness.
    if (!current.empty()) return r.Error(startLine, "palette " + current, "missing 'end'");
    if (c.palettes.empty()) return r.Error(r.lastLine(), "palettes", "none defined");
    return true;
}

// ------------------------------------------------------------------ blocks

struct PieceRule {
    const char* kind;
    std::vector<std::string> keys;     // allowed keys
    std::vector<std::string> required; // keys that must be given
    bool slot;                         // may carry an `or` alternative
};
// One row per piece kind. CheckPiece uses the key lists and LoadBlocks the slot flag, while
// BuildBlock picks what to build by the same kind strings, so a new kind needs a row here and a
// branch there. Coins have no slot flag: a coin line can be an alternative but cannot have one.
const std::vector<PieceRule>& PieceRules() {
    static const std::vector<PieceRule> rules = {
        {"low", {"lane", "z", "show"}, {"lane", "z"}, true},
        {"high", {"lane", "z", "show"}, {"lane", "z"}, true},
        {"full", {"lane", "z", "len", "show"}, {"lane", "z"}, true},
        {"train", {"lane", "z", "len", "speed", "ramp", "skis", "show", "far"}, {"lane", "z", "len"}, true},
        {"slow", {"lane", "z", "len", "show"}, {"lane", "z", "len"}, true},
        {"tunnel", {"z", "len"}, {"z", "len"}, false},
        {"bridge", {"z", "len"}, {"z", "len"}, false},
        {"water", {"z", "len"}, {"z", "len"}, false},
        {"ramp", {"lane", "z", "len", "h"}, {"lane", "z", "len", "h"}, false},
        {"deck", {"lane", "z", "len", "h"}, {"lane", "z", "len", "h"}, false},
        {"coins", {"lane", "z", "n", "step", "shape", "h"}, {"lane", "z", "n"}, false},
        {"item", {"lane", "z", "show", "h"}, {"lane", "z"}, true},
        {"box", {"lane", "z", "show"}, {"lane", "z"}, true},
    };
    return rules;
}

// Names an `item` line may use. Coins, bonus boxes and tunnel markers are absent because they come
// from the pieces `coins`, `box`, and `tunnel` or `bridge`.
const std::map<std::string, TypeItems>& ItemKinds() {
    static const std::map<std::string, TypeItems> kinds = {
        {"key", TypeItems::key},           {"sneaker", TypeItems::sneaker},     {"magnet", TypeItems::magnet},
        {"jetpack", TypeItems::jetpack},   {"trampoline", TypeItems::trampoline}, {"xpoint", TypeItems::xpoint},
        {"hoverboard", TypeItems::hoverboard}, {"scoreBooster", TypeItems::scoreBooster},
        {"headStart", TypeItems::headStart}, {"mysteryBox", TypeItems::mysteryBox},
        {"hoverbike", TypeItems::hoverbike}, {"balloon", TypeItems::balloon}, {"missions", TypeItems::missions},
        {"challenge", TypeItems::challenge}, {"roadBonus", TypeItems::roadBonus}, {"hearts", TypeItems::hearts},
        {"magicStick", TypeItems::magicStick}, {"crown", TypeItems::crown}, {"campanians", TypeItems::campanians},
        {"carrots", TypeItems::carrots}};
    return kinds;
}

// Checks one piece against its rule row and then against its block, stopping at the first fault.
// The block's length must already be set, which holds because LoadBlocks reads the whole header
// before any piece.
bool CheckPiece(TrackPiece& p, const TrackBlock& b, zs::DataReader& r) {
    const std::string entry = "block " + b.code + ": " + p.kind;
    const PieceRule* rule = nullptr;
    // The loop variable hides the reader `r` inside this loop only; the error calls after it use
    // the reader again.
    for (const auto& r : PieceRules())
        if (p.kind == r.kind) rule = &r;
    if (!rule) return r.Error(p.line, "block " + b.code, "unknown piece '" + p.kind + "'");
    // Every value except `shape` is proved to be a number here. TrackPiece::Num falls back to its
    // default on unreadable text, so without this pass a typing error would quietly become the
    // default in the checks below and in the built track.
    for (const auto& [k, v] : p.attr) {
        if (std::find(rule->keys.begin(), rule->keys.end(), k) == rule->keys.end())
            return r.Error(p.line, entry, "unknown key '" + k + "'");
        if (k == "shape") {
            if (v != "line" && v != "arc" && v != "roof") return r.Error(p.line, entry, "shape must be line, arc or roof");
            continue;
        }
        float f = 0;
        if (!zs::ParseNumber(v, f)) return r.Error(p.line, entry, k + "='" + v + "' is not a number");
    }
    // Required keys are tested after unknown ones, so a misspelt key is reported as itself and not
    // as the missing key it was meant to be.
    for (const auto& k : rule->required)
        if (!p.attr.count(k)) return r.Error(p.line, entry, "needs " + k + "=");
    auto num = [&](const char* k, float def) { return p.Num(k, def); };
    // Exact comparison is fine for floats here, as -1, 0 and 1 are represented exactly. BuildBlock
    // multiplies the lane by the lane spacing of 5, giving x = -5, 0 or 5.
    if (p.attr.count("lane")) {
        const float lane = num("lane", 0);
        if (lane != -1 && lane != 0 && lane != 1) return r.Error(p.line, entry, "lane must be -1, 0 or 1");
    }
    const float z = num("z", 0);
    const float len = num("len", 0);
    if (p.attr.count("len") && (len <= 0 || len > b.length))
        return r.Error(p.line, entry, "len must be above 0 and at most the block length");
    // A length is centred on z, so a piece with z=10 and len=20 covers 0 to 20 and just fits a
    // block of 20. A piece without `len` is tested as a point. The 0.001 margin absorbs float
    // rounding at the block's ends.
    const float half = p.attr.count("len") ? len * 0.5f : 0.0f;
    if (z - half < -0.001f || z + half > b.length + 0.001f)
        return r.Error(p.line, entry, "lies outside the block (z is measured from its near end, 0 to " +
                                           std::to_string(static_cast<int>(b.length)) + ")");
    // A kind that takes no `show` gets the default 100 here and passes, so the test needs no list
    // of kinds.
    const float show = num("show", 100);
    if (show < 0 || show > 100 || show != std::floor(show)) return r.Error(p.line, entry, "show must be 0 to 100");
    if (p.kind == "coins") {
        const float n = num("n", 0);
        if (n < 1 || n > 40 || n != std::floor(n)) return r.Error(p.line, entry, "n must be 1 to 40");
        // The default step of 4 has to stay equal to the one in CoinLayout, or the length tested
        // here would differ from the line that is built.
        const float step = num("step", 4);
        if (step <= 0) return r.Error(p.line, entry, "step must be above 0");
        // For coins z is the first coin, not the middle, and n coins have n - 1 gaps: 10 coins at
        // step 4 from z=10 end at 10 + 9 * 4 = 46.
        if (z + (n - 1) * step > b.length + 0.001f) return r.Error(p.line, entry, "the coin line runs past the block");
    }
    if (p.attr.count("h") && (num("h", 0) < 0 || num("h", 0) > 30)) return r.Error(p.line, entry, "h must be 0 to 30");
    if (p.kind == "train" && std::abs(num("speed", 0)) > 5) return r.Error(p.line, entry, "speed must be -5 to 5");
    // MakeBarrier puts a ramp 10 units long directly before the train's near end. A train of
    // len=20 therefore needs z of at least 20: 20 - 10 - 10 = 0, the near edge of the block.
    if (p.kind == "train" && num("ramp", 0) != 0 && z - len * 0.5f - 10.0f < -0.001f)
        return r.Error(p.line, entry, "a train with a ramp needs 10 units of block before it");
    // The shared test above accepts h=0, which suits coins and items at road level; a ramp or deck
    // gets its height from h and would be flat.
    if ((p.kind == "ramp" || p.kind == "deck") && num("h", 0) <= 0) return r.Error(p.line, entry, "h must be above 0");
    return true;
}

bool LoadBlocks(const std::string& path, TrackContent& c, zs::DataErrors& errors) {
    zs::DataReader r(errors);
    if (!r.Open(path)) return false;
    // Points into c.blocks while a block is open and is null between blocks. The vector grows only
    // while this is null, so reallocation cannot leave it dangling.
    TrackBlock* cur = nullptr;
    // Index in the open block's pieces of the slot that an 'or' line would attach to, or -1 when
    // there is none.
    int lastSlot = -1;
    // Slots of the open block that already have their alternative, by the same index.
    std::set<int> withAlternative;
    for (const zs::DataLine& l : r.lines()) {
        const std::string& w = l.words[0];
        if (!cur) {
            if (w != "block" || l.words.size() < 2) return r.Error(l.number, w, "expected 'block <code> ...'");
            c.blocks.emplace_back();
            cur = &c.blocks.back();
            cur->code = l.words[1];
            cur->line = l.number;
            // Both are indices into one block's pieces, so they start afresh here and an 'or'
            // cannot reach back into the block before.
            lastSlot = -1;
            withAlternative.clear();
            const std::string entry = "block " + cur->code;
            if (!ValidCode(cur->code)) return r.Error(l.number, entry, "a code is 1 to 16 letters or digits");
            std::map<std::string, std::string> attr;
            // Pairs start at the third word, after 'block' and the code. Keys left out keep the
            // defaults of TrackBlock.
            if (!r.Pairs(l, 2, entry, attr)) return false;
            for (const auto& [k, v] : attr) {
                float f = 0;
                if (k == "alt") {
                    cur->alternatives = zs::SplitList(v);
                } else if (k == "floor") {
                    if (v != "plain" && v != "segments" && v != "none")
                        return r.Error(l.number, entry, "floor must be plain, segments or none");
                    cur->floor = v;
                } else if (k == "len" || k == "ran" || k == "menu" || k == "sides") {
                    if (!zs::ParseNumber(v, f)) return r.Error(l.number, entry, k + "='" + v + "' is not a number");
                    if (k == "len") {
                        if (f < 5 || f > 400) return r.Error(l.number, entry, "len must be 5 to 400");
                        cur->length = f;
                    } else if (k == "ran") {
                        if (f < 0 || f > 100 || f != std::floor(f)) return r.Error(l.number, entry, "ran must be 0 to 100");
                        cur->percentRan = static_cast<int>(f);
                    } else if (k == "menu") {
                        if (f != 0 && f != 1) return r.Error(l.number, entry, "menu must be 0 or 1");
                        cur->supportMenu = f != 0;
                    } else {
                        if (f != 0 && f != 1) return r.Error(l.number, entry, "sides must be 0 or 1");
                        cur->sides = f != 0;
                    }
                } else {
                    return r.Error(l.number, entry, "unknown key '" + k + "'");
                }
            }
            // Only the form of the codes is tested here. An alternative may name a block further
            // down the file, so whether it exists is checked after the last line.
            for (const auto& a : cur->alternatives)
                if (!ValidCode(a)) return r.Error(l.number, entry, "alternative '" + a + "' is not a block code");
            continue;
        }
        if (w == "end") {
            cur = nullptr;
            continue;
        }
        TrackPiece p;
        p.line = l.number;
        // Index of the first word not yet consumed. In `or item magnet lane=1 z=20` it moves to 2
        // past 'or item' and to 3 past the item kind, leaving only key=value words for Pairs.
        size_t from = 1;
        if (w == "or") {
            if (l.words.size() < 2) return r.Error(l.number, "block " + cur->code, "'or' needs a piece");
            p.alternative = true;
            p.kind = l.words[1];
            from = 2;
            // Negative at the start of a block and after a piece that is no slot, such as water or
            // coins.
            if (lastSlot < 0) return r.Error(l.number, "block " + cur->code, "'or' must follow an obstacle or item");
            // insert reports false in `second` when the slot is already in the set, so one call
            // both tests and records it.
            if (!withAlternative.insert(lastSlot).second)
                return r.Error(l.number, "block " + cur->code, "a slot takes one 'or' alternative");
            // The owner always has a lower index than its alternative. BuildBlock relies on that:
            // it builds pieces in order and needs the owner's object ready to set its objectOther.
            p.otherOf = lastSlot;
        } else {
            p.kind = w;
        }
        if (p.kind == "item") {
            if (l.words.size() <= from) return r.Error(l.number, "block " + cur->code, "item needs a kind");
            p.itemKind = l.words[from];
            if (!ItemKinds().count(p.itemKind))
                return r.Error(l.number, "block " + cur->code, "unknown item kind '" + p.itemKind + "'");
            // Stored as an int and cast back to TypeItems by BuildBlock; the scenery check
            // compares it in the same form.
            p.itemType = static_cast<int>(ItemKinds().at(p.itemKind));
            ++from;
        }
        if (!r.Pairs(l, from, "block " + cur->code + ": " + p.kind, p.attr)) return false;
        if (!CheckPiece(p, *cur, r)) return false;
        // Coins are accepted as an alternative though they are no slot, so the slot flag cannot be
        // used for this test. The refused kinds are built straight under the block's root, outside
        // the groups that hold alternatives.
        if (p.alternative && (p.kind == "tunnel" || p.kind == "bridge" || p.kind == "water" || p.kind == "ramp" ||
                              p.kind == "deck"))
            return r.Error(l.number, "block " + cur->code, "'or' takes an obstacle, item or coin line");
        bool isSlot = false;
        for (const auto& r : PieceRules())
            if (p.kind == r.kind) isSlot = r.slot;
        cur->pieces.push_back(p);
        // An alternative leaves lastSlot alone, so a second 'or' still points at the same owner
        // and is refused as a duplicate. After `low`, `or coins`, lastSlot is still the index of
        // `low`; a following `water` sets it to -1.
        if (!p.alternative) lastSlot = isSlot ? static_cast<int>(cur->pieces.size()) - 1 : -1;
    }
    if (cur) return r.Error(cur->line, "block " + cur->code, "missing 'end'");
    // Codes unique; alternatives exist.
    std::set<std::string> codes;
    // This pass must finish before the next one, which looks alternatives up in the completed set.
    for (const auto& b : c.blocks)
        if (!codes.insert(b.code).second) return r.Error(b.line, "block " + b.code, "code defined twice");
    for (const auto& b : c.blocks)
        for (const auto& a : b.alternatives) {
            if (!codes.count(a)) return r.Error(b.line, "block " + b.code, "alternative '" + a + "' has no template");
            if (a == b.code) return r.Error(b.line, "block " + b.code, "lists itself as an alternative");
        }
    if (c.blocks.empty()) return r.Error(r.lastLine(), "blocks", "none defined");
    return true;
}

// ------------------------------------------------------------------ scenes

bool LoadScenes(const std::string& path, TrackContent& c, zs::DataErrors& errors) {
    zs::DataReader r(errors);
    if (!r.Open(path)) return false;
    // Follows the same rule as in LoadBlocks: null between scenes, and the list grows only while
    // it is null.
    TrackScene* cur = nullptr;
    for (const zs::DataLine& l : r.lines()) {
        const std::string& w = l.words[0];
        if (!cur) {
            if (w != "scene" || l.words.size() != 4)
                return r.Error(l.number, w, "expected 'scene <index> normal|bonus <palette>'");
            TrackScene s;
            s.line = l.number;
            const std::string entry = "scene " + l.words[1];
            // The number must equal the count of scenes read so far, so a scene's index is also
            // its position in `scenes`. ConfigurePool depends on this, as it fills its scene and
            // palette lists in file order and looks palettes up by scene number.
            if (!zs::ParseNumber(l.words[1], s.index) || s.index != static_cast<int>(c.scenes.size()))
                return r.Error(l.number, entry, "scenes are numbered 0, 1, 2, ... in order");
            if (l.words[2] != "normal" && l.words[2] != "bonus")
                return r.Error(l.number, entry, "kind must be normal or bonus");
            s.bonus = l.words[2] == "bonus";
            s.palette = l.words[3];
            // ConfigurePool fetches the palette with at(), which throws on an unknown name, so the
            // name has to be proved here.
            if (!c.palettes.count(s.palette)) return r.Error(l.number, entry, "palette '" + s.palette + "' is not defined");
            c.scenes.push_back(s);
            cur = &c.scenes.back();
            continue;
        }
        if (w == "end") {
            cur = nullptr;
            continue;
        }
        // A line may hold several codes, and a scene may spread them over several lines; they are
        // appended in reading order.
        for (const auto& code : l.words) {
            if (!c.FindBlock(code))
                return r.Error(l.number, "scene " + std::to_string(cur->index), "code '" + code + "' has no block template");
            cur->codes.push_back(code);
        }
    }
    if (cur) return r.Error(cur->line, "scene " + std::to_string(cur->index), "missing 'end'");
    if (c.scenes.empty()) return r.Error(r.lastLine(), "scenes", "none defined");
    // Reads the first scene, so it must stay after the test for an empty list.
    if (c.scenes[0].bonus) return r.Error(c.scenes[0].line, "scene 0", "must be a normal scene (the track starts there)");
    const int normals = static_cast<int>(c.NormalScenes().size());
    if (normals < 2)
        return r.Error(c.scenes[0].line, "scenes", "need at least two normal scenes so a scene change has another to draw");
    for (const auto& s : c.scenes) {
        // More codes than blocks on show, so the next block in order is always free.
        const int shown = s.bonus ? c.tuning.maxShowTerrainBack + 1 : c.tuning.maxShowTerrainFront + 1;
        // With maxShowTerrainFront at 6, a normal scene shows 7 blocks and needs at least 8 codes.
        // Bonus scenes are measured by maxShowTerrainBack instead.
        if (static_cast<int>(s.codes.size()) <= shown)
            return r.Error(s.line, "scene " + std::to_string(s.index),
                            "needs more than " + std::to_string(shown) + " codes (blocks shown at once)");
    }
    return true;
}
} // namespace

// ------------------------------------------------------------------ public

float TrackPiece::Num(const std::string& key, float def) const {
    // An absent key and unreadable text both give `def`. Loaded pieces have passed CheckPiece, so
    // for their numeric keys the default means that the key was left out.
    auto it = attr.find(key);
    if (it == attr.end()) return def;
    float v = def;
    return zs::ParseNumber(it->second, v) ? v : def;
}

// Returns a pointer into `blocks`, valid until that list changes, or null for an unknown code. The
// search is linear.
const TrackBlock* TrackContent::FindBlock(const std::string& code) const {
    for (const auto& b : blocks)
        if (b.code == code) return &b;
    return nullptr;
}

// Gives scene indices, not scenes, in file order. LoadScenes uses the count and
// ConfigureController hands the list to the generator.
std::vector<int> TrackContent::NormalScenes() const {
    std::vector<int> out;
    for (const auto& s : scenes)
        if (!s.bonus) out.push_back(s.index);
    return out;
}

std::vector<int> TrackContent::BonusScenes() const {
    std::vector<int> out;
    for (const auto& s : scenes)
        if (s.bonus) out.push_back(s.index);
    return out;
}

// The one list of roles, used both to refuse unknown ones and to demand that a palette is
// complete. The strings must match those the builder puts on its objects as tags, since repainting
// looks colours up by tag. Adding a role here makes every palette without it fail to load.
const std::vector<std::string>& TrackPaletteRoles() {
    static const std::vector<std::string> roles = {"ground", "rail",  "wall",  "sideA", "sideB", "low",
                                                   "high",   "full",  "train", "trainRoof", "ramp", "deck",
                                                   "tunnel", "water", "slow",  "segment"};
    return roles;
}

namespace {
// The normal scenes as the scenery checks them: each needs a balloon and a launcher.
std::vector<SceneryScene> SceneryScenes(const TrackContent& content) {
    std::vector<SceneryScene> out;
    for (const TrackScene& sc : content.scenes) {
        // Skipped scenes leave gaps in the result, so each entry carries its own scene index and
        // its position must not be used for it.
        if (sc.bonus) continue;
        SceneryScene s;
        s.index = sc.index;
        for (const std::string& code : sc.codes)
            if (const TrackBlock* b = content.FindBlock(code))
                for (const TrackPiece& p : b->pieces)
                    if (p.kind == "item") {
                        // The flags gather over all blocks of the scene, so one matching item
                        // anywhere is enough. Items on 'or' lines count as well.
                        s.balloon = s.balloon || p.itemType == static_cast<int>(TypeItems::balloon);
                        s.launcher = s.launcher || p.itemType == static_cast<int>(TypeItems::roadBonus);
                    }
        out.push_back(s);
    }
    return out;
}
} // namespace

bool LoadTrackContent(const std::string& dir, TrackContent& out, zs::DataErrors& errors) {
    // Clears whatever an earlier load left, since the loaders append to the lists and would report
    // old palettes and blocks as duplicates. After a failure `out` may be partly filled.
    out = TrackContent{};
    // An empty dir stays empty and gives plain relative names; "data/track" and "data/track/" both
    // lead to "data/track/tuning.txt".
    const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    // Each file stops at its first fault, and a file is read only when those it relies on
    // (scenes name palettes and blocks) are sound.
    return LoadTuning(base + "tuning.txt", out.tuning, errors) && LoadPalettes(base + "palettes.txt", out, errors) &&
           LoadBlocks(base + "blocks.txt", out, errors) && LoadScenes(base + "scenes.txt", out, errors) &&
           LoadScenery(base + "scenery.txt", SceneryScenes(out), out.scenery, errors);
}

bool LoadTrackContent(const std::string& dir, TrackContent& out, std::string& error) {
    zs::DataErrors errors;
    const bool ok = LoadTrackContent(dir, out, errors);
    // `error` is overwritten on success too, so text from an earlier call does not linger.
    error = errors.Joined();
    return ok;
}

