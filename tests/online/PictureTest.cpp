// Avatar pictures: PNG and JPEG decode and are cut to the lower-left 128 × 128; oversized
// bytes or stated sizes are refused before decoding; addresses other than http(s) are never
// fetched; each address is downloaded once and drawn by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <png.h>

#include "FakeServers.h"
#include "engine/Clock.h"
#include "online/AvatarCache.h"
#include "online/Picture.h"
#include "online/WebClient.h"

using namespace zs;
using namespace zs::online;

namespace {
// A picture whose red channel is its column and green its row (top-down), for crop checks.
std::string Png(int w, int h) {
    // Four bytes a pixel. The factors are widened before multiplying, so the size is not computed
    // in int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows lie one after another without padding: in a picture 200 wide, column 3 of row 2
            // starts at byte (2 * 200 + 3) * 4 = 1612.
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Wraps after 255, so a position is unique only in pictures up to 256 each way; the
            // crop check uses 200 × 150.
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
            p[3] = 255;
        }
    png_image img{};
    // libpng's simplified API refuses an image struct whose version is not set.
    img.version = PNG_IMAGE_VERSION;
    img.width = static_cast<png_uint_32>(w);
    img.height = static_cast<png_uint_32>(h);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size needed; the second call writes the bytes.
    png_image_write_to_memory(&img, nullptr, &size, 0, px.data(), 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&img, out.data(), &size, 0, px.data(), 0, nullptr);
    // The second call stores the number of bytes really written, so the string is trimmed to it.
    out.resize(size);
    return out;
}

// Encodes a plain grey picture in memory. Only its size matters to the tests, so every row is the
// same.
std::string Jpeg(int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Starting from null makes libjpeg allocate the buffer, which then belongs to this function
    // and is released with free below.
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that must be set first.
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3, 200);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop.
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    // Flushes the last bytes and sets `mem` and `size`; neither is final before this call.
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<char*>(mem), size);
    jpeg_destroy_compress(&c);
    free(mem);
    return out;
}
} // namespace

TEST(Picture, DecodesCutsAndRefuses) {
    DecodedPicture pic;
    std::string error;
    ASSERT_TRUE(DecodePicture(Png(200, 150), pic, error)) << error;
    // From 200 × 150 this keeps columns 0 to 127 and rows 22 to 149.
    const DecodedPicture cut = CropLowerLeft(pic, 128);
    ASSERT_EQ(cut.width, 128);
    ASSERT_EQ(cut.height, 128);
    EXPECT_EQ(cut.rgba[0], 0) << "first column";
    EXPECT_EQ(cut.rgba[1], 150 - 128) << "the top row of the cut is row 22 of the picture";
    // The green byte of the last pixel: (127 * 128 + 127) * 4 + 1 = 65533 of 65536 bytes.
    EXPECT_EQ(cut.rgba[(127 * 128 + 127) * 4 + 1], 149) << "its last row is the picture's last";

    ASSERT_TRUE(DecodePicture(Jpeg(40, 30), pic, error)) << error;
    EXPECT_EQ(CropLowerLeft(pic, 128).width, 40) << "a small picture is kept whole";

    PictureLimits small;
    small.maxBytes = 100;
    // The 2049-wide picture is one row high, so it is refused for its stated width and not for its
    // bytes. Sixty bytes keep the PNG header whole (signature and IHDR take 33), so that case
    // fails in what follows.
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"wider than 2048", Png(2049, 1)},
        {"taller than 2048", Jpeg(8, 2049)},
        {"not a picture", "GIF89a...."},
        {"cut short", Png(64, 64).substr(0, 60)},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : bad) EXPECT_FALSE(DecodePicture(bytes, pic, error)) << what;
    // The same call with the default limits would not object to 64 × 64; only the 100-byte limit
    // is in play.
    EXPECT_FALSE(DecodePicture(Png(64, 64), pic, error, small)) << "over the byte limit";
}

TEST(Picture, AvatarsDownloadOnceByAddressAndOnlyFromTheWeb) {
    FakeHttp http;
    // Counted on the server's thread, and read only after the download has been seen to finish.
    int hits = 0;
    const std::string png = Png(300, 300);
    http.server.Get("/a.png", [&](const httplib::Request&, httplib::Response& s) {
        ++hits;
        s.set_content(png, "image/png");
    });
    // The request itself succeeds here; the body fails to decode, so no callback is expected.
    http.server.Get("/broken.png",
                    [&](const httplib::Request&, httplib::Response& s) { s.set_content("nope", "image/png"); });
    http.Start();
    SimClock clock;
    Engine engine(&clock);
    engine.SetWeb(std::make_unique<CurlWebClient>());
    auto* cache = engine.CreateObject("Avatars")->AddComponent<AvatarCache>();

    std::vector<std::string> got;
    auto keep = [&](const std::string& name) { got.push_back(name); };
    cache->Load(http.base() + "a.png", keep);
    // Asked again before any frame has run: the second call must join the download under way, and
    // both callbacks still fire.
    cache->Load(http.base() + "a.png", keep);
    cache->Load(http.base() + "broken.png", keep);
    for (const char* url : {"file:///etc/passwd", "Null", "ftp://127.0.0.1/a.png"}) cache->Load(url, keep);
    StepUntil(
        engine, [&] { return got.size() == 2 && !cache->PictureOf(http.base() + "a.png").empty(); }, 300);
    // The condition never holds, so this simply runs ten more frames, in which an unwanted extra
    // callback would show up.
    StepUntil(
        engine, [] { return false; }, 10); // the broken one has had its time too
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(hits, 1);
    // The two are a.png and broken.png; a download that fails to decode still counts.
    EXPECT_EQ(cache->downloads(), 2u) << "never a request for file:, ftp: or Null";
    // The callback's name is the key under which the engine's picture store holds the cut picture.
    const Picture* p = engine.pictures().Find(got[0]);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->width, 128);
    cache->Load(http.base() + "a.png", keep);
    // No frame runs between the call and this check, so the callback came from inside Load.
    EXPECT_EQ(got.size(), 3u) << "a cached picture answers at once";
}
