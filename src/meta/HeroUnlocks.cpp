/*
 * Keeps track of which heroes and boards the player owns, and handles the ways to gain a hero:
 * buying, a direct grant, a timed wait and video goals. Ownership and coins live in Modules, while
 * the unlock count, flags, timer and goal progress go through the engine's key-value store.
 * Purchases change Modules first and then save that state together. Each new hero raises the
 * stored count before CheckAllUnicornsUnlocked reads it. The wait and goal functions only report
 * progress; granting the hero is left to the caller.
 */
#include "meta/HeroUnlocks.h"

#include <algorithm>
#include <cstdio>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "persistence/DateTimeText.h"
#include "persistence/SaveLoadData.h"

namespace meta {
namespace {
zs::IKeyValueStore& Store() { return zs::Engine::Get().store(); }

bool Contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// Writes the saved form of a list: {"001", "003"} becomes "001;003". A code must not contain ';'
// itself, or the entries could no longer be told apart.
std::string Join(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += ';';
        out += list[i];
    }
    return out;
}

// Coins, the owned list and the selection of one purchase, durable together.
void StorePurchase(const char* listKey, const std::vector<std::string>& list, const char* useKey,
                   const std::string& use) {
    // Reads the coin total straight from Modules, so the caller must have taken off the price
    // already.
    SaveLoadData::PutData("SaveCoin", std::to_string(Modules::totalCoin), true);
    SaveLoadData::PutData(listKey, Join(list), true);
    SaveLoadData::PutData(useKey, use, true);
    Store().Flush();
    Modules::DataUpdater();
}

void CountNewUnlock() {
    // UnlockedCount defaults to 1 when nothing is stored, so the first unlock writes 2.
    Store().SetInt(Modules::UnlocKedUnicornCount, UnlockedCount() + 1);
    Store().Flush();
}
} // namespace

bool OwnsHero(const std::string& code) { return Contains(Modules::listHeroUnlock, code); }
bool OwnsSkis(const std::string& code) { return Contains(Modules::listSkisUnlock, code); }

bool HeroSoldForCoins(const std::string& code) {
    // The last three codes are the ones GoalHeroCode hands out for video goals.
    return code != "002" && code != "005" && code != "011" && code != "012" && code != "013";
}

BuyOutcome BuyOrSelectHero(const std::string& code, int price, bool coinRoute) {
    // Ownership is checked before price and route, so choosing an owned hero costs nothing even if
    // it is not sold for coins.
    if (OwnsHero(code)) {
        Modules::codeHeroUse = code;
        Modules::SaveBodyHero();
        Modules::statusGame = StatusGame::over; // the menu rebuilds the runner
        return BuyOutcome::Selected;
    }
    // Without coinRoute the not-for-coins list is skipped, but the price is still charged below.
    // Both refusals return before any state changes.
    if ((coinRoute && !HeroSoldForCoins(code)) || price < 0) return BuyOutcome::NotForSale;
    // An exact match is enough: 500 coins buy a hero at 500 and leave 0.
    if (Modules::totalCoin < price) return BuyOutcome::NotEnough;
    Modules::totalCoin -= price;
    Modules::listHeroUnlock.push_back(code);
    Modules::codeHeroUse = code;
    Modules::statusGame = StatusGame::over;
    StorePurchase("SaveHeroUnlock", Modules::listHeroUnlock, "SaveBodyHero", code);
    CountNewUnlock();
    CheckAllUnicornsUnlocked();
    return BuyOutcome::Bought;
}

BuyOutcome BuyOrSelectSkis(const std::string& code, int price) {
    // Set before any check, so a refused board purchase also ends in this state, unlike in
    // BuyOrSelectHero.
    Modules::statusGame = StatusGame::over;
    if (OwnsSkis(code)) {
        Modules::codeSkisUse = code;
        Modules::SaveSkisHero();
        return BuyOutcome::Selected;
    }
    if (price < 0) return BuyOutcome::NotForSale;
    if (Modules::totalCoin < price) return BuyOutcome::NotEnough;
    Modules::totalCoin -= price;
    Modules::listSkisUnlock.push_back(code);
    Modules::codeSkisUse = code;
    // Boards do not raise the unlock count; that number is for heroes.
    StorePurchase("SaveSkisUnlock", Modules::listSkisUnlock, "SaveSkisHero", code);
    return BuyOutcome::Bought;
}

bool GrantHero(const std::string& code) {
    if (OwnsHero(code)) {
        // Run for an owned hero too, so its flags are written even if they were not stored when it
        // was gained.
        CheckAllUnicornsUnlocked();
        return false;
    }
    // A grant takes no coins and leaves the selected hero as it is.
    Modules::listHeroUnlock.push_back(code);
    Modules::SaveListHeroUnlock();
    CountNewUnlock();
    CheckAllUnicornsUnlocked();
    return true;
}

int UnlockedCount() { return Store().GetInt(Modules::UnlocKedUnicornCount, 1); }
// Raises the count without adding a hero to the owned list.
void CountUnlock() { CountNewUnlock(); }

void CheckAllUnicornsUnlocked() {
    auto& store = Store();
    // Counting starts at 1, so the ninth new unlock reaches 10 and sets this flag. The flags here
    // are only ever set, not cleared.
    if (UnlockedCount() > 9) store.SetString(Modules::AllUnicornsUnlocked, "true");
    if (OwnsHero("005")) {
        store.SetString(Modules::UnlockedUnicorn_5, "true");
        Modules::Unicorn5Unlocked = true;
    }
    if (OwnsHero("002")) store.SetString(Modules::UnlockedUnicorn_2, "true");
    store.Flush();
}

// ---------------------------------------------------------------- the 48-hour wait
int64_t EnsureWaitStart(int64_t nowUnix) {
    auto& store = Store();
    const bool present = store.HasKey(Modules::UnicornTimer);
    DateTime start;
    if (present && zs::datetime::Parse(store.GetString(Modules::UnicornTimer), start)) {
        const int64_t t = zs::datetime::ToUnix(start);
        // A start at or before now is kept, so repeated calls do not restart the wait.
        if (t <= nowUnix) return t;
        ZS_LOG_WARN("UnicornTimer '%s' lies in the future (clock set back?); the wait starts again now",
                    store.GetString(Modules::UnicornTimer).c_str());
    } else if (present) {
        ZS_LOG_WARN("UnicornTimer '%s' does not read as a date-time; the wait starts again now",
                    store.GetString(Modules::UnicornTimer).c_str());
    }
    Modules::SaveDateTimeText(Modules::UnicornTimer, zs::datetime::FromUnix(nowUnix));
    // Stored to the second: read it back so the page counts from what a restart will see.
    DateTime back;
    return zs::datetime::Parse(store.GetString(Modules::UnicornTimer), back) ? zs::datetime::ToUnix(back) : nowUnix;
}

int64_t WaitSecondsLeft(int64_t startUnix, int64_t nowUnix) {
    const int64_t elapsed = std::max<int64_t>(0, nowUnix - startUnix);
    // The extra -1 makes a 48-hour wait (172800 s) open at 172799, shown as 47 : 59 : 59. The
    // result is already 0 during the last second, so use WaitOver to decide whether the wait has
    // ended.
    return elapsed >= kWaitSeconds ? 0 : kWaitSeconds - 1 - elapsed;
}

bool WaitOver(int64_t startUnix, int64_t nowUnix) { return nowUnix - startUnix >= kWaitSeconds; }

std::string WaitText(int64_t left) {
    left = std::clamp<int64_t>(left, 0, kWaitSeconds - 1);
    char buf[32];
    // Hours are not split into days: 90061 seconds gives "25 : 01 : 01".
    std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", static_cast<int>(left / 3600),
                  static_cast<int>(left / 60 % 60), static_cast<int>(left % 60));
    return buf;
}

// ---------------------------------------------------------------- video goals
std::string GoalHeroCode(int goalId) {
    if (goalId < 1 || goalId > 3) return "";
    return goalId == 1 ? "011" : goalId == 2 ? "012" : "013";
}

int GoalVideos(int goalId) { return Store().GetInt("HeroItem_video_count" + std::to_string(goalId), 0); }

// The 1 belongs to the key prefix, not the goal: goal 2 is stored under "HeroItem12".
bool GoalDone(int goalId) { return Store().GetInt("HeroItem1" + std::to_string(goalId), 0) == 1; }

bool AddGoalVideo(int goalId, int max) {
    // Unknown goals and finished ones are refused, so true comes back only for the video that
    // completes the goal. With max 3, a stored count of 2 becomes 3 and returns true; the next
    // call returns false and counts nothing.
    if (GoalHeroCode(goalId).empty() || GoalDone(goalId)) return false;
    auto& store = Store();
    const int count = GoalVideos(goalId) + 1;
    store.SetInt("HeroItem_video_count" + std::to_string(goalId), count);
    const bool reached = count >= max;
    if (reached) store.SetInt("HeroItem1" + std::to_string(goalId), 1);
    store.Flush();
    return reached;
}

} // namespace meta
