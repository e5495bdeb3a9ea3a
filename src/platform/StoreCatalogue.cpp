/*
 * Reads the product table and answers lookups by index or product id. Both Load forms and Parse
 * end in Read, which checks every row and then replaces the catalogue in one step. A failed read
 * therefore leaves the previous products in use, with the reason in the error list or, for the
 * string forms, its first entry.
 */
#include "platform/StoreCatalogue.h"

#include "util/DataReader.h"

namespace {
// Plain range tests keep the result independent of the locale; capitals, hyphens and empty ids are
// refused.
bool IdChars(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_')) return false;
    return true;
}

// A table split at '|', cells trimmed; a row whose first cell begins with '#' is a comment
// (names may hold a '#').
const zs::DataReadOptions kTable{'|', false, true};
} // namespace

bool StoreCatalogue::Load(const std::string& path, zs::DataErrors& errors) {
    zs::DataReader r(errors);
    return r.Open(path, kTable, true) && Read(r);
}

bool StoreCatalogue::Load(const std::string& path, std::string& error) {
    zs::DataErrors errors;
    if (Load(path, errors)) return true;
    error = errors.First();
    return false;
}

bool StoreCatalogue::Parse(const std::string& text, const std::string& fileName, std::string& error) {
    zs::DataErrors errors;
    zs::DataReader r(errors);
    r.FromText(text, fileName, kTable);
    if (Read(r)) return true;
    error = errors.First();
    return false;
}

bool StoreCatalogue::Read(zs::DataReader& r) {
    std::vector<StoreProduct> rows;
    std::vector<int> listed(kProducts, 0);
    for (const zs::DataLine& l : r.lines()) {
        const auto& f = l.words;
        // Skipped before the field count is checked, so a comment may hold any number of '|'.
        if (f[0].rfind('#', 0) == 0) continue;
        const std::string& entry = f[0];
        auto fail = [&](const std::string& why) { return r.Error(l.number, entry, why); };
        if (f.size() != 6) return fail("expected 6 fields separated by '|', found " + std::to_string(f.size()));
        StoreProduct p;
        // The range test has to come before the index is used in `listed` below.
        if (!zs::ParseNumber(f[0], p.index) || p.index < 0 || p.index >= kProducts)
            return fail("index is not a number 0..27");
        // The old count is tested and then raised: the first row with index 5 sees 0 and passes, a
        // second sees 1 and fails.
        if (listed[static_cast<size_t>(p.index)]++) return fail("index listed twice");
        if (!IdChars(f[1])) return fail("product id must be 1..64 of a-z 0-9 . _");
        for (const auto& row : rows)
            if (row.productId == f[1]) return fail("product id '" + f[1] + "' listed twice");
        p.productId = f[1];
        if (f[2].empty() || f[2].size() > 64) return fail("name must be 1..64 characters");
        p.name = f[2];
        if (f[3].empty() || f[3].size() > 24) return fail("price label must be 1..24 characters");
        p.priceLabel = f[3];
        if (!zs::ParseNumber(f[4], p.price) || p.price < 0) return fail("price is not a whole number >= 0");
        if (f[5] == "once")
            p.once = true;
        else if (f[5] != "consumable")
            return fail("kind must be 'consumable' or 'once'");
        rows.push_back(std::move(p));
    }
    // Range and duplicates are already checked, so once this passes there is exactly one row for
    // each index, in file order.
    for (int i = 0; i < kProducts; ++i)
        if (!listed[static_cast<size_t>(i)]) return r.Error(r.lastLine(), std::to_string(i), "product index missing");
    // Replaces the old rows, so pointers handed out earlier by Find or FindById must not be used
    // after a reload.
    products_ = std::move(rows);
    return true;
}

// Searches by the stored index because rows may come in any order; null when there is no such
// product or nothing is loaded.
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
