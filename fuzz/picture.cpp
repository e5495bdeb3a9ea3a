// Pictures fetched from the web (avatars): any bytes as a downloaded picture.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zs::online::DecodedPicture pic;
    std::string error;
    zs::online::PictureLimits limits;
    limits.maxSide = 256; // keeps a stated size from costing the search its time
    if (!zs::online::DecodePicture(std::string_view(reinterpret_cast<const char*>(data), size), pic, error, limits))
        return 0;
    if (pic.width <= 0 || pic.height <= 0 || pic.rgba.size() != size_t(pic.width) * size_t(pic.height) * 4)
        __builtin_trap();
    (void)zs::online::CropLowerLeft(pic, 128);
    return 0;
}
