#include <gtest/gtest.h>

#include "render/Text.h"

using namespace zs;
using namespace zs::render;

namespace {
TextShaper& Shaper() {
    static TextShaper s;
    static bool ok = s.Init(std::string(ZANTHOR_DATA_DIR) + "/fonts.txt");
    EXPECT_TRUE(ok);
    return s;
}

int Ink(const TextBitmap& b) {
    int n = 0;
    for (size_t i = 3; i < b.rgba.size(); i += 4) n += b.rgba[i] > 128;
    return n;
}

TextStyle Style(int language, FontSlot slot = FontSlot::A) {
    TextStyle s;
    s.language = language;
    s.slot = slot;
    s.pixelSize = 32;
    return s;
}
} // namespace

// Every script of the eleven languages: each letter comes from a font that has it (no
// missing-glyph boxes) and draws ink on its own; the whole line draws too.
TEST(Text, EveryLanguageRendersRealGlyphs) {
    const struct {
        int language;
        const char* text;
    } cases[] = {{0, "Tap to play"},          {1, "Побежали! ЁЁ"},    {2, "Touchez pour jouer"},
                 {3, "Größe Tippen"},         {4, "Toca para jugar ñ"}, {5, "Toque para jogar ã"},
                 {6, "انقر للعب"},             {7, "タップしてスタート"}, {8, "탭해서 시작"},
                 {9, "点击开始"},               {10, "Chạm để chơi ĐIỂM KỶ LỤC"}};
    for (const auto& c : cases)
        for (FontSlot slot : {FontSlot::A, FontSlot::B}) {
            const TextStyle st = Style(c.language, slot);
            const TextBitmap line = Shaper().Render(c.text, st);
            EXPECT_GT(line.width, 20) << c.text;
            EXPECT_GT(line.height, 20) << c.text;
            EXPECT_GT(Ink(line), 40) << c.text;
            for (char32_t cp : DecodeUtf8(c.text)) {
                if (cp == U' ') continue;
                EXPECT_FALSE(Shaper().FontFor(cp, st).empty()) << c.text << " U+" << std::hex << static_cast<unsigned>(cp);
                const TextBitmap glyph = Shaper().Render(EncodeUtf8(std::u32string(1, cp)), st);
                EXPECT_GT(Ink(glyph), 0) << c.text << " U+" << std::hex << static_cast<unsigned>(cp);
            }
        }
}

TEST(Text, LanguagesUseTheirOwnFonts) {
    const struct {
        int language;
        char32_t cp;
        const char* fontPart;
    } cases[] = {{6, U'ع', "Arabic"}, {7, U'再', "CJK"}, {8, U'재', "CJK"}, {9, U'点', "CJK"}, {0, U'T', "NotoSans-Bold"},
                 {0, U'点', "CJK"} /* an English text with a Chinese name falls back per glyph */};
    for (const auto& c : cases)
        EXPECT_NE(Shaper().FontFor(c.cp, Style(c.language)).find(c.fontPart), std::string::npos)
            << Shaper().FontFor(c.cp, Style(c.language));
}

// Runs come out in visual order; numbers inside Arabic stay left-to-right.
TEST(Text, BidiRunsAndFallbackSplits) {
    auto arabic = Shaper().Layout(U"عدد 123", Style(6));
    ASSERT_EQ(arabic.size(), 2u);
    EXPECT_EQ(arabic[0].text, U"123");
    EXPECT_FALSE(arabic[0].rtl);
    EXPECT_TRUE(arabic[1].rtl);
    EXPECT_EQ(arabic[1].text, U"عدد ");

    // Times and counts read left to right as a whole inside Arabic, spaces and all; an
    // Arabic word between two numbers still keeps them apart, in right-to-left order.
    const struct {
        const char32_t* text;
        std::vector<std::u32string> numbers; // the left-to-right stretches, from the left
    } numbers[] = {{U"71 : 59 : 54", {U"71 : 59 : 54"}},
                   {U"المجموع: 3 / 10", {U"3 / 10"}},
                   {U"10000 عملة, 2 مفاتيح", {U"2", U"10000"}},
                   {U"12:05", {U"12:05"}}};
    for (const auto& c : numbers) {
        std::vector<std::u32string> stretches;
        bool inStretch = false;
        for (const auto& run : Shaper().Layout(c.text, Style(6))) {
            if (!run.rtl && !inStretch) stretches.emplace_back();
            if (!run.rtl) stretches.back() += run.text;
            inStretch = !run.rtl;
        }
        EXPECT_EQ(stretches, c.numbers);
    }

    auto latin = Shaper().Layout(U"Score 42!", Style(0));
    ASSERT_EQ(latin.size(), 1u);
    EXPECT_FALSE(latin[0].rtl);

    auto mixed = Shaper().Layout(U"Hi 中文", Style(0));
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_NE(mixed[0].font, mixed[1].font);
    EXPECT_EQ(mixed[1].text, U"中文");
}

// Arabic lines are right-to-left paragraphs: punctuation at a line's logical end and a Latin
// name at its start sit where an Arabic reader expects (the dots at the left end, the name at
// the right), whatever the first letter of the line.
TEST(Text, ArabicLinesRunRightToLeft) {
    const struct {
        int language;
        const char32_t* text;
        const char32_t* leftmost; // the visually first piece
        const char32_t* rightmost;
    } cases[] = {
        {6, U"يرجى الانتظار...", U"يرجى الانتظار...", U"يرجى الانتظار..."},
        {6, U"Zanthor لعبة جري...", U"لعبة جري...", U"Zanthor"},
        {0, U"Zanthor لعبة جري...", U"Zanthor ", U"..."}, // a left-to-right line keeps them apart
    };
    for (const auto& c : cases) {
        const auto runs = Shaper().Layout(c.text, Style(c.language));
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().text, c.leftmost) << c.language;
        EXPECT_EQ(runs.back().text, c.rightmost) << c.language;
        // A right-to-left run draws its logical end at its left: the dots lead the line.
        EXPECT_EQ(runs.front().rtl, c.language == 6);
    }
}

TEST(Text, RichMarkupColoursRunsAndNeverShowsTags) {
    TextStyle st = Style(0);
    st.rich = true;
    auto runs = Shaper().Layout(U"Get <color=#ff0000>500</color> coins <b>now</b>", st);
    std::u32string all;
    for (auto& r : runs) all += r.text;
    EXPECT_EQ(all, U"Get 500 coins now");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, U"500");
    EXPECT_EQ(runs[1].color, Color::Hex(0xff0000));
    EXPECT_EQ(runs[0].color, Color::White());
}

TEST(Text, OutlineGrowsTheBitmap) {
    TextStyle st = Style(0);
    const TextBitmap plain = Shaper().Render("Zanthor", st);
    st.outline = true;
    const TextBitmap edged = Shaper().Render("Zanthor", st);
    EXPECT_GT(edged.width, plain.width);
    EXPECT_GT(Ink(edged), Ink(plain));
}

// A line is as tall as the faces it is drawn with: a Latin title under the Arabic chain
// (whose first face is far taller) keeps its English height, so it is not shrunk to fit its
// box; Arabic lines keep room for their own marks. Nothing is cut at the picture's edges.
TEST(Text, ALineIsAsTallAsTheFacesItIsDrawnWith) {
    const auto style = [](int language) {
        TextStyle st = Style(language);
        st.pixelSize = 48;
        st.outline = true;
        return st;
    };
    const int latin = Shaper().Render("Zanthor Squad Run", style(0)).height;
    const int arabic = Shaper().Render("انقر للعب", style(6)).height;
    const struct {
        int language;
        const char* text;
        int low, high; // the picture's height
    } cases[] = {{0, "Zanthor Squad Run", latin, latin},
                 {6, "Zanthor Squad Run", latin - 2, latin + 2},
                 {6, "Run 123", latin - 2, latin + 2},
                 {6, "انقر للعب", latin + 10, 1000},
                 {6, "انقر Run", arabic, arabic},
                 // the outline's margin (48 / 12 each side) is the picture's, not each line's
                 {6, "انقر\nRun", arabic + latin - 8 - 2, arabic + latin - 8 + 2}};
    for (const auto& c : cases) {
        const TextBitmap b = Shaper().Render(c.text, style(c.language));
        EXPECT_GE(b.height, c.low) << c.text;
        EXPECT_LE(b.height, c.high) << c.text;
        int edge = 0; // ink on the first or last row or column
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
                if ((y == 0 || y == b.height - 1 || x == 0 || x == b.width - 1) && b.rgba[(size_t(y) * b.width + x) * 4 + 3])
                    ++edge;
        EXPECT_EQ(edge, 0) << c.text;
    }
}

// One face per font file serves every size and outline: drawing at other sizes and with an
// outline in between leaves no trace on the next drawing of a text.
TEST(Text, ASharedFaceDrawsEachStyleAsAFreshOne) {
    struct Case {
        int size;
        bool outline;
    } const cases[] = {{32, false}, {18, true}, {48, false}, {32, true}, {18, false}, {32, false}};
    TextShaper shared;
    ASSERT_TRUE(shared.Init(std::string(ZANTHOR_DATA_DIR) + "/fonts.txt"));
    for (const Case& c : cases) {
        TextStyle st = Style(0);
        st.pixelSize = c.size;
        st.outline = c.outline;
        TextShaper alone;
        ASSERT_TRUE(alone.Init(std::string(ZANTHOR_DATA_DIR) + "/fonts.txt"));
        const TextBitmap a = shared.Render("Squad run 123", st), b = alone.Render("Squad run 123", st);
        EXPECT_EQ(a.width, b.width) << c.size << " " << c.outline;
        EXPECT_EQ(a.height, b.height) << c.size << " " << c.outline;
        EXPECT_TRUE(a.rgba == b.rgba) << c.size << " " << c.outline;
    }
}

// A face only an odd glyph was drawn from (the hints' arrows come from the CJK collection in
// English) is let go once other texts have been drawn for a while, and comes back drawing
// the same pixels, with and without an outline.
TEST(Text, AnIdleFaceIsLetGoAndDrawsTheSameWhenItComesBack) {
    TextShaper shaper;
    ASSERT_TRUE(shaper.Init(std::string(ZANTHOR_DATA_DIR) + "/fonts.txt"));
    for (const bool outline : {false, true}) {
        TextStyle st = Style(0);
        st.outline = outline;
        const std::string hint = "\u2191 Jump  \u2190 Left";
        const TextBitmap before = shaper.Render(hint, st);
        const int withArrows = shaper.openFaces();
        for (int i = 0; i < 200; ++i) shaper.Render("Score " + std::to_string(i), Style(0));
        const int idle = shaper.openFaces();
        EXPECT_LT(idle, withArrows) << outline;
        const TextBitmap after = shaper.Render(hint, st);
        EXPECT_GT(shaper.openFaces(), idle) << outline;
        EXPECT_EQ(before.width, after.width) << outline;
        EXPECT_EQ(before.height, after.height) << outline;
        EXPECT_TRUE(before.rgba == after.rgba) << outline;
    }
}

TEST(Text, LongLinesWrapToTheWidthInEveryScript) {
    const struct {
        int language;
        const char* text;
    } cases[] = {{0, "Collect the letters of the word to win a daily reward"},
                 {6, "اجمع حروف الكلمة للفوز بمكافأة يومية 100"},
                 {9, "收集单词的字母以赢得每日奖励收集单词的字母"},
                 {7, "ことばの文字を集めて毎日のごほうびをもらおう"}};
    for (const auto& c : cases) {
        TextStyle st = Style(c.language, FontSlot::B);
        const TextBitmap one = Shaper().Render(c.text, st);
        st.wrapWidth = one.width / 3 + 10;
        const TextBitmap wrapped = Shaper().Render(c.text, st);
        EXPECT_LE(wrapped.width, st.wrapWidth) << c.text;
        EXPECT_GE(wrapped.height, one.height * 3) << c.text << ": at least three lines";
        EXPECT_GT(Ink(wrapped), Ink(one) * 8 / 10) << c.text << ": nothing lost";
    }
    TextStyle st = Style(0);
    st.wrapWidth = 10; // one word wider than the box stays whole on its line
    EXPECT_GT(Shaper().Render("Unbreakable", st).width, 10);
}
