/*
 * Sends one form post at a time and turns the finished reply into a box state. Fetch stores the
 * callback and starts Wait, which hands over the request once it is done. The Apply functions then
 * run the same steps for both boxes: trim the text, parse it against the limits, refuse one
 * already completed, store it as the new offer and accept it if the automatic setting is on.
 */
#include "missions/OfferFetch.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace missions {

bool OfferFetch::Fetch(const std::string& url, const std::string& table,
                       std::function<void(const zs::WebRequest&)> done) {
    // Stored before the busy check, so a second ask still takes over the pending reply. Its url
    // and table are ignored in that case.
    done_ = std::move(done);
    if (inFlight_) return false;
    checks_ = 0;
    fields_.resize(1);
    fields_[0].first.assign("table");
    fields_[0].second.assign(table);
    kept_ = engine().web().PostFormReusing(std::move(kept_), url, fields_);
    inFlight_ = kept_;
    StartRoutine(Wait(inFlight_));
    return true;
}

zs::Routine OfferFetch::Wait(std::shared_ptr<zs::WebRequest> request) {
    float total = 0.0f;
    // total adds up the requested pauses, not measured time. With the defaults of 0.1 and 10
    // seconds this makes about 100 looks before the plain wait below.
    while (!request->done && total < maxTime) {
        co_await zs::WaitSeconds(requestTime);
        total += requestTime;
        ++checks_;
    }
    if (!request->done) co_await zs::WaitWeb(request);
    // Cleared before the callback runs, so the callback may call Fetch and really send a new
    // request. The coroutine's own pointer keeps the finished request alive meanwhile.
    inFlight_.reset();
    if (auto done = std::move(done_)) {
        done_ = nullptr;
        done(*request);
    }
}

namespace {
bool Reply(const zs::WebRequest& r, std::string& text) {
    if (!r.ok) {
        ZS_LOG_WARN("%s: no reply (%s)", r.url.c_str(), r.error.empty() ? "request failed" : r.error.c_str());
        return false;
    }
    text = std::string(Trim(r.text));
    return true;
}
} // namespace

BoxState ApplyMissionReply(const zs::WebRequest& r, int itemKinds, const OfferLimits& limits, MissionOffer& shown) {
    std::string text, reason;
    if (!Reply(r, text)) return BoxState::Empty;
    if (!ParseMissionText(text, itemKinds, limits, shown, reason)) {
        ZS_LOG_WARN("%s: reply refused: %s", r.url.c_str(), reason.c_str());
        return BoxState::Empty;
    }
    // shown is already filled here although the result is Empty, so callers must go by the
    // returned state.
    if (!OfferableMission(text)) {
        ZS_LOG_INFO("%s: today's mission is already done", r.url.c_str());
        return BoxState::Empty;
    }
    // Stored before AcceptMission, which is passed no offer of its own.
    Modules::dataMissionsNew = text;
    if (!Modules::autoGetMissions) return BoxState::Offered;
    AcceptMission();
    return BoxState::Accepted;
}

BoxState ApplyChallengeReply(const zs::WebRequest& r, const LetterModels& models, const OfferLimits& limits,
                             zs::Random& random, ChallengeOffer& shown) {
    std::string text, reason;
    if (!Reply(r, text)) return BoxState::Empty;
    if (!ParseChallengeText(text, models, limits, shown, reason)) {
        ZS_LOG_WARN("%s: reply refused: %s", r.url.c_str(), reason.c_str());
        return BoxState::Empty;
    }
    if (!OfferableChallenge(text)) {
        ZS_LOG_INFO("%s: today's challenge is already done", r.url.c_str());
        return BoxState::Empty;
    }
    Modules::dataChallengeNew = text;
    if (!Modules::autoGetChallenge) return BoxState::Offered;
    AcceptChallenge(random);
    return BoxState::Accepted;
}

} // namespace missions
