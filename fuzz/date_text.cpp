// The date-time texts of the saves: any bytes as a saved date. One that reads is a real
// date and writes back to the same text form.
#include <cstddef>
#include <cstdint>
#include <string>

#include "persistence/DateTimeText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    DateTime t{};
    if (!zs::datetime::Parse(text, t)) return 0;
    if (!zs::datetime::IsValid(t)) __builtin_trap();
    DateTime again{};
    if (!zs::datetime::Parse(zs::datetime::Format(t), again)) __builtin_trap();
    if (zs::datetime::Format(again) != zs::datetime::Format(t)) __builtin_trap();
    (void)zs::datetime::AddSeconds(t, static_cast<int64_t>(size) * 86400);
    return 0;
}
