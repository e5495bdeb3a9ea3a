// The channel layer's messages: any bytes as an incoming message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ChannelCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    channel::Message m;
    std::string why;
    if (!channel::Decode(text, m, why) && why.empty()) __builtin_trap(); // a refusal says why
    return 0;
}
