#include "platform/StoreCatalogue.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ToInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool IdChars(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_')) return false;
    return true;
}
} // namespace

bool StoreCatalogue::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ":0: catalogue: cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, error);
}

bool StoreCatalogue::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    std::vector<StoreProduct> rows;
    std::vector<int> seen(kProducts, 0);
    std::istringstream in(text);
    std::string line;
    int n = 0;
    auto fail = [&](const std::string& entry, const std::string& why) {
        error = fileName + ":" + std::to_string(n) + ": " + entry + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++n;
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream cells(t);
        std::string cell;
        while (std::getline(cells, cell, '|')) f.push_back(Trim(cell));
        const std::string entry = f.empty() ? t : f[0];
        if (f.size() != 6) return fail(entry, "expected 6 fields separated by '|', found " + std::to_string(f.size()));
        StoreProduct p;
        if (!ToInt(f[0], p.index) || p.index < 0 || p.index >= kProducts)
            return fail(entry, "index is not a number 0..27");
        if (seen[p.index]++) return fail(entry, "index listed twice");
        if (!IdChars(f[1])) return fail(entry, "product id must be 1..64 of a-z 0-9 . _");
        for (const auto& r : rows)
            if (r.productId == f[1]) return fail(entry, "product id '" + f[1] + "' listed twice");
        p.productId = f[1];
        if (f[2].empty() || f[2].size() > 64) return fail(entry, "name must be 1..64 characters");
        p.name = f[2];
        if (f[3].empty() || f[3].size() > 24) return fail(entry, "price label must be 1..24 characters");
        p.priceLabel = f[3];
        if (!ToInt(f[4], p.price) || p.price < 0) return fail(entry, "price is not a whole number >= 0");
        if (f[5] == "once")
            p.once = true;
        else if (f[5] != "consumable")
            return fail(entry, "kind must be 'consumable' or 'once'");
        rows.push_back(std::move(p));
    }
    for (int i = 0; i < kProducts; ++i)
        if (!seen[i]) {
            error = fileName + ":" + std::to_string(n) + ": " + std::to_string(i) + ": product index missing";
            return false;
        }
    products_ = std::move(rows);
    return true;
}

const StoreProduct* StoreCatalogue::Find(int index) const {
    for (const auto& p : products_)
        if (p.index == index) return &p;
    return nullptr;
}

const StoreProduct* StoreCatalogue::FindById(const std::string& productId) const {
    for (const auto& p : products_)
        if (p.productId == productId) return &p;
    return nullptr;
}
