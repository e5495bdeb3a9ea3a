// A record of every input event the game consumed, with its frame, plus what else decides a
// run: the seed, the wall-clock date the simulation started at and the saves as they were
// at start. Replaying it into a fresh copy of those saves gives the same game, frame for frame.
//
// Text format, one entry a line:
//   zanthor-input 1
//   seed <n>
//   unix <seconds since the epoch at frame 0>
//   frame_dt <seconds of one frame>             (the loop's fixed frame)
//   save <file name> <byte count> [<hex bytes>] (zero or more: the data folder at start;
//                                                no bytes for an empty file)
//   e <frame> <down|move|up|keydown|keyup|resize> <pointer> <x> <y> <key>
//   end <frames>                                (frames the recorded session ran)
// Lines end in LF (CR LF is read too). Each frame's lines reach the file whole, at the end
// of the frame, so a session killed at any moment leaves a record that replays up to its
// last whole line.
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
    // Writes the header and the saves of `dataDir` (may not exist yet: none then). Refuses
    // a path inside the data folder, a folder, and a data folder with a file it cannot
    // record whole (unreadable, or larger than a save may be): a record that leaves out a
    // file the game reads would replay a different game.
    bool Open(const std::string& path, uint64_t seed, int64_t unixStart, double frameDt, const std::string& dataDir,
              std::string& error);
    // Records every event the engine's input consumes from now on.
    void Attach(zs::Engine& engine);
    // The frame is over: its lines go to the file in one write.
    void EndFrame();
    // Writes the trailer and closes; safe to call twice. False (with `error`) when any
    // write of the record failed: the record is not whole.
    bool Close(uint64_t frames, std::string& error);
    bool IsOpen() const { return fd_ >= 0; }

private:
    void Write(uint64_t frame, const zs::InputEvent& e);
    bool Put(const std::string& text);
    int fd_ = -1;
    std::string pending_; // this frame's lines
    std::string path_;
    std::string writeError_; // the first failed write ("" while all went through)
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
    // The record's text, read as if it were the file `name`.
    bool Parse(const std::string& text, const std::string& name, std::string& error);
    // The most frames a record may ask for: a day of play at 60 frames a second.
    static constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 24;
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
