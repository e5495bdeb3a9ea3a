/*
 * Turns authored text into numbered lines of words, and those words into checked values. Open vets
 * the file and hands its text to FromText, which strips comments and splits words. The typed
 * readers then parse single words through the free parse functions and record a fault where one
 * does not fit. DataFields sits on top: its builder calls store one reading function per name, and
 * Read runs them over lines already split, so Open or FromText must come first. Faults gather in
 * the DataErrors object given to the reader, which it refers to and does not own.
 */
#include "util/DataReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace zs {
namespace {
constexpr uintmax_t kMaxFileBytes = 16u << 20;

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Default stream formatting keeps six significant digits, so 0.05 prints as 0.05 but 1234567 as
// 1.23457e+06. That suits messages, not storing values.
std::string Number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Shared by the float and double overloads. The result goes to `out` only after every check, so a
// refused word leaves the caller's value as it was.
template <typename T>
bool ParseReal(std::string_view text, T& out) {
    // from_chars takes no '+', but an author may write one (once, before a digit or '.').
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // Stopping short of the end means trailing characters, as in "1.5x". from_chars also accepts
    // "inf" and "nan", hence the separate finite check.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}
// Words split at blanks, where a "quoted text" is one word (possibly empty) without its
// quotes. False at an unclosed quote, with the words read so far in `out`.
bool SplitQuoted(std::string_view raw, std::vector<std::string>& out) {
    size_t p = 0;
    while (p < raw.size()) {
        while (p < raw.size() && IsBlank(raw[p])) ++p;
        if (p >= raw.size()) break;
        std::string word;
        // A quote may open in the middle of a word and the word goes on after it closes: a"b c"d
        // gives the single word ab cd. A lone "" gives an empty word, which is still pushed.
        while (p < raw.size() && !IsBlank(raw[p])) {
            if (raw[p] == '"') {
                const size_t close = raw.find('"', p + 1);
                if (close == std::string_view::npos) {
                    out.push_back(word + std::string(raw.substr(p + 1)));
                    return false;
                }
                word.append(raw.substr(p + 1, close - p - 1));
                p = close + 1;
            } else {
                word += raw[p++];
            }
        }
        out.push_back(std::move(word));
    }
    return true;
}
} // namespace

bool ParseNumber(std::string_view text, float& out) { return ParseReal(text, out); }
bool ParseNumber(std::string_view text, double& out) { return ParseReal(text, out); }

bool ParseNumber(std::string_view text, int& out) {
    // The sign is dropped only when no second sign follows, so "+5" reads as 5 while "+-5" keeps
    // its plus and is refused by from_chars.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // A value too large for int sets ec, and "1.0" stops at the dot, so both are refused and `out`
    // keeps its old value.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// The length must be exactly eight, so the six digits fill at most 24 bits and cannot overflow.
// from_chars does not take the 0x prefix itself, so parsing starts after it; "0xFF8000" gives
// 16744448.
bool ParseHexColor(std::string_view text, uint32_t& out) {
    if (text.size() != 8 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), v, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = v;
    return true;
}

// Gives one part more than there are separators: "a,,b" gives three parts with an empty middle
// one, "a," ends in an empty part, and empty text gives one empty part.
std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t p = 0;
    for (;;) {
        const size_t sep = text.find(separator, p);
        out.emplace_back(text.substr(p, sep == std::string_view::npos ? std::string_view::npos : sep - p));
        if (sep == std::string_view::npos) return out;
        p = sep + 1;
    }
}

bool Range::Holds(double v) const {
    // The comparisons are negated so that NaN, for which each of them is false, is refused instead
    // of slipping through.
    if (minOpen ? !(v > min) : !(v >= min)) return false;
    if (maxOpen ? !(v < max) : !(v <= max)) return false;
    return !whole || v == std::floor(v);
}

std::string Range::Describe() const {
    // The default bounds of -1e300 and 1e300 stand for no limit. Testing against 1e299 keeps them
    // out of the message, so Above(0, 1e300) reads "above 0".
    const bool lo = min > -1e299, hi = max < 1e299;
    std::string s;
    if (lo && hi && !minOpen && !maxOpen) s = Number(min) + " to " + Number(max);
    else if (lo && hi)
        s = std::string(minOpen ? "above " : "at least ") + Number(min) + (maxOpen ? " and below " : " and at most ") +
            Number(max);
    else if (lo) s = std::string(minOpen ? "above " : "at least ") + Number(min);
    else if (hi) s = std::string(maxOpen ? "below " : "at most ") + Number(max);
    else s = "any number";
    if (whole) s += ", whole";
    return s;
}

// ---------------------------------------------------------------- errors

void DataErrors::Add(std::string_view file, int line, std::string_view entry, std::string_view reason) {
    std::string text(file);
    text += ":" + std::to_string(line) + ": ";
    text += entry;
    text += ": ";
    text += reason;
    lines_.push_back(std::move(text));
}

void DataErrors::Append(const DataErrors& other) {
    lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

std::string DataErrors::Joined() const {
    std::string out;
    for (const auto& l : lines_) {
        if (!out.empty()) out += '\n';
        out += l;
    }
    return out;
}

// ---------------------------------------------------------------- reader

bool DataReader::Open(const std::string& path, Options options, bool mayBeEmpty) {
    file_ = path;
    lines_.clear();
    lastLine_ = 0;
    // Only regular files, and only of a size authored text can have: a device or a pipe
    // put in the data folder must not hang or exhaust the start.
    std::error_code ec;
    // The overloads taking an error code report failure through it instead of throwing, which
    // keeps a bad path an ordinary fault.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) return Error(0, "file", "cannot be read");
    if (!std::filesystem::is_regular_file(status)) return Error(0, "file", "is not a regular file");
    if (std::filesystem::file_size(path, ec) > kMaxFileBytes || ec) return Error(0, "file", "is larger than 16 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error(0, "file", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    FromText(text.str(), path, options);
    if (!mayBeEmpty && lines_.empty()) return Error(std::max(1, lastLine_), "file", "holds no entries");
    return true;
}

// Replaces the lines of an earlier read but leaves its faults in place. Words are copied into the
// lines, so `text` need not outlive the call.
void DataReader::FromText(std::string_view text, std::string name, Options options) {
    file_ = std::move(name);
    lines_.clear();
    lastLine_ = 0;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3); // an editor's byte-order mark
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        // The last line may lack its newline. Start then moves past the end and the loop stops,
        // while text ending in a newline gets no extra empty line.
        if (lf == std::string_view::npos) lf = text.size();
        std::string_view raw = text.substr(start, lf - start);
        start = lf + 1;
        // Counted before anything is skipped, so blank and comment lines keep the reported numbers
        // equal to those of the file.
        ++lastLine_;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // A comment begins at a "#" that opens a word, so notes such as "G#5" stay whole.
        if (options.comments) {
            bool quoted = false;
            for (size_t h = 0; h < raw.size(); ++h) {
                // With quotes on, a "#" between them is text. An unclosed quote keeps the rest of
                // the line, and the split below then reports it.
                if (options.quotes && raw[h] == '"') quoted = !quoted;
                if (!quoted && raw[h] == '#' && (h == 0 || IsBlank(raw[h - 1]))) {
                    raw = raw.substr(0, h);
                    break;
                }
            }
        }
        DataLine line;
        line.number = lastLine_;
        if (options.separator == 0 && options.quotes) {
            if (!SplitQuoted(raw, line.words)) {
                // The entry named is the text after the open quote, joined to its word. The line
                // is dropped but reading goes on, so later faults are found in the same pass.
                Error(lastLine_, line.words.empty() ? "line" : line.words.back(), "unclosed quote");
                continue;
            }
        } else if (options.separator == 0) {
            size_t p = 0;
            while (p < raw.size()) {
                while (p < raw.size() && IsBlank(raw[p])) ++p;
                size_t q = p;
                while (q < raw.size() && !IsBlank(raw[q])) ++q;
                if (q > p) line.words.emplace_back(raw.substr(p, q - p));
                p = q;
            }
        } else {
            // Without this a blank line would become a row of one cell, since splitting at a
            // separator keeps empty cells.
            if (std::all_of(raw.begin(), raw.end(), IsBlank)) continue;
            size_t p = 0;
            for (;;) {
                const size_t sep = raw.find(options.separator, p);
                std::string_view cell = raw.substr(p, sep == std::string_view::npos ? std::string_view::npos : sep - p);
                if (options.trim) {
                    while (!cell.empty() && IsBlank(cell.front())) cell.remove_prefix(1);
                    while (!cell.empty() && IsBlank(cell.back())) cell.remove_suffix(1);
                }
                line.words.emplace_back(cell);
                if (sep == std::string_view::npos) break;
                p = sep + 1;
            }
        }
        // Keeps the promise that a handed-out line has a first word, on which DataFields::Read
        // relies when it takes words[0].
        if (!line.words.empty()) lines_.push_back(std::move(line));
    }
}

bool DataReader::Error(int line, std::string_view entry, std::string_view reason) {
    errors_.Add(file_, line, entry, reason);
    return false;
}

// Parses into a local first, so neither bad text nor a value outside the range reaches `out`.
bool DataReader::Float(int line, std::string_view entry, std::string_view text, float& out, Range range) {
    float v = 0;
    if (!ParseNumber(text, v)) return Error(line, entry, Quote(text) + " is not a number");
    if (!range.Holds(v))
        return Error(line, entry, "value " + std::string(text) + " is out of range (" + range.Describe() + ")");
    out = v;
    return true;
}

bool DataReader::Int(int line, std::string_view entry, std::string_view text, int& out, Range range) {
    int v = 0;
    if (!ParseNumber(text, v)) return Error(line, entry, Quote(text) + " is not a whole number");
    if (!range.Holds(v))
        return Error(line, entry, "value " + std::string(text) + " is out of range (" + range.Describe() + ")");
    out = v;
    return true;
}

bool DataReader::Bool(int line, std::string_view entry, std::string_view text, bool& out) {
    if (text == "1" || text == "true") return out = true, true;
    if (text == "0" || text == "false") return out = false, true;
    return Error(line, entry, Quote(text) + " is not 0 or 1");
}

bool DataReader::Color(int line, std::string_view entry, std::string_view text, uint32_t& out) {
    if (ParseHexColor(text, out)) return true;
    return Error(line, entry, Quote(text) + " is not a colour 0xRRGGBB");
}

// The match is exact, case included, and `out` becomes the position in `names`. Reordering that
// list therefore changes the stored values.
bool DataReader::Enum(int line, std::string_view entry, std::string_view text, const std::vector<std::string>& names,
                      int& out) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return out = static_cast<int>(i), true;
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    return Error(line, entry, Quote(text) + " is not one of " + list);
}

// Stops at the first bad number, and the ones before it are already in `out`. Words beyond the
// count are accepted; a caller wanting an exact length checks it with Words.
bool DataReader::Floats(const DataLine& l, size_t from, size_t count, std::string_view entry, float* out, Range range) {
    if (l.words.size() < from + count) return Error(l.number, entry, "needs " + std::to_string(count) + " numbers");
    bool ok = true;
    for (size_t i = 0; i < count && ok; ++i) ok = Float(l.number, entry, l.words[from + i], out[i], range);
    return ok;
}

// The count includes the entry's own name, so a name with one value is checked as 2 to 2.
bool DataReader::Words(const DataLine& l, size_t min, size_t max, std::string_view entry, std::string_view usage) {
    if (l.words.size() >= min && l.words.size() <= max) return true;
    return Error(l.number, entry, "expected " + std::string(usage));
}

bool DataReader::Pairs(const DataLine& l, size_t from, std::string_view entry,
                       std::map<std::string, std::string>& out) {
    for (size_t i = from; i < l.words.size(); ++i) {
        const std::string& w = l.words[i];
        // Only the first "=" divides, so "a=b=c" gives key a with value b=c. "a=" gives an empty
        // value and "=b" is refused.
        const size_t eq = w.find('=');
        if (eq == std::string::npos || eq == 0) return Error(l.number, entry, "expected key=value, got " + Quote(w));
        const std::string key = w.substr(0, eq);
        // `out` is not cleared, so a key already in it on entry also counts as given twice.
        if (!out.emplace(key, w.substr(eq + 1)).second) return Error(l.number, entry, Quote(key) + " given twice");
    }
    return true;
}

bool DataReader::KnownKeys(int line, std::string_view entry, const std::map<std::string, std::string>& pairs,
                           const std::vector<std::string>& allowed) {
    // The map is sorted, so the unknown key reported is the first in key order, not the first on
    // the line.
    for (const auto& [k, v] : pairs)
        if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
            return Error(line, entry, "unknown key " + Quote(k));
    return true;
}

// ---------------------------------------------------------------- fields

DataFields& DataFields::Float(std::string name, float& target, Range range, bool required) {
    // The stored function keeps only this address, so the target must stay alive and in place
    // until Read has run.
    float* t = &target;
    return Line(
        std::move(name),
        [t, range](DataReader& r, const DataLine& l) {
            return r.Words(l, 2, 2, l.words[0], "one number") && r.Float(l.number, l.words[0], l.words[1], *t, range);
        },
        required);
}

DataFields& DataFields::Int(std::string name, int& target, Range range, bool required) {
    int* t = &target;
    return Line(
        std::move(name),
        [t, range](DataReader& r, const DataLine& l) {
            return r.Words(l, 2, 2, l.words[0], "one whole number") &&
                   r.Int(l.number, l.words[0], l.words[1], *t, range);
        },
        required);
}

DataFields& DataFields::Floats(std::string name, float* target, size_t count, Range range, bool required) {
    return Line(
        std::move(name),
        [target, count, range](DataReader& r, const DataLine& l) {
            if (!r.Words(l, count + 1, count + 1, l.words[0], std::to_string(count) + " numbers")) return false;
            // Read into a scratch vector because the reader's Floats writes as it goes; a fault at
            // the third number would otherwise leave the target half changed.
            std::vector<float> v(count);
            if (!r.Floats(l, 1, count, l.words[0], v.data(), range)) return false;
            std::copy(v.begin(), v.end(), target);
            return true;
        },
        required);
}

DataFields& DataFields::Word(std::string name, std::string& target, bool required) {
    std::string* t = &target;
    return Line(
        std::move(name),
        [t](DataReader& r, const DataLine& l) {
            if (!r.Words(l, 2, 2, l.words[0], "one word")) return false;
            *t = l.words[1];
            return true;
        },
        required);
}

DataFields& DataFields::Line(std::string name, Custom read, bool required, bool repeats) {
    fields_.push_back({std::move(name), required, repeats, std::move(read)});
    return *this;
}

bool DataFields::Read(DataReader& r) const {
    const size_t before = r.errorCount();
    std::set<std::string> seen;
    for (const DataLine& l : r.lines()) {
        // The name is a reference into the reader's lines, so a field's reading function must not
        // load another text into the same reader.
        const std::string& name = l.words[0];
        const auto f = std::find_if(fields_.begin(), fields_.end(), [&](const Field& x) { return x.name == name; });
        if (f == fields_.end()) {
            r.Error(l.number, name, "unknown entry");
            continue;
        }
        // The name is marked as seen before its values are read, so a line with a bad value is not
        // also reported as missing. Of a name given twice, only the first line is read.
        if (!seen.insert(name).second && !f->repeats) {
            r.Error(l.number, name, "given twice");
            continue;
        }
        // The returned bool is not used. A custom function must record its fault through the
        // reader, or Read still reports success.
        f->read(r, l);
    }
    for (const Field& f : fields_)
        if (f.required && !seen.count(f.name)) r.Error(std::max(1, r.lastLine()), f.name, "missing");
    // Compared with the count at entry because the error list may already hold faults from other
    // files.
    return r.errorCount() == before;
}
} // namespace zs
