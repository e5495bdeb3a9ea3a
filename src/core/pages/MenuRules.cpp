/*
 * Works out menu values from plain numbers, without reading a clock or touching the UI. StepOffer
 * turns elapsed seconds into what the offer button must do and calls OfferTimerText for its text.
 */
#include "core/pages/MenuRules.h"

namespace menu {
int FreeCoinsReward(int watched, int pick, int low, int high) {
    if (watched > 0 && watched % 3 == 0) return 1000;
    return pick == 0 ? low : high;
}

std::string OfferTimerText(int64_t elapsed) {
    if (elapsed < 0) elapsed = 0;
    // A second already begun counts as used: elapsed 0 gives "71 : 59 : 59" and 3661 gives "70 :
    // 58 : 58".
    const int64_t hours = 71 - elapsed / 3600;
    const int64_t minutes = 59 - (elapsed / 60) % 60;
    const int64_t seconds = 59 - elapsed % 60;
    return std::to_string(hours) + " : " + std::to_string(minutes) + " : " + std::to_string(seconds);
}

OfferStep StepOffer(int64_t elapsed, bool shown, bool atStart) {
    OfferStep s;
    // A start later than now would show more than 72 hours: the offer starts again now.
    if (elapsed < 0) {
        s.restart = true;
        elapsed = 0;
    }
    const int d = WholeDays(elapsed);
    if (atStart) {
        s.show = d != 3;
        if (d > 3) {
            s.restart = true;
            elapsed = 0;
        }
        s.changed = s.show != shown;
    } else if (!shown) {
        // With d 3 a hidden offer stays hidden; with d 4 it returns and its 72 hours start over.
        s.show = s.restart || d >= 4;
        if (d >= 4) {
            s.restart = true;
            elapsed = 0;
        }
        s.changed = s.show;
    } else {
        s.show = d < 3 || s.restart;
        s.changed = !s.show;
    }
    if (s.show) s.timer = OfferTimerText(s.restart ? 0 : elapsed);
    return s;
}
} // namespace menu
