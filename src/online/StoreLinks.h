// Store and web links of the configuration record: the more-games and rate links the
// pages open, and what a desktop may open of them. Store links ("market://…") have no
// handler here, so they map to the store's web page (a setting); only http(s) is opened.
#pragma once
#include <optional>
#include <string>

namespace zs::online {

// "market://details?id=" + the value when it holds a ".", else a publisher search.
std::string MoreGamesLink(const std::string& moreGames);
// The game's own store page.
std::string RateUsLink(const std::string& packageId);
// What to open for a link: an http(s) link as it is; a store link as `storeWebPage`
// followed by its query ("details?id=…", "search?q=pub:…"), when that page is http(s);
// nothing for any other link (file:, javascript:, intent: …).
std::optional<std::string> OpenableLink(const std::string& link, const std::string& storeWebPage);

} // namespace zs::online
