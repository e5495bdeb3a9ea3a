/*
 * Reads four text files (kinds, items, letters, limits) into one content object and builds scene
 * models from the item and letter shapes. Each reader first loads its file into numbered lines,
 * then checks them one by one and stops at the first fault, with a message naming file, line and
 * entry. Items and letters are blocks closed by "end", tracked by a pointer to the open one. The
 * model builders do no checks of their own and depend on what the readers enforce, such as letters
 * with at least one row and rows of equal width.
 */
#include "missions/MissionsContent.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "util/DataReader.h"

namespace missions {
namespace {

// The number is kept so that a fault found after reading can still name its line. The readers take
// words[0] without a test, so a line must hold at least one word.
struct Line {
    int number = 0;
    std::vector<std::string> words; // a "quoted text" is one word, quotes removed
};

// Lines of the shared reader, with "quoted texts" as single words; the first fault ends
// the load, as every other content fault does.
bool ReadLines(const std::string& path, std::vector<Line>& out, std::string& error) {
    zs::DataErrors errors;
    zs::DataReader reader(errors);
    zs::DataReadOptions options;
    options.quotes = true;
    reader.Open(path, options);
    if (!errors.empty()) {
        error = errors.First();
        return false;
    }
    for (const zs::DataLine& l : reader.lines()) out.push_back(Line{l.number, l.words});
    return true;
}

bool ParseFloat(const std::string& s, float& v) { return zs::ParseNumber(s, v); }
bool ParseInt(const std::string& s, int& v) { return zs::ParseNumber(s, v); }

// Needs exactly three numbers, such as "0,1.5,0". On a bad number the parts before it may already
// be written to `v`, so the value must be dropped on false.
bool ParseVec3(const std::string& s, zs::Vec3& v) {
    const std::vector<std::string> parts = zs::SplitList(s);
    return parts.size() == 3 && ParseFloat(parts[0], v.x) && ParseFloat(parts[1], v.y) && ParseFloat(parts[2], v.z);
}

bool ParseColor(const std::string& s, zs::Color& c) {
    uint32_t v = 0;
    if (!zs::ParseHexColor(s, v)) return false;
    c = zs::Color::Hex(v);
    return true;
}

bool ParseShape(const std::string& s, zs::Shape& out) {
    static const std::pair<const char*, zs::Shape> kShapes[] = {
        {"box", zs::Shape::Box},       {"ramp", zs::Shape::Ramp}, {"cylinder", zs::Shape::Cylinder},
        {"sphere", zs::Shape::Sphere}, {"cone", zs::Shape::Cone}};
    for (const auto& [name, shape] : kShapes)
        if (s == name) {
            out = shape;
            return true;
        }
    return false;
}

// Binds a file name to the caller's error text. Fail returns false so that a reader can report and
// leave in one statement.
struct Reader {
    std::string file;
    std::string& error;
    bool Fail(const Line& l, const std::string& entry, const std::string& what) {
        error = file + ":" + std::to_string(l.number) + ": " + entry + ": " + what;
        return false;
    }
};

// kind <n> <Name> <icon> "<desc prefix>" "<desc suffix>" "<toast prefix>" "<toast suffix>"
bool ReadKinds(const std::string& dir, MissionsContent& out, std::string& error) {
    std::vector<Line> lines;
    Reader r{dir + "/kinds.txt", error};
    if (!ReadLines(r.file, lines, error)) return false;
    // All slots exist before reading, so the kinds may come in any order. `seen` then tells a
    // repeated index from a missing one.
    out.kinds.assign(kKinds, KindTexts{});
    std::vector<bool> seen(kKinds, false);
    for (const Line& l : lines) {
        const auto& w = l.words;
        if (w[0] != "kind") return r.Fail(l, w[0], "unknown entry (kind expected)");
        int k = -1;
        // A quoted text counts as one word even with spaces inside, so the entry, index, name,
        // icon and four texts make eight.
        if (w.size() != 8) return r.Fail(l, "kind", "needs index, name, icon and four texts");
        if (!ParseInt(w[1], k) || k < 0 || k >= kKinds) return r.Fail(l, "kind " + w[1], "index outside 0-17");
        if (seen[static_cast<size_t>(k)]) return r.Fail(l, "kind " + w[1], "given twice");
        seen[static_cast<size_t>(k)] = true;
        out.kinds[static_cast<size_t>(k)] = KindTexts{w[2], w[3], w[4], w[5], w[6], w[7]};
    }
    for (int k = 0; k < kKinds; ++k)
        if (!seen[static_cast<size_t>(k)]) {
            error = r.file + ":" + std::to_string(lines.empty() ? 1 : lines.back().number) + ": kind " +
                    std::to_string(k) + ": missing";
            return false;
        }
    return true;
}

// item <n> <Name> icon=<icon> / part shape=<s> pos=x,y,z size=x,y,z [rot=x,y,z] color=0xRRGGBB / end
bool ReadItems(const std::string& dir, MissionsContent& out, std::string& error) {
    std::vector<Line> lines;
    Reader r{dir + "/items.txt", error};
    if (!ReadLines(r.file, lines, error)) return false;
    // `open` points into out.items and would dangle if the vector grew. That cannot happen while
    // it is in use, because a new item is refused until "end" has reset it. `openLine` stays valid
    // because `lines` no longer changes.
    ItemKind* open = nullptr;
    const Line* openLine = nullptr;
    for (const Line& l : lines) {
        const auto& w = l.words;
        if (w[0] == "item") {
            if (open) return r.Fail(l, "item", "previous item not closed by end");
            int index = -1;
            if (w.size() != 4 || w[3].rfind("icon=", 0) != 0) return r.Fail(l, "item", "needs index, name, icon=");
            // The index must equal the number of items read so far, so position and index agree
            // and an offer's item number can select its entry directly.
            if (!ParseInt(w[1], index) || index != static_cast<int>(out.items.size()))
                return r.Fail(l, "item " + w[1], "indices must run 0, 1, 2 ... in order");
            out.items.push_back(ItemKind{index, w[2], w[3].substr(5), {}});
            if (out.items.back().icon.empty()) return r.Fail(l, "item " + w[2], "empty icon");
            open = &out.items.back();
            openLine = &l;
        } else if (w[0] == "part") {
            if (!open) return r.Fail(l, "part", "outside an item");
            ModelPart p;
            bool hasShape = false, hasPos = false, hasSize = false, hasColor = false;
            for (size_t i = 1; i < w.size(); ++i) {
                // Splits at the first equals sign: "pos=0,1,0" gives the key "pos" and the value
                // "0,1,0".
                const size_t eq = w[i].find('=');
                if (eq == std::string::npos) return r.Fail(l, "part " + w[i], "key=value expected");
                const std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
                bool ok = false;
                // The chained assignment records both that the key was given and that its value
                // was good. Rotation has no such flag because it is optional, and a part without
                // it keeps the default of ModelPart.
                if (key == "shape") ok = hasShape = ParseShape(value, p.shape);
                else if (key == "pos") ok = hasPos = ParseVec3(value, p.pos);
                else if (key == "size") ok = hasSize = ParseVec3(value, p.size);
                else if (key == "rot") ok = ParseVec3(value, p.rot);
                else if (key == "color") ok = hasColor = ParseColor(value, p.color);
                else return r.Fail(l, "part " + key, "unknown key");
                if (!ok) return r.Fail(l, "part " + w[i], "bad value");
            }
            if (!hasShape || !hasPos || !hasSize || !hasColor)
                return r.Fail(l, "part", "needs shape, pos, size and color");
            if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0 || p.size.x > 3 || p.size.y > 3 || p.size.z > 3)
                return r.Fail(l, "part", "size outside (0, 3]");
            open->parts.push_back(p);
        } else if (w[0] == "end") {
            if (!open) return r.Fail(l, "end", "no item open");
            // The fault is reported at the line that opened the item, where the maintainer has to
            // look, and not at its "end".
            if (open->parts.empty()) return r.Fail(*openLine, "item " + open->name, "has no parts");
            open = nullptr;
        } else {
            return r.Fail(l, w[0], "unknown entry");
        }
    }
    if (open) return r.Fail(*openLine, "item " + open->name, "not closed by end");
    // More than six items are accepted, fewer are not, so that each index from 0 to 5 has a model.
    if (out.items.size() < 6) {
        error = r.file + ":1: items: " + std::to_string(out.items.size()) + " kinds, the service uses 0-5";
        return false;
    }
    return true;
}

// letter <A> / rows of X and . / end; color 0xRRGGBB
bool ReadLetters(const std::string& dir, MissionsContent& out, std::string& error) {
    std::vector<Line> lines;
    Reader r{dir + "/letters.txt", error};
    if (!ReadLines(r.file, lines, error)) return false;
    LetterShape* open = nullptr;
    const Line* openLine = nullptr;
    std::set<std::string> seen;
    for (const Line& l : lines) {
        const auto& w = l.words;
        // The keywords are tested before the rows, so a line reaches the row check only when it is
        // none of them. A row holds just X and dots and cannot be mistaken for a keyword.
        if (w[0] == "color") {
            if (w.size() != 2 || !ParseColor(w[1], out.letterColor)) return r.Fail(l, "color", "0xRRGGBB expected");
        } else if (w[0] == "letter") {
            if (open) return r.Fail(l, "letter", "previous letter not closed by end");
            if (w.size() != 2 || w[1].size() != 1 || w[1][0] < 'A' || w[1][0] > 'Z')
                return r.Fail(l, "letter", "one capital letter A-Z expected");
            if (!seen.insert(w[1]).second) return r.Fail(l, "letter " + w[1], "given twice");
            out.letters.push_back(LetterShape{w[1], {}});
            open = &out.letters.back();
            openLine = &l;
        } else if (w[0] == "end") {
            if (!open) return r.Fail(l, "end", "no letter open");
            // A letter made of dots alone would build a model without any box, so at least one X
            // is required.
            bool filled = false;
            for (const auto& row : open->rows) filled |= row.find('X') != std::string::npos;
            if (open->rows.empty() || !filled) return r.Fail(*openLine, "letter " + open->letter, "is empty");
            open = nullptr;
        } else if (open) {
            if (w.size() != 1 || w[0].find_first_not_of("X.") != std::string::npos)
                return r.Fail(l, "letter " + open->letter, "row of X and . expected");
            // Each row is compared with the first. BuildLetterModel takes the letter's width from
            // that first row, and a longer one would stick out to the side.
            if (!open->rows.empty() && w[0].size() != open->rows.front().size())
                return r.Fail(l, "letter " + open->letter, "rows of different widths");
            if (open->rows.size() >= 9) return r.Fail(l, "letter " + open->letter, "more than 9 rows");
            open->rows.push_back(w[0]);
        } else {
            return r.Fail(l, w[0], "unknown entry");
        }
    }
    if (open) return r.Fail(*openLine, "letter " + open->letter, "not closed by end");
    // The whole alphabet is required at load, so a word in A-Z cannot lack a model later.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (!seen.count(std::string(1, c))) {
            error = r.file + ":1: letter " + std::string(1, c) + ": missing (the service draws words from A-Z)";
            return false;
        }
    return true;
}

// Every entry is optional, and one that is absent leaves the default in place. If an entry is
// repeated, the last one counts.
bool ReadLimits(const std::string& dir, MissionsContent& out, std::string& error) {
    std::vector<Line> lines;
    Reader r{dir + "/limits.txt", error};
    if (!ReadLines(r.file, lines, error)) return false;
    // The position in this table is the reward code, so the order must match the codes of
    // OfferLimits::amountMax.
    static const char* kRewards[kRewardKinds] = {"coins", "keys", "hoverboards", "headstarts", "scoreboosters"};
    for (const Line& l : lines) {
        const auto& w = l.words;
        if (w[0] == "count" || w[0] == "word") {
            int lo = 0, hi = 0;
            if (w.size() != 3 || !ParseInt(w[1], lo) || !ParseInt(w[2], hi) || lo < 1 || hi < lo)
                return r.Fail(l, w[0], "two whole numbers 1 <= min <= max expected");
            if (w[0] == "count") out.limits.countMin = lo, out.limits.countMax = hi;
            else out.limits.wordMin = lo, out.limits.wordMax = hi;
        } else if (w[0] == "amount") {
            int v = 0;
            // The start value is one past the last code and means "not found". The loop runs only
            // for lines of three words, so a wrong word count and an unknown name end in the same
            // fault, and w[2] exists once that test is passed.
            size_t code = kRewardKinds;
            for (size_t i = 0; w.size() == 3 && i < kRewardKinds; ++i)
                if (w[1] == kRewards[i]) code = i;
            if (code == kRewardKinds) return r.Fail(l, "amount", "reward coins, keys, hoverboards, headstarts or scoreboosters expected");
            if (!ParseInt(w[2], v) || v < 1) return r.Fail(l, "amount " + w[1], "whole number >= 1 expected");
            out.limits.amountMax[code] = v;
        } else if (w[0] == "requestTime" || w[0] == "maxTime") {
            float v = 0;
            if (w.size() != 2 || !ParseFloat(w[1], v) || v <= 0 || v > 60)
                return r.Fail(l, w[0], "seconds in (0, 60] expected");
            (w[0] == "requestTime" ? out.requestTime : out.maxTime) = v;
        } else {
            return r.Fail(l, w[0], "unknown entry");
        }
    }
    return true;
}

// Position and rotation are set as local values, so they are relative to the model's root and the
// finished model can be moved as one.
void AddPart(zs::Engine& e, zs::GameObject* parent, const ModelPart& p) {
    zs::GameObject* o = e.CreateObject("Part", parent);
    o->localPosition = p.pos;
    o->localEulerAngles = p.rot;
    auto* m = o->AddComponent<zs::MeshRenderer>();
    m->shape = p.shape;
    m->size = p.size;
    m->color = p.color;
}
} // namespace

std::string MissionsDataDir() {
    return GameSettings::Get().ResolvedContentDir() + "/missions";
}

// Everything is read into a local object and moved to `out` only when all four files pass. After a
// failure `out` is unchanged and `error` holds the first fault.
bool LoadMissionsContent(const std::string& dir, MissionsContent& out, std::string& error) {
    MissionsContent c;
    if (!ReadKinds(dir, c, error) || !ReadItems(dir, c, error) || !ReadLetters(dir, c, error) ||
        !ReadLimits(dir, c, error))
        return false;
    out = std::move(c);
    return true;
}

zs::GameObject* BuildItemModel(zs::Engine& e, const ItemKind& kind, zs::GameObject* holder) {
    zs::GameObject* root = e.CreateObject("Mission" + kind.name, holder);
    for (const ModelPart& p : kind.parts) AddPart(e, root, p);
    return root;
}

zs::GameObject* BuildLetterModel(zs::Engine& e, const LetterShape& letter, zs::Color color, zs::GameObject* holder) {
    // One box per run of filled cells in a row: a block letter about 1.1 units tall.
    const float cell = 1.1f / static_cast<float>(letter.rows.size());
    const float width = cell * static_cast<float>(letter.rows.front().size());
    zs::GameObject* root = e.CreateObject("Letter" + letter.letter, holder);
    for (size_t r = 0; r < letter.rows.size(); ++r) {
        const std::string& row = letter.rows[r];
        // The loop header has no step because `c` moves by one over a gap but jumps to the end of
        // a filled run. "XX.X" gives two boxes, covering cells 0-1 and cell 3.
        for (size_t c = 0; c < row.size();) {
            if (row[c] != 'X') {
                ++c;
                continue;
            }
            size_t end = c;
            while (end < row.size() && row[end] == 'X') ++end;
            ModelPart p;
            p.size = zs::Vec3(cell * static_cast<float>(end - c), cell, 0.35f);
            // Centres the letter on the root. With cells of 0.22 and a width of 0.66, a run from 0
            // to 3 sits at x = -0.33 + 0.22 * 1.5 = 0, and a lone first cell at -0.22. With five
            // rows, y goes from 0.44 at the top down to -0.44.
            p.pos = zs::Vec3(-width / 2 + cell * (static_cast<float>(c + end) / 2),
                             0.55f - cell * (static_cast<float>(r) + 0.5f), 0.0f);
            p.color = color;
            AddPart(e, root, p);
            c = end;
        }
    }
    return root;
}

// Maps a single ASCII small letter to its capital, so "b" finds the model "B". Anything else comes
// back unchanged, including a letter of several UTF-8 bytes, which then matches none of the A-Z
// shapes.
std::string LetterKey(const std::string& letter) {
    if (letter.size() == 1 && letter[0] >= 'a' && letter[0] <= 'z')
        return std::string(1, static_cast<char>(letter[0] - 'a' + 'A'));
    return letter;
}

} // namespace missions
