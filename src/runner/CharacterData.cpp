// Reader of the character files (format documented at the top of data/characters/001.txt).
// Start-up checks every file and stops on a fault; later loads log faults and skip the entry.
#include "runner/CharacterData.h"

#include <algorithm>
#include <filesystem>

#include "core/state/Settings.h"
#include "engine/Log.h"
#include "util/DataReader.h"

// The stringised member name becomes the word a character file uses, paired with a pointer to that
// member, so renaming a member also changes the word that files must use.
#define ZS_TUNE(f) {#f, &HeroTuning::f}
// The list is built on the first call and shared afterwards. A tuning member left out of it cannot
// be set by a `tune` line, because ParseCharacter looks names up only here.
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
// Serves two uses in this reader: finding the field named by a `clip` line, and the closing check
// for fields that got no clip. A field missing from the list would be neither readable nor
// checked.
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

// Returns a reference to a static list, so callers may hold it or index it freely. ParseCharacter
// stores the word found at the matched index, for example "twin" for horn is index 3. An unknown
// trait gets an empty list.
const std::vector<std::string>& HeroLookStyle::Choices(const std::string& trait) {
    static const std::vector<std::string> mane{"tufts", "spiky", "flowing", "curly", "mohawk"};
    static const std::vector<std::string> tail{"cone", "plume", "curl", "fan", "ribbons"};
    static const std::vector<std::string> horn{"plain", "long", "spiral", "twin", "star"};
    static const std::vector<std::string> markings{"none", "spots", "stripes", "star", "socks"};
    static const std::vector<std::string> accessory{"none", "crown", "bow", "saddle", "wings", "glasses", "flower",
                                                    "cape", "halo", "moon", "sun", "bubbles"};
    static const std::vector<std::string> none;
    if (trait == "mane") return mane;
    if (trait == "tail") return tail;
    if (trait == "horn") return horn;
    if (trait == "markings") return markings;
    if (trait == "accessory") return accessory;
    return none;
}

// Returns a pointer into this object, valid only as long as the object is, or null for an unknown
// word. It must know the same trait names as Choices, since ParseCharacter uses the two together.
std::string* HeroLookStyle::Trait(const std::string& trait) {
    if (trait == "mane") return &mane;
    if (trait == "tail") return &tail;
    if (trait == "horn") return &horn;
    if (trait == "markings") return &markings;
    if (trait == "accessory") return &accessory;
    return nullptr;
}

// Linear search by exact name; null when nothing matches. The pointer goes into the `clipDefs`
// vector, so adding a definition can invalidate it.
const zs::ClipDef* CharacterData::FindClip(const std::string& name) const {
    for (const auto& c : clipDefs)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {
// Upper bound of each tuning value (all must be above 0): lane spacing within the ±10 world
// bound, heights within the sky, speed factors within what a physics step can follow.
float TuningMax(const std::string& name) {
    if (name == "moveLeftRight") return 10.0f;
    if (name == "numSpeedAni" || name == "numSpeedAct") return 20.0f;
    // The size test keeps `size() - 6` from wrapping below zero on short names. For
    // "jumpNormalHeight" (16 letters) the last six, from index 10, are "Height", so the bound is
    // 500; "speedJumpNormal" falls through to 100.
    if (name.size() > 6 && name.compare(name.size() - 6, 6, "Height") == 0) return 500.0f;
    return 100.0f; // speed factors
}

// Exactly three ASCII digits: "001" passes, "01" and "0a1" do not.
bool IsCode(const std::string& s) {
    return s.size() == 3 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The order is tied to the `parts` array in ParseCharacter: the index found here picks the colour
// there, so both must change together.
const std::vector<std::string> kLookParts = {"body", "mane", "tail", "horn", "hoof", "eye", "accent"};

// Handles two forms: three words reuse a clip defined earlier in the file, more words define it
// and use it at once. The definition is built in a local and checked before anything is stored, so
// a rejected line leaves `out` as it was.
bool ParseClipLine(zs::DataReader& r, const zs::DataLine& l, CharacterData& out) {
    // clip <field> <name> [<length> <loop|once> [event <time> <method>]...]
    const auto& w = l.words;
    if (w.size() < 3)
        return r.Error(l.number, "clip", "expected: clip <field> <name> [<length> <loop|once> [event <time> <method>]...]");
    const std::string& fieldName = w[1];
    const std::string& clipName = w[2];
    ClipList HeroClipSet::*member = nullptr;
    for (const auto& f : HeroClipSet::Fields())
        if (fieldName == f.name) member = f.member;
    if (!member) return r.Error(l.number, fieldName, "unknown clip field");
    if (w.size() == 3) {
        // Lines are read in order, so the full definition has to stand above the first short use
        // of the same name.
        if (!out.FindClip(clipName))
            return r.Error(l.number, fieldName, "clip '" + clipName + "' is used before it is defined");
        (out.clips.*member).push_back(clipName);
        return true;
    }
    zs::ClipDef def;
    def.name = clipName;
    if (!r.Float(l.number, fieldName + ": clip " + clipName + ": length", w[3], def.length, zs::Range::Above(0, 60)))
        return false;
    if (w.size() < 5 || (w[4] != "loop" && w[4] != "once"))
        return r.Error(l.number, fieldName, "clip '" + clipName + "' needs 'loop' or 'once' after its length");
    def.loop = w[4] == "loop";
    // Events come in groups of three words after the loop mode. In "clip aniRunNormal run 0.8 loop
    // event 0.2 Step" there are 8 words: `i` is 5 and `i + 2` is 7, which still exists. Without
    // the method there are 7 words and the line is refused.
    for (size_t i = 5; i < w.size(); i += 3) {
        if (w[i] != "event" || i + 2 >= w.size())
            return r.Error(l.number, fieldName, "clip '" + clipName + "': expected 'event <time> <method>'");
        // The event time is bounded by the clip's own length, which is why the length is read
        // first.
        zs::ClipEvent ev;
        if (!r.Float(l.number, fieldName + ": clip " + clipName + ": event time", w[i + 1], ev.time,
                     zs::Range::Between(0, def.length)))
            return false;
        ev.method = w[i + 2];
        def.events.push_back(ev);
    }
    // One clip may serve several fields, so a repeated definition is accepted when length and loop
    // mode agree. The first definition is the one kept, and the repeat only adds the name to this
    // field's list.
    if (const zs::ClipDef* old = out.FindClip(clipName)) {
        if (old->length != def.length || old->loop != def.loop)
            return r.Error(l.number, fieldName, "clip '" + clipName + "' is defined twice with different values");
    } else {
        out.clipDefs.push_back(def);
    }
    (out.clips.*member).push_back(clipName);
    return true;
}

// Goes on after a bad line so that one pass gathers the faults of the whole file. Entries are
// written straight into `out`, and clip names are appended, so `out` should be a fresh record.
void ParseCharacter(zs::DataReader& r, CharacterData& out) {
    out.source = r.file();
    // Both codes have values before parsing starts, so looking at the strings could not tell a
    // missing line from a given one; these flags can.
    bool haveCode = false, haveBody = false;
    for (const zs::DataLine& l : r.lines()) {
        const auto& w = l.words;
        const std::string& key = w[0];
        if (key == "character" || key == "codeBody") {
            // The word counts include the keyword itself: two words means the key and one value.
            if (!r.Words(l, 2, 2, key, "one value")) continue;
            if (key == "character") {
                if (!IsCode(w[1])) {
                    r.Error(l.number, key, "'" + w[1] + "' is not a three-digit code");
                    continue;
                }
                out.code = w[1];
                haveCode = true;
            } else {
                out.codeBody = w[1];
                haveBody = true;
            }
        } else if (key == "tune") {
            if (!r.Words(l, 3, 3, "tune", "tune <field> <number>")) continue;
            float HeroTuning::*member = nullptr;
            for (const auto& f : HeroTuning::Fields())
                if (w[1] == f.name) member = f.member;
            // An unknown name must not reach the number read, where the null member pointer would
            // be used.
            if (!member) r.Error(l.number, w[1], "unknown tuning field");
            else r.Float(l.number, w[1], w[2], out.tuning.*member, zs::Range::Above(0, TuningMax(w[1])));
        } else if (key == "look") {
            int part = 0;
            uint32_t c = 0;
            // The checks stop at the first failure, so a bad line gives one fault, and neither
            // `part` nor `c` is used unless all three succeed.
            if (!r.Words(l, 3, 3, "look", "look <part> 0xRRGGBB") || !r.Enum(l.number, "look", w[1], kLookParts, part) ||
                !r.Color(l.number, "look " + w[1], w[2], c))
                continue;
            // Same order as kLookParts: "hoof" is index 4 in both. Here "mane", "tail" and "horn"
            // mean colours, while in a `shape` line the same words choose a form.
            zs::Color* parts[] = {&out.look.body, &out.look.maneColor, &out.look.tailColor, &out.look.hornColor,
                                  &out.look.hoof, &out.look.eye, &out.look.accent};
            *parts[part] = zs::Color::Hex(c);
        } else if (key == "shape") {
            if (!r.Words(l, 3, 3, "shape", "shape <trait> <word>")) continue;
            // Size is a number rather than a word from a list, and Trait does not know it, so it
            // has to be handled before that lookup.
            if (w[1] == "size") {
                r.Float(l.number, "size", w[2], out.look.size, zs::Range::Between(0.8, 1.2));
                continue;
            }
            std::string* trait = out.look.Trait(w[1]);
            if (!trait) {
                r.Error(l.number, w[1], "unknown shape trait (mane, tail, horn, markings, accessory, size)");
                continue;
            }
            int pick = 0;
            if (r.Enum(l.number, w[1], w[2], HeroLookStyle::Choices(w[1]), pick))
                *trait = HeroLookStyle::Choices(w[1])[static_cast<size_t>(pick)];
        } else if (key == "price" || key == "name") {
            if (!r.Words(l, 2, 2, key, key == "price" ? "price <whole coins>" : "name <index>")) continue;
            // The choice between `cost` and `note` yields the variable itself, so the number is
            // stored directly in the right one.
            r.Int(l.number, key, w[1], key == "price" ? out.cost : out.note,
                  key == "price" ? zs::Range::Between(0, 100000000) : zs::Range::Between(0, 12));
        } else if (key == "voice") {
            if (!r.Words(l, 2, 2, "voice", "voice <clip>")) continue;
            out.voice = w[1];
        } else if (key == "clip") {
            ParseClipLine(r, l, out);
        } else {
            r.Error(l.number, key, "unknown keyword (character, codeBody, tune, look, shape, price, name, voice, clip)");
        }
    }
    const int end = std::max(1, r.lastLine());
    if (!haveCode) r.Error(end, "character", "missing");
    if (!haveBody) r.Error(end, "codeBody", "missing");
    // Every clip field should be filled: an empty one leaves the previous clip playing.
    for (const auto& f : HeroClipSet::Fields())
        if ((out.clips.*f.member).empty()) r.Error(end, f.name, "no clip given");
}

int LogFaults(const zs::DataErrors& errors) {
    // The message goes through "%s" because it can quote file content, and a percent sign there
    // must not act as a format.
    for (const auto& line : errors.lines()) ZS_LOG_ERROR("%s", line.c_str());
    return static_cast<int>(errors.size());
}
} // namespace

// `fileName` only labels the messages; nothing is opened. Values the text does not set keep what
// the caller had in `out`.
int ParseCharacterText(const std::string& text, const std::string& fileName, CharacterData& out) {
    zs::DataErrors errors;
    zs::DataReader r(errors);
    r.FromText(text, fileName);
    ParseCharacter(r, out);
    return LogFaults(errors);
}

bool LoadCharacterFile(const std::string& path, CharacterData& out, zs::DataErrors& errors) {
    // `errors` may already hold faults of other files, as in the roster load, so success means
    // that the count did not grow here.
    const size_t before = errors.size();
    zs::DataReader r(errors);
    // Set before opening, so the record names its file even when the file cannot be read.
    out.source = path;
    if (!r.Open(path)) return false;
    ParseCharacter(r, out);
    // The file's own name is its code.
    const std::string stem = std::filesystem::path(path).stem().string();
    // Only names that are codes are compared; a file with another name may carry a different code.
    if (IsCode(stem) && out.code != stem)
        r.Error(1, "character", "code " + out.code + " differs from the file's name " + stem);
    return errors.size() == before;
}

int LoadCharacterFile(const std::string& path, CharacterData& out) {
    zs::DataErrors errors;
    LoadCharacterFile(path, out, errors);
    return LogFaults(errors);
}

std::string CharacterDataDir() {
    return GameSettings::Get().ResolvedContentDir() + "/characters";
}

CharacterData LoadCharacter(const std::string& code) {
    CharacterData data;
    // Set ahead of the checks, so the result carries the requested code even when nothing could be
    // loaded.
    data.code = code;
    // Codes are three digits; anything else would point outside the folder.
    if (!IsCode(code)) {
        ZS_LOG_ERROR("character code '%s' is not three digits; using the built-in defaults", code.c_str());
        return data;
    }
    // The fault count is not passed on: the caller gets the record either way, with defaults where
    // entries failed.
    LoadCharacterFile(CharacterDataDir() + "/" + code + ".txt", data);
    return data;
}

std::vector<CharacterData> LoadCharacterRoster(zs::DataErrors& errors) {
    const std::string dir = CharacterDataDir();
    std::vector<std::string> codes;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty loop instead of an
    // exception, and the fault is added below.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // Seven characters are three digits plus ".txt": "001.txt" is taken, "1001.txt" and
        // "001.txt.bak" are passed over.
        if (name.size() == 7 && name.substr(3) == ".txt" && IsCode(name.substr(0, 3))) codes.push_back(name.substr(0, 3));
    }
    if (ec) errors.Add(dir, 0, "characters", "folder unreadable (" + ec.message() + ")");
    // Directory order is unspecified. All codes have three digits, so text order is also number
    // order, and 001 comes first if it exists.
    std::sort(codes.begin(), codes.end());
    // The first character is everyone's at the start: without it no run can begin.
    if (!ec && (codes.empty() || codes.front() != "001")) errors.Add(dir + "/001.txt", 0, "file", "cannot be read");
    std::vector<CharacterData> roster;
    for (const auto& code : codes) {
        CharacterData data;
        // Presetting the code means a file without a `character` line is reported as missing it,
        // without a second fault about differing from the file's name.
        data.code = code;
        LoadCharacterFile(dir + "/" + code + ".txt", data, errors);
        // A character with faults is still added, so callers must look at `errors` to learn
        // whether the roster is sound.
        roster.push_back(std::move(data));
    }
    return roster;
}

std::vector<CharacterData> LoadCharacterRoster() {
    zs::DataErrors errors;
    auto roster = LoadCharacterRoster(errors);
    LogFaults(errors);
    return roster;
}
