// The SDL audio device feeding the mixer. Fails soft: without a device the game runs silent.
#pragma once
#include <string>
#include <cstdint>

#include "audio/Mixer.h"

namespace zs {
class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;
    // True when a device is open; logs one line and returns false otherwise.
    // The named output device ("" = the system's default; an unknown name falls back to it).
    bool Open(const std::string& deviceName = "");
    void SetPaused(bool paused);
    Mixer& mixer() { return mixer_; }
    bool open() const { return device_ != 0; }

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    Mixer mixer_;
    uint32_t device_ = 0;
    int channels_ = 2;
};
} // namespace zs
