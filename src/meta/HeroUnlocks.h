// Who owns which character and board, and how the player gets more: coin purchases, the
// 48-hour wait for "002", rewarded videos for "005" and "011"…"013", and grants from packs.
// Everything here works on Modules and the engine's store; the character page only shows it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace meta {

// What a buy-or-select tap did.
enum class BuyOutcome {
    Selected,   // owned already: now the current one
    Bought,     // paid and made current
    NotEnough,  // coins short: the caller opens the shop, nothing changed
    NotForSale, // this code is not sold for coins (videos, packs, the timer)
};

bool OwnsHero(const std::string& code);
bool OwnsSkis(const std::string& code);

// Codes sold for coins on the page: everything but the ones with their own routes.
bool HeroSoldForCoins(const std::string& code);
// The fixed price of the "002" get-now control.
constexpr int kGetNowPrice002 = 50000;

// Buy (at `price`, the item's own whole-number price) or select the character `code`.
// A purchase takes the coins, adds the code, makes it current and stores all three in
// one flush, so a crash cannot take the coins without the character. `coinRoute` false is
// for the "002" get-now control, which may sell a code the list does not sell.
BuyOutcome BuyOrSelectHero(const std::string& code, int price, bool coinRoute = true);
// The same for boards (every board is sold for coins).
BuyOutcome BuyOrSelectSkis(const std::string& code, int price);

// Makes `code` owned without payment (a pack, a video goal, the timer). Counts toward
// "UnlocKedUnicornCount" only when the code was not owned yet; saves the list at once.
// True when it was newly added.
bool GrantHero(const std::string& code);
// The flags a restart folds back into the list ("AllUnicornsUnlocked", "UnlockedUnicorn_2/5").
void CheckAllUnicornsUnlocked();
int UnlockedCount();
// One more unlock counted ("UnlocKedUnicornCount"), for a character newly owned.
void CountUnlock();

// ---- the 48-hour wait for "002"
constexpr int64_t kWaitSeconds = 48 * 3600;
// Makes sure "UnicornTimer" holds a usable start and returns it (seconds since the epoch).
// A missing start is now; a start that does not parse or lies in the future (the clock was
// set back) restarts the wait from now, with a log line.
int64_t EnsureWaitStart(int64_t nowUnix);
// Seconds left of the wait, 0 … kWaitSeconds - 1 while waiting, 0 when it is over.
int64_t WaitSecondsLeft(int64_t startUnix, int64_t nowUnix);
bool WaitOver(int64_t startUnix, int64_t nowUnix);
// "47 : 59 : 59" … "00 : 00 : 00".
std::string WaitText(int64_t secondsLeft);

// ---- video goals of "011", "012", "013" (goal ids 1, 2, 3)
std::string GoalHeroCode(int goalId); // "011" for 1 …; "" outside 1…3
int GoalVideos(int goalId);           // videos watched toward the goal
bool GoalDone(int goalId);            // "HeroItem1x" set
// One more video for the goal (flushed). When it reaches `max` the goal is marked done
// and true is returned (once); the caller then grants the goal's character.
bool AddGoalVideo(int goalId, int max);

} // namespace meta
