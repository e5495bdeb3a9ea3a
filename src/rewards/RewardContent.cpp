/*
 * Parses the three reward tables, checks them line by line, holds the content in use and words
 * grants for labels and toasts. Load fills a private copy that starts as the defaults, runs the
 * wheel, day and milestone loaders over it, and replaces the shared content when all of them
 * succeed. A loader stops at its first fault, and what it had written by then is thrown away with
 * the copy. ParseGrant reads the prize cells of all three tables, so they share its words and
 * limits.
 */
#include "rewards/RewardContent.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "core/state/Settings.h"
#include "localization/AllLanguages.h"
#include "localization/Counting.h"
#include "util/DataReader.h"

namespace {
// Accepts digits alone, so signs, spaces and decimals are refused. The nine-digit cap keeps atoi
// within int: 999999999 fits, while a longer run of digits might not. v is overwritten even when
// the range test then fails.
bool ParseWhole(const std::string& s, int lo, int hi, int& v) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::atoi(s.c_str());
    return v >= lo && v <= hi;
}

// The files are tables of cells split at '|'; their texts may hold any character.
bool Open(zs::DataReader& r, const std::string& path) {
    zs::DataReadOptions o;
    o.separator = '|';
    o.trim = true;
    // The reader's own comment handling is off so that a '#' inside a text cell survives; Comment
    // picks out the lines that begin with one.
    o.comments = false;
    if (!r.Open(path, o)) return false;
    return true;
}
// A line whose first cell starts with "#" is a comment.
bool Comment(const zs::DataLine& l) { return !l.words.empty() && !l.words[0].empty() && l.words[0][0] == '#'; }

// "sector 3" -> 3 when the head word matches and the number is in range.
bool Head(const std::string& field, const char* word, int lo, int hi, int& n) {
    std::istringstream in(field);
    std::string w, num, extra;
    in >> w >> num;
    // Exactly two words pass: "day 3 x" fails on the extra word, and "day" alone leaves num empty,
    // which ParseWhole refuses.
    if (w != word || (in >> extra)) return false;
    return ParseWhole(num, lo, hi, n);
}

// The numbered head of an entry line ("day 3" in 1..7): its number and the entry's name
// for the messages; refused when malformed or when the number was given before.
bool NumberedEntry(zs::DataReader& rep, const zs::DataLine& l, const std::string& word, int lo, int hi,
                   std::set<int>& seen, int& n, std::string& entry) {
    if (!Head(l.words[0], word.c_str(), lo, hi, n))
        return rep.Error(l.number, l.words[0],
                         "expected '" + word + " <" + std::to_string(lo) + ".." + std::to_string(hi) + ">'");
    entry = word + " " + std::to_string(n);
    if (!seen.insert(n).second) return rep.Error(l.number, entry, "given twice");
    return true;
}

bool LoadWheel(const std::string& path, RewardContent& c, zs::DataErrors& faults) {
    zs::DataReader rep(faults);
    if (!Open(rep, path)) return false;
    std::set<int> seen;
    // Line of the latest accepted entry, where a fault of the whole table is reported; 0 when
    // there was none.
    int last = 0;
    for (const zs::DataLine& l : rep.lines()) {
        if (Comment(l)) continue;
        const std::string& head = l.words[0];
        if (head == "pointer") {
            if (l.words.size() != 2 || (l.words[1] != "top" && l.words[1] != "right" && l.words[1] != "bottom" &&
                                         l.words[1] != "left"))
                return rep.Error(l.number, "pointer", "expected 'pointer | top' (or right, bottom, left)");
            c.pointer = l.words[1];
            continue;
        }
        if (head == "rest") {
            // end stays null when the cell count is wrong, and otherwise shows whether text
            // follows the number, as in "22.5deg". NaN slips past both range comparisons, so
            // isfinite has to catch it.
            char* end = nullptr;
            const float v = l.words.size() == 2 ? std::strtof(l.words[1].c_str(), &end) : NAN;
            if (!end || *end != '\0' || !std::isfinite(v) || v < 0.0f || v >= 360.0f)
                return rep.Error(l.number, "rest", "expected an angle from 0 up to 360");
            c.restAngle = v;
            continue;
        }
        int k = 0;
        // Read with a range wider than the wheel so that "sector 8" gets the message about eight
        // sectors below, not the general one about the line's form.
        if (!Head(head, "sector", 0, 1000, k)) return rep.Error(l.number, head, "expected 'sector <0..7>', 'pointer' or 'rest'");
        const std::string entry = "sector " + std::to_string(k);
        if (k > 7) return rep.Error(l.number, entry, "the wheel has eight sectors, 0..7");
        if (!seen.insert(k).second) return rep.Error(l.number, entry, "given twice");
        if (l.words.size() != 5) return rep.Error(l.number, entry, "expected grant | icon | pop-up text | toast");
        WheelSector& s = c.sectors[static_cast<size_t>(k)];
        std::string why;
        if (!ParseGrant(l.words[1], s.grant, why)) return rep.Error(l.number, entry, why);
        if (l.words[2].empty() || l.words[3].empty() || l.words[4].empty())
            return rep.Error(l.number, entry, "icon, pop-up text and toast must not be empty");
        s.icon = l.words[2];
        s.text = l.words[3];
        s.toast = l.words[4];
        last = l.number;
    }
    // Numbers are limited to 0..7 and repeats refused, so eight of them means that all sectors
    // came from the file and no default is mixed in.
    if (seen.size() != 8)
        return rep.Error(last, "sectors", "the wheel needs exactly eight sectors, 0..7; found " + std::to_string(seen.size()));
    return true;
}

bool LoadDays(const std::string& path, RewardContent& c, zs::DataErrors& faults) {
    zs::DataReader rep(faults);
    if (!Open(rep, path)) return false;
    std::set<int> seen;
    int last = 0;
    for (const zs::DataLine& l : rep.lines()) {
        if (Comment(l)) continue;
        int d = 0;
        std::string entry;
        if (!NumberedEntry(rep, l, "day", 1, 7, seen, d, entry)) return false;
        if (l.words.size() != 6) return rep.Error(l.number, entry, "expected grant | doubled | icon | text | doubled text");
        BonusDay& b = c.days[static_cast<size_t>(d - 1)];
        // Clears the default first: day 4 is a scratch card by default, and without this its flag
        // would remain when the file gives that day a grant.
        b = BonusDay{};
        b.icon = l.words[3];
        if (b.icon.empty()) return rep.Error(l.number, entry, "needs an icon");
        if (l.words[1] == "scratchCard") {
            if (l.words[2] != "-") return rep.Error(l.number, entry, "a scratch-card day has no double ('-')");
            // The line still needs six cells, but the two text cells of a card day are not read
            // and its texts stay empty.
            b.scratchCard = true;
        } else {
            std::string why;
            if (!ParseGrant(l.words[1], b.normal, why)) return rep.Error(l.number, entry, why);
            if (!ParseGrant(l.words[2], b.doubled, why)) return rep.Error(l.number, entry, "doubled: " + why);
            if (l.words[4].empty() || l.words[5].empty()) return rep.Error(l.number, entry, "needs both pop-up texts");
            b.text = l.words[4];
            b.textDoubled = l.words[5];
        }
        last = l.number;
    }
    if (seen.size() != 7) return rep.Error(last, "days", "the cycle needs all seven days");
    return true;
}

bool LoadMilestones(const std::string& path, RewardContent& c, zs::DataErrors& faults) {
    zs::DataReader rep(faults);
    if (!Open(rep, path)) return false;
    std::set<int> seen;
    // The list is rebuilt from the file in line order, unlike the fixed arrays, whose slots are
    // overwritten; ids may skip numbers but not repeat.
    c.milestones.clear();
    int last = 0;
    for (const zs::DataLine& l : rep.lines()) {
        if (Comment(l)) continue;
        int id = 0;
        std::string entry;
        if (!NumberedEntry(rep, l, "milestone", 1, 99, seen, id, entry)) return false;
        if (l.words.size() != 4) return rep.Error(l.number, entry, "expected max | grant | icon");
        Milestone m;
        m.id = id;
        if (!ParseWhole(l.words[1], 1, 10000, m.max)) return rep.Error(l.number, entry, "max must be 1..10000 videos");
        std::string why;
        if (!ParseGrant(l.words[2], m.grant, why)) return rep.Error(l.number, entry, why);
        if (l.words[3].empty()) return rep.Error(l.number, entry, "needs an icon");
        m.icon = l.words[3];
        c.milestones.push_back(m);
        last = l.number;
    }
    if (c.milestones.size() < 3) return rep.Error(last, "milestones", "at least three are needed");
    return true;
}

// Built on first use, so Get works before any Load. Load assigns into this same object, so
// references to its milestones taken earlier do not outlive a successful load.
RewardContent& Current() {
    static RewardContent content = RewardContent::Defaults();
    return content;
}
} // namespace

std::string GrantLabel(const Grant& g, int language) {
    const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(language));
    // The order must match the first index of rewardItemCount: coins, keys, boards, head starts.
    const int amounts[4] = {g.coins, g.keys, g.boards, g.headStarts};
    std::string out;
    for (size_t k = 0; k < 4; ++k) {
        if (amounts[k] <= 0) continue;
        const std::string part = Localization::CountText(AllLanguages::rewardItemCount[k][lang], language, amounts[k]);
        // Parts are joined two at a time, the text so far as "a" and the next part as "b", so
        // three prizes nest as list(list(1, 2), 3). A grant with no positive amount gives an empty
        // string.
        out = out.empty() ? part
                          : Localization::FillField(Localization::FillField(AllLanguages::rewardList[lang], "a", out), "b", part);
    }
    return out;
}

std::string GrantToast(const Grant& g, int language) {
    const size_t lang = static_cast<size_t>(Localization::SafeLanguageIndex(language));
    return Localization::FillField(AllLanguages::rewardAdded[lang], "reward", GrantLabel(g, language));
}

// Reads pairs of word and number in any order; a repeated word keeps its last number, so "coins 5
// coins 7" gives 7. out is written on success alone, and a refusal leaves it as it was, with the
// reason in why.
bool ParseGrant(const std::string& text, Grant& out, std::string& why) {
    Grant g;
    std::istringstream in(text);
    std::string word, num;
    bool any = false;
    while (in >> word) {
        int v = 0;
        if (!(in >> num) || !ParseWhole(num, 0, 1000000, v)) {
            why = "'" + word + "' needs a whole number 0..1000000";
            return false;
        }
        if (word == "coins") g.coins = v;
        else if (word == "keys") g.keys = v;
        else if (word == "boards") g.boards = v;
        else if (word == "headStarts") g.headStarts = v;
        else {
            why = "unknown prize '" + word + "' (coins, keys, boards, headStarts)";
            return false;
        }
        any = true;
    }
    // Catches blank text and also all-zero grants such as "coins 0"; a zero beside a real amount
    // passes.
    if (!any || g.Empty()) {
        why = "grants nothing";
        return false;
    }
    out = g;
    return true;
}

// Grants are written in the order coins, keys, boards, head starts, with omitted tail members at
// 0: {0, 2} is two keys, and {0, 10, 3} is ten keys and three boards.
RewardContent RewardContent::Defaults() {
    RewardContent c;
    auto sector = [](Grant g, const char* icon, const char* text, const char* toast) {
        return WheelSector{g, icon, text, toast};
    };
    c.sectors = {sector({0, 0, 0, 2}, "headStart", "2 翅膀", "2 Wings Added Successfully"),
                 sector({0, 0, 2, 0}, "hoverboard", "2 滑板", "2 Hoverboards Added Successfully"),
                 sector({0, 2, 0, 0}, "key", "2 钥匙", "2 Keys Added Successfully"),
                 sector({1000, 0, 0, 0}, "coin", "1000 金币", "1000 Coins Added Successfully"),
                 sector({0, 0, 0, 1}, "headStart", "1 翅膀", "1 Wings Added Successfully"),
                 sector({0, 0, 1, 0}, "hoverboard", "1 滑板", "1 Hoverboards Added Successfully"),
                 sector({0, 1, 0, 0}, "key", "1 钥匙", "1 Keys Added Successfully"),
                 sector({500, 0, 0, 0}, "coin", "500 金币", "500 Coins Added Successfully")};
    auto day = [](Grant n, Grant d, const char* icon, const char* t, const char* td) {
        BonusDay b;
        b.normal = n;
        b.doubled = d;
        b.icon = icon;
        b.text = t;
        b.textDoubled = td;
        return b;
    };
    BonusDay card;
    card.scratchCard = true;
    card.icon = "gift";
    c.days = {day({500}, {1000}, "coin", "500 金币", "1000 金币"),
              day({0, 1}, {0, 2}, "key", "1 钥匙", "2 钥匙"),
              day({1000}, {2000}, "coin", "1000 金币", "2000 金币"),
              card,
              day({1500}, {3000}, "coin", "1500 金币", "3000 金币"),
              day({0, 2}, {0, 4}, "key", "2 钥匙", "4 钥匙"),
              day({2000, 2}, {4000, 4}, "gift", "2000 金币, 2 钥匙", "4000 金币, 4 钥匙")};
    c.milestones = {{1, 3, {1000}, "coin"}, {2, 8, {0, 5}, "key"}, {3, 15, {0, 10, 3}, "gift"}};
    return c;
}

const RewardContent& RewardContent::Get() { return Current(); }

std::string RewardContent::DefaultDir() {
    return GameSettings::Get().ResolvedContentDir() + "/rewards";
}

bool RewardContent::Load(const std::string& dir, zs::DataErrors& faults) {
    RewardContent c = Defaults();
    // faults may already hold entries from elsewhere, so new ones are found by the growth of the
    // list, not by its being non-empty.
    const size_t before = faults.size();
    // Every file is read, so one start names the faults of all three.
    const bool wheel = LoadWheel(dir + "/wheel.txt", c, faults);
    const bool days = LoadDays(dir + "/days.txt", c, faults);
    const bool milestones = LoadMilestones(dir + "/milestones.txt", c, faults);
    const bool ok = wheel && days && milestones;
    if (!ok || faults.size() != before) return false;
    Current() = std::move(c);
    return true;
}
