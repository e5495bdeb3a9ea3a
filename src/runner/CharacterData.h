// A playable character as authored in data/characters/<code>.txt: the hero's tuning, its
// body code, its look and every clip with its length, wrap mode and events. Loading never
// throws: a content error is reported with file, line and entry, and the entry keeps its
// default. Start-up reads the whole roster first and refuses to start on any fault.
#pragma once
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Recycled.h"
#include "engine/SharedList.h"
namespace zs {
class DataErrors;
}
#include "engine/Math.h"

// Tuning of one character. The values here are the fallbacks used where a file sets none.
struct HeroTuning {
    float moveLeftRight = 5.0f;      // lane spacing; the ±10 world bound assumes 5
    float speedMoveLeftRight = 1.0f; // lane-change speed factor
    float speedMoveBack = 1.0f;      // bounce-back speed factor
    float jumpNormalHeight = 5.0f, speedJumpNormal = 1.0f;
    float jumpPowerHeight = 7.0f, speedJumpPower = 1.0f;
    float jumpRocketHeight = 20.0f, speedJumpRocket = 1.0f;
    float jumpJumperHeight = 20.0f, speedJumpJumper = 1.0f;
    float jumpCableHeight = 20.0f, speedJumpCable = 1.0f;
    float jumpBonusHeight = 10.0f, speedJumpBonus = 1.0f;
    float balloonHeight = 100.0f, speedBalloonFly = 1.0f;
    float numSpeedAni = 3.0f; // multiplies every clip speed
    float numSpeedAct = 2.0f; // multiplies every move speed

    struct Field {
        const char* name;
        float HeroTuning::*member;
    };
    static const std::vector<Field>& Fields();
};

// Names of the clips a clip field may use; a field with several members picks one at random.
// Shared by copies: a character copied for a page points at the roster's lists.
using ClipList = zs::SharedList<std::string>;

struct HeroClipSet {
    ClipList aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet, aniRunCable,
        aniRunCableMagnet, aniRunJumper, aniRunBonus;
    ClipList aniLeftNormal, aniLeftMagnet, aniLeftSkis, aniLeftSkisMagnet, aniLeftRocket, aniLeftRocketMagnet,
        aniLeftCable, aniLeftCableMagnet;
    ClipList aniRightNormal, aniRightMagnet, aniRightSkis, aniRightSkisMagnet, aniRightRocket,
        aniRightRocketMagnet, aniRightCable, aniRightCableMagnet;
    ClipList aniJumpNormal, aniJumpPower, aniJumpMagnet, aniJumpMagnetPower, aniJumpSkis, aniJumpSkisPower,
        aniJumpSkisMagnet, aniJumpSkisMagnetPower;
    ClipList aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
    ClipList aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper,
        aniFallCable;
    ClipList aniSideLeft, aniSideRight;
    ClipList aniMoveUp, aniMoveDown, aniDriver;
    ClipList aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    ClipList aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
    ClipList aniCallSkis;
    ClipList aniIdleMenu, aniActionMenu_1, aniActionMenu_2, aniActionMenu_3, aniActionMenu_4, aniOhNoMenu,
        aniUpgradeIdles;

    struct Field {
        const char* name;
        ClipList HeroClipSet::*member;
    };
    static const std::vector<Field>& Fields();
};

// Colours and shape traits of the unicorn; each character of the roster differs by these,
// so a thumbnail tells one from another at a glance, not only by its colours.
struct HeroLookStyle {
    zs::Color body = zs::Color::Hex(0xf7f3ff);
    zs::Color maneColor = zs::Color::Hex(0xff7ac8);
    zs::Color tailColor = zs::Color::Hex(0x9a7bff);
    zs::Color hornColor = zs::Color::Hex(0xffd45c);
    zs::Color hoof = zs::Color::Hex(0x6b5a8e);
    zs::Color eye = zs::Color::Hex(0x2a2140);
    zs::Color accent = zs::Color::Hex(0xffffff); // markings and accessory
    std::string mane = "tufts";      // tufts | spiky | flowing | curly | mohawk
    std::string tail = "cone";       // cone | plume | curl | fan | ribbons
    std::string horn = "plain";      // plain | long | spiral | twin | star
    std::string markings = "none";   // none | spots | stripes | star | socks
    std::string accessory = "none";  // none | crown | bow | saddle | wings | glasses | flower | cape | halo | moon | sun | bubbles
    float size = 1.0f;               // whole-model scale, 0.8 … 1.2 (a look only: the body shape stays)

    // The words a trait may take; the first is the default.
    static const std::vector<std::string>& Choices(const std::string& trait);
    std::string* Trait(const std::string& trait);
};

struct CharacterData {
    std::string code = "001";
    std::string codeBody = "N01";
    std::string source; // file it came from, for messages
    int cost = 0;       // price in coins on the character page (whole coins)
    int note = 0;       // index of its name in the page's name table
    std::string voice;  // clip played when it is shown on the character page
    HeroTuning tuning;
    HeroClipSet clips;
    std::vector<zs::ClipDef> clipDefs;
    HeroLookStyle look;

    const zs::ClipDef* FindClip(const std::string& name) const;
};

// Parses the text of one character file. Every content error is logged as
// "<file>:<line>: <entry>: <problem>"; returns the number of errors (0 = clean).
int ParseCharacterText(const std::string& text, const std::string& fileName, CharacterData& out);
// Reads and parses a file; a missing file is one error and leaves `out` at its defaults.
int LoadCharacterFile(const std::string& path, CharacterData& out);
// The same, the faults added to `errors`; true when the file is sound.
bool LoadCharacterFile(const std::string& path, CharacterData& out, zs::DataErrors& errors);
// The character of `code` from the game's data folder (data/characters/<code>.txt).
CharacterData LoadCharacter(const std::string& code);
std::string CharacterDataDir();
// Every character file of the data folder ("<code>.txt", three digits), in code order, each
// checked as it loads. For start-up: one pass shows every content error at once; the first
// character (001) must be there.
std::vector<CharacterData> LoadCharacterRoster(zs::DataErrors& errors);
std::vector<CharacterData> LoadCharacterRoster(); // faults logged
