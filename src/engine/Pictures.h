// Pictures made at run time (downloaded avatars), by name. A UI image whose icon names a
// picture here shows it; the renderer uploads a picture again when its version changes.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace zs {
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows top-down, 4 bytes a pixel
    uint64_t version = 0;
};

class PictureStore {
public:
    void Set(const std::string& name, int width, int height, std::vector<uint8_t> rgba) {
        Picture& p = pictures_[name];
        p.width = width;
        p.height = height;
        p.rgba = std::move(rgba);
        p.version = ++version_;
    }
    const Picture* Find(const std::string& name) const {
        auto it = pictures_.find(name);
        return it == pictures_.end() ? nullptr : &it->second;
    }
    size_t size() const { return pictures_.size(); }

private:
    std::unordered_map<std::string, Picture> pictures_;
    uint64_t version_ = 0;
};
} // namespace zs
