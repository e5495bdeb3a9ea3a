// The input record: any bytes as a record file (what --replay reads).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/InputRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    InputReplay replay;
    std::string error;
    if (!replay.Parse(text, "fuzz.log", error)) {
        if (error.empty()) __builtin_trap(); // a refusal always says why
        return 0;
    }
    if (replay.endFrame() > InputReplay::kMaxFrames + 1) __builtin_trap();
    for (const auto& e : replay.events())
        if (e.frame > InputReplay::kMaxFrames) __builtin_trap();
    return 0;
}
