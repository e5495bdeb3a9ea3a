/*
 * Opens a stereo float output and fills it from the mixer. Once the device is unpaused, SDL calls
 * Callback on its audio thread, and Callback passes the buffer to Mix. Open and SetPaused are
 * called from the game's side.
 */
#include "audio/SdlAudio.h"

#include <SDL.h>

#include "engine/Log.h"

namespace zs {
// Closing the device here ends the callbacks before mixer_ is destroyed, since members go after
// this body.
SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudio::Open(const std::string& deviceName) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        ZS_LOG_WARN("audio: SDL audio unavailable (%s); running silent", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512; // ~12 ms: a tap's click is heard with the tap
    want.callback = &SdlAudio::Callback;
    want.userdata = this;
    // The sample format may not change, so Callback can treat the buffer as floats.
    const int allow = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    if (!deviceName.empty()) {
        device_ = SDL_OpenAudioDevice(deviceName.c_str(), 0, &want, &have, allow);
        if (!device_) ZS_LOG_WARN("audio: device '%s' did not open (%s); using the default", deviceName.c_str(), SDL_GetError());
    }
    if (!device_) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, allow);
    if (!device_) {
        ZS_LOG_WARN("audio: no audio device (%s); running silent", SDL_GetError());
        return false;
    }
    // SDL opens a device paused, so the channel count and rate are in place before the first
    // callback.
    channels_ = have.channels;
    mixer_.SetDeviceRate(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::SetPaused(bool paused) {
    mixer_.SetPaused(paused);
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
    auto* a = static_cast<SdlAudio*>(self);
    // 4096 bytes in stereo are 1024 floats, so 512 frames.
    const int frames = bytes / static_cast<int>(sizeof(float)) / a->channels_;
    a->mixer_.Mix(reinterpret_cast<float*>(stream), frames, a->channels_);
}
} // namespace zs
