/*
 * Turns the screens' ad, payment and account calls into channel messages and routes the answers
 * back to the caller's actions. A Show call stores its actions in a member, sets a channel slot
 * that refers back to them, and only then sends the show message, because an answer can arrive
 * before Send returns. Banner, native and interstitial actions stay for further statuses, guarded
 * by a serial per slot, while a video is one record in video_, cleared by its first result or by
 * the timeout in Tick. The slots capture this, so the facade must outlive the channel's use of
 * them.
 */
#include "platform/SDKManager.h"

#include "core/state/Services.h"
#include "core/state/Settings.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadData.h"
#include "platform/ChannelSdkInterface.h"
#include "util/EventManager.h"

namespace {
SDKManager* g_sdk = nullptr;

void Toast(const std::string& text) {
    if (auto& f = Services::Get().gameSide.notice) f(text);
}

// Runs the kept actions of a slot from a copy moved aside, so an action that shows the next
// ad (replacing them) never destroys the function under way; they go back unless replaced.
void RunAside(channel::StatusMap map, int status, AdStatusActions& kept, const unsigned& serial) {
    // The serial is taken by reference, so a Show made inside the action is seen below. If it was
    // 3 before and 4 after, `kept` already holds the new ad's actions and the old ones are dropped
    // instead of overwriting them.
    const unsigned at = serial;
    AdStatusActions running = std::move(kept);
    kept = AdStatusActions{};
    channel::RunStatus(map, status, running);
    if (serial == at) kept = std::move(running);
}
} // namespace

SDKManager* SDKManager::Instance() { return g_sdk; }
void SDKManager::SetInstance(SDKManager* sdk) { g_sdk = sdk; }

// False until the saves are loaded, so ads are not held back before then.
bool SDKManager::AdsRemoved() const {
    const auto& h = GameDataHandler::Instance();
    return h.loaded() && h.GameData.NoadsPurchased;
}

void SDKManager::ShowBanner(const std::string& msg, std::function<void()> onClicked, std::function<void()> onClosed) {
    if (!channel_ || AdsRemoved() || GameSetting::IsHuaweiTest()) return;
    // The actions wait here; the channel's slot only points at them (it holds no copy, so
    // showing an ad between pages builds no closure on the heap).
    ++bannerSerial_;
    bannerActions_ = AdStatusActions{};
    bannerActions_.click = std::move(onClicked);
    bannerActions_.close = std::move(onClosed);
    channel_->OnBannerResult = [this](const AdParams& p) {
        RunAside(channel::StatusMap::Banner, p.adStatus, bannerActions_, bannerSerial_);
    };
    // Takes down the current banner and the large native first, so the two are not left on screen
    // together; ShowBigNative does the same from its side.
    channel_->Send(channel::OUT_HIDE_BANNER, "");
    channel_->Send(channel::OUT_HIDE_BIG_NATIVE, "");
    channel_->Send(channel::OUT_SHOW_BANNER, msg);
}

// Hiding has no check for the no-ads product, so a banner already up when it is bought can still
// be taken down.
void SDKManager::HidenBanner() {
    if (channel_) channel_->Send(channel::OUT_HIDE_BANNER, "");
}

void SDKManager::ShowNativeLucency(float x, float y) {
    if (!channel_ || AdsRemoved()) return;
    channel::EncodePosInto(x, y, posText_);
    channel_->Send(channel::OUT_SHOW_NATIVE_LUCENCY, posText_);
}

void SDKManager::HidenNativeLucency() {
    if (channel_) channel_->Send(channel::OUT_HIDE_NATIVE_LUCENCY, "");
}

void SDKManager::ShowBigNative(AdStatusActions status) {
    if (!channel_ || AdsRemoved() || GameSetting::IsHuaweiTest()) return;
    // Checked before the serial and actions change, so a call refused here leaves the previous
    // native's actions in force.
    if (!channel_->GetBigNativeFlag()) return;
    ++nativeSerial_;
    nativeActions_ = std::move(status);
    channel_->OnNativeResult = [this](const AdParams& p) {
        RunAside(channel::StatusMap::Video, p.adStatus, nativeActions_, nativeSerial_);
    };
    channel_->Send(channel::OUT_HIDE_BIG_NATIVE, "");
    channel_->Send(channel::OUT_HIDE_BANNER, "");
    channel_->Send(channel::OUT_SHOW_BIG_NATIVE, "");
}

void SDKManager::HidenBigNative() {
    if (channel_) channel_->Send(channel::OUT_HIDE_BIG_NATIVE, "");
}

void SDKManager::ShowInters(std::function<void()> closeSuccess, AdStatusActions status) {
    if (!channel_ || AdsRemoved()) return;
    ++intersSerial_;
    intersClosed_ = std::move(closeSuccess);
    intersActions_ = std::move(status);
    channel_->OnIntersClose = [this](const std::string& code) {
        // Codes other than the closing one leave the action in place, still waiting for the close.
        if (code != channel::INTERS_CLOSED || !intersClosed_) return;
        const unsigned at = intersSerial_;
        std::function<void()> run = std::move(intersClosed_); // aside, as RunAside does
        intersClosed_ = nullptr;
        run();
        // Put back only if the action showed no other interstitial; otherwise the newer
        // closeSuccess would be lost.
        if (intersSerial_ == at) intersClosed_ = std::move(run);
    };
    channel_->OnIntersResult = [this](const AdParams& p) {
        RunAside(channel::StatusMap::Inters, p.adStatus, intersActions_, intersSerial_);
    };
    // The slots are refilled even when nothing is ready; just the message depends on the flag, and
    // closeSuccess is not run by this call.
    if (channel_->GetIntersFlag()) channel_->Send(channel::OUT_SHOW_INTERS, "");
}

SDKManager::VideoStart SDKManager::RequestVideo(std::function<void()> success, std::function<void()> fail,
                                                AdStatusActions status, bool count) {
    if (!channel_) return VideoStart::NoChannel;
    // Must come before the slots are replaced, or a refused request would cut the showing video
    // off from its result.
    if (video_.active) {
        ZS_LOG_WARN("video: a request while another video shows is refused");
        return VideoStart::Busy;
    }
    channel_->OnVideoResult = [status](const AdParams& p) {
        channel::RunStatus(channel::StatusMap::Video, p.adStatus, status);
    };
    // A fresh number for each request, carried by its closure, so a leftover copy of an older
    // closure cannot settle a newer video.
    const unsigned id = ++nextVideoId_;
    channel_->OnRewardVideo = [this, id](const std::string& code) { OnVideoCode(id, code); };
    auto& servicesUp = Services::Get().gameSide.servicesUp;
    // An unset servicesUp counts as no connection for a channel that fetches its ads.
    if (channel_->FetchesAds() && !(servicesUp && servicesUp())) {
        Toast("请连接网络！");
        return VideoStart::NoNetwork;
    }
    if (!channel_->GetVideoFlag()) {
        Toast("暂时没有广告！");
        return VideoStart::NotReady;
    }
    // The record is filled completely before the send at the end: a result that comes inside Send
    // would otherwise find no active video and be ignored.
    video_ = Video{};
    video_.active = true;
    video_.id = id;
    video_.count = count;
    video_.success = std::move(success);
    video_.fail = std::move(fail);
    if (!channel_->IsNoAd()) {
        if (auto* e = zs::Engine::TryGet()) {
            // Keeps the scale that was found instead of assuming 1: a run paused at 0 gets 0 back,
            // one at 1 gets 1 back.
            video_.foundScale = e->time.timeScale;
            video_.touchedScale = true;
            e->time.timeScale = 0.0f;
        }
    }
    channel_->Send(channel::OUT_SHOW_VIDEO, ""); // the no-ad channel answers "1" right here
    return VideoStart::Started;
}

void SDKManager::OnVideoCode(unsigned id, const std::string& code) {
    if (code != channel::VIDEO_REWARDED && code != channel::VIDEO_FAILED) return; // "106" and others
    if (!video_.active || video_.id != id) {
        ZS_LOG_WARN("video: result \"%s\" with no video waiting is ignored", code.c_str());
        return;
    }
    // Moved out and cleared before any action runs, so a repeated result finds nothing active and
    // the success action may itself request the next video. The time scale is also restored first,
    // so that next request records the real scale and not this video's 0.
    Video v = std::move(video_);
    video_ = Video{};
    if (v.touchedScale)
        if (auto* e = zs::Engine::TryGet()) e->time.timeScale = v.foundScale;
    if (code == channel::VIDEO_REWARDED) {
        if (v.success) v.success();
        if (v.count) {
            // Text that does not start with a number reads as 0, making the count 1. The new count
            // is saved before the event goes out, so listeners that load it see the updated value.
            const int n = std::atoi(SaveLoadData::LoadData("GetVideoCount", true).c_str()) + 1;
            SaveLoadData::SaveData("GetVideoCount", std::to_string(n), true); // flushes
            KestrelTools::EventManager::Instance().DispatchClientEvent(KestrelTools::ClientEventType::RefeshVideoCount);
        }
    } else if (v.fail) {
        v.fail();
    }
}

void SDKManager::ShowReward(std::function<void()> success, std::function<void()> fail, AdStatusActions status) {
    RequestVideo(std::move(success), std::move(fail), std::move(status), true);
}

void SDKManager::ShowReward2(std::function<void()> success, std::function<void()> fail, AdStatusActions status) {
    RequestVideo(std::move(success), std::move(fail), std::move(status), false);
}

void SDKManager::ShowReward(const std::string& placement, std::function<void()> onSuccess,
                            std::function<void()> onClosed) {
    // The placement is chosen even when the caller brings its own success action; the result then
    // serves just to decide whether a missing action can be filled in.
    auto& choosePlacement = Services::Get().gameSide.choosePlacement;
    const bool known = choosePlacement && choosePlacement(placement);
    if (!onSuccess) {
        if (!known) {
            ZS_LOG_WARN("video: placement \"%s\" has no grant", placement.c_str());
        } else {
            // grantWatched is looked up when the video has been watched, not when it is requested,
            // and relies on the placement chosen above.
            onSuccess = [] {
                if (auto& grantWatched = Services::Get().gameSide.grantWatched) grantWatched();
            };
        }
    }
    RequestVideo(std::move(onSuccess), std::move(onClosed), {}, true);
}

void SDKManager::ShowHidenVideo(std::function<void()> onSuccess, std::function<void()> onFail) {
    // Refused without a toast or an action, so callers cannot count on onFail running. It shares
    // video_ with rewarded videos, hence the one-at-a-time rule covers both kinds.
    if (!channel_ || video_.active || !channel_->GetHiddenVideoFlag()) return;
    const unsigned id = ++nextVideoId_;
    video_ = Video{};
    video_.active = true;
    video_.id = id;
    video_.count = false;
    video_.hidden = true;
    video_.success = std::move(onSuccess);
    video_.fail = std::move(onFail);
    channel_->OnRewardVideo = [this, id](const std::string& code) { OnVideoCode(id, code); };
    channel_->Send(channel::OUT_SHOW_HIDDEN_VIDEO, "");
}

void SDKManager::UmCustomeEvent(const std::string& name) {
    if (channel_) channel_->Send(channel::OUT_EVENT, channel::EncodeEvent(name));
}
void SDKManager::UmCustomeEvents(const std::string& name, const std::string& detail) {
    if (channel_) channel_->Send(channel::OUT_EVENT, channel::EncodeEvent(name, detail));
}

// Without a logged-in user just the login is sent; the payment is not kept for afterwards, so the
// player has to ask again.
void SDKManager::Pay(int price, const std::string& productId, const std::string& name, const std::string& desc) {
    if (!channel_) return;
    if (channel_->isLogin)
        channel_->Send(channel::OUT_PAY, channel::EncodePay(price, productId, name, desc));
    else
        channel_->Send(channel::OUT_LOGIN, "");
}
void SDKManager::Login() {
    if (channel_) channel_->Send(channel::OUT_LOGIN, "");
}
void SDKManager::LogOut() {
    if (channel_) channel_->Send(channel::OUT_LOGOUT, "");
}
void SDKManager::SwitchAccount() {
    if (channel_) channel_->Send(channel::OUT_SWITCH_ACCOUNT, "");
}
void SDKManager::Exit() {
    if (!channel_) return;
    // The no-ad channel ignores an exit message, so the game's prompt is handed quitGame to run.
    if (channel_->IsNoAd()) {
        // No channel quit dialog: the game's own alert asks.
        if (auto& quitPrompt = Services::Get().gameSide.quitPrompt) quitPrompt(quitGame);
        return;
    }
    channel_->Send(channel::OUT_EXIT, "");
}

void SDKManager::Tick(double realSeconds) {
    if (!video_.active) return;
    video_.elapsed += realSeconds;
    // With the default limit of 60 and steps of 0.5 s, the 120th step ends the video. Going
    // through OnVideoCode restores the time scale and runs the fail action just as a reported
    // failure would.
    if (video_.elapsed >= videoTimeoutSeconds) {
        ZS_LOG_WARN("video: no result after %.0f s, taken as not watched", videoTimeoutSeconds);
        OnVideoCode(video_.id, channel::VIDEO_FAILED);
    }
}
