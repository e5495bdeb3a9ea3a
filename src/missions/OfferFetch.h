// Fetching the day's offer from the game's web service: one form post at a time per box,
// looked at every `requestTime` seconds for the first `maxTime` seconds, then waited for
// without a time-out (the box keeps its empty state meanwhile). A second ask while one is
// under way gets the same reply, so an older reply can never land after a newer one.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Web.h"
#include "missions/DailyOffers.h"

namespace missions {

class OfferFetch : public zs::Component {
public:
    float requestTime = 0.1f;
    float maxTime = 10.0f;

    // Posts "table" = `table` to `url`; `done` runs once with the finished request. While a
    // request is under way no other is sent: `done` replaces the waiting one. True when a
    // request was sent.
    bool Fetch(const std::string& url, const std::string& table, std::function<void(const zs::WebRequest&)> done);
    bool busy() const { return inFlight_ != nullptr; }
    // Looks taken so far of the request under way (tests).
    int checks() const { return checks_; }

private:
    zs::Routine Wait(std::shared_ptr<zs::WebRequest> request);
    std::shared_ptr<zs::WebRequest> inFlight_;
    // The request and form of the last post, refilled by the next (the box asks each time
    // the menu opens).
    std::shared_ptr<zs::WebRequest> kept_;
    zs::FormFields fields_;
    std::function<void(const zs::WebRequest&)> done_;
    int checks_ = 0;
};

// What a box shows after a reply.
enum class BoxState { Empty, Offered, Accepted };

// A finished mission request applied to the offer: a usable reply that is not today's
// completed mission becomes dataMissionsNew (and is accepted at once while
// autoGetMissions is set). Anything else leaves the box empty with one log line naming
// the address and the reason. `shown` receives the offer.
BoxState ApplyMissionReply(const zs::WebRequest& r, int itemKinds, const OfferLimits& limits, MissionOffer& shown);
BoxState ApplyChallengeReply(const zs::WebRequest& r, const LetterModels& models, const OfferLimits& limits,
                             zs::Random& random, ChallengeOffer& shown);

} // namespace missions
