// Reader of the character files (format documented at the top of data/characters/001.txt).
// Content errors are logged one line each and never stop the game: the entry is skipped.
#include "runner/CharacterData.h"

#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/state/Settings.h"
#include "engine/Log.h"

#define ZS_TUNE(f) {#f, &HeroTuning::f}
const std::vector<HeroTuning::Field>& HeroTuning::Fields() {
    static const std::vector<Field> fields{
        ZS_TUNE(moveLeftRight),    ZS_TUNE(speedMoveLeftRight), ZS_TUNE(speedMoveBack),   ZS_TUNE(jumpNormalHeight),
        ZS_TUNE(speedJumpNormal),  ZS_TUNE(jumpPowerHeight),    ZS_TUNE(speedJumpPower),  ZS_TUNE(jumpRocketHeight),
        ZS_TUNE(speedJumpRocket),  ZS_TUNE(jumpJumperHeight),   ZS_TUNE(speedJumpJumper), ZS_TUNE(jumpCableHeight),
        ZS_TUNE(speedJumpCable),   ZS_TUNE(jumpBonusHeight),    ZS_TUNE(speedJumpBonus),  ZS_TUNE(balloonHeight),
        ZS_TUNE(speedBalloonFly),  ZS_TUNE(numSpeedAni),        ZS_TUNE(numSpeedAct),
    };
    return fields;
}
#undef ZS_TUNE

#define ZS_CLIP(f) {#f, &HeroClipSet::f}
const std::vector<HeroClipSet::Field>& HeroClipSet::Fields() {
    static const std::vector<Field> fields{
        ZS_CLIP(aniRunNormal), ZS_CLIP(aniRunMagnet), ZS_CLIP(aniRunSkis), ZS_CLIP(aniRunSkisMagnet),
        ZS_CLIP(aniRunRocket), ZS_CLIP(aniRunRocketMagnet), ZS_CLIP(aniRunCable), ZS_CLIP(aniRunCableMagnet),
        ZS_CLIP(aniRunJumper), ZS_CLIP(aniRunBonus),
        ZS_CLIP(aniLeftNormal), ZS_CLIP(aniLeftMagnet), ZS_CLIP(aniLeftSkis), ZS_CLIP(aniLeftSkisMagnet),
        ZS_CLIP(aniLeftRocket), ZS_CLIP(aniLeftRocketMagnet), ZS_CLIP(aniLeftCable), ZS_CLIP(aniLeftCableMagnet),
        ZS_CLIP(aniRightNormal), ZS_CLIP(aniRightMagnet), ZS_CLIP(aniRightSkis), ZS_CLIP(aniRightSkisMagnet),
        ZS_CLIP(aniRightRocket), ZS_CLIP(aniRightRocketMagnet), ZS_CLIP(aniRightCable),
        ZS_CLIP(aniRightCableMagnet),
        ZS_CLIP(aniJumpNormal), ZS_CLIP(aniJumpPower), ZS_CLIP(aniJumpMagnet), ZS_CLIP(aniJumpMagnetPower),
        ZS_CLIP(aniJumpSkis), ZS_CLIP(aniJumpSkisPower), ZS_CLIP(aniJumpSkisMagnet),
        ZS_CLIP(aniJumpSkisMagnetPower),
        ZS_CLIP(aniDownNormal), ZS_CLIP(aniDownMagnet), ZS_CLIP(aniDownSkis), ZS_CLIP(aniDownSkisMagnet),
        ZS_CLIP(aniFallNormal), ZS_CLIP(aniFallMagnet), ZS_CLIP(aniFallSkis), ZS_CLIP(aniFallSkisMagnet),
        ZS_CLIP(aniFallRocket), ZS_CLIP(aniFallJumper), ZS_CLIP(aniFallCable),
        ZS_CLIP(aniSideLeft), ZS_CLIP(aniSideRight),
        ZS_CLIP(aniMoveUp), ZS_CLIP(aniMoveDown), ZS_CLIP(aniDriver),
        ZS_CLIP(aniDieFront), ZS_CLIP(aniDieBack), ZS_CLIP(aniDieBackScene), ZS_CLIP(aniDieCatch),
        ZS_CLIP(aniLeftSkisWall), ZS_CLIP(aniRightSkisWall), ZS_CLIP(aniLeftSkisWallMagnet),
        ZS_CLIP(aniRightSkisWallMagnet),
        ZS_CLIP(aniCallSkis),
        ZS_CLIP(aniIdleMenu), ZS_CLIP(aniActionMenu_1), ZS_CLIP(aniActionMenu_2), ZS_CLIP(aniActionMenu_3),
        ZS_CLIP(aniActionMenu_4), ZS_CLIP(aniOhNoMenu), ZS_CLIP(aniUpgradeIdles),
    };
    return fields;
}
#undef ZS_CLIP

const zs::ClipDef* CharacterData::FindClip(const std::string& name) const {
    for (const auto& c : clipDefs)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool ParseColor(const std::string& s, zs::Color& out) {
    if (s.size() != 8 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s.c_str() + 2, &end, 16);
    if (end != s.c_str() + s.size()) return false;
    out = zs::Color::Hex(static_cast<unsigned>(v));
    return true;
}

struct Reader {
    const std::string& file;
    int line = 0;
    int errors = 0;
    void Error(const std::string& entry, const std::string& problem) {
        ++errors;
        ZS_LOG_ERROR("%s:%d: %s: %s", file.c_str(), line, entry.c_str(), problem.c_str());
    }
};

bool ParseClipLine(Reader& r, const std::vector<std::string>& w, CharacterData& out) {
    // clip <field> <name> [<length> <loop|once> [event <time> <method>]...]
    if (w.size() < 3) {
        r.Error("clip", "expected: clip <field> <name> [<length> <loop|once> [event <time> <method>]...]");
        return false;
    }
    const std::string& fieldName = w[1];
    const std::string& clipName = w[2];
    ClipList HeroClipSet::*member = nullptr;
    for (const auto& f : HeroClipSet::Fields())
        if (fieldName == f.name) member = f.member;
    if (!member) {
        r.Error(fieldName, "unknown clip field");
        return false;
    }
    if (w.size() == 3) {
        if (!out.FindClip(clipName)) {
            r.Error(fieldName, "clip '" + clipName + "' is used before it is defined");
            return false;
        }
        (out.clips.*member).push_back(clipName);
        return true;
    }
    zs::ClipDef def;
    def.name = clipName;
    if (!ParseFloat(w[3], def.length) || def.length <= 0.0f) {
        r.Error(fieldName, "clip '" + clipName + "' needs a length in seconds above 0, not '" + w[3] + "'");
        return false;
    }
    if (w.size() < 5 || (w[4] != "loop" && w[4] != "once")) {
        r.Error(fieldName, "clip '" + clipName + "' needs 'loop' or 'once' after its length");
        return false;
    }
    def.loop = w[4] == "loop";
    for (size_t i = 5; i < w.size(); i += 3) {
        if (w[i] != "event" || i + 2 >= w.size()) {
            r.Error(fieldName, "clip '" + clipName + "': expected 'event <time> <method>'");
            return false;
        }
        zs::ClipEvent ev;
        if (!ParseFloat(w[i + 1], ev.time) || ev.time < 0.0f || ev.time > def.length) {
            r.Error(fieldName, "clip '" + clipName + "': event time '" + w[i + 1] + "' lies outside the clip");
            return false;
        }
        ev.method = w[i + 2];
        def.events.push_back(ev);
    }
    if (const zs::ClipDef* old = out.FindClip(clipName)) {
        if (old->length != def.length || old->loop != def.loop) {
            r.Error(fieldName, "clip '" + clipName + "' is defined twice with different values");
            return false;
        }
    } else {
        out.clipDefs.push_back(def);
    }
    (out.clips.*member).push_back(clipName);
    return true;
}
} // namespace

int ParseCharacterText(const std::string& text, const std::string& fileName, CharacterData& out) {
    Reader r{fileName};
    out.source = fileName;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        ++r.line;
        const auto hash = raw.find('#');
        std::istringstream ls(raw.substr(0, hash));
        std::vector<std::string> w;
        for (std::string word; ls >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (key == "character" || key == "codeBody") {
            if (w.size() != 2) {
                r.Error(key, "expected one value");
                continue;
            }
            (key == "character" ? out.code : out.codeBody) = w[1];
        } else if (key == "tune") {
            if (w.size() != 3) {
                r.Error("tune", "expected: tune <field> <number>");
                continue;
            }
            float HeroTuning::*member = nullptr;
            for (const auto& f : HeroTuning::Fields())
                if (w[1] == f.name) member = f.member;
            float v = 0;
            if (!member) r.Error(w[1], "unknown tuning field");
            else if (!ParseFloat(w[2], v) || v <= 0.0f) r.Error(w[1], "needs a number above 0, not '" + w[2] + "'");
            else out.tuning.*member = v;
        } else if (key == "look") {
            zs::Color c;
            if (w.size() != 3 || !ParseColor(w[2], c)) {
                r.Error("look", "expected: look <part> 0xRRGGBB");
                continue;
            }
            if (w[1] == "body") out.look.body = c;
            else if (w[1] == "mane") out.look.mane = c;
            else if (w[1] == "tail") out.look.tail = c;
            else if (w[1] == "horn") out.look.horn = c;
            else if (w[1] == "hoof") out.look.hoof = c;
            else if (w[1] == "eye") out.look.eye = c;
            else r.Error(w[1], "unknown look part (body, mane, tail, horn, hoof, eye)");
        } else if (key == "clip") {
            ParseClipLine(r, w, out);
        } else {
            r.Error(key, "unknown keyword (character, codeBody, tune, look, clip)");
        }
    }
    // Every clip field should be filled: an empty one leaves the previous clip playing.
    r.line = 0;
    for (const auto& f : HeroClipSet::Fields())
        if ((out.clips.*f.member).empty()) r.Error(f.name, "no clip given");
    return r.errors;
}

int LoadCharacterFile(const std::string& path, CharacterData& out) {
    std::ifstream f(path);
    if (!f) {
        ZS_LOG_ERROR("%s: character file missing or unreadable; using the built-in defaults", path.c_str());
        out.source = path;
        return 1;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    return ParseCharacterText(ss.str(), path, out);
}

std::string CharacterDataDir() {
    const std::string& content = GameSettings::Get().contentDir;
    if (!content.empty()) return content + "/characters";
#ifdef ZANTHOR_DATA_DIR
    return std::string(ZANTHOR_DATA_DIR) + "/characters";
#else
    return "data/characters";
#endif
}

CharacterData LoadCharacter(const std::string& code) {
    CharacterData data;
    data.code = code;
    // Codes are three digits; anything else would point outside the folder.
    bool ok = code.size() == 3;
    for (char c : code) ok = ok && c >= '0' && c <= '9';
    if (!ok) {
        ZS_LOG_ERROR("character code '%s' is not three digits; using the built-in defaults", code.c_str());
        return data;
    }
    LoadCharacterFile(CharacterDataDir() + "/" + code + ".txt", data);
    return data;
}

std::vector<CharacterData> LoadCharacterRoster() {
    std::vector<std::string> codes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(CharacterDataDir(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == 7 && name.substr(3) == ".txt" &&
            std::all_of(name.begin(), name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }))
            codes.push_back(name.substr(0, 3));
    }
    if (ec) ZS_LOG_ERROR("%s: character folder unreadable (%s)", CharacterDataDir().c_str(), ec.message().c_str());
    std::sort(codes.begin(), codes.end());
    std::vector<CharacterData> roster;
    for (const auto& code : codes) roster.push_back(LoadCharacter(code));
    return roster;
}
