// A file's whole text, and a file written as the given text: for tests that damage or
// inspect what the game keeps on disk. A missing file reads as "".
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace test {
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteAll(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}
} // namespace test
