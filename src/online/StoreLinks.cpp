#include "online/StoreLinks.h"

#include <cctype>

#include "online/WebClient.h"

namespace zs::online {
namespace {
constexpr const char* kStore = "market://";

// A store query keeps to the characters of package ids and publisher names.
bool PlainQuery(const std::string& s) {
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '.' || c == '_' || c == '-' || c == '=' || c == '?' || c == ':' || c == '&' ||
              c == '%' || c == '+'))
            return false;
    return true;
}
} // namespace

std::string MoreGamesLink(const std::string& moreGames) {
    if (moreGames.find('.') != std::string::npos) return std::string(kStore) + "details?id=" + moreGames;
    return std::string(kStore) + "search?q=pub:" + moreGames;
}

std::string RateUsLink(const std::string& packageId) { return std::string(kStore) + "details?id=" + packageId; }

std::optional<std::string> OpenableLink(const std::string& link, const std::string& storeWebPage) {
    if (IsWebAddress(link)) return link;
    if (link.rfind(kStore, 0) == 0) {
        const std::string query = link.substr(std::string(kStore).size());
        // Publisher "Foo Bar" gives the query "search?q=pub:Foo Bar", which is refused for its
        // space; "Foo+Bar" passes. A "/" is refused too, so a query cannot add path parts to the
        // page.
        if (query.empty() || !PlainQuery(query) || !IsWebAddress(storeWebPage)) return std::nullopt;
        return storeWebPage + query;
    }
    return std::nullopt;
}

} // namespace zs::online
