// A content folder whose first scene passes under every tunnel and bridge of the shipped
// blocks: the shipped data copied, with each roofed block in turn (a plain block between
// them) laid into scene 0 right after its gentle opening. Found from blocks.txt, so a roofed block
// added later is passed too.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The codes of the blocks holding a tunnel or a bridge, in file order.
inline std::vector<std::string> RoofedBlockCodes(const std::filesystem::path& blocksFile) {
    std::ifstream in(blocksFile);
    std::vector<std::string> codes;
    std::string line, current;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "block") words >> current;
        else if ((first == "tunnel" || first == "bridge") && !current.empty() &&
                 (codes.empty() || codes.back() != current))
            codes.push_back(current);
    }
    return codes;
}

// Writes the folder at `to` (replaced): the shipped content with `codes` (a plain block
// after each) laid into scene 0 right after its gentle opening.
inline void WriteTrackThrough(const std::filesystem::path& to, const std::vector<std::string>& codes) {
    namespace fs = std::filesystem;
    const fs::path from = ZANTHOR_DATA_DIR;
    fs::remove_all(to);
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
    std::ifstream in(to / "track" / "scenes.txt");
    std::stringstream out;
    std::string line;
    bool inFirst = false, opened = false;
    while (std::getline(in, line)) {
        if (line.rfind("scene 0 ", 0) == 0) {
            inFirst = true;
            out << line << '\n';
            continue;
        }
        if (inFirst && !opened) { // the first line is the gentle opening: the blocks follow it
            opened = true;
            out << line << "\n ";
            for (const auto& c : codes) out << ' ' << c << " G00";
            out << '\n';
            continue;
        }
        if (line == "end") inFirst = false;
        out << line << '\n';
    }
    in.close();
    std::ofstream(to / "track" / "scenes.txt") << out.str();
}

// Writes the folder at `to` (replaced) and returns the roofed codes it passes.
inline std::vector<std::string> WriteRoofTrack(const std::filesystem::path& to) {
    const std::vector<std::string> codes = RoofedBlockCodes(std::filesystem::path(ZANTHOR_DATA_DIR) / "track" / "blocks.txt");
    WriteTrackThrough(to, codes);
    return codes;
}
