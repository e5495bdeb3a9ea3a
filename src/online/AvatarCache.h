// Pictures by address, avatars first: each address is downloaded once (http(s) only),
// decoded, cut to the avatar frame (or kept whole) and kept as a named picture of the
// engine; later asks get the name at once. A failed download calls nobody back, so the default picture stays.
#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace zs::online {

class AvatarCache : public zs::Component {
public:
    using Done = std::function<void(const std::string& picture)>;

    // `done` runs on the main thread with the picture's name once it is there (at once
    // when it already is). Not an http(s) address, "Null", a failed download or a
    // picture that breaks a limit: `done` never runs.
    void Load(const std::string& url, Done done);
    // The picture name of an address already downloaded; "" otherwise.
    std::string PictureOf(const std::string& url) const;
    size_t downloads() const { return downloads_; }

    // Avatars are cut to their frame; a cache of whole pictures (the exit page's) sets 0.
    int cropSide = 128;
    std::string prefix = "avatar"; // picture names are "<prefix>:<n>:<address>"

private:
    struct Entry {
        std::string picture; // set once decoded
        bool failed = false;
        std::vector<Done> waiting;
    };
    zs::Routine Download(std::string url);
    std::unordered_map<std::string, Entry> entries_;
    size_t downloads_ = 0;
};

} // namespace zs::online
