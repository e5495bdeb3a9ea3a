// Whether a text may be handed to the browser: an http or https address with a host and
// nothing that a command line or a terminal could read as more than one address (spaces,
// quotes, control characters). The browser is started with it as its one argument.
#pragma once
#include <string_view>

namespace zs {
inline bool IsWebLink(std::string_view url) {
    std::string_view rest;
    if (url.substr(0, 7) == "http://") rest = url.substr(7);
    else if (url.substr(0, 8) == "https://") rest = url.substr(8);
    else return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == ':' || url.size() > 2000) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' || c == '>')
            return false;
    return true;
}
} // namespace zs
