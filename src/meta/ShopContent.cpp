/*
 * Reads the shop's text file into a ShopContent and reports what is wrong with it. LoadShopContent
 * reads the whole file and ParseShopContent goes through it line by line, with the first word of a
 * line choosing the rule for the rest. A faulty entry is reported and skipped, and parsing goes
 * on, so one load can list many faults. After the last line come the checks for entries that must
 * exist. The result then becomes the shared object behind ShopContent::Get().
 */
#include "meta/ShopContent.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/state/Settings.h"

namespace meta {
namespace {
bool Whole(const std::string& s, int& out) {
    // Nine digits at most means 999999999 at most, which fits an int, so stoi cannot throw here. A
    // sign, a space or a decimal point is refused, so a value that passes is zero or more.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::stoi(s);
    return true;
}

bool Colour(const std::string& s, zs::Color& out) {
    // The text must be the prefix and exactly six hex digits, in either case. Each digit shifts
    // the value by four bits: 0xFF8000 ends as 16744448.
    if (s.size() != 8 || s[0] != '0' || (s[1] != 'x' && s[1] != 'X')) return false;
    unsigned v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
        if (c >= '0' && c <= '9') v = v * 16 + static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f') v = v * 16 + static_cast<unsigned>(c - 'a' + 10);
        else return false;
    }
    out = zs::Color::Hex(v);
    return true;
}
} // namespace

const std::vector<std::string>& ShopContent::Decorations() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> d{"wings", "rocket", "ears",  "flames", "fins",
                                            "stars", "surf",   "cube",  "straw",  "blade"};
    return d;
}

// The pointer leads into the boards vector, so it must not be kept across a new load, which
// replaces that vector. An unknown code gives null.
const BoardInfo* ShopContent::Board(const std::string& code) const {
    for (const auto& b : boards)
        if (b.code == code) return &b;
    return nullptr;
}

ShopContent& ShopContent::Get() {
    static ShopContent content;
    return content;
}

std::string ShopContent::DefaultPath() {
    return GameSettings::Get().ResolvedContentDir() + "/meta/shop.txt";
}

bool ParseShopContent(const std::string& text, const std::string& fileName, ShopContent& out, zs::DataErrors& errors) {
    const size_t before = errors.size();
    // Starts from the defaults, so nothing from an earlier parse is left over and the checks at
    // the end can tell which entries are absent.
    out = ShopContent{};
    out.source = fileName;
    std::array<bool, 5> boxSeen{};
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // Reads the line counter at the moment of the call, so each fault carries the line being
    // parsed.
    auto error = [&](const std::string& entry, const std::string& reason) {
        errors.Add(fileName, line, entry, reason);
    };
    while (std::getline(in, raw)) {
        ++line;
        // Text from '#' on is a comment. Without one, find gives npos and substr keeps the whole
        // line.
        std::istringstream ls(raw.substr(0, raw.find('#')));
        std::vector<std::string> w;
        for (std::string word; ls >> word;) w.push_back(word);
        if (w.empty()) continue;
        const std::string& key = w[0];
        if (key == "board") {
            BoardInfo b;
            const auto& decos = ShopContent::Decorations();
            // The word count is tested first because the branches after it read up to w[6]. Whole
            // and Colour fill b while they check, so the last branch has only the strings left to
            // copy.
            if (w.size() != 7) {
                error("board", "expected: board <code> <price> <name index> <deck shape> 0xRRGGBB <decoration>");
            } else if (w[1].size() != 3 || !std::all_of(w[1].begin(), w[1].end(), ::isdigit) || out.Board(w[1])) {
                error("board " + w[1], "needs a new three-digit code");
            } else if (!Whole(w[2], b.price)) {
                error("board " + w[1], "price needs whole coins, not '" + w[2] + "'");
            } else if (!Whole(w[3], b.note) || b.note > 9) {
                error("board " + w[1], "name index needs 0 ... 9, not '" + w[3] + "'");
            } else if (w[4] != "box" && w[4] != "ramp" && w[4] != "cylinder" && w[4] != "sphere" && w[4] != "cone") {
                error("board " + w[1], "deck shape is one of box, ramp, cylinder, sphere, cone, not '" + w[4] + "'");
            } else if (!Colour(w[5], b.color)) {
                error("board " + w[1], "colour needs 0xRRGGBB, not '" + w[5] + "'");
            } else if (std::find(decos.begin(), decos.end(), w[6]) == decos.end()) {
                error("board " + w[1], "unknown decoration '" + w[6] + "'");
            } else {
                b.code = w[1];
                b.deck = w[4];
                b.decoration = w[6];
                out.boards.push_back(b);
            }
        } else if (key == "item" || key == "upgrade") {
            int code = -1, value = -1;
            // Whole lets no negative number through, so only the upper end of the code is tested.
            // A repeated code passes and the later line wins.
            if (w.size() != 3 || !Whole(w[1], code) || code > 5 || !Whole(w[2], value))
                error(key, key == "item" ? "expected: item <code 2...5> <whole coins>"
                                         : "expected: upgrade <code 0...5> <whole coins>");
            else if (key == "item" && code < 2)
                error("item " + w[1], "codes 0 and 1 are store packs, not sold for coins");
            else if (key == "upgrade" && value < 500)
                error("upgrade " + w[1], "maxCost below the first level's 500 would make every level the same");
            else (key == "item" ? out.itemPrice : out.upgradeMaxCost)[static_cast<size_t>(code)] = value;
        } else if (key == "pack") {
            PackInfo p;
            if (w.size() != 5 || !Whole(w[2], p.product) || p.product > 27 || (w[3] != "Coin" && w[3] != "Key") ||
                !Whole(w[4], p.count) || p.count < 1)
                error("pack", "expected: pack <name> <product 0...27> <Coin|Key> <count above 0>");
            else {
                p.name = w[1];
                p.type = w[3] == "Coin" ? 0 : 1;
                out.packs.push_back(p);
            }
        } else if (key == "box") {
            int kind = -1, low = 0, high = 0;
            // Both ends may be equal, which gives a fixed amount: "box 1 2 2" stores 2 to 2.
            if (w.size() != 4 || !Whole(w[1], kind) || kind > 4 || !Whole(w[2], low) || !Whole(w[3], high) || low < 1 ||
                high < low)
                error("box", "expected: box <kind 0...4> <low at least 1> <high not below low>");
            else {
                out.box[static_cast<size_t>(kind)] = {static_cast<float>(low), static_cast<float>(high)};
                boxSeen[static_cast<size_t>(kind)] = true;
            }
        } else {
            error(key, "unknown keyword (board, item, upgrade, pack, box)");
        }
    }
    line = 0;
    if (out.boards.empty() || out.boards.front().code != "001") error("board", "the list must start with board 001");
    // Codes 0 and 1 are refused above and keep -1. A price of 0 counts as given, because only a
    // negative one means absent.
    for (int code = 2; code <= 5; ++code)
        if (out.itemPrice[static_cast<size_t>(code)] < 0) error("item " + std::to_string(code), "no price given");
    // Zero can stand for absent here, since an accepted ceiling is at least 500.
    for (int code = 0; code < 6; ++code)
        if (out.upgradeMaxCost[static_cast<size_t>(code)] == 0) error("upgrade " + std::to_string(code), "no maxCost given");
    for (int kind = 0; kind < 5; ++kind)
        if (!boxSeen[static_cast<size_t>(kind)]) error("box " + std::to_string(kind), "no amount range given");
    // The list may already hold faults from elsewhere, so only growth during this call counts.
    return errors.size() == before;
}

bool LoadShopContent(const std::string& path, zs::DataErrors& errors) {
    std::ifstream f(path);
    if (!f) {
        errors.Add(path, 0, "file", "missing or unreadable");
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    ShopContent content;
    const bool ok = ParseShopContent(ss.str(), path, content, errors);
    // The shared content is replaced even when faults were found, so the caller has to look at the
    // result.
    ShopContent::Get() = content;
    return ok;
}

} // namespace meta
