/*
 * Turns a play session into a text record and reads one back to drive the same game again. The
 * recorder's Open writes a header with the seed, start time, frame length and a hex copy of each
 * recorded save. After Attach, input events gather in a buffer that EndFrame flushes, and Close
 * adds the frame count. On the replay side Load reads the text and Parse checks it into events and
 * saves. MakeDataDir then lays the saves out in a temporary folder, and PushDue feeds each frame's
 * events to the engine. The type words, hex helpers and name check are shared ground: what one
 * side writes, the other must accept.
 */
#include "app/InputRecord.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "persistence/Files.h"

namespace {
using Type = zs::InputEvent::Type;
constexpr size_t kMaxSaveFile = zs::files::kMaxSaveFileBytes; // the largest file the saves read

// These words are part of the record format. TypeOf must know the same ones, or a record written
// here would be refused as a bad event.
const char* TypeWord(Type t) {
    switch (t) {
    case Type::PointerDown: return "down";
    case Type::PointerMove: return "move";
    case Type::PointerUp: return "up";
    case Type::KeyDown: return "keydown";
    case Type::KeyUp: return "keyup";
    case Type::Resize: return "resize";
    }
    // Reached only by a value outside the cases above; it still gives the line a word that TypeOf
    // can read.
    return "move";
}

// Looks the word up by exact, case-sensitive match. On false, t keeps its old value.
bool TypeOf(const std::string& w, Type& t) {
    static const std::pair<const char*, Type> kTypes[] = {{"down", Type::PointerDown}, {"move", Type::PointerMove},
                                                          {"up", Type::PointerUp},     {"keydown", Type::KeyDown},
                                                          {"keyup", Type::KeyUp},      {"resize", Type::Resize}};
    for (const auto& [name, type] : kTypes)
        if (w == name) {
            t = type;
            return true;
        }
    return false;
}

std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // The bytes are taken as unsigned: where char is signed, a byte such as 0xAF would be negative
    // and index before the digit table.
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

// Reverses Hex and takes lower-case digits only, as Hex writes them. Empty text gives empty bytes.
// On a bad digit, out is left holding the bytes decoded so far, so callers must drop it on false.
bool Unhex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int a = val(hex[i]), b = val(hex[i + 1]);
        if (a < 0 || b < 0) return false;
        // For "4f" the digits are 4 and 15, which give 4 * 16 + 15 = 79.
        out += static_cast<char>(a * 16 + b);
    }
    return true;
}

// A saved file's name as it may be written back: a plain name inside the folder.
bool SafeName(const std::string& n) {
    // The two dot names contain no separator, so the search below would let them through although
    // they name folders.
    if (n.empty() || n == "." || n == "..") return false;
    return n.find('/') == std::string::npos && n.find('\\') == std::string::npos;
}
} // namespace

// ---------------------------------------------------------------- recorder

InputRecorder::~InputRecorder() {
    // The observer set by Attach captures this object, so it must be gone before the object is.
    // The engine therefore has to outlive the recorder unless Close has already detached it.
    if (engine_) engine_->input().observer = nullptr;
    if (fd_ >= 0) ::close(fd_);
}

// Writes the whole text or fails for good: after the first error each later call returns false
// without writing, so no gap can appear in the middle of the record.
bool InputRecorder::Put(const std::string& text) {
    if (fd_ < 0 || !writeError_.empty()) return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal arrived before any byte was written; the same write is tried again.
            if (errno == EINTR) continue;
            writeError_ = std::strerror(errno);
            ZS_LOG_ERROR("input record %s: cannot write: %s", path_.c_str(), writeError_.c_str());
            return false;
        }
        // A write may take only part of the text, so the loop goes on from the first byte not yet
        // written.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool InputRecorder::Open(const std::string& path, uint64_t seed, int64_t unixStart, double frameDt,
                         const std::string& dataDir, std::string& error) {
    path_ = path;
    // The files of the data folder go into the header, so a record placed there would become one
    // of the saves of later sessions.
    if (!dataDir.empty() && zs::files::IsInside(path, dataDir)) {
        error = "--record " + path + " is inside the data folder " + dataDir + "; write the record elsewhere";
        return false;
    }
    std::string why;
    const zs::files::OutputKind kind = zs::files::ClassifyOutput(path, why);
    if (kind == zs::files::OutputKind::Refused) {
        error = "cannot write the input record " + path + ": " + why;
        return false;
    }
    // The saves as the session finds them: the replay starts from the same state. Read
    // whole before the record is opened, so a refusal leaves the path as it was.
    std::string header;
    char head[160];
    // 17 significant digits bring back exactly the same double, so the replay steps the clock by
    // the very same frame.
    std::snprintf(head, sizeof head, "zanthor-input 2\nseed %" PRIu64 "\nunix %" PRId64 "\nframe_dt %.17g\n", seed,
                  unixStart, frameDt);
    header = head;
    std::error_code ec;
    if (!dataDir.empty() && std::filesystem::is_directory(dataDir, ec)) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
            if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
        // Sorting makes equal folders give equal headers.
        std::sort(names.begin(), names.end()); // directory order is the file system's
        for (const std::string& name : names) {
            // The game reads none of these (its files have plain names).
            if (!SafeName(name) || name.find_first_of(" \t\r\n") != std::string::npos) continue;
            std::string bytes, readError;
            const auto read = zs::files::ReadRegularFile(zs::files::Join(dataDir, name), kMaxSaveFile, bytes, readError);
            if (read == zs::files::ReadResult::Missing) continue; // went between the listing and now
            if (read != zs::files::ReadResult::Ok) {
                error = "cannot record the data folder: " + name + " is " +
                        (read == zs::files::ReadResult::TooLarge ? readError : "unreadable (" + readError + ")") +
                        "; a record without it would not replay the same game";
                return false;
            }
            // The byte count lets Parse check the hex. A file named a that holds "Hi" becomes
            // "save a 2 4869", and an empty one becomes "save a 0".
            header += "save " + name + " " + std::to_string(bytes.size());
            if (!bytes.empty()) header += " " + Hex(bytes);
            header += "\n";
        }
    }
    // A device or a pipe is written as it is; a file is made or emptied.
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (kind == zs::files::OutputKind::Device ? 0 : O_CREAT | O_TRUNC);
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0) {
        error = "cannot write the input record " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!Put(header)) {
        error = "cannot write the input record " + path + ": " + writeError_;
        return false;
    }
    return true;
}

void InputRecorder::Attach(zs::Engine& engine) {
    engine_ = &engine;
    // This only collects lines in memory; nothing reaches the file until EndFrame or Close.
    engine.input().observer = [this](uint64_t frame, const zs::InputEvent& e) { Write(frame, e); };
}

void InputRecorder::Write(uint64_t frame, const zs::InputEvent& e) {
    if (fd_ < 0) return;
    // %.9g gives back the same float when read.
    char line[160];
    std::snprintf(line, sizeof line, "e %" PRIu64 " %s %d %.9g %.9g %d\n", frame, TypeWord(e.type), e.pointer,
                  static_cast<double>(e.x), static_cast<double>(e.y), static_cast<int>(e.key));
    pending_ += line;
}

void InputRecorder::EndFrame() {
    if (pending_.empty()) return;
    // The result is not checked here: Put remembers the failure in writeError_, and Close reports
    // it.
    Put(pending_);
    pending_.clear();
}

// Detaches first so that no event can arrive after the trailer, then flushes the lines still
// pending. A second call finds no open file and only repeats the verdict.
bool InputRecorder::Close(uint64_t frames, std::string& error) {
    if (engine_) engine_->input().observer = nullptr;
    engine_ = nullptr;
    if (fd_ < 0) return writeError_.empty();
    EndFrame();
    Put("end " + std::to_string(frames) + "\n");
    // Closing can itself report a write that failed late, so its result counts too. After an
    // earlier error the file is still closed, but the first message is kept.
    if (writeError_.empty() && ::close(fd_) != 0) writeError_ = std::strerror(errno);
    else if (!writeError_.empty()) ::close(fd_);
    fd_ = -1;
    if (!writeError_.empty()) {
        error = "the input record " + path_ + " is not whole: " + writeError_;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- replay

InputReplay::~InputReplay() {
    // The folder goes with this object, so the replay must live as long as the game that uses
    // those saves. The error code keeps a failed removal from throwing out of the destructor.
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

namespace {
// A whole unsigned decimal word (no sign, no blanks, in range).
bool ParseU64(const std::string& w, uint64_t& out) {
    // strtoull would skip blanks and accept a sign, even turning "-1" into a huge number, so
    // anything but digits is refused first. The largest value has 20 digits; a larger number of
    // that length is caught through errno.
    if (w.empty() || w.size() > 20 || w.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(w.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
} // namespace

bool InputReplay::Load(const std::string& path, std::string& error) {
    std::string text, why;
    // A record holds the saves (at most a few MiB each) and the events of a day of play.
    constexpr size_t kMaxRecord = 512u << 20;
    if (zs::files::ReadRegularFile(path, kMaxRecord, text, why) != zs::files::ReadResult::Ok) {
        error = "cannot read the input record " + path + ": " + why;
        return false;
    }
    return Parse(text, path, error);
}

// Checks the record line by line and stops at the first bad one. Members are filled along the way,
// so after false the object holds part of a record and should not be played.
bool InputReplay::Parse(const std::string& text, const std::string& path, std::string& error) {
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // The views point into text and are valid only while it lives, here for this call.
    std::vector<std::string_view> lines;
    size_t pos = 0;
    bool cutShort = false;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            // The last line has no end: the recording process was killed while writing it.
            cutShort = true;
            // The partial line is dropped, not parsed: "e 120" could be the start of "e 1203".
            // This holds for an end line without its newline as well.
            break;
        }
        std::string_view l(text.data() + pos, nl - pos);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        pos = nl + 1;
    }
    if (lines.empty() || (lines[0] != "zanthor-input 1" && lines[0] != "zanthor-input 2")) {
        lineNo = 1;
        return bad("not an input record (the first line must be \"zanthor-input 2\")");
    }
    version = lines[0].back() - '0';
    uint64_t lastFrame = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        lineNo = static_cast<int>(i + 1);
        const std::string line(lines[i]);
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string tag, word, extra;
        ls >> tag;
        if (tag == "seed") {
            if (!(ls >> word) || !ParseU64(word, seed) || (ls >> extra)) return bad("bad seed");
        } else if (tag == "unix") {
            if (!(ls >> unixStart) || (ls >> extra)) return bad("bad unix time");
        } else if (tag == "frame_dt") {
            // Written as a negated comparison so that a NaN is refused too.
            if (!(ls >> frameDt) || !(frameDt > 0.0) || frameDt > 1.0) return bad("bad frame_dt");
        } else if (tag == "save") {
            std::string name, hex, bytes;
            uint64_t size = 0;
            if (!(ls >> name >> word) || !ParseU64(word, size) || !SafeName(name)) return bad("bad save entry");
            ls >> hex; // an empty file has no bytes
            // With no hex word the text stays empty, which passes only when the count is 0.
            if (!Unhex(hex, bytes) || bytes.size() != size || (ls >> extra)) return bad("bad save entry");
            saves_.emplace_back(name, std::move(bytes));
        } else if (tag == "e") {
            Event ev;
            std::string type;
            int key = 0;
            if (!(ls >> word) || !ParseU64(word, ev.frame) || !(ls >> type >> ev.event.pointer >> ev.event.x >> ev.event.y >> key) ||
                !TypeOf(type, ev.event.type) || key < 0 || key > static_cast<int>(zs::Key::Pause))
                return bad("bad event");
            // PushDue walks the list once from front to back, so frames may repeat but must not go
            // down.
            if (ev.frame < lastFrame) return bad("events out of frame order");
            if (ev.frame > kMaxFrames) return bad("event frame beyond a day of play");
            lastFrame = ev.frame;
            ev.event.key = static_cast<zs::Key>(key);
            events_.push_back(ev);
        } else if (tag == "end") {
            if (!(ls >> word) || !ParseU64(word, endFrame_) || (ls >> extra)) return bad("bad end");
            // A record asks for as many frames as it ran: past its events, and not beyond a day.
            if (endFrame_ > kMaxFrames) return bad("end beyond a day of play (" + std::to_string(kMaxFrames) + " frames)");
            // With the last event at frame 50, "end 50" is accepted and "end 49" is refused.
            if (!events_.empty() && endFrame_ < events_.back().frame) return bad("end before the record's last event");
            hasEnd_ = true;
        } else {
            return bad("unknown entry '" + tag + "'");
        }
    }
    if (!hasEnd_) {
        // A record cut short (the recording process was killed): play what is there.
        ZS_LOG_WARN("input record %s has no end line%s; replaying its %zu events", path.c_str(),
                    cutShort ? " and a partial last line" : "", events_.size());
        // Counting frames from 0, a last event at frame 50 needs 51 frames to be played.
        endFrame_ = events_.empty() ? 0 : events_.back().frame + 1;
        // Finished reports false without this flag, so the end worked out here has to count as a
        // real one.
        hasEnd_ = true;
    }
    return true;
}

std::string InputReplay::MakeDataDir(std::string& error) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zanthor-replay-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
    // zero byte.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        error = "cannot make a folder for the replay's saves: " + std::string(std::strerror(errno));
        return "";
    }
    // Set before any save is written, so the destructor removes the folder even when a write below
    // fails.
    tempDir_ = buf.data();
    for (const auto& [name, bytes] : saves_) {
        std::ofstream out(zs::files::Join(tempDir_, name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write the replay's save " + name;
            return "";
        }
    }
    return tempDir_;
}

// Call it before the engine runs the frame. The index only moves forward, so an event is pushed at
// most once. With events at frames 3, 3 and 7, frame 3 gets two, frame 5 none and frame 7 the
// last.
void InputReplay::PushDue(zs::Engine& engine) {
    const uint64_t frame = engine.time.frameCount;
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_; // frames already run
    while (next_ < events_.size() && events_[next_].frame == frame) engine.input().Push(events_[next_++].event);
}
