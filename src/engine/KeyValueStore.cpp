#include "engine/KeyValueStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace zs {
int MemoryStore::GetInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    if (errno != 0 || end == it->second.c_str() || *end != '\0' || v < INT_MIN || v > INT_MAX) return def;
    return static_cast<int>(v);
}
} // namespace zs
