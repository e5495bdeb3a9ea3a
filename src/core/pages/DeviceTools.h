// Process-wide day and tap counters: today's key from the start-up time (the server's when
// it answered, else the device's), the daily gift counter and the pages' tap counters.
#pragma once
#include <string>

#include "core/state/Modules.h"

struct DeviceTools {
    inline static int HeroClickCount = 0;
    inline static int SkyBoardClickCount = 0;
    inline static bool CanShowGiftBtn = true;
    // Today as "year_month_day" without leading zeros ("2024_3_7"): the day start-up set, or
    // the device's today when start-up has not set one.
    static const std::string& ToadyTime();
    static std::string DayKey(const DateTime& t);
    static void SetToday(const DateTime& t);
    static bool CanShowGiftBtnOneDay(); // fewer than 3 gifts claimed today
    static void SetGetGiftOneDay();     // one more gift today
};
