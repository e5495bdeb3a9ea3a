// GameData.dat: any bytes as the file's text. A text that loads must write back to a text
// that loads to the same record (nothing lost, unknown fields included).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameData record;
    std::vector<std::string> problems;
    if (!GameData::FromJson(text, record, problems)) return 0;
    GameData again;
    std::vector<std::string> none;
    if (!GameData::FromJson(record.ToJson(), again, none)) __builtin_trap();
    if (!(again == record)) __builtin_trap();
    return 0;
}
