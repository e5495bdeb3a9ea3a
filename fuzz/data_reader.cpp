// The authored-content reader: any bytes as a data file, in each of its reading modes, then
// every word through the typed readers and a table of fields.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "util/DataReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Authored files are small; larger inputs only slow the search down.
    if (size == 0 || size > 4096) return 0;
    const uint8_t mode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    zs::DataErrors errors;
    zs::DataReader r(errors);
    zs::DataReadOptions o;
    o.separator = (mode & 1) ? '|' : 0;
    o.comments = (mode & 2) == 0;
    o.trim = (mode & 4) != 0;
    r.FromText(text, "fuzz.txt", o);
    for (size_t n = 0; n < r.lines().size(); ++n) {
        const zs::DataLine& l = r.lines()[n];
        if (l.words.empty()) __builtin_trap(); // the reader never hands out an empty line
        if (n >= 8) continue; // the typed readers see a few lines: their faults are costly to word
        for (size_t k = 0; k < l.words.size() && k < 4; ++k) {
            const std::string& w = l.words[k];
            float f = 0;
            int i = 0;
            uint32_t c = 0;
            bool b = false;
            int e = 0;
            r.Float(l.number, "f", w, f, zs::Range::Above(0, 600));
            r.Int(l.number, "i", w, i, zs::Range::Whole(-5, 5));
            r.Color(l.number, "c", w, c);
            r.Bool(l.number, "b", w, b);
            r.Enum(l.number, "e", w, {"one", "two"}, e);
            (void)zs::SplitList(w);
        }
        std::map<std::string, std::string> pairs;
        if (r.Pairs(l, 1, "p", pairs)) r.KnownKeys(l.number, "p", pairs, {"a", "b"});
        float v[3];
        r.Floats(l, 1, 3, "v", v);
    }
    float speed = 0, vec[2] = {0, 0};
    int count = 0;
    std::string word;
    zs::DataFields()
        .Float("speed", speed, zs::Range::Above(0, 100))
        .Int("count", count, zs::Range::Whole(0, 10), false)
        .Floats("vec", vec, 2, zs::Range::Any(), false)
        .Word("name", word, false)
        .Line("item", [](zs::DataReader& rr, const zs::DataLine& l) { return rr.Words(l, 2, 4, "item", "item A [B C]"); },
              false, true)
        .Read(r);
    (void)errors.Joined();
    return 0;
}
