/*
 * Writes an image as a PNG and reads such a file back. WritePng puts a filter byte before each
 * row, wraps the bytes uncompressed in a zlib stream, and has Chunk frame the header, data and end
 * mark. ReadStoredPng peels off the same layers from the outside in and refuses compressed blocks
 * and filtered rows, so a change to the layout on one side needs its match on the other.
 */
#include "render/Png.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace zs::render {
namespace {
// Starts from all ones and leaves the final inversion to the caller, so a checksum can be carried
// on over several buffers.
uint32_t Crc(const uint8_t* data, size_t n, uint32_t crc = 0xffffffffu) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

void Be32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The checksum covers the type and the data but not the length before them.
    Be32(out, Crc(body.data(), body.size()) ^ 0xffffffffu);
}

uint32_t Rd32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
} // namespace

bool WritePng(const std::string& path, const Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * img.height * 4) return false;
    std::vector<uint8_t> raw;
    const size_t stride = size_t(img.width) * 4;
    raw.reserve((stride + 1) * img.height);
    for (int y = 0; y < img.height; ++y) {
        raw.push_back(0); // filter: none
        raw.insert(raw.end(), img.rgba.begin() + y * stride, img.rgba.begin() + (y + 1) * stride);
    }
    std::vector<uint8_t> z{0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        // Adler-32, taken over the raw rows with their filter bytes; it closes the zlib stream
        // with b in the high half.
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        // A stored block's length field has 16 bits, so longer data is split: 100 by 200 pixels
        // make 401 * 200 = 80200 bytes, sent as blocks of 65535 and 14665.
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(n & 0xff);
        z.push_back(n >> 8);
        z.push_back(~n & 0xff);
        z.push_back((~n >> 8) & 0xff);
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    Be32(z, (b << 16) | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> ihdr;
    Be32(ihdr, static_cast<uint32_t>(img.width));
    Be32(ihdr, static_cast<uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // fclose writes out what is still buffered, so its result counts too; calling it first closes
    // the file even after a short write.
    return std::fclose(f) == 0 && ok;
}

// Use img only when this returns true: its width and height are set as soon as the header is read,
// before the pixels are checked.
bool ReadStoredPng(const std::string& path, Image& img) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 25 bytes are a whole IHDR chunk, 4 + 4 + 13 + 4. A file that cannot be opened reads as
    // empty and stops here too.
    if (f.size() < 8 + 25 || f[1] != 'P' || f[2] != 'N' || f[3] != 'G') return false;
    std::vector<uint8_t> z;
    size_t p = 8;
    while (p + 12 <= f.size()) {
        const uint32_t len = Rd32(&f[p]);
        if (p + 12 + len > f.size()) return false;
        const std::string type(f.begin() + p + 4, f.begin() + p + 8);
        const uint8_t* d = &f[p + 8];
        if (type == "IHDR") {
            img.width = static_cast<int>(Rd32(d));
            img.height = static_cast<int>(Rd32(d + 4));
            if (d[8] != 8 || d[9] != 6) return false;
        } else if (type == "IDAT") {
            z.insert(z.end(), d, d + len);
        }
        p += 12 + len;
    }
    std::vector<uint8_t> raw;
    // Starts after the two-byte zlib header and stops at the block marked last, which leaves the
    // checksum behind it unread.
    for (size_t q = 2; q + 5 <= z.size();) {
        const uint8_t hdr = z[q];
        if ((hdr >> 1) != 0) return false; // only stored blocks
        const size_t n = z[q + 1] | (z[q + 2] << 8);
        if (q + 5 + n > z.size()) return false;
        raw.insert(raw.end(), z.begin() + q + 5, z.begin() + q + 5 + n);
        q += 5 + n;
        if (hdr & 1) break;
    }
    const size_t stride = size_t(img.width) * 4;
    if (img.width <= 0 || img.height <= 0 || raw.size() != (stride + 1) * img.height) return false;
    img.rgba.clear();
    for (int y = 0; y < img.height; ++y) {
        if (raw[y * (stride + 1)] != 0) return false;
        img.rgba.insert(img.rgba.end(), raw.begin() + y * (stride + 1) + 1, raw.begin() + (y + 1) * (stride + 1));
    }
    return true;
}
} // namespace zs::render
