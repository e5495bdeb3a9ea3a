// Avatar pictures from the web: PNG or JPEG bytes decoded into RGBA, refused before any
// decoding when the bytes or the stated size are too large, then cut to the lower-left
// 128 × 128 corner at most (the avatar frame's size).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zs::online {

struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top-down
};

struct PictureLimits {
    size_t maxBytes = 1024 * 1024;
    int maxSide = 2048; // a stated width or height beyond this is not decoded at all
    int cropSide = 128;
};

// False (with the reason) for bytes that are neither PNG nor JPEG, are damaged, or break a limit.
bool DecodePicture(std::string_view bytes, DecodedPicture& out, std::string& error, const PictureLimits& limits = {});
// The first min(w, side) × min(h, side) pixels from the lower-left corner.
DecodedPicture CropLowerLeft(const DecodedPicture& in, int side);

} // namespace zs::online
