// The one reader of authored text data. It splits a file into lines (a UTF-8 byte-order
// mark skipped, CR LF taken as LF, comments dropped: from a "#" that opens a word), parses numbers in one place and
// checks them against ranges, and words every fault the same way:
// "<file>:<line>: <entry>: <reason>". Faults are collected, never thrown; the caller
// decides whether they stop the game. Knows nothing of the game's content.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zs {

// Numbers of authored data: the whole word must be the number (no blanks, no trailing
// letters), finite and inside the type's range. Integers are decimal digits with an
// optional '-'.
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);
bool ParseNumber(std::string_view text, int& out);
// "0xRRGGBB", the colours of the data files.
bool ParseHexColor(std::string_view text, uint32_t& out);
// The parts of a list word ("a,b,c"); empty parts are kept so a caller can refuse them.
std::vector<std::string> SplitList(std::string_view text, char separator = ',');

// Closed interval by default; an open end excludes its bound ("above 0").
struct Range {
    double min = -1e300, max = 1e300;
    bool minOpen = false, maxOpen = false;
    bool whole = false; // the value must be a whole number

    static Range Any() { return {}; }
    static Range Between(double lo, double hi) { return {lo, hi, false, false, false}; }
    static Range Above(double lo, double hi) { return {lo, hi, true, false, false}; }
    static Range Whole(double lo, double hi) { return {lo, hi, false, false, true}; }
    bool Holds(double v) const;
    std::string Describe() const; // "0.05 to 600", "above 0 and at most 10"
};

// Every fault found, in the order found, each as "<file>:<line>: <entry>: <reason>".
class DataErrors {
public:
    void Add(std::string_view file, int line, std::string_view entry, std::string_view reason);
    void Append(const DataErrors& other);
    bool empty() const { return lines_.empty(); }
    size_t size() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }
    std::string Joined() const; // one fault a line
    std::string First() const { return lines_.empty() ? std::string() : lines_.front(); }

private:
    std::vector<std::string> lines_;
};

struct DataLine {
    int number = 0;                 // 1-based line of the file
    std::vector<std::string> words; // never empty for a line the reader hands out
};

struct DataReadOptions {
    char separator = 0;   // 0: words are split at runs of blanks; else at each such char (a table)
    bool comments = true; // a "#" opening a word starts a comment (off for tables whose texts may hold one)
    bool trim = false;    // table cells lose the blanks around them
    bool quotes = false;  // words: a "quoted text" is one word, blanks and "#" kept, quotes removed
};

class DataReader {
public:
    using Options = DataReadOptions;

    explicit DataReader(DataErrors& errors) : errors_(errors) {}
    // Reads a file. A missing or unreadable file is a fault ("cannot be read"), and so is a
    // file with no entries at all when `mayBeEmpty` is false.
    bool Open(const std::string& path, Options options = {}, bool mayBeEmpty = false);
    // Reads text as if it were the file `name`.
    void FromText(std::string_view text, std::string name, Options options = {});

    const std::string& file() const { return file_; }
    const std::vector<DataLine>& lines() const { return lines_; }
    int lastLine() const { return lastLine_; } // last line of the file, for faults of the file as a whole
    DataErrors& errors() { return errors_; }
    size_t errorCount() const { return errors_.size(); }

    // Records a fault; returns false so a check can end with `return r.Error(...)`.
    bool Error(int line, std::string_view entry, std::string_view reason);

    // Typed values. Each records the fault and returns false when the text does not fit.
    bool Float(int line, std::string_view entry, std::string_view text, float& out, Range range = Range::Any());
    bool Int(int line, std::string_view entry, std::string_view text, int& out, Range range = Range::Any());
    bool Bool(int line, std::string_view entry, std::string_view text, bool& out); // 0/1, true/false
    bool Color(int line, std::string_view entry, std::string_view text, uint32_t& out);
    bool Enum(int line, std::string_view entry, std::string_view text, const std::vector<std::string>& names, int& out);
    // `count` numbers from word `from` on (a vector, a pair).
    bool Floats(const DataLine& l, size_t from, size_t count, std::string_view entry, float* out,
                Range range = Range::Any());
    // The line holds between `min` and `max` words; `usage` says what was expected.
    bool Words(const DataLine& l, size_t min, size_t max, std::string_view entry, std::string_view usage);
    // Words from `from` on as key=value; a word that is not one, or a key given twice, is a fault.
    bool Pairs(const DataLine& l, size_t from, std::string_view entry, std::map<std::string, std::string>& out);
    // Every key of `pairs` is one of `allowed`.
    bool KnownKeys(int line, std::string_view entry, const std::map<std::string, std::string>& pairs,
                   const std::vector<std::string>& allowed);

private:
    DataErrors& errors_;
    std::string file_;
    std::vector<DataLine> lines_;
    int lastLine_ = 0;
};

// A file of "<name> <values...>" lines read against a list of the names it may hold.
// Unknown names, a name given twice, a wrong number of values, a bad or out-of-range value
// and a required name left out are faults.
class DataFields {
public:
    using Custom = std::function<bool(DataReader&, const DataLine&)>;
    DataFields& Float(std::string name, float& target, Range range, bool required = true);
    DataFields& Int(std::string name, int& target, Range range, bool required = true);
    DataFields& Floats(std::string name, float* target, size_t count, Range range, bool required = true);
    DataFields& Word(std::string name, std::string& target, bool required = true);
    // Any other shape: `read` checks and stores the whole line. `repeats` lets the name occur
    // on many lines.
    DataFields& Line(std::string name, Custom read, bool required = true, bool repeats = false);
    // Reads every line of `r`; true when this added no fault.
    bool Read(DataReader& r) const;

private:
    struct Field {
        std::string name;
        bool required = true, repeats = false;
        Custom read;
    };
    std::vector<Field> fields_;
};
} // namespace zs
