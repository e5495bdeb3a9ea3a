// The current date-time from the world-time service ("EST" zone, JSON member "datetime").
// It never fails: a failed request, a reply without a readable "datetime" or a date outside
// 2000–2100 gives the device's own clock instead.
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace zs {
class IWebClient;
}

namespace zs::online {

// "2026-12-24T07:08:09.123456-05:00" → seconds since 1970 (UTC); the zone offset is
// honoured, a missing offset reads as UTC. Nothing for anything else.
std::optional<std::time_t> ParseNetworkDateTime(std::string_view replyJson);
// The service address for the "EST" zone under the time service's base address.
std::string NetworkTimeUrl(const std::string& base);

class NetworkTimeUtility : public zs::Component {
public:
    std::string url; // a setting
    std::function<std::time_t()> localNow = [] { return std::time(nullptr); };

    // Asynchronous; `done` runs on the main thread with the network time or the local one.
    void GetNetworkTime(std::function<void(std::time_t time, bool fromNetwork)> done);

private:
    zs::Routine Fetch(std::function<void(std::time_t, bool)> done);
};

} // namespace zs::online
