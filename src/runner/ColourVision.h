// The colour-safe look: colours for the pick-ups and the track's warnings chosen to stay
// apart for players who tell red from green poorly (the common colour-vision deficiencies),
// and marks on the obstacles whose kind their colour alone used to tell. A setting
// (GameSettings::colourSafe); parts switch as they are shown, so a change made in the
// settings dialog reaches what comes into view next.
#pragma once
#include <string>

#include "core/state/Enums.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class MeshRenderer;
}

bool ColourSafeOn();

// The main colour of a pick-up's look, usual or colour-safe. Kinds whose look is told by
// its shape alone give the usual colour for both.
zs::Color ItemMainColour(TypeItems kind, bool colourSafe);
// The colour-safe colour of a track warning role ("low", "high", "full", "slow"); false
// for the other roles, which keep the scene's colour.
bool WarningColour(const std::string& role, zs::Color& out);

// On a coloured part: its two colours, applied when the part is shown (and by Apply). A
// mark is shown only in the colour-safe look.
class ColourSwap : public zs::Cloneable<ColourSwap> {
public:
    zs::Color usual, safe;
    bool markOnly = false;
    void Apply();
    void OnEnable() override { Apply(); }
};

// Gives `m` the two colours (adding the swap once) and applies the current look.
void SetColours(zs::MeshRenderer* m, zs::Color usual, zs::Color safe);
