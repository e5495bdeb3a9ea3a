/*
 * Decodes PNG or JPEG bytes into tightly packed RGBA rows, top row first, and cuts a corner out of
 * such a picture. The format is told from the leading bytes, and each decoder reads the header and
 * checks the stated size before it makes room for pixels. Failures come back as false with a
 * reason and an emptied picture. Cutting is a separate step for the caller: decoding does not look
 * at cropSide.
 */
#include "online/Picture.h"

#include <csetjmp>
#include <cstdio>
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <algorithm>
#include <cstring>

namespace zs::online {
namespace {
bool IsPng(std::string_view b) { return b.size() >= 8 && std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8) == 0; }
bool IsJpeg(std::string_view b) {
    return b.size() >= 3 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8 &&
           static_cast<unsigned char>(b[2]) == 0xFF;
}

bool DecodePng(std::string_view bytes, DecodedPicture& out, std::string& error, const PictureLimits& limits) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // This reads only the header, so width and height are known while no pixel has been decoded.
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        error = std::string("damaged PNG: ") + img.message;
        return false;
    }
    if (img.width == 0 || img.height == 0 || static_cast<int>(img.width) > limits.maxSide ||
        static_cast<int>(img.height) > limits.maxSide) {
        png_image_free(&img);
        error = "PNG of " + std::to_string(img.width) + "x" + std::to_string(img.height) + " is too large";
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(img.width);
    out.height = static_cast<int>(img.height);
    // PNG_IMAGE_SIZE depends on img.format, so the format has to be set first. For RGBA it is
    // width × height × 4, which matches the row stride 0 (packed rows) passed below.
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("damaged PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    return true;
}

struct JpegError {
    // Must stay the first member: libjpeg hands back only a pointer to mgr, and JpegFail casts it
    // to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
// libjpeg does not expect error_exit to return, and its default ends the process. The text is
// formatted first, then the jump lands in DecodeJpeg, which cleans up.
void JpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegError*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}
// Keeps warnings and trace messages off stderr; only error_exit breaks off a decode.
void JpegQuiet(j_common_ptr, int) {}

bool DecodeJpeg(std::string_view bytes, DecodedPicture& out, std::string& error, const PictureLimits& limits) {
    jpeg_decompress_struct c;
    JpegError err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegQuiet;
    err.message[0] = 0;
    std::vector<uint8_t> rgb; // declared before the jump point: no destructor is skipped
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&c);
        error = std::string("damaged JPEG: ") + err.message;
        return false;
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    if (c.image_width == 0 || c.image_height == 0 || static_cast<int>(c.image_width) > limits.maxSide ||
        static_cast<int>(c.image_height) > limits.maxSide) {
        error = "JPEG of " + std::to_string(c.image_width) + "x" + std::to_string(c.image_height) + " is too large";
        jpeg_destroy_decompress(&c);
        return false;
    }
    // Has to come after the header, which sets a default colour space, and before the start.
    // Greyscale files then also give three bytes per pixel, as the row size below assumes.
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    const int w = static_cast<int>(c.output_width), h = static_cast<int>(c.output_height);
    rgb.resize(static_cast<size_t>(w) * 3 * static_cast<size_t>(h));
    while (c.output_scanline < c.output_height) {
        // jpeg_read_scanlines moves output_scanline on, so the row address is worked out anew on
        // each turn.
        JSAMPROW row = rgb.data() + static_cast<size_t>(c.output_scanline) * static_cast<size_t>(w) * 3;
        jpeg_read_scanlines(&c, &row, 1);
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
        out.rgba[i * 4 + 0] = rgb[i * 3 + 0];
        out.rgba[i * 4 + 1] = rgb[i * 3 + 1];
        out.rgba[i * 4 + 2] = rgb[i * 3 + 2];
        // JPEG has no alpha, so each pixel is made opaque.
        out.rgba[i * 4 + 3] = 255;
    }
    return true;
}
} // namespace

bool DecodePicture(std::string_view bytes, DecodedPicture& out, std::string& error, const PictureLimits& limits) {
    out = {};
    if (bytes.size() > limits.maxBytes) {
        error = "picture larger than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    bool ok = false;
    if (IsPng(bytes)) ok = DecodePng(bytes, out, error, limits);
    else if (IsJpeg(bytes)) ok = DecodeJpeg(bytes, out, error, limits);
    else error = "neither PNG nor JPEG";
    // A decoder may have set the size or part of the pixels before it failed; the caller gets none
    // of that.
    if (!ok) out = {};
    return ok;
}

// A picture smaller than side keeps its own size. With 200 × 300 and side 128, firstRow is 172, so
// rows 172 to 299 and columns 0 to 127 are copied; with 100 × 50 the whole picture is.
DecodedPicture CropLowerLeft(const DecodedPicture& in, int side) {
    DecodedPicture out;
    out.width = std::min(in.width, side);
    out.height = std::min(in.height, side);
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    // Rows are stored top-down: the lower-left corner is the last rows' first columns.
    const int firstRow = in.height - out.height;
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* src = in.rgba.data() + (static_cast<size_t>(firstRow + y) * static_cast<size_t>(in.width)) * 4;
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4, src,
                    static_cast<size_t>(out.width) * 4);
    }
    return out;
}

} // namespace zs::online
