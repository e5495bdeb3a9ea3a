#include "rewards/RewardContent.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "core/state/Settings.h"

namespace {
struct Line {
    int number = 0;
    std::vector<std::string> fields; // split at '|', trimmed
};

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool ReadLines(const std::string& path, std::vector<Line>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ":0: file: cannot be read";
        return false;
    }
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
        ++n;
        const std::string t = Trim(text);
        if (t.empty() || t[0] == '#') continue;
        Line l;
        l.number = n;
        std::string cur;
        for (char c : t) {
            if (c == '|') {
                l.fields.push_back(Trim(cur));
                cur.clear();
            } else {
                cur += c;
            }
        }
        l.fields.push_back(Trim(cur));
        out.push_back(std::move(l));
    }
    return true;
}

bool ParseWhole(const std::string& s, int lo, int hi, int& v) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::atoi(s.c_str());
    return v >= lo && v <= hi;
}

struct Reporter {
    std::string file;
    std::string& error;
    bool Fail(int line, const std::string& entry, const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + entry + ": " + what;
        return false;
    }
};

// "sector 3" -> 3 when the head word matches and the number is in range.
bool Head(const std::string& field, const char* word, int lo, int hi, int& n) {
    std::istringstream in(field);
    std::string w, num, extra;
    in >> w >> num;
    if (w != word || (in >> extra)) return false;
    return ParseWhole(num, lo, hi, n);
}

bool LoadWheel(const std::string& path, RewardContent& c, std::string& error) {
    std::vector<Line> lines;
    if (!ReadLines(path, lines, error)) return false;
    Reporter rep{path, error};
    std::set<int> seen;
    int last = 0;
    for (const Line& l : lines) {
        const std::string& head = l.fields[0];
        if (head == "pointer") {
            if (l.fields.size() != 2 || (l.fields[1] != "top" && l.fields[1] != "right" && l.fields[1] != "bottom" &&
                                         l.fields[1] != "left"))
                return rep.Fail(l.number, "pointer", "expected 'pointer | top' (or right, bottom, left)");
            c.pointer = l.fields[1];
            continue;
        }
        if (head == "rest") {
            char* end = nullptr;
            const float v = l.fields.size() == 2 ? std::strtof(l.fields[1].c_str(), &end) : NAN;
            if (!end || *end != '\0' || !std::isfinite(v) || v < 0.0f || v >= 360.0f)
                return rep.Fail(l.number, "rest", "expected an angle from 0 up to 360");
            c.restAngle = v;
            continue;
        }
        int k = 0;
        if (!Head(head, "sector", 0, 1000, k)) return rep.Fail(l.number, head, "expected 'sector <0..7>', 'pointer' or 'rest'");
        const std::string entry = "sector " + std::to_string(k);
        if (k > 7) return rep.Fail(l.number, entry, "the wheel has eight sectors, 0..7");
        if (!seen.insert(k).second) return rep.Fail(l.number, entry, "given twice");
        if (l.fields.size() != 5) return rep.Fail(l.number, entry, "expected grant | icon | pop-up text | toast");
        WheelSector& s = c.sectors[static_cast<size_t>(k)];
        std::string why;
        if (!ParseGrant(l.fields[1], s.grant, why)) return rep.Fail(l.number, entry, why);
        if (l.fields[2].empty() || l.fields[3].empty() || l.fields[4].empty())
            return rep.Fail(l.number, entry, "icon, pop-up text and toast must not be empty");
        s.icon = l.fields[2];
        s.text = l.fields[3];
        s.toast = l.fields[4];
        last = l.number;
    }
    if (seen.size() != 8)
        return rep.Fail(last, "sectors", "the wheel needs exactly eight sectors, 0..7; found " + std::to_string(seen.size()));
    return true;
}

bool LoadDays(const std::string& path, RewardContent& c, std::string& error) {
    std::vector<Line> lines;
    if (!ReadLines(path, lines, error)) return false;
    Reporter rep{path, error};
    std::set<int> seen;
    int last = 0;
    for (const Line& l : lines) {
        int d = 0;
        if (!Head(l.fields[0], "day", 1, 7, d)) return rep.Fail(l.number, l.fields[0], "expected 'day <1..7>'");
        const std::string entry = "day " + std::to_string(d);
        if (!seen.insert(d).second) return rep.Fail(l.number, entry, "given twice");
        if (l.fields.size() != 6) return rep.Fail(l.number, entry, "expected grant | doubled | icon | text | doubled text");
        BonusDay& b = c.days[static_cast<size_t>(d - 1)];
        b = BonusDay{};
        b.icon = l.fields[3];
        if (b.icon.empty()) return rep.Fail(l.number, entry, "needs an icon");
        if (l.fields[1] == "scratchCard") {
            if (l.fields[2] != "-") return rep.Fail(l.number, entry, "a scratch-card day has no double ('-')");
            b.scratchCard = true;
        } else {
            std::string why;
            if (!ParseGrant(l.fields[1], b.normal, why)) return rep.Fail(l.number, entry, why);
            if (!ParseGrant(l.fields[2], b.doubled, why)) return rep.Fail(l.number, entry, "doubled: " + why);
            if (l.fields[4].empty() || l.fields[5].empty()) return rep.Fail(l.number, entry, "needs both pop-up texts");
            b.text = l.fields[4];
            b.textDoubled = l.fields[5];
        }
        last = l.number;
    }
    if (seen.size() != 7) return rep.Fail(last, "days", "the cycle needs all seven days");
    return true;
}

bool LoadMilestones(const std::string& path, RewardContent& c, std::string& error) {
    std::vector<Line> lines;
    if (!ReadLines(path, lines, error)) return false;
    Reporter rep{path, error};
    std::set<int> seen;
    c.milestones.clear();
    int last = 0;
    for (const Line& l : lines) {
        int id = 0;
        if (!Head(l.fields[0], "milestone", 1, 99, id)) return rep.Fail(l.number, l.fields[0], "expected 'milestone <1..99>'");
        const std::string entry = "milestone " + std::to_string(id);
        if (!seen.insert(id).second) return rep.Fail(l.number, entry, "given twice");
        if (l.fields.size() != 4) return rep.Fail(l.number, entry, "expected max | grant | icon");
        Milestone m;
        m.id = id;
        if (!ParseWhole(l.fields[1], 1, 10000, m.max)) return rep.Fail(l.number, entry, "max must be 1..10000 videos");
        std::string why;
        if (!ParseGrant(l.fields[2], m.grant, why)) return rep.Fail(l.number, entry, why);
        if (l.fields[3].empty()) return rep.Fail(l.number, entry, "needs an icon");
        m.icon = l.fields[3];
        c.milestones.push_back(m);
        last = l.number;
    }
    if (c.milestones.size() < 3) return rep.Fail(last, "milestones", "at least three are needed");
    return true;
}

RewardContent& Current() {
    static RewardContent content = RewardContent::Defaults();
    return content;
}
} // namespace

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
    if (!any || g.Empty()) {
        why = "grants nothing";
        return false;
    }
    out = g;
    return true;
}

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
    const std::string& dir = GameSettings::Get().contentDir;
    return (dir.empty() ? std::string(ZANTHOR_DATA_DIR) : dir) + "/rewards";
}

bool RewardContent::Load(const std::string& dir, std::string& error) {
    RewardContent c = Defaults();
    if (!LoadWheel(dir + "/wheel.txt", c, error) || !LoadDays(dir + "/days.txt", c, error) ||
        !LoadMilestones(dir + "/milestones.txt", c, error))
        return false;
    Current() = std::move(c);
    return true;
}
