// The partner's coupon: code, discount and expiry date, fetched as a small JSON record from
// the address the remote configuration names. It is filed in the promo-code list at the
// claim of a scratch card and shown under the card's cover.
//
// The reply is outside input: only an object with a non-empty printable "coupon_code" of
// at most 64 characters and no ";" (the saved lists are joined by it), an integer
// "discount" and an "expiry_date" of the form yyyy-MM-dd is taken; other members are
// ignored. A body over 16 KB, not JSON, or failing a check keeps the previous coupon.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "core/state/Modules.h"
#include "engine/Component.h"

struct WobbleroozCoupon {
    std::string coupon_code;
    int discount = 0;
    std::string expiry_date; // as received
};

class WobbleroozHandler {
public:
    static WobbleroozHandler* Instance();
    WobbleroozHandler();
    ~WobbleroozHandler();

    static constexpr size_t kMaxBody = 16 * 1024;
    static constexpr size_t kMaxCode = 64;
    // The checks above; on a refusal `why` says what failed.
    static std::optional<WobbleroozCoupon> Parse(const std::string& body, std::string& why);
    static bool ParseDate(const std::string& text, DateTime& out);

    // A GET that answers once: ok, body.
    using Get = std::function<void(const std::string& url, std::function<void(bool ok, const std::string& body)>)>;
    // Requests `couponUrl` (nothing when empty) and takes the reply as above.
    void GetWobbleroozCouponData(const std::string& couponUrl, const Get& get);
    // Takes a reply body; false (logged) when it is refused and the previous coupon stays.
    bool Accept(const std::string& body);

    // The last coupon taken; none before the first good reply.
    std::optional<WobbleroozCoupon> coupon;
    DateTime expiryDate;
    bool fetched = false; // the fetch after the configuration has run
    bool lastFetchOk = false; // the partner's address answered the last request
};

// Runs the partner fetch once, as soon as the configuration record has loaded and its
// refresh from the service has ended (the address may come with the refresh).
class WobbleroozFetchOnce : public zs::Component {
public:
    void Update(float dt) override;
    bool done = false;
};
