// Local dates and times of the saves. "Now" comes from the engine's clock (so tests set
// the day), and every date-time saved as text has one form, ISO 8601 local time
// "2026-12-22T19:44:10"; a text not in that form, or not a real date, reads as absent.
#pragma once
#include <cstdint>
#include <string>

#include "core/state/Modules.h"

namespace zs::datetime {
// The current local date-time by the engine's clock (Engine::Get().clock().UnixTime()).
DateTime NowLocal();
DateTime FromUnix(int64_t unixTime);
// Seconds since the epoch of a local date-time (daylight saving as the system says).
int64_t ToUnix(const DateTime& t);
DateTime AddSeconds(const DateTime& t, int64_t seconds);
// A real calendar date with a time of day in range.
bool IsValid(const DateTime& t);
std::string Format(const DateTime& t);
// The same text written over `out`, reusing its room.
void FormatInto(const DateTime& t, std::string& out);
// True and `out` set for "YYYY-MM-DDTHH:MM:SS" (a space for the "T" is taken too).
bool Parse(const std::string& text, DateTime& out);
} // namespace zs::datetime
