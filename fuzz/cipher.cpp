// The saved-value cipher: any key and any text. Every text survives a round trip, and the
// copy is as long as the value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "persistence/SaveLoadData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t keyLength = data[0] % 16;
    if (size - 1 < keyLength) return 0;
    const std::string_view key(reinterpret_cast<const char*>(data + 1), keyLength);
    const std::string_view text(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);
    const std::string copy = SaveLoadData::MaHoaVigenere(text, key);
    if (copy.size() != text.size()) __builtin_trap();
    if (SaveLoadData::GiaiMaVigenere(copy, key) != text) __builtin_trap();
    (void)SaveLoadData::GiaiMaVigenere(text, key); // a copy edited by hand
    return 0;
}
