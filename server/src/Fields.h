// Checks of the fields players send. Every value that reaches the database or a reply
// row passes through here first: a row holds three fields split by ";" and lines split
// by LF, so nothing a player sends may carry either.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zserver {

// 1..32 code points of valid UTF-8, no ";", no control characters (CR and LF included).
bool ValidName(std::string_view name);
// "Null", or an http(s) link of at most 256 bytes without spaces, ";" or controls.
bool ValidAvatar(std::string_view avatar);
// Two capital letters, or "Null".
bool ValidCountry(std::string_view country);
// 8..64 characters of [A-Za-z0-9-].
bool ValidIdUser(std::string_view id);
// Decimal digits only (no sign, no spaces), lo <= value <= hi.
std::optional<int64_t> ParseBounded(std::string_view text, int64_t lo, int64_t hi);

// What a log line may show of a device id: its first four characters.
std::string ShortId(std::string_view id);
// A database connection string with its password (key/value or URI form) masked.
std::string RedactConnection(std::string_view conn);

}  // namespace zserver
