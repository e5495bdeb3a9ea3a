// PNG files without a library: deflate "stored" blocks, so the writer needs no zlib and the
// tests can read back exactly what was written. Screenshots only; size is not a concern.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zs::render {
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top-down
};

bool WritePng(const std::string& path, const Image& img);
// Reads PNGs as WritePng writes them (8-bit RGBA, stored deflate, filter 0); false otherwise.
bool ReadStoredPng(const std::string& path, Image& img);
} // namespace zs::render
