#include "track/TrackContent.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Render.h"
#include "engine/physics/Physics.h"
#include "runner/BarrierController.h"
#include "runner/BarrierInformation.h"
#include "runner/ItemInformation.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

using zs::Color;
using zs::GameObject;
using zs::Shape;
using zs::Vec3;

namespace {
constexpr float kLaneSpacing = 5.0f; // lanes at x = -5, 0, 5
constexpr float kTrackHalfWidth = 7.5f;

// ------------------------------------------------------------------ reading

struct Line {
    int number = 0;
    std::vector<std::string> words;
};

bool ReadLines(const std::string& path, std::vector<Line>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        const size_t hash = text.find('#');
        if (hash != std::string::npos) text.resize(hash);
        std::istringstream words(text);
        Line line;
        line.number = n;
        for (std::string w; words >> w;) line.words.push_back(w);
        if (!line.words.empty()) out.push_back(std::move(line));
    }
    return true;
}

bool ParseFloat(const std::string& s, float& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(v);
}

bool ParseInt(const std::string& s, int& v) {
    float f = 0;
    if (!ParseFloat(s, f) || f != std::floor(f) || std::abs(f) > 1e6f) return false;
    v = static_cast<int>(f);
    return true;
}

bool ParseHex(const std::string& s, Color& c) {
    if (s.size() != 8 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
    unsigned v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        v = v * 16 + static_cast<unsigned>(std::isdigit(static_cast<unsigned char>(s[i]))
                                               ? s[i] - '0'
                                               : std::tolower(static_cast<unsigned char>(s[i])) - 'a' + 10);
    }
    c = Color::Hex(v);
    return true;
}

// Block codes travel in saved texts joined by ";" and through the save cipher's table.
bool ValidCode(const std::string& s) {
    if (s.empty() || s.size() > 16) return false;
    return std::all_of(s.begin(), s.end(), [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); });
}

std::vector<std::string> SplitComma(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

struct Reporter {
    std::string file;
    std::string& error;
    bool Fail(int line, const std::string& entry, const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + entry + ": " + what;
        return false;
    }
};

// ------------------------------------------------------------------ tuning

struct TuningField {
    const char* name;
    float min, max;
    bool whole;
};
const TuningField kTuning[] = {
    {"maxShowTerrainFront", 1, 30, true}, {"maxShowTerrainBack", 1, 30, true}, {"numEditSpeed", 0.01f, 500, false},
    {"pointBySpeed", 0.0001f, 1000, false}, {"timeChangeSpeed", 0.05f, 600, false},
    {"stepSpeedMove", 0.00001f, 1, false}, {"destanShowMore", 0, 500, false}};

bool LoadTuning(const std::string& path, TrackTuning& t, std::string& error) {
    std::vector<Line> lines;
    if (!ReadLines(path, lines, error)) return false;
    Reporter rep{path, error};
    std::set<std::string> seen;
    for (const Line& l : lines) {
        const std::string& name = l.words[0];
        const TuningField* f = nullptr;
        for (const auto& k : kTuning)
            if (name == k.name) f = &k;
        if (!f) return rep.Fail(l.number, name, "unknown tuning value");
        if (l.words.size() != 2) return rep.Fail(l.number, name, "expected one number");
        if (!seen.insert(name).second) return rep.Fail(l.number, name, "given twice");
        float v = 0;
        if (!ParseFloat(l.words[1], v)) return rep.Fail(l.number, name, "'" + l.words[1] + "' is not a number");
        if (v < f->min || v > f->max || (f->whole && v != std::floor(v)))
            return rep.Fail(l.number, name, "value " + l.words[1] + " is out of range");
        if (name == "maxShowTerrainFront") t.maxShowTerrainFront = static_cast<int>(v);
        else if (name == "maxShowTerrainBack") t.maxShowTerrainBack = static_cast<int>(v);
        else if (name == "numEditSpeed") t.numEditSpeed = v;
        else if (name == "pointBySpeed") t.pointBySpeed = v;
        else if (name == "timeChangeSpeed") t.timeChangeSpeed = v;
        else if (name == "stepSpeedMove") t.stepSpeedMove = v;
        else t.destanShowMore = v;
    }
    return true;
}

// ------------------------------------------------------------------ palettes

bool LoadPalettes(const std::string& path, TrackContent& c, std::string& error) {
    std::vector<Line> lines;
    if (!ReadLines(path, lines, error)) return false;
    Reporter rep{path, error};
    const auto& roles = TrackPaletteRoles();
    std::string current;
    int startLine = 0;
    for (const Line& l : lines) {
        const std::string& w = l.words[0];
        if (current.empty()) {
            if (w != "palette" || l.words.size() != 2) return rep.Fail(l.number, w, "expected 'palette <name>'");
            current = l.words[1];
            startLine = l.number;
            if (c.palettes.count(current)) return rep.Fail(l.number, "palette " + current, "defined twice");
            c.palettes[current];
            continue;
        }
        if (w == "end") {
            for (const auto& r : roles)
                if (!c.palettes[current].count(r))
                    return rep.Fail(startLine, "palette " + current, "has no colour for '" + r + "'");
            current.clear();
            continue;
        }
        if (std::find(roles.begin(), roles.end(), w) == roles.end())
            return rep.Fail(l.number, "palette " + current, "unknown colour role '" + w + "'");
        Color col;
        if (l.words.size() != 2 || !ParseHex(l.words[1], col))
            return rep.Fail(l.number, "palette " + current, "role '" + w + "' needs a colour 0xRRGGBB");
        c.palettes[current][w] = col;
    }
    if (!current.empty()) return rep.Fail(startLine, "palette " + current, "missing 'end'");
    if (c.palettes.empty()) return rep.Fail(0, "palettes", "none defined");
    return true;
}

// ------------------------------------------------------------------ blocks

struct PieceRule {
    const char* kind;
    std::vector<std::string> keys;     // allowed keys
    std::vector<std::string> required; // keys that must be given
    bool slot;                         // may carry an `or` alternative
};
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

bool ParseAttrs(const Line& l, size_t from, std::map<std::string, std::string>& attr, Reporter& rep,
                const std::string& entry) {
    for (size_t i = from; i < l.words.size(); ++i) {
        const std::string& w = l.words[i];
        const size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0) return rep.Fail(l.number, entry, "expected key=value, got '" + w + "'");
        const std::string key = w.substr(0, eq);
        if (attr.count(key)) return rep.Fail(l.number, entry, "'" + key + "' given twice");
        attr[key] = w.substr(eq + 1);
    }
    return true;
}

bool CheckPiece(TrackPiece& p, const TrackBlock& b, Reporter& rep) {
    const std::string entry = "block " + b.code + ": " + p.kind;
    const PieceRule* rule = nullptr;
    for (const auto& r : PieceRules())
        if (p.kind == r.kind) rule = &r;
    if (!rule) return rep.Fail(p.line, "block " + b.code, "unknown piece '" + p.kind + "'");
    for (const auto& [k, v] : p.attr) {
        if (std::find(rule->keys.begin(), rule->keys.end(), k) == rule->keys.end())
            return rep.Fail(p.line, entry, "unknown key '" + k + "'");
        if (k == "shape") {
            if (v != "line" && v != "arc" && v != "roof") return rep.Fail(p.line, entry, "shape must be line, arc or roof");
            continue;
        }
        float f = 0;
        if (!ParseFloat(v, f)) return rep.Fail(p.line, entry, k + "='" + v + "' is not a number");
    }
    for (const auto& k : rule->required)
        if (!p.attr.count(k)) return rep.Fail(p.line, entry, "needs " + k + "=");
    auto num = [&](const char* k, float def) { return p.Num(k, def); };
    if (p.attr.count("lane")) {
        const float lane = num("lane", 0);
        if (lane != -1 && lane != 0 && lane != 1) return rep.Fail(p.line, entry, "lane must be -1, 0 or 1");
    }
    const float z = num("z", 0);
    const float len = num("len", 0);
    if (p.attr.count("len") && (len <= 0 || len > b.length))
        return rep.Fail(p.line, entry, "len must be above 0 and at most the block length");
    const float half = p.attr.count("len") ? len * 0.5f : 0.0f;
    if (z - half < -0.001f || z + half > b.length + 0.001f)
        return rep.Fail(p.line, entry, "lies outside the block (z is measured from its near end, 0 to " +
                                           std::to_string(static_cast<int>(b.length)) + ")");
    const float show = num("show", 100);
    if (show < 0 || show > 100 || show != std::floor(show)) return rep.Fail(p.line, entry, "show must be 0 to 100");
    if (p.kind == "coins") {
        const float n = num("n", 0);
        if (n < 1 || n > 40 || n != std::floor(n)) return rep.Fail(p.line, entry, "n must be 1 to 40");
        const float step = num("step", 4);
        if (step <= 0) return rep.Fail(p.line, entry, "step must be above 0");
        if (z + (n - 1) * step > b.length + 0.001f) return rep.Fail(p.line, entry, "the coin line runs past the block");
    }
    if (p.attr.count("h") && (num("h", 0) < 0 || num("h", 0) > 30)) return rep.Fail(p.line, entry, "h must be 0 to 30");
    if (p.kind == "train" && std::abs(num("speed", 0)) > 5) return rep.Fail(p.line, entry, "speed must be -5 to 5");
    if (p.kind == "train" && num("ramp", 0) != 0 && z - len * 0.5f - 10.0f < -0.001f)
        return rep.Fail(p.line, entry, "a train with a ramp needs 10 units of block before it");
    if ((p.kind == "ramp" || p.kind == "deck") && num("h", 0) <= 0) return rep.Fail(p.line, entry, "h must be above 0");
    return true;
}

bool LoadBlocks(const std::string& path, TrackContent& c, std::string& error) {
    std::vector<Line> lines;
    if (!ReadLines(path, lines, error)) return false;
    Reporter rep{path, error};
    TrackBlock* cur = nullptr;
    int lastSlot = -1;
    std::set<int> withAlternative;
    for (const Line& l : lines) {
        const std::string& w = l.words[0];
        if (!cur) {
            if (w != "block" || l.words.size() < 2) return rep.Fail(l.number, w, "expected 'block <code> ...'");
            c.blocks.emplace_back();
            cur = &c.blocks.back();
            cur->code = l.words[1];
            cur->line = l.number;
            lastSlot = -1;
            withAlternative.clear();
            const std::string entry = "block " + cur->code;
            if (!ValidCode(cur->code)) return rep.Fail(l.number, entry, "a code is 1 to 16 letters or digits");
            std::map<std::string, std::string> attr;
            if (!ParseAttrs(l, 2, attr, rep, entry)) return false;
            for (const auto& [k, v] : attr) {
                float f = 0;
                if (k == "alt") {
                    cur->alternatives = SplitComma(v);
                } else if (k == "floor") {
                    if (v != "plain" && v != "segments" && v != "none")
                        return rep.Fail(l.number, entry, "floor must be plain, segments or none");
                    cur->floor = v;
                } else if (k == "len" || k == "ran" || k == "menu" || k == "sides") {
                    if (!ParseFloat(v, f)) return rep.Fail(l.number, entry, k + "='" + v + "' is not a number");
                    if (k == "len") {
                        if (f < 5 || f > 400) return rep.Fail(l.number, entry, "len must be 5 to 400");
                        cur->length = f;
                    } else if (k == "ran") {
                        if (f < 0 || f > 100 || f != std::floor(f)) return rep.Fail(l.number, entry, "ran must be 0 to 100");
                        cur->percentRan = static_cast<int>(f);
                    } else if (k == "menu") {
                        if (f != 0 && f != 1) return rep.Fail(l.number, entry, "menu must be 0 or 1");
                        cur->supportMenu = f != 0;
                    } else {
                        if (f != 0 && f != 1) return rep.Fail(l.number, entry, "sides must be 0 or 1");
                        cur->sides = f != 0;
                    }
                } else {
                    return rep.Fail(l.number, entry, "unknown key '" + k + "'");
                }
            }
            for (const auto& a : cur->alternatives)
                if (!ValidCode(a)) return rep.Fail(l.number, entry, "alternative '" + a + "' is not a block code");
            continue;
        }
        if (w == "end") {
            cur = nullptr;
            continue;
        }
        TrackPiece p;
        p.line = l.number;
        size_t from = 1;
        if (w == "or") {
            if (l.words.size() < 2) return rep.Fail(l.number, "block " + cur->code, "'or' needs a piece");
            p.alternative = true;
            p.kind = l.words[1];
            from = 2;
            if (lastSlot < 0) return rep.Fail(l.number, "block " + cur->code, "'or' must follow an obstacle or item");
            if (!withAlternative.insert(lastSlot).second)
                return rep.Fail(l.number, "block " + cur->code, "a slot takes one 'or' alternative");
            p.otherOf = lastSlot;
        } else {
            p.kind = w;
        }
        if (p.kind == "item") {
            if (l.words.size() <= from) return rep.Fail(l.number, "block " + cur->code, "item needs a kind");
            p.itemKind = l.words[from];
            if (!ItemKinds().count(p.itemKind))
                return rep.Fail(l.number, "block " + cur->code, "unknown item kind '" + p.itemKind + "'");
            ++from;
        }
        if (!ParseAttrs(l, from, p.attr, rep, "block " + cur->code + ": " + p.kind)) return false;
        if (!CheckPiece(p, *cur, rep)) return false;
        if (p.alternative && (p.kind == "tunnel" || p.kind == "bridge" || p.kind == "water" || p.kind == "ramp" ||
                              p.kind == "deck"))
            return rep.Fail(l.number, "block " + cur->code, "'or' takes an obstacle, item or coin line");
        bool isSlot = false;
        for (const auto& r : PieceRules())
            if (p.kind == r.kind) isSlot = r.slot;
        cur->pieces.push_back(p);
        if (!p.alternative) lastSlot = isSlot ? static_cast<int>(cur->pieces.size()) - 1 : -1;
    }
    if (cur) return rep.Fail(cur->line, "block " + cur->code, "missing 'end'");
    // Codes unique; alternatives exist.
    std::set<std::string> codes;
    for (const auto& b : c.blocks)
        if (!codes.insert(b.code).second) return rep.Fail(b.line, "block " + b.code, "code defined twice");
    for (const auto& b : c.blocks)
        for (const auto& a : b.alternatives) {
            if (!codes.count(a)) return rep.Fail(b.line, "block " + b.code, "alternative '" + a + "' has no template");
            if (a == b.code) return rep.Fail(b.line, "block " + b.code, "lists itself as an alternative");
        }
    if (c.blocks.empty()) return rep.Fail(0, "blocks", "none defined");
    return true;
}

// ------------------------------------------------------------------ scenes

bool LoadScenes(const std::string& path, TrackContent& c, std::string& error) {
    std::vector<Line> lines;
    if (!ReadLines(path, lines, error)) return false;
    Reporter rep{path, error};
    TrackScene* cur = nullptr;
    for (const Line& l : lines) {
        const std::string& w = l.words[0];
        if (!cur) {
            if (w != "scene" || l.words.size() != 4)
                return rep.Fail(l.number, w, "expected 'scene <index> normal|bonus <palette>'");
            TrackScene s;
            s.line = l.number;
            const std::string entry = "scene " + l.words[1];
            if (!ParseInt(l.words[1], s.index) || s.index != static_cast<int>(c.scenes.size()))
                return rep.Fail(l.number, entry, "scenes are numbered 0, 1, 2, ... in order");
            if (l.words[2] != "normal" && l.words[2] != "bonus")
                return rep.Fail(l.number, entry, "kind must be normal or bonus");
            s.bonus = l.words[2] == "bonus";
            s.palette = l.words[3];
            if (!c.palettes.count(s.palette)) return rep.Fail(l.number, entry, "palette '" + s.palette + "' is not defined");
            c.scenes.push_back(s);
            cur = &c.scenes.back();
            continue;
        }
        if (w == "end") {
            cur = nullptr;
            continue;
        }
        for (const auto& code : l.words) {
            if (!c.FindBlock(code))
                return rep.Fail(l.number, "scene " + std::to_string(cur->index), "code '" + code + "' has no block template");
            cur->codes.push_back(code);
        }
    }
    if (cur) return rep.Fail(cur->line, "scene " + std::to_string(cur->index), "missing 'end'");
    if (c.scenes.empty()) return rep.Fail(0, "scenes", "none defined");
    if (c.scenes[0].bonus) return rep.Fail(c.scenes[0].line, "scene 0", "must be a normal scene (the track starts there)");
    const int normals = static_cast<int>(c.NormalScenes().size());
    if (normals < 2)
        return rep.Fail(c.scenes[0].line, "scenes", "need at least two normal scenes so a scene change has another to draw");
    for (const auto& s : c.scenes) {
        // More codes than blocks on show, so the next block in order is always free.
        const int shown = s.bonus ? c.tuning.maxShowTerrainBack + 1 : c.tuning.maxShowTerrainFront + 1;
        if (static_cast<int>(s.codes.size()) <= shown)
            return rep.Fail(s.line, "scene " + std::to_string(s.index),
                            "needs more than " + std::to_string(shown) + " codes (blocks shown at once)");
    }
    return true;
}

// ------------------------------------------------------------------ building

struct Builder {
    zs::Engine& engine;
    const std::map<std::string, Color>& palette;

    GameObject* Obj(GameObject* parent, const std::string& name, Vec3 pos, int layer = zs::Layers::Default) {
        GameObject* o = engine.CreateObject(name, parent);
        o->localPosition = pos;
        o->layer = layer;
        return o;
    }
    // A coloured primitive on `o`; a palette role paints it per scene, else `fixed` stays.
    zs::MeshRenderer* Look(GameObject* o, Shape shape, Vec3 offset, Vec3 size, const std::string& role,
                           Color fixed = Color::White()) {
        auto* m = o->AddComponent<zs::MeshRenderer>();
        m->shape = shape;
        m->offset = offset;
        m->size = size;
        if (!role.empty()) {
            o->tag = role;
            auto it = palette.find(role);
            m->color = it != palette.end() ? it->second : fixed;
        } else {
            m->color = fixed;
        }
        return m;
    }
    zs::BoxCollider* Box(GameObject* o, Vec3 center, Vec3 size, bool trigger = false) {
        auto* c = o->AddComponent<zs::BoxCollider>();
        c->center = center;
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
};

Color ItemColor(TypeItems t) {
    switch (t) {
    case TypeItems::coin: return Color::Hex(0xffc61a);
    case TypeItems::key: return Color::Hex(0x2ad4ff);
    case TypeItems::sneaker: return Color::Hex(0x66ff66);
    case TypeItems::magnet: return Color::Hex(0xff3344);
    case TypeItems::jetpack: return Color::Hex(0xff8800);
    case TypeItems::trampoline: return Color::Hex(0x33cc99);
    case TypeItems::xpoint: return Color::Hex(0xcc44ff);
    case TypeItems::hoverboard: return Color::Hex(0x3366ff);
    case TypeItems::hoverbike: return Color::Hex(0x00aaaa);
    case TypeItems::mysteryBox: return Color::Hex(0x8844cc);
    case TypeItems::boxBonus: return Color::Hex(0xffe066);
    case TypeItems::roadBonus: return Color::Hex(0xff66cc);
    case TypeItems::balloon: return Color::Hex(0xff5599);
    default: return Color::Hex(0xeeeeee);
    }
}

Shape ItemShape(TypeItems t) {
    switch (t) {
    case TypeItems::coin: return Shape::Cylinder;
    case TypeItems::key: return Shape::Cone;
    case TypeItems::mysteryBox: case TypeItems::boxBonus: return Shape::Box;
    case TypeItems::roadBonus: return Shape::Ramp;
    default: return Shape::Sphere;
    }
}

GameObject* MakeItem(Builder& b, GameObject* parent, TypeItems kind, Vec3 pos, int percentShow) {
    GameObject* o = b.Obj(parent, kind == TypeItems::coin ? "Coin" : std::string("Item_") + TypeItemsName(kind), pos);
    auto* info = o->AddComponent<ItemInformation>();
    info->typeItem = kind;
    info->percentShow = percentShow;
    auto* col = o->AddComponent<zs::SphereCollider>();
    col->isTrigger = true;
    col->radius = kind == TypeItems::coin ? 0.7f : 1.0f;
    GameObject* mesh = b.Obj(o, "Mesh", Vec3(0.0f));
    const Vec3 size = kind == TypeItems::coin ? Vec3(1.0f, 0.2f, 1.0f) : Vec3(1.3f);
    auto* m = b.Look(mesh, ItemShape(kind), Vec3(0.0f), size, "", ItemColor(kind));
    if (kind == TypeItems::coin) m->euler = Vec3(90.0f, 0.0f, 0.0f);
    info->meshShow = mesh;
    return o;
}

// A static ramp or deck: walkable ground that obstacle clearing never takes.
GameObject* MakeGroundPiece(Builder& b, GameObject* parent, const std::string& kind, Vec3 pos, float len, float h) {
    GameObject* o = b.Obj(parent, kind == "ramp" ? "Ramp" : "Deck", pos, zs::Layers::Terrain);
    auto* bi = o->AddComponent<BarrierInformation>();
    bi->neverDestroy = true;
    bi->typeBarrier = TypeBarrier::neverFall;
    if (kind == "ramp") {
        // Rises toward +z from 0 to h; stepped colliders follow the slope.
        b.Look(o, Shape::Ramp, Vec3(0, h * 0.5f, 0), Vec3(4, h, len), "ramp");
        const int steps = std::max(2, static_cast<int>(std::ceil(len / 2.0f)));
        for (int i = 0; i < steps; ++i) {
            const float sh = h * static_cast<float>(i + 1) / static_cast<float>(steps);
            const float sl = len / static_cast<float>(steps);
            b.Box(o, Vec3(0, sh * 0.5f, -len * 0.5f + sl * (static_cast<float>(i) + 0.5f)), Vec3(4, sh, sl));
        }
    } else {
        b.Look(o, Shape::Box, Vec3(0, h * 0.5f, 0), Vec3(4, h, len), "deck");
        b.Box(o, Vec3(0, h * 0.5f, 0), Vec3(4, h, len));
    }
    return o;
}

GameObject* MakeBarrier(Builder& b, GameObject* parent, const TrackPiece& p, Vec3 pos) {
    const int show = static_cast<int>(p.Num("show", 100));
    GameObject* o = nullptr;
    auto* bc = static_cast<BarrierController*>(nullptr);
    auto slot = [&](const char* name, float length) {
        o = b.Obj(parent, name, pos, zs::Layers::Barrier);
        bc = o->AddComponent<BarrierController>();
        bc->lengthBarrier = length;
        bc->percentShow = show;
        return o->AddComponent<BarrierInformation>();
    };
    if (p.kind == "low") {
        slot("Low", 0.8f);
        b.Look(o, Shape::Box, Vec3(0, 0.6f, 0), Vec3(4, 1.2f, 0.8f), "low");
        b.Box(o, Vec3(0, 0.6f, 0), Vec3(4, 1.2f, 0.8f));
    } else if (p.kind == "high") {
        slot("High", 0.6f);
        b.Look(o, Shape::Box, Vec3(0, 2.7f, 0), Vec3(4, 1.6f, 0.6f), "high");
        b.Box(o, Vec3(0, 2.7f, 0), Vec3(4, 1.6f, 0.6f));
        for (float side : {-2.2f, 2.2f}) {
            GameObject* post = b.Obj(o, "Post", Vec3(side, 0, 0));
            b.Look(post, Shape::Cylinder, Vec3(0, 1.75f, 0), Vec3(0.3f, 3.5f, 0.3f), "high");
        }
    } else if (p.kind == "full") {
        const float len = p.Num("len", 3);
        auto* bi = slot("Full", len);
        bi->typeFalling = TypeFalling::front;
        b.Look(o, Shape::Box, Vec3(0, 3, 0), Vec3(4, 6, len), "full");
        b.Box(o, Vec3(0, 3, 0), Vec3(4, 6, len));
    } else if (p.kind == "train") {
        const float len = p.Num("len", 20);
        auto* bi = slot("Train", len);
        bi->supportSkis = p.Num("skis", 0) != 0;
        bi->typeFalling = TypeFalling::front;
        bc->speedMove = p.Num("speed", 0);
        bc->farMoreHide = p.Num("far", 0);
        b.Look(o, Shape::Box, Vec3(0, 2.5f, 0), Vec3(4, 5, len), "train");
        b.Box(o, Vec3(0, 2.5f, 0), Vec3(4, 5, len));
        GameObject* roof = b.Obj(o, "Roof", Vec3(0.0f));
        b.Look(roof, Shape::Box, Vec3(0, 5.05f, 0), Vec3(3.6f, 0.1f, len - 0.4f), "trainRoof");
        if (bc->speedMove != 0.0f) {
            GameObject* lights = b.Obj(o, "Lights", Vec3(0, 3.5f, -len * 0.5f - 0.1f));
            b.Look(lights, Shape::Sphere, Vec3(0.0f), Vec3(0.8f), "", Color::Hex(0xfff2a8))->unlit = true;
            bc->listLights = lights;
        }
        if (p.Num("ramp", 0) != 0) MakeGroundPiece(b, o, "ramp", Vec3(0, 0, -len * 0.5f - 5.0f), 10.0f, 5.0f);
    } else { // slow
        const float len = p.Num("len", 4);
        auto* bi = slot("Slow", len);
        bi->typeBarrier = TypeBarrier::slowSpeed;
        b.Look(o, Shape::Box, Vec3(0, 0.1f, 0), Vec3(4, 0.2f, len), "slow");
        b.Box(o, Vec3(0, 0.1f, 0), Vec3(4, 0.2f, len));
    }
    return o;
}

GameObject* MakeCoins(Builder& b, GameObject* parent, const TrackPiece& p, float laneX, float z0, float baseY) {
    const int n = static_cast<int>(p.Num("n", 1));
    const float step = p.Num("step", 4);
    const auto it = p.attr.find("shape");
    const std::string shape = it == p.attr.end() ? "line" : it->second;
    GameObject* group = b.Obj(parent, "Coins", Vec3(laneX, 0, z0));
    for (int i = 0; i < n; ++i) {
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        float y = baseY + 1.0f;
        if (shape == "arc") y += 3.5f * std::sin(3.14159265f * t);
        if (shape == "roof") y = baseY + 6.0f;
        MakeItem(b, group, TypeItems::coin, Vec3(0, y, static_cast<float>(i) * step), 100);
    }
    return group;
}

GameObject* BuildBlock(zs::Engine& engine, const TrackBlock& blk, const std::map<std::string, Color>& palette,
                       GameObject* parent) {
    Builder b{engine, palette};
    GameObject* root = b.Obj(parent, blk.code, Vec3(0.0f));
    root->SetActive(false);
    auto* info = root->AddComponent<TerrainInformation>();
    info->codeTerrain = blk.code;
    info->lengthTerrain = blk.length;
    info->listTerrainRan = blk.alternatives;
    info->percentRan = blk.percentRan;
    info->supportMenu = blk.supportMenu;
    const float L = blk.length;
    auto localZ = [L](float z) { return z - L * 0.5f; };

    // Ground: the floor with gaps where water lies, lane rails, and the two side walls that
    // turn an outer-lane swipe into a side hit.
    std::vector<std::pair<float, float>> gaps;
    for (const auto& p : blk.pieces)
        if (p.kind == "water") gaps.emplace_back(p.Num("z", 0) - p.Num("len", 0) * 0.5f, p.Num("z", 0) + p.Num("len", 0) * 0.5f);
    std::sort(gaps.begin(), gaps.end());
    GameObject* displays = b.Obj(root, "Displays", Vec3(0.0f));
    if (blk.floor == "plain") {
        float from = 0.0f;
        auto floorPiece = [&](float a, float c) {
            if (c - a < 0.01f) return;
            GameObject* f = b.Obj(root, "Floor", Vec3(0, -0.5f, localZ((a + c) * 0.5f)), zs::Layers::Terrain);
            b.Look(f, Shape::Box, Vec3(0.0f), Vec3(kTrackHalfWidth * 2, 1, c - a), "ground");
            b.Box(f, Vec3(0.0f), Vec3(kTrackHalfWidth * 2, 1, c - a));
            // Lane markings between the lanes.
            for (float side : {-0.5f, 0.5f}) {
                GameObject* rail = b.Obj(f, "Rail", Vec3(side * kLaneSpacing, 0.51f, 0));
                b.Look(rail, Shape::Box, Vec3(0.0f), Vec3(0.25f, 0.02f, c - a), "rail");
            }
        };
        for (const auto& [a, c] : gaps) {
            floorPiece(from, a);
            from = std::max(from, c);
        }
        floorPiece(from, L);
    } else if (blk.floor == "segments") {
        // Bonus road: every lane laid in 10-unit segments that fall away under the hero.
        const int count = std::max(1, static_cast<int>(std::round(L / 10.0f)));
        const float seg = L / static_cast<float>(count);
        for (int lane = -1; lane <= 1; ++lane)
            for (int i = 0; i < count; ++i) {
                GameObject* s = b.Obj(displays, "BonusRoadDown",
                                      Vec3(lane * kLaneSpacing, -0.5f, localZ(seg * (static_cast<float>(i) + 0.5f))),
                                      zs::Layers::Terrain);
                b.Look(s, Shape::Box, Vec3(0.0f), Vec3(4.8f, 1, seg - 0.3f), "segment");
                b.Box(s, Vec3(0.0f), Vec3(4.8f, 1, seg - 0.3f));
            }
    }
    for (float side : {-1.0f, 1.0f}) {
        GameObject* w = b.Obj(root, side < 0 ? "WallLeft" : "WallRight", Vec3(side * (kTrackHalfWidth + 0.25f), 0, 0),
                              zs::Layers::Barrier);
        auto* bi = w->AddComponent<BarrierInformation>();
        bi->isWallLeft = side < 0;
        bi->isWallRight = side > 0;
        bi->neverDestroy = true;
        b.Look(w, Shape::Box, Vec3(0, 1.0f, 0), Vec3(0.5f, 2.0f, L), "wall");
        b.Box(w, Vec3(0, 1.5f, 0), Vec3(0.5f, 3.0f, L));
    }
    if (blk.sides) {
        GameObject* two = b.Obj(root, "TwoSide", Vec3(0.0f));
        info->objectTwoSide = two;
        unsigned h = 2166136261u;
        for (char ch : blk.code) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
        const int slots = std::max(1, static_cast<int>(L / 10.0f));
        for (int i = 0; i < slots; ++i)
            for (float side : {-1.0f, 1.0f}) {
                h = h * 1103515245u + 12345u;
                const float width = 4.0f + static_cast<float>((h >> 8) % 5);
                const float height = 4.0f + static_cast<float>((h >> 12) % 13);
                const float z = localZ(5.0f + 10.0f * static_cast<float>(i));
                const bool tree = ((h >> 20) & 3) == 0;
                GameObject* d = b.Obj(two, tree ? "Tree" : "House", Vec3(side * (11.0f + width * 0.5f), 0, z));
                if (tree) b.Look(d, Shape::Cone, Vec3(0, 3.0f, 0), Vec3(3, 6, 3), "sideB");
                else b.Look(d, Shape::Box, Vec3(0, height * 0.5f, 0), Vec3(width, height, 8), "sideA");
            }
    }

    GameObject* insteads = b.Obj(root, "Insteads", Vec3(0.0f));
    GameObject* coinDisplays = b.Obj(root, "CoinDisplays", Vec3(0.0f));
    GameObject* coinInsteads = b.Obj(root, "CoinInsteads", Vec3(0.0f));
    GameObject* items = b.Obj(root, "Items", Vec3(0.0f));
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coinDisplays;
    info->coinInsteads = coinInsteads;
    info->listObjectChilds.push_back(items);

    std::vector<GameObject*> built(blk.pieces.size(), nullptr);
    for (size_t i = 0; i < blk.pieces.size(); ++i) {
        const TrackPiece& p = blk.pieces[i];
        const float x = p.attr.count("lane") ? static_cast<float>(p.Lane()) * kLaneSpacing : 0.0f;
        const float z = localZ(p.Num("z", 0));
        const float hgt = p.Num("h", 0);
        GameObject* o = nullptr;
        if (p.kind == "low" || p.kind == "high" || p.kind == "full" || p.kind == "train" || p.kind == "slow") {
            o = MakeBarrier(b, p.alternative ? insteads : displays, p, Vec3(x, 0, z));
        } else if (p.kind == "coins") {
            o = MakeCoins(b, p.alternative ? coinInsteads : coinDisplays, p, x, z, hgt);
        } else if (p.kind == "item" || p.kind == "box") {
            const TypeItems kind = p.kind == "box" ? TypeItems::boxBonus : ItemKinds().at(p.itemKind);
            o = MakeItem(b, p.alternative ? insteads : items, kind, Vec3(x, hgt + 1.2f, z),
                         static_cast<int>(p.Num("show", 100)));
        } else if (p.kind == "ramp" || p.kind == "deck") {
            const float len = p.Num("len", 10);
            o = MakeGroundPiece(b, root, p.kind, Vec3(x, 0, z), len, hgt);
        } else if (p.kind == "tunnel" || p.kind == "bridge") {
            // Over the whole track: a closed roof (tunnel) or an open girder bridge; both
            // mark where the hoverbike may not fly.
            const float len = p.Num("len", 10);
            const bool tunnel = p.kind == "tunnel";
            GameObject* t = b.Obj(root, tunnel ? "Tunnel" : "Bridge", Vec3(0, 0, z));
            if (tunnel) {
                b.Look(t, Shape::Box, Vec3(0, 8.5f, 0), Vec3(kTrackHalfWidth * 2 + 3, 1, len), "tunnel");
            } else {
                const int beams = std::max(2, static_cast<int>(len / 6.0f));
                for (int k = 0; k < beams; ++k) {
                    const float bz = -len * 0.5f + len * (static_cast<float>(k) + 0.5f) / static_cast<float>(beams);
                    GameObject* beam = b.Obj(t, "Beam", Vec3(0, 8.5f, bz));
                    b.Look(beam, Shape::Box, Vec3(0.0f), Vec3(kTrackHalfWidth * 2 + 3, 0.8f, 0.8f), "tunnel");
                }
            }
            for (float side : {-1.0f, 1.0f}) {
                GameObject* pillar = b.Obj(t, "Pillar", Vec3(side * (kTrackHalfWidth + 1.0f), 0, 0));
                b.Look(pillar, Shape::Box, Vec3(0, 4.0f, 0), Vec3(1.0f, 8.0f, tunnel ? len : 1.0f), "tunnel");
                if (!tunnel) {
                    GameObject* truss = b.Obj(t, "Truss", Vec3(side * (kTrackHalfWidth + 1.0f), 0, 0));
                    b.Look(truss, Shape::Box, Vec3(0, 8.0f, 0), Vec3(0.8f, 1.2f, len), "tunnel");
                    GameObject* far = b.Obj(t, "Pillar", Vec3(side * (kTrackHalfWidth + 1.0f), 0, len * 0.5f - 0.5f));
                    b.Look(far, Shape::Box, Vec3(0, 4.0f, 0), Vec3(1.0f, 8.0f, 1.0f), "tunnel");
                    pillar->localPosition.z = -len * 0.5f + 0.5f;
                }
            }
            for (int end = 0; end < 2; ++end) {
                GameObject* m = b.Obj(root, end ? "TunnelEnd" : "TunnelStart",
                                      Vec3(0, 3.0f, z + (end ? 0.5f : -0.5f) * len));
                auto* it = m->AddComponent<ItemInformation>();
                it->typeItem = end ? TypeItems::endTunner : TypeItems::startTunner;
                b.Box(m, Vec3(0.0f), Vec3(kTrackHalfWidth * 2, 6.0f, 0.5f), true);
                info->listObjectChilds.push_back(m);
            }
            o = t;
        } else if (p.kind == "water") {
            const float len = p.Num("len", 6);
            GameObject* w = b.Obj(root, "Water", Vec3(0, 0, z), zs::Layers::Barrier);
            auto* bi = w->AddComponent<BarrierInformation>();
            bi->isWater = true;
            bi->typeBarrier = TypeBarrier::alwaysFall;
            bi->typeFalling = TypeFalling::front;
            bi->neverDestroy = true; // a gap must never lose its water
            b.Look(w, Shape::Box, Vec3(0, -1.2f, 0), Vec3(kTrackHalfWidth * 2, 0.4f, len), "water");
            b.Box(w, Vec3(0, -1.5f, 0), Vec3(kTrackHalfWidth * 2, 1.0f, len));
            o = w;
        }
        built[i] = o;
        if (p.alternative && p.otherOf >= 0 && built[static_cast<size_t>(p.otherOf)]) {
            GameObject* owner = built[static_cast<size_t>(p.otherOf)];
            if (auto* bc = owner->GetComponent<BarrierController>()) bc->objectOther = o;
            else if (auto* it = owner->GetComponent<ItemInformation>()) it->objectOther = o;
        }
    }
    return root;
}

void Paint(GameObject* o, const std::map<std::string, Color>& palette) {
    if (!o->tag.empty()) {
        auto it = palette.find(o->tag);
        if (it != palette.end())
            if (auto* m = o->GetComponent<zs::MeshRenderer>()) m->color = it->second;
    }
    for (auto* ch : o->children()) Paint(ch, palette);
}
} // namespace

// ------------------------------------------------------------------ public

float TrackPiece::Num(const std::string& key, float def) const {
    auto it = attr.find(key);
    if (it == attr.end()) return def;
    float v = def;
    return ParseFloat(it->second, v) ? v : def;
}

const TrackBlock* TrackContent::FindBlock(const std::string& code) const {
    for (const auto& b : blocks)
        if (b.code == code) return &b;
    return nullptr;
}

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

const std::vector<std::string>& TrackPaletteRoles() {
    static const std::vector<std::string> roles = {"ground", "rail",  "wall",  "sideA", "sideB", "low",
                                                   "high",   "full",  "train", "trainRoof", "ramp", "deck",
                                                   "tunnel", "water", "slow",  "segment"};
    return roles;
}

bool LoadTrackContent(const std::string& dir, TrackContent& out, std::string& error) {
    out = TrackContent{};
    const std::string base = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    return LoadTuning(base + "tuning.txt", out.tuning, error) && LoadPalettes(base + "palettes.txt", out, error) &&
           LoadBlocks(base + "blocks.txt", out, error) && LoadScenes(base + "scenes.txt", out, error);
}

std::vector<GameObject*> BuildTrackTemplates(zs::Engine& engine, const TrackContent& content, GameObject* parent) {
    std::vector<GameObject*> out;
    static const std::map<std::string, Color> none;
    const auto& palette = content.palettes.empty() ? none : content.palettes.begin()->second;
    for (const auto& blk : content.blocks) out.push_back(BuildBlock(engine, blk, palette, parent));
    return out;
}

void ConfigurePool(CreatePoolTerrains& pool, const TrackContent& content, std::vector<GameObject*> templates) {
    pool.listTypeTerrain = std::move(templates);
    pool.listSceneTerrain.clear();
    std::vector<std::map<std::string, Color>> palettes;
    for (const auto& s : content.scenes) {
        pool.listSceneTerrain.push_back(ListCodeTerrain{s.codes});
        palettes.push_back(content.palettes.at(s.palette));
    }
    pool.onInstanceMade = [palettes](GameObject* instance, int scene) {
        if (scene >= 0 && scene < static_cast<int>(palettes.size())) Paint(instance, palettes[static_cast<size_t>(scene)]);
    };
}

void ConfigureController(TerrainController& c, const TrackContent& content) {
    const TrackTuning& t = content.tuning;
    c.maxShowTerrainFront = t.maxShowTerrainFront;
    c.maxShowTerrainBack = t.maxShowTerrainBack;
    c.numEditSpeed = t.numEditSpeed;
    c.pointBySpeed = t.pointBySpeed;
    c.timeChangeSpeed = t.timeChangeSpeed;
    c.stepSpeedMove = t.stepSpeedMove;
    c.destanShowMore = t.destanShowMore;
    c.listIndexScenesNormal = content.NormalScenes();
    c.listIndexScenesBonus = content.BonusScenes();
}
