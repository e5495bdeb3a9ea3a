// A record of every input event the game consumed, with its frame, plus what else decides a
// run: the seed, the wall-clock date the simulation started at and the saves as they were
// at start. Replaying it into a fresh copy of those saves gives the same game, frame for frame.
//
// Text format, one entry a line:
//   zanthor-input 1
//   seed <n>
//   unix <seconds since the epoch at frame 0>
//   frame_dt <seconds of one frame>             (the loop's fixed frame)
//   save <file name> <byte count> <hex bytes>   (zero or more: the data folder at start)
//   e <frame> <down|move|up|keydown|keyup|resize> <pointer> <x> <y> <key>
//   end <frames>                                (frames the recorded session ran)
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace zs {
class Engine;
}

class InputRecorder {
public:
    ~InputRecorder();
    // Writes the header and the saves of `dataDir` (may not exist yet: none then).
    bool Open(const std::string& path, uint64_t seed, int64_t unixStart, double frameDt, const std::string& dataDir,
              std::string& error);
    // Records every event the engine's input consumes from now on.
    void Attach(zs::Engine& engine);
    // Writes the trailer and closes; safe to call twice.
    void Close(uint64_t frames);
    bool IsOpen() const { return file_ != nullptr; }

private:
    void Write(uint64_t frame, const zs::InputEvent& e);
    std::FILE* file_ = nullptr;
    zs::Engine* engine_ = nullptr;
};

class InputReplay {
public:
    struct Event {
        uint64_t frame = 0;
        zs::InputEvent event;
    };
    ~InputReplay();
    bool Load(const std::string& path, std::string& error);
    // Writes the recorded saves into a new temporary folder and returns it ("" on failure).
    // The folder is removed when the replay object goes.
    std::string MakeDataDir(std::string& error);
    // Pushes the events of the frame the engine runs next.
    void PushDue(zs::Engine& engine);
    bool Finished(uint64_t framesRun) const { return hasEnd_ && framesRun >= endFrame_; }

    uint64_t seed = 1;
    int64_t unixStart = 0;
    double frameDt = 1.0 / 60.0;
    const std::vector<Event>& events() const { return events_; }
    uint64_t endFrame() const { return endFrame_; }

private:
    std::vector<Event> events_;
    std::vector<std::pair<std::string, std::string>> saves_; // file name, bytes
    size_t next_ = 0;
    uint64_t endFrame_ = 0;
    bool hasEnd_ = false;
    std::string tempDir_;
};
