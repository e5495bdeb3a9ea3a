/*
 * Plays the part of a channel layer by turning the game's messages into sample pages and
 * placeholders and sending the replies as message text. OpenPage holds the one full-screen page:
 * pageOpen_ blocks a second one until the page calls `done`, which reports the closing statuses
 * and then the result code. Tick must be called for clock_ to move, as the interstitial delay is
 * measured on it.
 */
#include "platform/SampleAdChannel.h"

#include "engine/Log.h"
#include "platform/ChannelCodec.h"
#include "platform/TestStore.h"

using namespace channel;

bool ParseSampleReady(const std::string& text, SampleAdSettings::Ready& out) {
    // The comma assigns `out` and then returns true; unknown text leaves `out` as it was.
    if (text == "always") return out = SampleAdSettings::Ready::Always, true;
    if (text == "never") return out = SampleAdSettings::Ready::Never, true;
    if (text == "every-other") return out = SampleAdSettings::Ready::EveryOther, true;
    return false;
}

void SampleAdChannel::Status(int adType, int adStatus) {
    if (reply) reply(AdStatusText(adType, adStatus, "sample"));
}

void SampleAdChannel::Code(const char* code) {
    if (reply) reply(IncomingText(IN_VIDEO_CODE, code));
}

bool SampleAdChannel::Ready() {
    switch (settings_.ready) {
        case SampleAdSettings::Ready::Always: return true;
        case SampleAdSettings::Ready::Never: return false;
        // Each ask moves the counter, so asks 0, 2, 4 are ready and 1, 3 are not, whether or not a
        // video follows.
        case SampleAdSettings::Ready::EveryOther: return (readyAsks_++ % 2) == 0;
    }
    return false;
}

void SampleAdChannel::OpenPage(SampleAdRequest::Kind kind) {
    const bool inters = kind == SampleAdRequest::Kind::Interstitial;
    const int adType = inters ? AD_TYPE_INTERSTITIAL : AD_TYPE_VIDEO;
    // A page that cannot open still gets an answer: a failed show, plus the failed code for videos
    // so the waiting request ends. An interstitial sends no closing code, so its close action does
    // not run.
    if (pageOpen_ || !pageView) {
        Status(adType, AD_SHOW_F);
        if (!inters) Code(VIDEO_FAILED);
        return;
    }
    pageOpen_ = true;
    // The delay counts from opening, not closing.
    if (inters) lastInters_ = clock_;
    Status(adType, AD_SHOW);
    Status(adType, AD_SHOW_S);
    SampleAdRequest req;
    req.kind = kind;
    req.title = inters ? "Sample interstitial - not a real ad" : "Sample video - not a real ad";
    req.seconds = settings_.videoSeconds;
    // Captures this, so the channel must outlive the page that holds the request.
    req.done = [this, inters, adType](bool watched) {
        if (!pageOpen_) return; // answered once
        // Cleared before the replies, so an action they set off can open the next page.
        pageOpen_ = false;
        if (inters) {
            Status(adType, AD_CLOSE);
            Code(INTERS_CLOSED);
        } else if (watched) {
            Status(adType, AD_REWARD);
            Status(adType, AD_CLOSE);
            Code(VIDEO_REWARDED);
        } else {
            Status(adType, AD_SKIP);
            Status(adType, AD_CLOSE);
            Code(VIDEO_FAILED);
        }
    };
    pageView(std::move(req));
}

void SampleAdChannel::ReciveMessageFromGame(int type, const std::string& msg) {
    switch (type) {
        case OUT_SHOW_VIDEO: return OpenPage(SampleAdRequest::Kind::RewardedVideo);
        case OUT_SHOW_HIDDEN_VIDEO: return OpenPage(SampleAdRequest::Kind::HiddenVideo);
        case OUT_SHOW_INTERS:
            if (inRun && inRun()) return Status(AD_TYPE_INTERSTITIAL, AD_SHOW_F);
            return OpenPage(SampleAdRequest::Kind::Interstitial);
        case OUT_SHOW_BANNER:
        case OUT_HIDE_BANNER:
            if (placeholderView) placeholderView(AD_TYPE_BANNER, type == OUT_SHOW_BANNER);
            if (type == OUT_SHOW_BANNER) Status(AD_TYPE_BANNER, AD_SHOW_S);
            return;
        case OUT_SHOW_BIG_NATIVE:
        case OUT_HIDE_BIG_NATIVE:
        case OUT_SHOW_NATIVE_LUCENCY:
        case OUT_HIDE_NATIVE_LUCENCY: {
            const bool show = type == OUT_SHOW_BIG_NATIVE || type == OUT_SHOW_NATIVE_LUCENCY;
            if (placeholderView) placeholderView(AD_TYPE_NATIVE, show);
            if (show) Status(AD_TYPE_NATIVE, AD_SHOW_S);
            return;
        }
        case OUT_LOGIN:
            if (reply) reply(IncomingText(IN_LOGIN_OK, "local player"));
            return;
        case OUT_PAY:
            if (store) store->HandlePay(msg);
            return;
        case OUT_EXIT:
            if (exitPrompt) exitPrompt();
            return;
        default:
            ZS_LOG_DEBUG("sample channel: message %d not answered", type);
            return;
    }
}

bool SampleAdChannel::CallBool(const std::string& method) {
    // While a page is open the readiness counter is not touched, so such asks do not disturb the
    // every-other pattern.
    if (method == FLAG_VIDEO) return !pageOpen_ && Ready();
    if (method == FLAG_HIDDEN_VIDEO) return settings_.hiddenVideos && !pageOpen_;
    // An interstitial opened at 100 s with a delay of 30 allows the next from 130 s. lastInters_
    // starts far in the past, so the first one need not wait.
    if (method == FLAG_INTERS)
        return !pageOpen_ && !(inRun && inRun()) && clock_ - lastInters_ >= settings_.adToAdDelay;
    if (method == FLAG_BIG_NATIVE || method == FLAG_SUPPORT_EXIT) return true;
    return false;
}

int SampleAdChannel::CallInt(const std::string& /*method*/) { return 0; }
