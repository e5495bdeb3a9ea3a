#include "render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "engine/Log.h"
#include "util/DataReader.h"
#include "util/FontTable.h"

namespace zs::render {
const char* const kLanguageCodes[kLanguageCount] = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};

namespace {
constexpr int kProbeSize = 16;

std::u32string Utf8To32(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        int n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1f; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0f; n = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; n = 4; }
        else { out.push_back(0xfffd); ++i; continue; }
        if (i + n > s.size()) { out.push_back(0xfffd); break; }
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok) { out.push_back(0xfffd); ++i; continue; }
        out.push_back(cp);
        i += n;
    }
    return out;
}

bool IsNeutral(char32_t c) {
    return c == ' ' || c == 0xa0 || c == 0x3000 || (c >= '!' && c <= '/') || (c >= ':' && c <= '@') ||
           (c >= '[' && c <= '`') || (c >= '{' && c <= '~') || (c >= '0' && c <= '9');
}

// Numbers with only separators and spaces between them ("71 : 59 : 54", "3 / 10") are one
// reading: left to right as a whole, in right-to-left text too. The bidi algorithm alone
// keeps each number upright but puts the numbers themselves in right-to-left order
// ("54 : 59 : 71"); giving the separators between two numbers the numbers' type joins them.
bool JoinsNumbers(char32_t c) { return c == ' ' || c == 0xa0 || c == ':' || c == '/' || c == '.' || c == ',' || c == '-' || c == '+'; }
void JoinNumberRuns(const std::u32string& line, std::vector<FriBidiCharType>& types) {
    const auto number = [&](size_t i) { return types[i] == FRIBIDI_TYPE_EN || types[i] == FRIBIDI_TYPE_AN; };
    for (size_t i = 0; i < line.size(); ++i) {
        if (!number(i)) continue;
        size_t j = i + 1;
        while (j < line.size() && JoinsNumbers(line[j])) ++j;
        if (j > i + 1 && j < line.size() && number(j))
            for (size_t k = i + 1; k < j; ++k) types[k] = types[i];
        i = j - 1;
    }
}

bool IsMark(char32_t c) { // combining marks stay with their base letter's font
    return (c >= 0x300 && c <= 0x36f) || (c >= 0x64b && c <= 0x65f) || c == 0x670 || (c >= 0x1ab0 && c <= 0x1aff) ||
           (c >= 0x20d0 && c <= 0x20ff);
}

// Letters of scripts written without spaces: a line may break before any of them.
bool IsBreakableCjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30ff) || (c >= 0x3400 && c <= 0x4dbf) || (c >= 0x4e00 && c <= 0x9fff);
}

// Marks that never start a line (CJK and ASCII closing punctuation).
bool IsCjkClosing(char32_t c) {
    return (c >= 0x3000 && c <= 0x303f) || c == 0x30fc || (c >= 0xff01 && c <= 0xff0f) || c == 0xff1f || c == '.' ||
           c == ',' || c == '!' || c == '?' || c == ')' || c == 0x2026;
}

// Four-letter script tag HarfBuzz shapes with.
const char* ScriptOf(char32_t c) {
    if (c >= 0x600 && c <= 0x6ff) return "Arab";
    if ((c >= 0x750 && c <= 0x77f) || (c >= 0xfb50 && c <= 0xfeff)) return "Arab";
    if (c >= 0x400 && c <= 0x52f) return "Cyrl";
    if (c >= 0x3040 && c <= 0x309f) return "Hira";
    if (c >= 0x30a0 && c <= 0x30ff) return "Kana";
    if ((c >= 0xac00 && c <= 0xd7af) || (c >= 0x1100 && c <= 0x11ff) || (c >= 0x3130 && c <= 0x318f)) return "Hang";
    if ((c >= 0x4e00 && c <= 0x9fff) || (c >= 0x3400 && c <= 0x4dbf)) return "Hani";
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xc0 && c <= 0x24f) || (c >= 0x1e00 && c <= 0x1eff)) return "Latn";
    return nullptr;
}

std::string FindFontFile(const std::string& name, const std::vector<std::string>& dirs,
                         std::unordered_map<std::string, std::string>& index) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!name.empty() && name[0] == '/' && fs::exists(name, ec)) return name;
    if (index.empty()) {
        for (const auto& d : dirs)
            for (auto it = fs::recursive_directory_iterator(d, fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec)) index.emplace(it->path().filename().string(), it->path().string());
        if (index.empty()) index.emplace("", "");
    }
    const std::string base = fs::path(name).filename().string();
    auto it = index.find(base);
    return it == index.end() ? std::string() : it->second;
}

Color ParseHexColor(std::u32string_view s, Color def) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return def;
    unsigned v = 0;
    for (char32_t c : s) {
        v <<= 4;
        if (c >= '0' && c <= '9') v |= c - '0';
        else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
        else return def;
    }
    if (s.size() == 8) return Color::Hex(v >> 8, (v & 255) / 255.0f);
    return Color::Hex(v);
}

// Strips markup; returns per-character colours. Known tags: <color=#rrggbb>, </color>; other
// <b>, <i>, <size=..> tags are dropped so they never show as text.
std::u32string StripRich(const std::u32string& in, Color base, std::vector<Color>& colors) {
    std::u32string out;
    std::vector<Color> stack{base};
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '<') {
            const size_t close = in.find('>', i);
            if (close != std::u32string::npos) {
                const std::u32string_view tag(in.data() + i + 1, close - i - 1);
                const bool known = tag.rfind(U"color=", 0) == 0 || tag == U"/color" || tag == U"b" || tag == U"/b" ||
                                   tag == U"i" || tag == U"/i" || tag.rfind(U"size=", 0) == 0 || tag == U"/size";
                if (known) {
                    if (tag.rfind(U"color=", 0) == 0) stack.push_back(ParseHexColor(tag.substr(6), stack.back()));
                    else if (tag == U"/color" && stack.size() > 1) stack.pop_back();
                    i = close;
                    continue;
                }
            }
        }
        out.push_back(in[i]);
        colors.push_back(stack.back());
    }
    return out;
}

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Draws an SDL surface (straight alpha) "over" the premultiplied bitmap at x, y.
void BlitOver(TextBitmap& dst, SDL_Surface* src, int x, int y) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    SDL_LockSurface(s);
    for (int row = 0; row < s->h; ++row) {
        const int dy = y + row;
        if (dy < 0 || dy >= dst.height) continue;
        const uint8_t* sp = static_cast<const uint8_t*>(s->pixels) + row * s->pitch;
        for (int col = 0; col < s->w; ++col) {
            const int dx = x + col;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* p = sp + col * 4;
            const unsigned a = p[3];
            if (!a) continue;
            uint8_t* d = &dst.rgba[(size_t(dy) * dst.width + dx) * 4];
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((p[c] * a + d[c] * (255 - a)) / 255);
            d[3] = static_cast<uint8_t>(a + d[3] * (255 - a) / 255);
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}
} // namespace

std::u32string DecodeUtf8(const std::string& s) { return Utf8To32(s); }

std::string EncodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0x800) { out.push_back(static_cast<char>(0xc0 | (c >> 6))); out.push_back(static_cast<char>(0x80 | (c & 0x3f))); }
        else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xe0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        } else {
            out.push_back(static_cast<char>(0xf0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
        }
    }
    return out;
}

TextShaper::~TextShaper() {
    for (auto& of : open_)
        if (of.font) TTF_CloseFont(of.font);
    if (ttfInit_) TTF_Quit(); // SDL_ttf counts Init and Quit: each shaper balances its own
}

bool TextShaper::Init(const std::string& tablePath) {
    for (auto& l : langFont_) l[0] = l[1] = -1;
    if (!ttfInit_) {
        if (TTF_Init() != 0) {
            ZS_LOG_ERROR("text: TTF_Init failed (%s); no text will show", TTF_GetError());
            return false;
        }
        ttfInit_ = true;
    }
    // The start-up content check has already stopped the game on a faulty table; a
    // renderer made without it (tests, tools) falls back to the built-in names.
    zs::FontTable table;
    zs::DataErrors faults;
    if (!zs::LoadFontTable(tablePath, table, faults)) {
        ZS_LOG_ERROR("text: %s; using built-in font names", faults.First().c_str());
        zs::ParseFontTable("search /usr/share/fonts\nfallback NotoSans-Regular.ttf DejaVuSans.ttf\n"
                           "fallback NotoNaskhArabic-Regular.ttf\nfallback NotoSansCJK-Regular.ttc:0\n",
                           "built-in fonts", table, faults);
    }
    std::vector<std::string>& dirs = searchDirs_;
    std::unordered_map<std::string, std::string>& index = fileIndex_;
    std::map<std::string, int> seen;
    auto pick = [&](const zs::FontTableLine& line) -> int {
        std::vector<std::string> tried;
        for (const zs::FontCandidate& cand : line.candidates) {
            const int face = cand.face;
            const std::string path = FindFontFile(cand.file, dirs, index);
            tried.push_back(cand.word);
            if (path.empty()) continue;
            const std::string key = path + ":" + std::to_string(face);
            if (auto it = seen.find(key); it != seen.end()) return it->second;
            files_.push_back({path, face});
            const int id = static_cast<int>(files_.size()) - 1;
            if (!Probe(id)) {
                files_.pop_back();
                continue;
            }
            seen[key] = id;
            return id;
        }
        std::string list;
        for (auto& t : tried) list += " " + t;
        ZS_LOG_WARN("text: %s:%d: none of the fonts%s was found", tablePath.c_str(), line.line, list.c_str());
        return -1;
    };
    static_assert(std::size(zs::kFontLanguages) == kLanguageCount);
    for (const zs::FontTableLine& line : table.lines) {
        switch (line.kind) {
        case zs::FontTableLine::Kind::Search: dirs.insert(dirs.end(), line.folders.begin(), line.folders.end()); break;
        case zs::FontTableLine::Kind::Font: langFont_[line.language][line.slot] = pick(line); break;
        case zs::FontTableLine::Kind::Fallback:
            if (const int id = pick(line); id >= 0) fallbacks_.push_back(id);
            break;
        }
    }
    if (files_.empty()) ZS_LOG_ERROR("text: no usable font in %s; no text will show", tablePath.c_str());
    return !files_.empty();
}

// One face per font file, its size and outline set for each use (a face per size and
// outline held a copy of the file's tables for every one). Every caller draws or measures
// right after asking, before the next Open.
TTF_Font* TextShaper::Open(int file, int size, int outline) const {
    if (file < 0 || static_cast<size_t>(file) >= files_.size()) return nullptr;
    if (open_.size() < files_.size()) open_.resize(files_.size());
    OpenFace& of = open_[static_cast<size_t>(file)];
    if (of.failed) return nullptr;
    if (!of.font) {
        const FontFile& f = files_[static_cast<size_t>(file)];
        of.font = TTF_OpenFontIndex(f.path.c_str(), size, f.face);
        if (!of.font) {
            ZS_LOG_WARN("text: cannot open %s face %d (%s)", f.path.c_str(), f.face, TTF_GetError());
            of.failed = true;
            return nullptr;
        }
        of.size = size;
    }
    of.lastUse = renders_;
    if (of.size != size && TTF_SetFontSize(of.font, size) == 0) of.size = size;
    if (of.outline != outline) {
        TTF_SetFontOutline(of.font, outline);
        of.outline = outline;
    }
    return of.font;
}

// Checks a font file opens, then lets it go: most of the table's faces (other scripts,
// other languages) are never drawn with, and a face holds megabytes of the file's tables.
// Open brings it back on first use.
bool TextShaper::Probe(int file) const {
    if (!Open(file, kProbeSize, 0)) return false;
    OpenFace& of = open_[static_cast<size_t>(file)];
    TTF_CloseFont(of.font);
    of = OpenFace{};
    return true;
}

bool TextShaper::Provides(int file, char32_t cp) const {
    const auto key = std::make_pair(file, cp);
    if (auto it = provides_.find(key); it != provides_.end()) return it->second;
    TTF_Font* f = Open(file, kProbeSize, 0);
    const bool has = f && TTF_GlyphIsProvided32(f, cp);
    provides_[key] = has;
    return has;
}

int TextShaper::FileId(const std::string& path, int face) const {
    const auto key = std::make_pair(path, face);
    if (auto it = byPath_.find(key); it != byPath_.end()) return it->second;
    int id = -1;
    const std::string found = FindFontFile(path, searchDirs_, fileIndex_);
    if (!found.empty()) {
        for (size_t i = 0; i < files_.size() && id < 0; ++i)
            if (files_[i].path == found && files_[i].face == face) id = static_cast<int>(i);
        if (id < 0) {
            files_.push_back({found, face});
            id = static_cast<int>(files_.size()) - 1;
            if (!Probe(id)) id = -1; // stays in the list, unused; Open logged why
        }
    } else {
        ZS_LOG_WARN("text: font %s is not installed; using the font table's face", path.c_str());
    }
    byPath_[key] = id;
    return id;
}

std::vector<int> TextShaper::Chain(const TextStyle& s) const {
    std::vector<int> chain;
    const int lang = std::clamp(s.language, 0, kLanguageCount - 1);
    auto add = [&](int id) {
        if (id >= 0 && std::find(chain.begin(), chain.end(), id) == chain.end()) chain.push_back(id);
    };
    if (!s.fontFile.empty()) add(FileId(s.fontFile, s.fontFaceIndex));
    add(langFont_[lang][s.slot == FontSlot::A ? 0 : 1]);
    add(langFont_[lang][s.slot == FontSlot::A ? 1 : 0]);
    for (int f : fallbacks_) add(f);
    if (chain.empty() && !files_.empty()) chain.push_back(0);
    return chain;
}

std::string TextShaper::FontFor(char32_t cp, const TextStyle& style) const {
    for (int f : Chain(style))
        if (Provides(f, cp)) return files_[static_cast<size_t>(f)].path;
    return "";
}

std::vector<TextRun> TextShaper::Layout(const std::u32string& rawLine, const TextStyle& style) const {
    std::vector<Color> colors;
    std::u32string line;
    if (style.rich) {
        line = StripRich(rawLine, style.color, colors);
    } else {
        line = rawLine;
        colors.assign(line.size(), style.color);
    }
    return LayoutPlain(line, colors, style);
}

int TextShaper::Measure(const std::u32string& line, const std::vector<Color>& colors, const TextStyle& style,
                        int size) const {
    int width = 0;
    for (const TextRun& run : LayoutPlain(line, colors, style)) {
        TTF_Font* f = Open(run.font, size, 0);
        if (!f) continue;
        TTF_SetFontDirection(f, run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        // The script the line is drawn with: the face is shared, so it is set for each use.
        const char* script = nullptr;
        for (char32_t c : run.text)
            if ((script = ScriptOf(c))) break;
        TTF_SetFontScriptName(f, script ? script : "Zyyy");
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, EncodeUtf8(run.text).c_str(), &w, &h) == 0) width += w;
    }
    return width;
}

std::vector<TextRun> TextShaper::LayoutPlain(const std::u32string& line, const std::vector<Color>& colors,
                                             const TextStyle& style) const {
    std::vector<TextRun> runs;
    const int n = static_cast<int>(line.size());
    if (n == 0 || files_.empty()) return runs;

    // Bidi levels: Arabic paragraphs are right-to-left; others take their first strong letter.
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    JoinNumberRuns(line, types);
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = style.language == 6 ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()))
        std::fill(levels.begin(), levels.end(), 0);

    // Font per character: the first in the chain that has it; neutrals and marks stay with
    // the font before them so shaping is not broken up by a space or a digit.
    const std::vector<int> chain = Chain(style);
    std::vector<int> font(n, chain[0]);
    for (int i = 0; i < n; ++i) {
        const char32_t c = line[i];
        if (i > 0 && (IsMark(c) || (IsNeutral(c) && Provides(font[i - 1], c)))) {
            font[i] = font[i - 1];
            continue;
        }
        font[i] = chain[0];
        for (int f : chain)
            if (Provides(f, c)) {
                font[i] = f;
                break;
            }
    }
    struct Logical {
        int start, end, level;
    };
    std::vector<Logical> pieces;
    for (int i = 0; i < n;) {
        int j = i + 1;
        while (j < n && levels[j] == levels[i] && font[j] == font[i] && colors[j] == colors[i]) ++j;
        pieces.push_back({i, j, levels[i]});
        i = j;
    }
    // Visual order (rule L2): from the highest level down to the lowest odd one, reverse
    // every stretch of pieces at that level or above.
    int maxLevel = 0, minOdd = 1000;
    for (auto& p : pieces) {
        maxLevel = std::max(maxLevel, p.level);
        if (p.level & 1) minOdd = std::min(minOdd, p.level);
    }
    for (int lvl = maxLevel; lvl >= minOdd && lvl > 0; --lvl)
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < pieces.size() && pieces[j].level >= lvl) ++j;
            std::reverse(pieces.begin() + static_cast<long>(i), pieces.begin() + static_cast<long>(j));
            i = j;
        }
    for (auto& p : pieces)
        runs.push_back({line.substr(p.start, p.end - p.start), (p.level & 1) != 0, font[p.start], colors[p.start]});
    return runs;
}

// ---------------------------------------------------------------- rendering a text
// Render: the text's lines (its own breaks, then wrapping), each line drawn as pieces of one
// font and direction, then the pieces composed into one bitmap, outline under fill.
struct TextShaper::Piece {
    SDL_Surface* fill = nullptr;
    SDL_Surface* edge = nullptr;
    int ascent = 0;
};
struct TextShaper::DrawnLine {
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0;
};

// Lines: the text's own breaks, then greedy wrapping to the width when asked. Each line is
// [start, end) into `all`.
std::vector<std::pair<size_t, size_t>> TextShaper::BreakLines(const std::u32string& all,
                                                              const std::vector<Color>& allColors,
                                                              const TextStyle& style, int size) const {
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t p = 0; p <= all.size();) {
        size_t nl = all.find(U'\n', p);
        if (nl == std::u32string::npos) nl = all.size();
        if (style.wrapWidth <= 0) {
            spans.emplace_back(p, nl);
        } else {
            size_t start = p;
            while (true) {
                auto fits = [&](size_t end) {
                    size_t e = end;
                    while (e > start && all[e - 1] == U' ') --e; // trailing spaces hang
                    return Measure(all.substr(start, e - start),
                                   std::vector<Color>(allColors.begin() + static_cast<long>(start),
                                                      allColors.begin() + static_cast<long>(e)),
                                   style, size) <= style.wrapWidth;
                };
                if (fits(nl)) {
                    spans.emplace_back(start, nl);
                    break;
                }
                size_t best = 0;
                for (size_t i = start + 1; i < nl; ++i) {
                    const bool opportunity = (all[i - 1] == U' ' && all[i] != U' ') || IsBreakableCjk(all[i]) ||
                                             (IsBreakableCjk(all[i - 1]) && !IsCjkClosing(all[i]));
                    if (!opportunity || IsCjkClosing(all[i])) continue;
                    if (!fits(i)) break;
                    best = i;
                }
                if (best == 0) { // one word too wide: take it whole, shrinking is the painter's call
                    best = start + 1;
                    while (best < nl && !(all[best - 1] == U' ' && all[best] != U' ')) ++best;
                    if (best >= nl) {
                        spans.emplace_back(start, nl);
                        break;
                    }
                }
                size_t end = best;
                while (end > start && all[end - 1] == U' ') --end;
                spans.emplace_back(start, end);
                start = best;
            }
        }
        p = nl + 1;
    }
    return spans;
}

// One line as pieces of one font and direction, each with its fill and its outline.
TextShaper::DrawnLine TextShaper::DrawLine(const std::u32string& line, const std::vector<Color>& lineColors,
                                           const TextStyle& style, int size, int outline) const {
    // The line's box comes from the faces it is drawn with: a Latin title under the Arabic
    // chain is as tall as in English, not as tall as the (much taller) Arabic face, which
    // made its picture shrink to fit its box. An empty line keeps the first face's height.
    DrawnLine L;
    for (const TextRun& run : LayoutPlain(line, lineColors, style)) {
        TTF_Font* f = Open(run.font, size, 0);
        if (!f) continue;
        const char* script = nullptr;
        for (char32_t c : run.text)
            if ((script = ScriptOf(c))) break;
        const TTF_Direction dir = run.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR;
        const std::string text = EncodeUtf8(run.text);
        Piece p;
        p.ascent = TTF_FontAscent(f);
        TTF_SetFontDirection(f, dir);
        TTF_SetFontScriptName(f, script ? script : "Zyyy");
        const Color c = run.color; // plain text comes in white and is tinted later
        p.fill = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), 255});
        if (!p.fill) continue;
        if (outline > 0) {
            if (TTF_Font* o = Open(run.font, size, outline)) {
                TTF_SetFontDirection(o, dir);
                TTF_SetFontScriptName(o, script ? script : "Zyyy");
                const Color oc = style.outlineColor;
                p.edge = TTF_RenderUTF8_Blended(o, text.c_str(), SDL_Color{ToByte(oc.r), ToByte(oc.g), ToByte(oc.b), 255});
            }
        }
        L.ascent = std::max(L.ascent, p.ascent);
        L.descent = std::max(L.descent, p.fill->h - p.ascent);
        L.width += p.fill->w;
        L.pieces.push_back(p);
    }
    if (L.pieces.empty())
        if (TTF_Font* first = Open(Chain(style)[0], size, 0)) {
            L.ascent = TTF_FontAscent(first);
            L.descent = -TTF_FontDescent(first);
        }
    return L;
}

// The lines one under the other in one premultiplied bitmap: every outline first, the
// fills over them. Empty when there is nothing to draw or it would be absurdly large.
TextBitmap TextShaper::Compose(const std::vector<DrawnLine>& lines, const TextStyle& style, int outline) {
    TextBitmap out;
    int width = 0, height = 0;
    for (auto& L : lines) {
        width = std::max(width, L.width);
        height += L.ascent + L.descent;
    }
    width += 2 * outline;
    height += 2 * outline;
    if (!(width > 2 * outline && height > 0 && width < 8192 && height < 8192)) return out;
    out.width = width;
    out.height = height;
    out.rgba.assign(size_t(width) * height * 4, 0);
    int y = outline;
    for (auto& L : lines) {
        int x0 = outline;
        if (style.align == TextAlign::Center) x0 += (width - 2 * outline - L.width) / 2;
        else if (style.align == TextAlign::Right) x0 += width - 2 * outline - L.width;
        int x = x0;
        for (auto& p : L.pieces) {
            if (p.edge) BlitOver(out, p.edge, x - outline, y + L.ascent - p.ascent - outline);
            x += p.fill->w;
        }
        x = x0;
        for (auto& p : L.pieces) {
            BlitOver(out, p.fill, x, y + L.ascent - p.ascent);
            x += p.fill->w;
        }
        y += L.ascent + L.descent;
    }
    return out;
}

TextBitmap TextShaper::Render(const std::string& utf8, const TextStyle& style) {
    if (files_.empty()) return {};
    const int size = std::clamp(style.pixelSize, 4, 256);
    const int outline = style.outline ? std::max(1, size / 12) : 0;
    std::u32string all = Utf8To32(utf8);
    std::vector<Color> allColors;
    if (style.rich) all = StripRich(std::u32string(all), style.color, allColors);
    else allColors.assign(all.size(), style.color);

    std::vector<DrawnLine> lines;
    for (const auto& [start, end] : BreakLines(all, allColors, style, size))
        lines.push_back(DrawLine(all.substr(start, end - start),
                                 std::vector<Color>(allColors.begin() + static_cast<long>(start),
                                                    allColors.begin() + static_cast<long>(end)),
                                 style, size, outline));
    TextBitmap out = Compose(lines, style, outline);
    for (auto& L : lines)
        for (auto& p : L.pieces) {
            if (p.fill) SDL_FreeSurface(p.fill);
            if (p.edge) SDL_FreeSurface(p.edge);
        }
    ++renders_;
    CloseIdleFaces();
    return out;
}

// A face a text drew one glyph from, long ago, goes: the CJK collection holds 2.4 MB of
// its tables for the arrows of a Latin language's control hints, which are drawn once and
// kept in the atlas. Opening it again when another text needs it takes about 3 ms; a face
// in steady use (the language's own) is never idle that long.
void TextShaper::CloseIdleFaces() {
    constexpr uint64_t kIdleRenders = 120;
    for (OpenFace& of : open_)
        if (of.font && renders_ - of.lastUse > kIdleRenders) {
            TTF_CloseFont(of.font);
            of = OpenFace{};
        }
}
} // namespace zs::render
