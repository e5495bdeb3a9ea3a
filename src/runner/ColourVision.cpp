#include "runner/ColourVision.h"

#include "core/state/Settings.h"
#include "engine/GameObject.h"
#include "engine/Render.h"

bool ColourSafeOn() { return GameSettings::Get().colourSafe; }

zs::Color ItemMainColour(TypeItems kind, bool safe) {
    using zs::Color;
    // Safe colours keep to yellow / blue and to lightness, the differences that survive a
    // red-green deficiency; the usual ones had the multiplier and the board nearly alike.
    switch (kind) {
    case TypeItems::coin: return Color::Hex(0xffc61a);
    case TypeItems::key: return Color::Hex(safe ? 0x56b4e9 : 0x2ad4ff);
    case TypeItems::sneaker: return Color::Hex(safe ? 0x009e73 : 0x66ff66);
    case TypeItems::magnet: return Color::Hex(safe ? 0xd55e00 : 0xe83a3a);
    case TypeItems::jetpack: return Color::Hex(safe ? 0xf4f4f4 : 0xff8800);
    case TypeItems::xpoint: return Color::Hex(safe ? 0xcc79a7 : 0xcc44ff);
    case TypeItems::hoverboard: return Color::Hex(safe ? 0x0030a0 : 0x3366ff);
    case TypeItems::mysteryBox: return Color::Hex(safe ? 0x2b1a4a : 0x8844cc);
    default: return Color::Hex(0xeeeeee);
    }
}

bool WarningColour(const std::string& role, zs::Color& out) {
    // Jump it: yellow; roll under it: blue; go round it: near black; slows: pink.
    if (role == "low") out = zs::Color::Hex(0xf0e442);
    else if (role == "high") out = zs::Color::Hex(0x0072b2);
    else if (role == "full") out = zs::Color::Hex(0x1a1a1a);
    else if (role == "slow") out = zs::Color::Hex(0xcc79a7);
    else return false;
    return true;
}

void ColourSwap::Apply() {
    auto* m = gameObject()->GetComponent<zs::MeshRenderer>();
    if (!m) return;
    const bool on = ColourSafeOn();
    if (markOnly) m->visible = on;
    else m->color = on ? safe : usual;
}

void SetColours(zs::MeshRenderer* m, zs::Color usual, zs::Color safe) {
    if (!m) return;
    auto* swap = m->gameObject()->GetComponent<ColourSwap>();
    if (!swap) swap = m->gameObject()->AddComponent<ColourSwap>();
    swap->usual = usual;
    swap->safe = safe;
    swap->Apply();
}
