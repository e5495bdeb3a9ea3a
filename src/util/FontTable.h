// The font table of the text renderer (data/fonts.txt), read and checked here so that the
// start-up content check and the renderer read it the same way. Lines, in file order:
//   search <folder>...                    folders searched for font files
//   font <language> <A|B> <file>...       a language's title (A) or body (B) face
//   fallback <file>...                    a face tried per glyph after the language's
// A file word "name.ttc:N" picks face N of a collection. Which files exist is the
// renderer's business (a missing font is logged there, not a content fault).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zs {
class DataErrors;

struct FontCandidate {
    std::string word; // as written, for messages
    std::string file; // without the ":N"
    int face = 0;
};

struct FontTableLine {
    enum class Kind { Search, Font, Fallback } kind = Kind::Search;
    int line = 0;
    std::vector<std::string> folders;      // search
    int language = 0;                      // font: index into kFontLanguages
    int slot = 0;                          // font: 0 = A, 1 = B
    std::vector<FontCandidate> candidates; // font, fallback: the first found wins
};

// The languages a font line may name, in the renderer's language index order.
inline constexpr const char* kFontLanguages[] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

struct FontTable {
    std::vector<FontTableLine> lines;
};

// False with the faults added to `errors` ("<file>:<line>: <entry>: <reason>").
bool LoadFontTable(const std::string& path, FontTable& out, DataErrors& errors);
bool ParseFontTable(std::string_view text, const std::string& name, FontTable& out, DataErrors& errors);

} // namespace zs
