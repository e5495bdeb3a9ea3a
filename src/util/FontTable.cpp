/*
 * Turns the font table's text into a list of typed lines in file order. Both entry points split
 * the text with a DataReader and pass it to the same Read, which checks each line by its first
 * word and uses Candidates for the file words.
 */
#include "util/FontTable.h"

#include <iterator>

#include "util/DataReader.h"

namespace zs {
namespace {
bool Candidates(DataReader& r, const DataLine& l, size_t from, std::vector<FontCandidate>& out) {
    for (size_t i = from; i < l.words.size(); ++i) {
        FontCandidate c;
        c.word = c.file = l.words[i];
        // Split at the last colon: "name.ttc:2" gives file name.ttc and face 2. A colon with no
        // number after it is a fault, and without a colon the face stays 0.
        if (const size_t colon = c.file.rfind(':'); colon != std::string::npos) {
            if (!r.Int(l.number, c.word, c.file.substr(colon + 1), c.face, Range::Whole(0, 255))) return false;
            c.file.resize(colon);
        }
        if (c.file.empty()) return r.Error(l.number, c.word, "no file name before the face number");
        out.push_back(std::move(c));
    }
    return true;
}

// Stops at the first fault and fills a local table, so `out` is replaced only when the whole text
// is good.
bool Read(DataReader& r, FontTable& out) {
    FontTable t;
    bool given[std::size(kFontLanguages)][2] = {};
    for (const DataLine& l : r.lines()) {
        const std::string& entry = l.words[0];
        FontTableLine line;
        line.line = l.number;
        if (entry == "search") {
            if (!r.Words(l, 2, 1000, entry, "search <folder>...")) return false;
            line.kind = FontTableLine::Kind::Search;
            line.folders.assign(l.words.begin() + 1, l.words.end());
        } else if (entry == "font") {
            if (!r.Words(l, 4, 1000, entry, "font <language> <A|B> <file>...")) return false;
            line.kind = FontTableLine::Kind::Font;
            const std::string what = "font " + l.words[1] + " " + l.words[2];
            if (!r.Enum(l.number, what, l.words[1], {std::begin(kFontLanguages), std::end(kFontLanguages)},
                        line.language) ||
                !r.Enum(l.number, what, l.words[2], {"A", "B"}, line.slot))
                return false;
            // One flag per language and slot: EN A and EN B may both appear, a second EN A may
            // not. Search and fallback lines may repeat.
            bool& seen = given[line.language][line.slot];
            if (seen) return r.Error(l.number, what, "given twice");
            seen = true;
            if (!Candidates(r, l, 3, line.candidates)) return false;
        } else if (entry == "fallback") {
            if (!r.Words(l, 2, 1000, entry, "fallback <file>...")) return false;
            line.kind = FontTableLine::Kind::Fallback;
            if (!Candidates(r, l, 1, line.candidates)) return false;
        } else {
            return r.Error(l.number, entry, "unknown entry (search, font or fallback)");
        }
        t.lines.push_back(std::move(line));
    }
    out = std::move(t);
    return true;
}
} // namespace

bool LoadFontTable(const std::string& path, FontTable& out, DataErrors& errors) {
    DataReader r(errors);
    return r.Open(path) && Read(r, out);
}

// Unlike LoadFontTable, which refuses a file without entries, this accepts such text and gives an
// empty table.
bool ParseFontTable(std::string_view text, const std::string& name, FontTable& out, DataErrors& errors) {
    DataReader r(errors);
    r.FromText(text, name);
    return Read(r, out);
}

} // namespace zs
