#include "Fields.h"

#include <regex>

namespace zserver {

namespace {

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when it is not valid
// (overlong forms, surrogates and values past U+10FFFF are not valid).
size_t Utf8Sequence(std::string_view s, size_t i, uint32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t len;
    uint32_t min;
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    else return 0;
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool IsControl(uint32_t cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

}  // namespace

bool ValidName(std::string_view name) {
    size_t count = 0;
    for (size_t i = 0; i < name.size();) {
        uint32_t cp = 0;
        const size_t len = Utf8Sequence(name, i, cp);
        if (len == 0 || IsControl(cp) || cp == ';') return false;
        i += len;
        if (++count > 32) return false;
    }
    return count >= 1;
}

bool ValidAvatar(std::string_view avatar) {
    if (avatar == "Null") return true;
    if (avatar.size() > 256) return false;
    const bool http = avatar.rfind("http://", 0) == 0;
    const bool https = avatar.rfind("https://", 0) == 0;
    const size_t rest = http ? 7 : https ? 8 : 0;
    if (rest == 0 || avatar.size() == rest) return false;
    for (unsigned char c : avatar)
        if (c <= 0x20 || c >= 0x7F || c == ';') return false;
    return true;
}

bool ValidCountry(std::string_view country) {
    if (country == "Null") return true;
    return country.size() == 2 && country[0] >= 'A' && country[0] <= 'Z' && country[1] >= 'A' && country[1] <= 'Z';
}

bool ValidIdUser(std::string_view id) {
    if (id.size() < 8 || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

std::optional<int64_t> ParseBounded(std::string_view text, int64_t lo, int64_t hi) {
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::string ShortId(std::string_view id) { return std::string(id.substr(0, 4)) + "…"; }

std::string RedactConnection(std::string_view conn) {
    std::string s(conn);
    // URI form: scheme://user:password@host
    s = std::regex_replace(s, std::regex(R"(^([a-zA-Z][a-zA-Z0-9+.-]*://[^:/@]*):[^@]*@)"), "$1:***@");
    // Key/value form and URI parameters: password=... (quoted or bare)
    s = std::regex_replace(s, std::regex(R"((password\s*=\s*)('([^'\\]|\\.)*'|[^\s&]*))", std::regex::icase), "$1***");
    return s;
}

}  // namespace zserver
