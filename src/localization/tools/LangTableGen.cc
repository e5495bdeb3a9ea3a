// Build-time generator of the built-in text table. Reads the translators' text files in
// data/lang/ and writes AllLanguagesTable.h / .cpp. Any missing, unknown or malformed
// entry fails the build with one line per problem naming the file, line and key.
// (A .cc file on purpose: the game library globs *.cpp, and this tool has its own main.)
//
// Usage: zs_langgen <data/lang dir> <output dir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::vector<std::string> g_errors;

void Error(const std::string& where, const std::string& what) { g_errors.push_back(where + ": " + what); }

std::string Where(const fs::path& file, int line) { return file.string() + ":" + std::to_string(line); }

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t pos = s.find(sep, start);
        out.push_back(s.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return out;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool ValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x80) extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) extra = 1;
        else if ((c & 0xF0) == 0xE0) extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) return false;
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += 1 + extra;
    }
    return true;
}

// Lines of a text file without the line ends (LF or CRLF) and without a leading BOM.
bool ReadLines(const fs::path& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    std::string all = ss.str();
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) all.erase(0, 3);
    lines = Split(all, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (auto& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return true;
}

bool Skippable(const std::string& line) { return Trim(line).empty() || line[0] == '#'; }

// Escapes of the text files: \n line break, \t tab, \\ backslash.
bool Unescape(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        if (i + 1 >= in.size()) return false;
        const char n = in[++i];
        if (n == 'n') out += '\n';
        else if (n == 't') out += '\t';
        else if (n == '\\') out += '\\';
        else return false;
    }
    return true;
}

int CountOf(const std::string& s, const std::string& what) {
    int n = 0;
    for (size_t pos = s.find(what); pos != std::string::npos; pos = s.find(what, pos + what.size())) ++n;
    return n;
}

// A C++ string literal; every byte outside printable ASCII as a three-digit octal escape.
std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        }
    }
    return out + "\"";
}

struct Key {
    std::string name;
    int items = 0; // 0 = plain
    int line = 0;
};

struct Language {
    std::string shortCode, file, name, fontA, fontB, flag;
    bool supported = true;
    int line = 0;
    std::map<std::string, std::string> texts; // "key" or "key.N" -> text
};

struct Font {
    std::string slot, package, file;
    int face = 0;
};

std::string FlagCode(const std::string& shapesText, const std::string& where) {
    // "rect x y w h #RRGGBB; circle ...": shapes painted in order.
    static const std::map<std::string, std::pair<std::string, int>> kinds = {
        {"rect", {"Rect", 4}}, {"circle", {"Circle", 5}}, {"star", {"Star", 4}}, {"band", {"Band", 5}}};
    std::string code = "FlagIcon{{";
    int shapes = 0;
    for (const std::string& rawShape : Split(shapesText, ';')) {
        const std::string shape = Trim(rawShape);
        if (shape.empty()) continue;
        std::istringstream is(shape);
        std::vector<std::string> words;
        for (std::string w; is >> w;) words.push_back(w);
        auto k = kinds.find(words[0]);
        if (k == kinds.end()) {
            Error(where, "unknown flag shape '" + words[0] + "'");
            continue;
        }
        int want = k->second.second;
        // A circle may leave out its angles (a full disc).
        if (k->first == "circle" && words.size() == 5) {
            words.insert(words.end() - 1, {"0", "360"});
        }
        if (static_cast<int>(words.size()) != want + 2 || words.back().size() != 7 || words.back()[0] != '#') {
            Error(where, "flag shape '" + shape + "' needs " + std::to_string(want) + " numbers and a #RRGGBB colour");
            continue;
        }
        std::string p;
        for (int i = 1; i <= want; ++i) {
            char* end = nullptr;
            const std::string& w = words[static_cast<size_t>(i)];
            const float v = std::strtof(w.c_str(), &end);
            if (end == w.c_str() || *end) Error(where, "flag shape '" + shape + "': '" + w + "' is not a number");
            char num[32];
            std::snprintf(num, sizeof num, "%.6ff", static_cast<double>(v));
            p += std::string(i > 1 ? ", " : "") + num;
        }
        const std::string hex = words.back().substr(1);
        if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            Error(where, "flag shape '" + shape + "': bad colour");
        code += std::string(shapes ? ", " : "") + "FlagShape{FlagShapeKind::" + k->second.first + ", {" + p +
                "}, 0x" + hex + "u}";
        ++shapes;
    }
    if (!shapes) Error(where, "a flag needs at least one shape");
    return code + "}}";
}

bool ParseKeys(const fs::path& file, std::vector<Key>& keys) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) {
        Error(file.string(), "cannot read the key list");
        return false;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Skippable(lines[i])) continue;
        const auto cells = Split(lines[i], '\t');
        Key k;
        k.name = Trim(cells[0]);
        k.line = static_cast<int>(i + 1);
        if (cells.size() > 1 && !Trim(cells[1]).empty()) {
            k.items = std::atoi(Trim(cells[1]).c_str());
            if (k.items <= 0) Error(Where(file, k.line), "key '" + k.name + "': the item count must be a positive number");
        }
        if (k.name.empty() || k.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
                                  std::string::npos || (k.name[0] >= '0' && k.name[0] <= '9'))
            Error(Where(file, k.line), "'" + k.name + "' is not a valid key name");
        if (!seen.insert(k.name).second) Error(Where(file, k.line), "key '" + k.name + "' is listed twice");
        keys.push_back(k);
    }
    return true;
}

bool ParseLanguages(const fs::path& file, std::vector<Language>& langs, std::string& gameName) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) {
        Error(file.string(), "cannot read the language list");
        return false;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Skippable(lines[i])) continue;
        const auto cells = Split(lines[i], '\t');
        const std::string where = Where(file, static_cast<int>(i + 1));
        if (cells[0] == "@gameName") {
            gameName = cells.size() > 1 ? Trim(cells[1]) : "";
            if (gameName.empty()) Error(where, "@gameName needs a title");
            continue;
        }
        if (cells.size() != 7) {
            Error(where, "a language line needs 7 tab-separated cells: short, file, name, supported, fontA, fontB, flag");
            continue;
        }
        Language l;
        l.shortCode = Trim(cells[0]);
        l.file = Trim(cells[1]);
        l.name = Trim(cells[2]);
        const std::string sup = Trim(cells[3]);
        if (sup != "true" && sup != "false") Error(where, "supported must be true or false");
        l.supported = sup == "true";
        l.fontA = Trim(cells[4]);
        l.fontB = Trim(cells[5]);
        l.flag = FlagCode(cells[6], where);
        l.line = static_cast<int>(i + 1);
        langs.push_back(l);
    }
    if (gameName.empty()) Error(file.string(), "no @gameName line");
    if (langs.size() != 11) Error(file.string(), "the game has 11 languages; the list holds " + std::to_string(langs.size()));
    return true;
}

void ParseFonts(const fs::path& file, std::vector<Font>& fonts) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) {
        Error(file.string(), "cannot read the font list");
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Skippable(lines[i])) continue;
        const auto cells = Split(lines[i], '\t');
        if (cells.size() != 4) {
            Error(Where(file, static_cast<int>(i + 1)), "a font line needs 4 cells: slot, package, file, face index");
            continue;
        }
        fonts.push_back({Trim(cells[0]), Trim(cells[1]), Trim(cells[2]), std::atoi(Trim(cells[3]).c_str())});
    }
}

void ParseTexts(const fs::path& file, const std::vector<Key>& keys, const std::string& gameName, Language& lang) {
    std::vector<std::string> lines;
    if (!ReadLines(file, lines)) {
        Error(file.string(), "cannot read the texts of language " + lang.shortCode);
        return;
    }
    std::map<std::string, int> valid; // accepted entry names
    for (const Key& k : keys) {
        if (!k.items) valid[k.name] = 0;
        for (int i = 0; i < k.items; ++i) valid[k.name + "." + std::to_string(i)] = 0;
    }
    std::map<std::string, int> lineOf;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = Where(file, static_cast<int>(i + 1));
        if (!ValidUtf8(lines[i])) {
            Error(where, "not valid UTF-8");
            continue;
        }
        if (Skippable(lines[i])) continue;
        const size_t tab = lines[i].find('\t');
        if (tab == std::string::npos) {
            Error(where, "key '" + Trim(lines[i]) + "' has no tab before its text");
            continue;
        }
        const std::string key = Trim(lines[i].substr(0, tab));
        std::string raw = lines[i].substr(tab + 1);
        if (!valid.count(key)) {
            Error(where, "unknown key '" + key + "'");
            continue;
        }
        if (lineOf.count(key)) {
            Error(where, "key '" + key + "' is given twice (first at line " + std::to_string(lineOf[key]) + ")");
            continue;
        }
        lineOf[key] = static_cast<int>(i + 1);
        std::string text;
        if (raw == "{empty}") {
            text.clear();
        } else {
            if (Trim(raw).empty()) {
                Error(where, "key '" + key + "' has an empty text (write {empty} when it is meant)");
                lang.texts[key] = "";
                continue;
            }
            if (!Unescape(raw, text)) {
                Error(where, "key '" + key + "': bad escape (use \\n, \\t or \\\\)");
                continue;
            }
            for (size_t pos; (pos = text.find("{gameName}")) != std::string::npos;)
                text.replace(pos, 10, gameName);
        }
        lang.texts[key] = text;
    }
    for (const auto& [name, unused] : valid)
        if (!lang.texts.count(name)) Error(file.string(), "missing key '" + name + "'");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zs_langgen <data/lang dir> <output dir>\n");
        return 2;
    }
    const fs::path dir = argv[1];
    const fs::path out = argv[2];

    std::vector<Key> keys;
    std::vector<Language> langs;
    std::vector<Font> fonts;
    std::string gameName;
    ParseKeys(dir / "keys.txt", keys);
    ParseLanguages(dir / "languages.txt", langs, gameName);
    ParseFonts(dir / "fonts.txt", fonts);
    std::set<std::string> fontSlots;
    for (const Font& f : fonts) fontSlots.insert(f.slot);
    for (Language& l : langs) {
        for (const std::string* slot : {&l.fontA, &l.fontB})
            if (!fontSlots.count(*slot))
                Error(Where(dir / "languages.txt", l.line), "font slot '" + *slot + "' is not in fonts.txt");
        ParseTexts(dir / l.file, keys, gameName, l);
    }
    // The colour markup must be the same in every language: a lost tag shows as raw text.
    if (!langs.empty()) {
        for (const auto& [key, first] : langs[0].texts)
            for (size_t i = 1; i < langs.size(); ++i) {
                auto it = langs[i].texts.find(key);
                if (it == langs[i].texts.end() || it->second.empty() || first.empty()) continue;
                if (CountOf(it->second, "<color=") != CountOf(first, "<color=") ||
                    CountOf(it->second, "</color>") != CountOf(first, "</color>"))
                    Error((dir / langs[i].file).string(),
                          "key '" + key + "' has other colour markup than in " + langs[0].file);
            }
    }
    if (!g_errors.empty()) {
        for (const auto& e : g_errors) std::fprintf(stderr, "error: %s\n", e.c_str());
        std::fprintf(stderr, "zs_langgen: %zu problem(s) in the text files; the text table was not built\n",
                     g_errors.size());
        return 1;
    }

    const size_t n = langs.size();
    std::ostringstream h;
    h << "// Generated by zs_langgen from data/lang/*.txt. Do not edit: change the text files.\n"
         "#pragma once\n#include <array>\n#include <string>\n#include <string_view>\n\n"
         "#include \"localization/LanguageTypes.h\"\n\n"
         "struct TextKeyInfo;\n\n"
         "struct AllLanguages {\n"
         "    static constexpr int kLanguageCount = "
      << n << ";\n    static constexpr int kKeyCount = " << keys.size()
      << ";\n"
         "    using Texts = std::array<std::string, kLanguageCount>;\n"
         "    template <size_t N> using ItemTexts = std::array<Texts, N>;\n\n"
         "    static const std::string gameName;\n"
         "    static const std::array<std::string, kLanguageCount> listLanguage, listLangShort;\n"
         "    static const std::array<bool, kLanguageCount> listSupport;\n"
         "    static const std::array<FlagIcon, kLanguageCount> listIconLang;\n"
         "    static const std::array<std::string, kLanguageCount> listFontLangA, listFontLangB;\n"
         "    static const std::array<FontFace, "
      << fonts.size() << "> fontFaces;\n\n";
    for (const Key& k : keys) {
        if (k.items) h << "    static const ItemTexts<" << k.items << "> " << k.name << ";\n";
        else h << "    static const Texts " << k.name << ";\n";
    }
    h << "\n    // Every key in table order.\n    static const std::array<TextKeyInfo, kKeyCount> keys;\n};\n\n"
         "struct TextKeyInfo {\n"
         "    std::string_view name;\n"
         "    int items = 0; // 0: a plain key; otherwise the item count of a nested key\n"
         "    const AllLanguages::Texts* texts = nullptr; // the texts (nested: item 0, items follow)\n"
         "};\n";

    std::ostringstream c;
    c << "// Generated by zs_langgen from data/lang/*.txt. Do not edit: change the text files.\n"
         "#include \"localization/AllLanguagesTable.h\"\n\n";
    auto list = [&](const char* type, const char* name, auto field) {
        c << "const std::array<" << type << ", AllLanguages::kLanguageCount> AllLanguages::" << name << " = {";
        for (size_t i = 0; i < n; ++i) c << (i ? ", " : "") << field(langs[i]);
        c << "};\n";
    };
    c << "const std::string AllLanguages::gameName = " << Literal(gameName) << ";\n";
    list("std::string", "listLanguage", [](const Language& l) { return Literal(l.name); });
    list("std::string", "listLangShort", [](const Language& l) { return Literal(l.shortCode); });
    list("bool", "listSupport", [](const Language& l) { return std::string(l.supported ? "true" : "false"); });
    list("std::string", "listFontLangA", [](const Language& l) { return Literal(l.fontA); });
    list("std::string", "listFontLangB", [](const Language& l) { return Literal(l.fontB); });
    c << "const std::array<FlagIcon, AllLanguages::kLanguageCount> AllLanguages::listIconLang = {\n";
    for (size_t i = 0; i < n; ++i) c << "    " << langs[i].flag << ",\n";
    c << "};\n";
    c << "const std::array<FontFace, " << fonts.size() << "> AllLanguages::fontFaces = {{\n";
    for (const Font& f : fonts)
        c << "    {" << Literal(f.slot) << ", " << Literal(f.package) << ", " << Literal(f.file) << ", " << f.face
          << "},\n";
    c << "}};\n\n";
    auto texts = [&](const std::string& entry) {
        std::string s = "Texts{";
        for (size_t i = 0; i < n; ++i) s += std::string(i ? ",\n        " : "\n        ") + Literal(langs[i].texts[entry]);
        return s + "}";
    };
    for (const Key& k : keys) {
        if (!k.items) {
            c << "const AllLanguages::Texts AllLanguages::" << k.name << " = " << texts(k.name).substr(5) << ";\n";
        } else {
            c << "const AllLanguages::ItemTexts<" << k.items << "> AllLanguages::" << k.name << " = {{\n";
            for (int i = 0; i < k.items; ++i) c << "    " << texts(k.name + "." + std::to_string(i)) << ",\n";
            c << "}};\n";
        }
    }
    c << "\nconst std::array<TextKeyInfo, AllLanguages::kKeyCount> AllLanguages::keys = {{\n";
    for (const Key& k : keys)
        c << "    {\"" << k.name << "\", " << k.items << ", " << (k.items ? k.name + ".data()" : "&" + k.name) << "},\n";
    c << "}};\n";

    std::error_code ec;
    fs::create_directories(out / "localization", ec);
    std::ofstream(out / "localization" / "AllLanguagesTable.h", std::ios::binary) << h.str();
    std::ofstream(out / "localization" / "AllLanguagesTable.cpp", std::ios::binary) << c.str();
    if (!fs::exists(out / "localization" / "AllLanguagesTable.cpp")) {
        std::fprintf(stderr, "zs_langgen: cannot write to %s\n", out.string().c_str());
        return 1;
    }
    return 0;
}
