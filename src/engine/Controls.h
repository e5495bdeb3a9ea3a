// The player's controls: which keys and which controller buttons do each move. Names are
// the window back end's own (key names such as "Up", "W", "Space"; button names such as
// "a", "b", "start", "dpup"); the back end turns them into codes. One name does one move:
// binding a name another move already has is refused, so a remap never leaves two moves
// on one key.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace zs {
enum class Move : int { Up = 0, Down, Left, Right, Hoverboard, Back, Count };
enum class Device : int { Keyboard = 0, Controller };

class Controls {
public:
    Controls(); // the defaults: arrows and WASD, Space; d-pad, A, B and Start

    static const char* MoveName(Move m); // "up", "down", "left", "right", "hoverboard", "back"

    const std::vector<std::string>& Names(Move m, Device d) const { return bound_[Index(d)][static_cast<int>(m)]; }
    // Replaces the move's names on the device; false (and nothing changed) when one of
    // them does another move, or the list is empty; `why` says which.
    bool Bind(Move m, Device d, const std::vector<std::string>& names, std::string& why);
    // The move a name does on the device (Move::Count = none); names compare without case.
    Move MoveOf(Device d, const std::string& name) const;
    // What the on-screen hints show for a move: the first key, or the first button, as
    // Label gives it.
    std::string Hint(Move m, Device d) const;
    // A name as a player reads it: keys as they are ("Up", "Space"), buttons by their face
    // ("a" → "A", "dpleft" → "D-pad ←", "leftshoulder" → "LB").
    static std::string Label(const std::string& name, Device d);

private:
    static int Index(Device d) { return d == Device::Keyboard ? 0 : 1; }
    std::array<std::array<std::vector<std::string>, static_cast<int>(Move::Count)>, 2> bound_;
};

// Splits "Up, W" into {"Up", "W"} (blank parts dropped).
std::vector<std::string> SplitNames(const std::string& list);
} // namespace zs
