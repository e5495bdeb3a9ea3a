// Text to pixels: SDL2_ttf (HarfBuzz shaping) over runs split by FriBiDi, with a font chain
// per language and slot (data/fonts.txt) and a fallback font chosen per glyph. Produces
// premultiplied RGBA images; the GL side caches them in an atlas. No GL here.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Ui.h"

typedef struct _TTF_Font TTF_Font;

namespace zs::render {
constexpr int kLanguageCount = 11;
// Short codes in language-index order.
extern const char* const kLanguageCodes[kLanguageCount];

struct TextStyle {
    int language = 0;
    FontSlot slot = FontSlot::A;
    int pixelSize = 24;
    bool outline = false;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    bool rich = false;
    TextAlign align = TextAlign::Center; // of the lines of a multi-line text
    int wrapWidth = 0; // pixels; longer lines break at spaces (anywhere between CJK letters); 0 = never
    // A face that goes first in the chain (the language table's font, or a text's own
    // named face); "" = the font table's face for the language and slot.
    std::string fontFile;
    int fontFaceIndex = 0;
};

struct TextBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // premultiplied, rows top-down
};

// One single-direction, single-font piece of a line, in visual (left-to-right) order.
struct TextRun {
    std::u32string text; // logical order
    bool rtl = false;
    int font = 0;        // index into the chain
    Color color = Color::White();
};

class TextShaper {
public:
    TextShaper() = default;
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Reads the font table (missing fonts are logged and skipped); false when no font at all.
    bool Init(const std::string& fontTablePath);
    bool ready() const { return !files_.empty(); }

    TextBitmap Render(const std::string& utf8, const TextStyle& style);
    std::vector<TextRun> Layout(const std::u32string& line, const TextStyle& style) const;
    // Path of the font a glyph is drawn with in this style ("" when no font has it).
    std::string FontFor(char32_t cp, const TextStyle& style) const;
    // Faces open now (one per font file drawn with lately).
    int openFaces() const {
        int n = 0;
        for (const OpenFace& of : open_) n += of.font != nullptr;
        return n;
    }

private:
    std::vector<TextRun> LayoutPlain(const std::u32string& line, const std::vector<Color>& colors,
                                     const TextStyle& style) const;
    int Measure(const std::u32string& line, const std::vector<Color>& colors, const TextStyle& style, int size) const;
    struct Piece;     // one font's run of a line, drawn
    struct DrawnLine; // a line's pieces and its extent
    std::vector<std::pair<size_t, size_t>> BreakLines(const std::u32string& all, const std::vector<Color>& colors,
                                                      const TextStyle& style, int size) const;
    DrawnLine DrawLine(const std::u32string& line, const std::vector<Color>& colors, const TextStyle& style, int size,
                       int outline) const;
    static TextBitmap Compose(const std::vector<DrawnLine>& lines, const TextStyle& style, int outline);
    struct FontFile {
        std::string path;
        int face = 0;
    };
    std::vector<int> Chain(const TextStyle& s) const; // indices into files_
    TTF_Font* Open(int file, int size, int outline) const;
    bool Probe(int file) const; // opens and closes again: whether the file is usable
    bool Provides(int file, char32_t cp) const;
    // The id of a font file given by path (found again by name under the search folders
    // when the path is not there); -1, logged once, when it cannot be opened.
    int FileId(const std::string& path, int face) const;

    mutable std::vector<FontFile> files_;
    std::vector<std::string> searchDirs_;
    mutable std::unordered_map<std::string, std::string> fileIndex_;
    mutable std::map<std::pair<std::string, int>, int> byPath_;
    int langFont_[kLanguageCount][2];
    std::vector<int> fallbacks_;
    bool ttfInit_ = false;
    struct OpenFace {
        TTF_Font* font = nullptr;
        int size = 0, outline = 0;
        bool failed = false; // logged once
        uint64_t lastUse = 0; // renders_ when last asked for
    };
    // Closes the faces no text has asked for in a while (see Render).
    void CloseIdleFaces();
    mutable std::vector<OpenFace> open_; // by file id
    uint64_t renders_ = 0;
    mutable std::map<std::pair<int, char32_t>, bool> provides_;
};

std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);
} // namespace zs::render
