/*
 * Reads stored text as integers, falling back to the caller's default.
 */
#include "engine/KeyValueStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zs {
int ParseStoredInt(const std::string& text, int def) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol reports overflow through errno; "12x" stops at the x, so it yields def.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < INT_MIN || v > INT_MAX) return def;
    return static_cast<int>(v);
}

int MemoryStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    return it == values_.end() ? def : ParseStoredInt(it->second, def);
}
} // namespace zs
