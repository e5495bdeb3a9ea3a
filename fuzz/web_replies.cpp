// The web service's replies: any bytes as a ranking reply, a time reply and each of the two
// configuration records. A ranking gives clean rows numbered without gaps; a configuration
// that is refused leaves the record as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/Leaderboard.h"
#include "online/NetworkTime.h"
#include "online/ServerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rows = zs::online::ParseRanking(text);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].index != static_cast<int>(i) + 1) __builtin_trap();
        for (unsigned char c : rows[i].name)
            if (c < 0x20 || c == 0x7f) __builtin_trap(); // plain text only
    }
    (void)zs::online::PlainName(text);
    (void)zs::online::ParseNetworkDateTime(text);
    std::vector<std::string> rejected;
    std::string error;
    zs::online::CommonDataRecord common;
    static const auto commonBefore = zs::online::ToJson(zs::online::CommonDataRecord{});
    if (!zs::online::ApplyConfig(std::string(text), common, rejected, error) && zs::online::ToJson(common) != commonBefore)
        __builtin_trap();
    zs::online::BaseDataRecord base;
    static const auto baseBefore = zs::online::ToJson(zs::online::BaseDataRecord{});
    if (!zs::online::ApplyConfig(std::string(text), base, rejected, error) && zs::online::ToJson(base) != baseBefore)
        __builtin_trap();
    return 0;
}
