// The menu's arithmetic, apart from its buttons: the free-coins reward, the 72-hour
// character offer and the "+n" of the totals.
#pragma once
#include <cstdint>
#include <string>

namespace menu {
// The free-coins reward after `watched` videos of the offer: every third one after the
// first pays 1000, the others one of the two configured amounts (`pick` chooses: 0 or 1).
int FreeCoinsReward(int watched, int pick, int low = 250, int high = 500);

// The character offer shows for 72 hours from its start, hides on the fourth day, and comes
// back on the fifth with a new start.
inline constexpr int64_t kDay = 86400;
inline constexpr int kOfferHours = 72; // how long the character offer lasts
// Whole days since `start` (`elapsed` seconds; never negative here).
inline int WholeDays(int64_t elapsed) { return static_cast<int>(elapsed / kDay); }
// "h : m : s" left of the 72 hours after `elapsed` seconds (numbers without leading zeros).
std::string OfferTimerText(int64_t elapsed);

// What the offer does at a moment: `restart` the 72 hours now (a start in the future, a
// clock set back, or the day to come back), `show` or hide the button, the timer text.
struct OfferStep {
    bool restart = false;
    bool show = false;
    bool changed = false; // the button's state changed
    std::string timer;    // "" when the button is hidden
};
// At the page's start (`shown` ignored) or each frame on the menu (`atStart` false).
OfferStep StepOffer(int64_t elapsed, bool shown, bool atStart);

// The "+n" text of a total that changed (negative numbers keep their sign after the "+").
inline std::string GainText(int n) { return "+" + std::to_string(n); }
} // namespace menu
