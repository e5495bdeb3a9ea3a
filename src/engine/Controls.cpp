/*
 * Keeps a list of names per device and move, and looks it up in both directions. The constructor
 * fills in the defaults, and Bind swaps one list after checking the new names through MoveOf, so a
 * name leads to a single move on its device. Order within a list matters, since Hint shows the
 * first name.
 */
#include "engine/Controls.h"

#include <algorithm>
#include <cctype>

namespace zs {
namespace {
bool SameName(const std::string& a, const std::string& b) {
    // The size test comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold for
               // non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    // A blank string must return early, since substr would throw on npos. For "  W " both searches
    // give 2, so the length is 1.
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
} // namespace

Controls::Controls() {
    auto& k = bound_[0];
    k[static_cast<int>(Move::Up)] = {"Up", "W"};
    k[static_cast<int>(Move::Down)] = {"Down", "S"};
    k[static_cast<int>(Move::Left)] = {"Left", "A"};
    k[static_cast<int>(Move::Right)] = {"Right", "D"};
    k[static_cast<int>(Move::Hoverboard)] = {"Space"};
    k[static_cast<int>(Move::Back)] = {"Escape", "Backspace", "AC Back"};
    auto& p = bound_[1];
    p[static_cast<int>(Move::Up)] = {"dpup"};
    p[static_cast<int>(Move::Down)] = {"dpdown"};
    p[static_cast<int>(Move::Left)] = {"dpleft"};
    p[static_cast<int>(Move::Right)] = {"dpright"};
    p[static_cast<int>(Move::Hoverboard)] = {"a"};
    p[static_cast<int>(Move::Back)] = {"b", "start"};
}

const char* Controls::MoveName(Move m) {
    // Indexed by the enum's value, so the order must match Move. Count, MoveOf's answer for an
    // unbound name, reads as "none".
    static const char* names[] = {"up", "down", "left", "right", "hoverboard", "back"};
    const int i = static_cast<int>(m);
    return i >= 0 && i < static_cast<int>(Move::Count) ? names[i] : "none";
}

Move Controls::MoveOf(Device d, const std::string& name) const {
    for (int m = 0; m < static_cast<int>(Move::Count); ++m)
        for (const std::string& n : bound_[Index(d)][m])
            if (SameName(n, name)) return static_cast<Move>(m);
    return Move::Count;
}

bool Controls::Bind(Move m, Device d, const std::vector<std::string>& names, std::string& why) {
    if (names.empty()) {
        why = std::string(MoveName(m)) + " needs at least one name";
        return false;
    }
    // Every name is checked before the list is stored, so a refusal leaves the old binding whole.
    for (size_t i = 0; i < names.size(); ++i) {
        const Move other = MoveOf(d, names[i]);
        // Names the move already has are accepted: binding Up to {"W", "Up"} just reorders them,
        // and the hint becomes W.
        if (other != Move::Count && other != m) {
            why = "'" + names[i] + "' already does " + MoveName(other);
            return false;
        }
        for (size_t j = 0; j < i; ++j)
            if (SameName(names[i], names[j])) {
                why = "'" + names[i] + "' is given twice";
                return false;
            }
    }
    bound_[Index(d)][static_cast<int>(m)] = names;
    return true;
}

std::string Controls::Hint(Move m, Device d) const {
    const auto& n = Names(m, d);
    return n.empty() ? "" : Label(n.front(), d);
}

std::string Controls::Label(const std::string& name, Device d) {
    // Keys leave before the table, so a key called "a" is not relabelled as a button.
    if (d == Device::Keyboard) return name;
    static const std::pair<const char*, const char*> faces[] = {
        {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "Back"}, {"start", "Start"}, {"guide", "Guide"},
        {"leftshoulder", "LB"}, {"rightshoulder", "RB"}, {"leftstick", "L3"}, {"rightstick", "R3"},
        {"dpup", "D-pad \u2191"}, {"dpdown", "D-pad \u2193"}, {"dpleft", "D-pad \u2190"}, {"dpright", "D-pad \u2192"}};
    for (const auto& [n, face] : faces)
        if (SameName(name, n)) return face;
    return name;
}

std::vector<std::string> SplitNames(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    // Start may equal the size: after "Up," it is 3, the last part is empty and gets dropped. An
    // empty list gives no names, which Bind refuses.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string part = Trim(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!part.empty()) out.push_back(part);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}
} // namespace zs
