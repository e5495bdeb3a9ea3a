// What a back end needs of the game to draw its texts and pictures: the language in use,
// the font face behind a text's slot in that language, and the flag pictures. The game
// fills it (Engine::renderLook()); unset members mean language 0, the back end's own
// default font and no flags.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zs {
enum class FontSlot;

// One shape of a flag. Coordinates are fractions of the flag: x across its width, y up
// its height (origin lower left); lengths (radius, band width) are fractions of its height.
enum class FlagShapeKind {
    Rect,   // p = x, y, width, height
    Circle, // p = centre x, centre y, radius, from degrees, to degrees (pie; 0..360 full)
    Star,   // p = centre x, centre y, outer radius, rotation degrees (five points, one up at 0)
    Band,   // p = x0, y0, x1, y1, width (a thick straight stroke: crosses, saltires, bars)
};

struct FlagShape {
    FlagShapeKind kind = FlagShapeKind::Rect;
    std::array<float, 5> p{};
    uint32_t rgb = 0; // 0xRRGGBB
};

// A flag is its shapes, painted in order over a 3:2 rectangle.
struct FlagIcon {
    static constexpr float aspect = 1.5f;
    std::vector<FlagShape> shapes;
};

// A font slot name of the language table and the installed face that serves it.
struct FontFace {
    std::string_view slot;          // e.g. "NotoSansCJKjp-Bold"
    std::string_view debianPackage; // the package that installs the file
    std::string_view file;          // absolute path on a Debian system
    int faceIndex = 0;              // face inside a collection (.ttc); 0 for single fonts
};

struct RenderLook {
    // Index of the language in use (0 … count-1).
    std::function<int()> language;
    // The face of a text: its own face name when it names one, else its slot's face in the
    // language; null when none is installed.
    std::function<const FontFace*(int language, FontSlot slot, const std::string& ownFace)> face;
    // The flag picture of an icon name; null when the name is no flag.
    std::function<const FlagIcon*(std::string_view iconName)> flag;
    // The player's text size: every interface text is drawn this much larger (unset = 1).
    std::function<float()> textScale;
};
} // namespace zs
