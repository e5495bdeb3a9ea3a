// The shared reader of authored data: what it accepts, and the words of every fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "util/DataReader.h"

namespace {
// Targets for the field list, one for the number, whole number, vector and word readers. The zeros
// and the empty word are what remains when an entry is absent.
struct Tuning {
    float speed = 0;
    int count = 0;
    float point[3] = {0, 0, 0};
    std::string ease;
};

// Reads `text` as "t.txt" against a small list of fields; the faults, one a line.
std::string Faults(const std::string& text, Tuning* out = nullptr) {
    zs::DataErrors errors;
    zs::DataReader r(errors);
    r.FromText(text, "t.txt");
    // FromText does not itself complain about a text without entries, so the fault is added here.
    // It carries the last line's number, raised to at least 1 for an empty text.
    if (r.lines().empty()) r.Error(std::max(1, r.lastLine()), "file", "holds no entries");
    Tuning t;
    // Above leaves out its lower bound and takes the upper one, so speed 0 fails and 100 would
    // pass; Between takes both ends. The `false` makes "ease" optional, which is why texts without
    // it give no "missing" fault.
    zs::DataFields()
        .Float("speed", t.speed, zs::Range::Above(0, 100))
        .Int("count", t.count, zs::Range::Between(1, 30))
        .Floats("point", t.point, 3, zs::Range::Between(-50, 50))
        .Word("ease", t.ease, false)
        .Read(r);
    // Copied out whether or not there were faults, so the caller has to check the returned text
    // before relying on the values.
    if (out) *out = t;
    return errors.Joined();
}
} // namespace

// The whole fault text is compared, so a second, follow-on fault fails a case too: a bad speed
// must not also be called missing. A missing field has no line of its own and is reported at the
// last line read.
TEST(DataReader, FaultsNameFileLineEntryAndReason) {
    const std::string good = "speed 2\ncount 3\npoint 1 2 3\n";
    struct Case {
        const char* what;
        std::string text;
        std::string expect; // the whole fault text
    };
    // The number cases separate two kinds of refusal: 1e40 does not fit a float and is "not a
    // number", while 1e30 fits and fails on the range instead.
    const Case cases[] = {
        {"bad number", "speed fast\ncount 3\npoint 1 2 3\n", "t.txt:1: speed: 'fast' is not a number"},
        {"trailing junk", "speed 2x\ncount 3\npoint 1 2 3\n", "t.txt:1: speed: '2x' is not a number"},
        {"infinity", "speed inf\ncount 3\npoint 1 2 3\n", "t.txt:1: speed: 'inf' is not a number"},
        {"not a number", "speed nan\ncount 3\npoint 1 2 3\n", "t.txt:1: speed: 'nan' is not a number"},
        {"beyond float", "speed 1e40\ncount 3\npoint 1 2 3\n", "t.txt:1: speed: '1e40' is not a number"},
        {"out of range", "speed 1e30\ncount 3\npoint 1 2 3\n",
         "t.txt:1: speed: value 1e30 is out of range (above 0 and at most 100)"},
        {"open bound", "speed 0\ncount 3\npoint 1 2 3\n",
         "t.txt:1: speed: value 0 is out of range (above 0 and at most 100)"},
        {"whole number", "speed 2\ncount 2.5\npoint 1 2 3\n", "t.txt:2: count: '2.5' is not a whole number"},
        {"int overflow", "speed 2\ncount 99999999999\npoint 1 2 3\n",
         "t.txt:2: count: '99999999999' is not a whole number"},
        {"vector short", "speed 2\ncount 3\npoint 1 2\n", "t.txt:3: point: expected 3 numbers"},
        {"vector range", "speed 2\ncount 3\npoint 1 99 3\n", "t.txt:3: point: value 99 is out of range (-50 to 50)"},
        {"missing field", "speed 2\npoint 1 2 3\n", "t.txt:2: count: missing"},
        {"unknown key", good + "sped 3\n", "t.txt:4: sped: unknown entry"},
        {"given twice", good + "speed 3\n", "t.txt:4: speed: given twice"},
        {"extra value", "speed 2 3\ncount 3\npoint 1 2 3\n", "t.txt:1: speed: expected one number"},
        {"empty file", "",
         "t.txt:1: file: holds no entries\nt.txt:1: speed: missing\nt.txt:1: count: missing\nt.txt:1: point: missing"},
        {"comments only", "# nothing\n\n",
         "t.txt:2: file: holds no entries\nt.txt:2: speed: missing\n"
         "t.txt:2: count: missing\nt.txt:2: point: missing"},
        // A byte-order mark is skipped, not read as part of the first name.
        {"byte-order mark", "\xEF\xBB\xBF" + good, ""},
        {"byte-order mark, fault after",
         "\xEF\xBB\xBF"
         "speed 2\ncount 0\npoint 1 2 3\n",
         "t.txt:2: count: value 0 is out of range (1 to 30)"},
        {"CR LF lines", "speed 2\r\ncount 3\r\npoint 1 2 3 # why\r\n", ""},
        {"plus sign and comments", "speed +2.5   # why\ncount 3\npoint -1 2 3\nease out\n", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Faults(c.text), c.expect) << c.what;
    Tuning t;
    ASSERT_EQ(Faults("\xEF\xBB\xBF"
                     "speed 2.5\r\ncount 30\npoint -1 0.5 1e1\nease inOut\n",
                     &t),
              "");
    // The fault text shows that the input was accepted, not what was stored. These check the
    // values: 2.5 despite the mark before its name and the CR after it, 30 as the allowed top of
    // its range, and 1e1 read as 10.
    EXPECT_FLOAT_EQ(t.speed, 2.5f);
    EXPECT_EQ(t.count, 30);
    EXPECT_FLOAT_EQ(t.point[2], 10.0f);
    EXPECT_EQ(t.ease, "inOut");
}

// One reader is used for several texts in turn; a new FromText replaces the lines and the name
// used in faults, while the faults themselves gather in the shared list.
TEST(DataReader, TablesPairsAndFiles) {
    zs::DataErrors errors;
    zs::DataReader r(errors);
    // A table split at tabs keeps empty cells and "#" in its texts.
    r.FromText("Key\tEN\tFR\r\nhi\tHello #1\t\n\n", "t.tsv", {'\t', false});
    // The blank last line makes no row.
    ASSERT_EQ(r.lines().size(), 2u);
    // The tab at the end of the row opens a third cell, which must stay as an empty word or the
    // columns would shift. The header row's CR is not checked here.
    EXPECT_EQ(r.lines()[1].words, (std::vector<std::string>{"hi", "Hello #1", ""}));
    EXPECT_EQ(r.lines()[1].number, 2);
    // key=value words: not a pair, a key twice, a key not allowed.
    r.FromText("a x=1 y=2\nb x=1 x=2\nc x\nd z=1\n", "p.txt");
    std::map<std::string, std::string> p[4];
    // The 1 skips the line's leading label, so pairs are read from the second word on.
    EXPECT_TRUE(r.Pairs(r.lines()[0], 1, "a", p[0]));
    EXPECT_EQ(p[0].at("y"), "2");
    EXPECT_FALSE(r.Pairs(r.lines()[1], 1, "b", p[1]));
    EXPECT_FALSE(r.Pairs(r.lines()[2], 1, "c", p[2]));
    // "z=1" is a well-formed pair, so Pairs accepts it; whether the key is allowed is a separate
    // question for KnownKeys, which is given the line number to report.
    ASSERT_TRUE(r.Pairs(r.lines()[3], 1, "d", p[3]));
    EXPECT_FALSE(r.KnownKeys(4, "d", p[3], {"x", "y"}));
    int kind = -1;
    EXPECT_TRUE(r.Enum(1, "kind", "arc", {"line", "arc"}, kind));
    // The result is the position in the list of names: "line" is 0, "arc" is 1.
    EXPECT_EQ(kind, 1);
    EXPECT_FALSE(r.Enum(1, "kind", "zig", {"line", "arc"}, kind));
    uint32_t colour = 0;
    EXPECT_TRUE(r.Color(1, "look", "0xff8000", colour));
    EXPECT_EQ(colour, 0xff8000u);
    EXPECT_FALSE(r.Color(1, "look", "0xff80zz", colour));
    // Five refused calls give five faults in the order of the calls, and the accepted ones add
    // nothing.
    EXPECT_EQ(errors.Joined(), "p.txt:2: b: 'x' given twice\n"
                               "p.txt:3: c: expected key=value, got 'x'\n"
                               "p.txt:4: d: unknown key 'z'\n"
                               "p.txt:1: kind: 'zig' is not one of line, arc\n"
                               "p.txt:1: look: '0xff80zz' is not a colour 0xRRGGBB");
    // Files: a missing one and an empty one are faults; one with entries is read.
    zs::DataErrors fileErrors;
    // A fresh reader with its own error list keeps the faults above out of the file comparison.
    zs::DataReader f(fileErrors);
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("zs_reader_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_FALSE(f.Open((dir / "none.txt").string()));
    // The unnamed stream closes at the end of the statement, so the text is on disk before Open
    // reads it.
    std::ofstream(dir / "empty.txt") << "# only a comment\n";
    EXPECT_FALSE(f.Open((dir / "empty.txt").string()));
    // The last argument allows a file without entries: the same file now opens and adds no fault.
    EXPECT_TRUE(f.Open((dir / "empty.txt").string(), {}, true));
    std::ofstream(dir / "one.txt") << "a 1\n";
    EXPECT_TRUE(f.Open((dir / "one.txt").string()));
    EXPECT_FALSE(f.Open(dir.string())); // a folder
    EXPECT_FALSE(f.Open("/dev/zero"));  // a device: refused, not read for ever
    EXPECT_EQ(fileErrors.Joined(), (dir / "none.txt").string() + ":0: file: cannot be read\n" +
                                       (dir / "empty.txt").string() + ":1: file: holds no entries\n" + dir.string() +
                                       ":0: file: is not a regular file\n" +
                                       "/dev/zero:0: file: is not a regular file");
    std::filesystem::remove_all(dir);
}

// A "#" inside a word belongs to it, so "G#5" and "1#2" survive whole. It opens a comment where a
// word would begin, with or without a blank after it.
TEST(DataReader, CommentsStartAtAWordThatOpensWithHash) {
    zs::DataErrors errors;
    zs::DataReader r(errors);
    r.FromText("#whole line\nnotes=E5,G#5 # a sharp stays\nx 1#2\n", "c.txt");
    ASSERT_EQ(r.lines().size(), 2u);
    EXPECT_EQ(r.lines()[0].words, (std::vector<std::string>{"notes=E5,G#5"}));
    EXPECT_EQ(r.lines()[1].words, (std::vector<std::string>{"x", "1#2"}));
}

TEST(DataReader, QuotedTextsAreOneWordWithTheirBlanksAndHashes) {
    zs::DataErrors errors;
    zs::DataReader r(errors);
    zs::DataReadOptions quotes;
    // Quotes are switched on for this read through the options.
    quotes.quotes = true;
    r.FromText("kind 13 \"收集 \" \"\" \"# not a comment\" # a comment\nopen \"no end\n", "q.txt", quotes);
    // The line with the unclosed quote is dropped whole, its good first word "open" included, and
    // leaves a fault instead.
    ASSERT_EQ(r.lines().size(), 1u);
    // Blanks inside the quotes are kept, a pair of quotes with nothing between is an empty word,
    // and the quoted "#" opens no comment while the later bare one does.
    EXPECT_EQ(r.lines()[0].words, (std::vector<std::string>{"kind", "13", "收集 ", "", "# not a comment"}));
    EXPECT_EQ(errors.Joined(), "q.txt:2: no end: unclosed quote");
}
