/*
 * Maps each address to an entry that is downloading, ready or failed for good. The first Load
 * creates the entry and starts Download; later ones queue their callback or are answered at once
 * with the picture's name. Download registers the decoded pixels with the engine before it calls
 * anyone back.
 */
#include "online/AvatarCache.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Web.h"
#include "online/Picture.h"
#include "online/WebClient.h"

namespace zs::online {

void AvatarCache::Load(const std::string& url, Done done) {
    if (url == "Null" || !IsWebAddress(url)) return;
    auto [it, fresh] = entries_.try_emplace(url);
    Entry& e = it->second;
    if (e.failed) return;
    if (!e.picture.empty()) {
        if (done) done(e.picture);
        return;
    }
    // Queued before the download starts, so the callback is in place however soon the reply comes.
    if (done) e.waiting.push_back(std::move(done));
    if (fresh) {
        ++downloads_;
        StartRoutine(Download(url));
    }
}

std::string AvatarCache::PictureOf(const std::string& url) const {
    auto it = entries_.find(url);
    return it == entries_.end() ? std::string() : it->second.picture;
}

zs::Routine AvatarCache::Download(std::string url) {
    std::shared_ptr<WebRequest> r = engine().web().GetPicture(url);
    co_await WaitWeb(r);
    Entry& e = entries_[url];
    DecodedPicture pic;
    std::string error = r->error;
    if (r->ok && DecodePicture(r->text, pic, error)) {
        DecodedPicture cut = cropSide > 0 ? CropLowerLeft(pic, cropSide) : std::move(pic);
        // downloads_ is read on completion, so two overlapping downloads may share a number; the
        // address keeps their names apart.
        e.picture = prefix + ":" + std::to_string(downloads_) + ":" + url;
        engine().pictures().Set(e.picture, cut.width, cut.height, std::move(cut.rgba));
        // The entry is complete by now, so a callback that calls Load for this address is answered
        // at once. The list is swapped out first and is therefore not touched while it is walked.
        std::vector<Done> waiting;
        waiting.swap(e.waiting);
        const std::string name = e.picture;
        for (Done& d : waiting) d(name);
    } else {
        ZS_LOG_INFO("%s: %s not shown: %s", prefix.c_str(), url.c_str(), error.c_str());
        // A picture that breaks a limit is never asked for again; a failed transfer is
        // tried again by the next ask.
        if (r->ok) {
            e.failed = true;
            e.waiting.clear();
        } else {
            // With the entry gone, the next Load counts as fresh and starts a new download. The
            // waiting callbacks are dropped with it.
            entries_.erase(url);
        }
    }
}

} // namespace zs::online
