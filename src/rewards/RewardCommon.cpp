/*
 * Supplies the clock, granting, due-moment and message helpers that the reward features build on.
 * Give raises all four counters before one save. DueMoment repairs its stored key as well as
 * reading it, so a call can write to the store.
 */
#include "rewards/RewardCommon.h"

#include <climits>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "persistence/DateTimeText.h"
#include "platform/PluginManager.h"

namespace rewards {
DateTime Now() { return PluginManager::Now(); }

int64_t SecondsBetween(const DateTime& a, const DateTime& b) {
    return zs::datetime::ToUnix(b) - zs::datetime::ToUnix(a);
}
DateTime Plus(const DateTime& t, int64_t seconds) { return zs::datetime::AddSeconds(t, seconds); }

// Compares against INT_MAX - add because total + add could itself overflow: at INT_MAX - 5, adding
// 10 yields INT_MAX. An add of zero or less changes nothing, so a grant cannot take a counter
// down.
int SaturatingAdd(int total, int add) {
    if (add <= 0) return total;
    return total > INT_MAX - add ? INT_MAX : total + add;
}

void Give(const Grant& g) {
    Modules::totalCoin = SaturatingAdd(Modules::totalCoin, g.coins);
    Modules::totalKey = SaturatingAdd(Modules::totalKey, g.keys);
    Modules::totalSkis = SaturatingAdd(Modules::totalSkis, g.boards);
    Modules::totalHeadStart = SaturatingAdd(Modules::totalHeadStart, g.headStarts);
    Modules::SaveInventory();
}

DateTime DueMoment(const std::string& key, int64_t period, const char* what) {
    const DateTime now = Now();
    DateTime due;
    const bool present = zs::Engine::Get().store().HasKey(key);
    const bool read = Modules::LoadDateTimeText(key, due);
    // A moment already past gives a negative difference and is returned as it stands, so an
    // overdue reward stays due; one 90000 seconds ahead with a period of 86400 is replaced.
    if (read && SecondsBetween(now, due) <= period) return due;
    if (present && read)
        ZS_LOG_WARN("%s: stored moment %s is more than its period ahead (clock set back); waiting from now",
                    what, zs::datetime::Format(due).c_str());
    else if (present)
        ZS_LOG_WARN("%s: stored moment does not read as a date; waiting from now", what);
    due = Plus(now, period);
    Modules::SaveDateTimeText(key, due);
    return due;
}

// Hours are not folded into days: 90061 seconds reads 25:01:01.
std::string Countdown(int64_t left) {
    if (left < 0) left = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                  static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
    return buf;
}

void Toast(const std::string& text) {
    if (auto* p = PluginManager::Instance()) p->ShowToast(text);
    else ZS_LOG_INFO("toast: %s", text.c_str());
}
void Mark(const std::string& page) { MarkReachedPage(page); }
void TapSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }
void PlaySound(const zs::AudioClip* clip) {
    if (clip) Modules::PlayAudioClipFree(clip, false);
}
} // namespace rewards
