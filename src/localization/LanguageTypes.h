// Plain types of the built-in text table that are not texts: flag pictures the renderer
// draws from shapes, and the font faces behind the per-language font slot names.
// Data only: nothing here draws or loads a file.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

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

// A font slot name of listFontLangA / listFontLangB and the installed face that serves it.
struct FontFace {
    std::string_view slot;          // e.g. "NotoSansCJKjp-Bold"
    std::string_view debianPackage; // the package that installs the file
    std::string_view file;          // absolute path on a Debian system
    int faceIndex = 0;              // face inside a collection (.ttc); 0 for single fonts
};
