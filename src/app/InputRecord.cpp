#include "app/InputRecord.h"

#include <algorithm>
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
constexpr size_t kMaxSaveFile = 4u << 20; // a data folder file larger than this is not a save

const char* TypeWord(Type t) {
    switch (t) {
    case Type::PointerDown: return "down";
    case Type::PointerMove: return "move";
    case Type::PointerUp: return "up";
    case Type::KeyDown: return "keydown";
    case Type::KeyUp: return "keyup";
    case Type::Resize: return "resize";
    }
    return "move";
}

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
    for (unsigned char c : bytes) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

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
        out += static_cast<char>(a * 16 + b);
    }
    return true;
}

// A saved file's name as it may be written back: a plain name inside the folder.
bool SafeName(const std::string& n) {
    if (n.empty() || n == "." || n == "..") return false;
    return n.find('/') == std::string::npos && n.find('\\') == std::string::npos;
}
} // namespace

// ---------------------------------------------------------------- recorder

InputRecorder::~InputRecorder() {
    if (engine_) engine_->input().observer = nullptr;
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::string& path, uint64_t seed, int64_t unixStart, double frameDt,
                         const std::string& dataDir, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the input record " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(file_, "zanthor-input 1\nseed %" PRIu64 "\nunix %" PRId64 "\nframe_dt %.17g\n", seed, unixStart,
                 frameDt);
    // The saves as the session finds them: the replay starts from the same state.
    std::error_code ec;
    if (!dataDir.empty() && std::filesystem::is_directory(dataDir, ec)) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
            if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end()); // directory order is the file system's
        for (const std::string& name : names) {
            std::string bytes, readError;
            if (!SafeName(name) || name.find(' ') != std::string::npos) continue;
            if (!zs::files::ReadFile(zs::files::Join(dataDir, name), bytes, readError)) {
                ZS_LOG_WARN("input record: %s left out: %s", name.c_str(), readError.c_str());
                continue;
            }
            if (bytes.size() > kMaxSaveFile) continue;
            std::fprintf(file_, "save %s %zu %s\n", name.c_str(), bytes.size(), Hex(bytes).c_str());
        }
    }
    std::fflush(file_);
    return true;
}

void InputRecorder::Attach(zs::Engine& engine) {
    engine_ = &engine;
    engine.input().observer = [this](uint64_t frame, const zs::InputEvent& e) { Write(frame, e); };
}

void InputRecorder::Write(uint64_t frame, const zs::InputEvent& e) {
    if (!file_) return;
    // %.9g gives back the same float when read.
    std::fprintf(file_, "e %" PRIu64 " %s %d %.9g %.9g %d\n", frame, TypeWord(e.type), e.pointer, static_cast<double>(e.x),
                 static_cast<double>(e.y), static_cast<int>(e.key));
}

void InputRecorder::Close(uint64_t frames) {
    if (engine_) engine_->input().observer = nullptr;
    engine_ = nullptr;
    if (!file_) return;
    std::fprintf(file_, "end %" PRIu64 "\n", frames);
    std::fclose(file_);
    file_ = nullptr;
}

// ---------------------------------------------------------------- replay

InputReplay::~InputReplay() {
    if (!tempDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir_, ec);
    }
}

bool InputReplay::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the input record " + path;
        return false;
    }
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    if (!std::getline(in, line) || line != "zanthor-input 1") {
        lineNo = 1;
        return bad("not an input record (the first line must be \"zanthor-input 1\")");
    }
    lineNo = 1;
    uint64_t lastFrame = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        std::istringstream ls(line);
        std::string tag;
        ls >> tag;
        if (tag == "seed") {
            if (!(ls >> seed)) return bad("bad seed");
        } else if (tag == "unix") {
            if (!(ls >> unixStart)) return bad("bad unix time");
        } else if (tag == "frame_dt") {
            if (!(ls >> frameDt) || !(frameDt > 0.0) || frameDt > 1.0) return bad("bad frame_dt");
        } else if (tag == "save") {
            std::string name, hex, bytes;
            size_t size = 0;
            if (!(ls >> name >> size >> hex) || !SafeName(name) || !Unhex(hex, bytes) || bytes.size() != size)
                return bad("bad save entry");
            saves_.emplace_back(name, std::move(bytes));
        } else if (tag == "e") {
            Event ev;
            std::string type;
            int key = 0;
            if (!(ls >> ev.frame >> type >> ev.event.pointer >> ev.event.x >> ev.event.y >> key) ||
                !TypeOf(type, ev.event.type) || key < 0 || key > static_cast<int>(zs::Key::Back))
                return bad("bad event");
            if (ev.frame < lastFrame) return bad("events out of frame order");
            lastFrame = ev.frame;
            ev.event.key = static_cast<zs::Key>(key);
            events_.push_back(ev);
        } else if (tag == "end") {
            if (!(ls >> endFrame_)) return bad("bad end");
            hasEnd_ = true;
        } else {
            return bad("unknown entry '" + tag + "'");
        }
    }
    if (!hasEnd_) {
        // A record cut short (the recording process was killed): play what is there.
        ZS_LOG_WARN("input record %s has no end line; replaying its %zu events", path.c_str(), events_.size());
        endFrame_ = events_.empty() ? 0 : events_.back().frame + 1;
        hasEnd_ = true;
    }
    return true;
}

std::string InputReplay::MakeDataDir(std::string& error) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zanthor-replay-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        error = "cannot make a folder for the replay's saves: " + std::string(std::strerror(errno));
        return "";
    }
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

void InputReplay::PushDue(zs::Engine& engine) {
    const uint64_t frame = engine.time.frameCount;
    while (next_ < events_.size() && events_[next_].frame < frame) ++next_; // frames already run
    while (next_ < events_.size() && events_[next_].frame == frame) engine.input().Push(events_[next_++].event);
}
