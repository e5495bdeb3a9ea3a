/*
 * Fetches a partner coupon and keeps it once its reply has passed the checks. WobbleroozFetchOnce
 * waits for the server configuration, then passes its URL and a web getter to the handler; a
 * helper component polls the request and delivers the reply. Accept stores coupon and date when
 * Parse takes the whole body, so a failed request or a refused reply leaves the earlier coupon
 * standing. The handler is reached through one global pointer set by its constructor, and replies
 * find it there again.
 */
#include "rewards/WobbleroozHandler.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Web.h"
#include "online/ServerData.h"

namespace {
WobbleroozHandler* g_handler = nullptr;

bool Printable(const std::string& s) {
    // Taken as unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars they would be
    // negative and fall below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}
} // namespace

WobbleroozHandler* WobbleroozHandler::Instance() { return g_handler; }
WobbleroozHandler::WobbleroozHandler() { g_handler = this; }
WobbleroozHandler::~WobbleroozHandler() {
    // A newer handler may have taken the pointer already, and destroying the older one must not
    // clear it.
    if (g_handler == this) g_handler = nullptr;
}

bool WobbleroozHandler::ParseDate(const std::string& t, DateTime& out) {
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (t[i] < '0' || t[i] > '9') return false;
    const int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1 || d > kDays[m - 1]) return false;
    // The table allows 29 February in any year, and this sorts it out: 2024 and 2000 pass, 2023
    // and 1900 do not.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (m == 2 && d == 29 && !leap) return false;
    out = DateTime{y, m, d, 0, 0, 0};
    return true;
}

std::optional<WobbleroozCoupon> WobbleroozHandler::Parse(const std::string& body, std::string& why) {
    if (body.size() > kMaxBody) {
        why = "reply over 16 KB";
        return std::nullopt;
    }
    const auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    auto code = j.find("coupon_code");
    if (code == j.end() || !code->is_string()) {
        why = "no coupon_code text";
        return std::nullopt;
    }
    WobbleroozCoupon c;
    c.coupon_code = code->get<std::string>();
    if (c.coupon_code.empty() || c.coupon_code.size() > kMaxCode || !Printable(c.coupon_code) ||
        c.coupon_code.find(';') != std::string::npos) {
        why = "coupon_code empty, too long, unprintable or holding ';'";
        return std::nullopt;
    }
    auto discount = j.find("discount");
    const bool integer = discount != j.end() && discount->is_number_integer();
    // An unsigned value is compared as uint64_t, since one above INT64_MAX would turn negative as
    // int64_t and could pass: 18446744073709551615 would read as -1.
    const bool inRange = integer && (discount->is_number_unsigned() ? discount->get<uint64_t>() <= INT32_MAX
                                                                    : discount->get<int64_t>() >= INT32_MIN &&
                                                                          discount->get<int64_t>() <= INT32_MAX);
    if (!inRange) {
        why = "discount not a 32-bit integer";
        return std::nullopt;
    }
    c.discount = static_cast<int>(discount->get<int64_t>());
    auto date = j.find("expiry_date");
    DateTime parsed;
    if (date == j.end() || !date->is_string() || !ParseDate(date->get<std::string>(), parsed)) {
        why = "expiry_date not yyyy-MM-dd";
        return std::nullopt;
    }
    c.expiry_date = date->get<std::string>();
    return c;
}

bool WobbleroozHandler::Accept(const std::string& body) {
    std::string why;
    auto c = Parse(body, why);
    if (!c) {
        ZS_LOG_WARN("partner coupon refused (%s); the previous one stays", why.c_str());
        return false;
    }
    // The result needs no check: Parse accepted this same text with ParseDate.
    ParseDate(c->expiry_date, expiryDate);
    coupon = std::move(c);
    return true;
}

void WobbleroozHandler::GetWobbleroozCouponData(const std::string& couponUrl, const Get& get) {
    // Set before the early return, so it records that the step was taken, even with no URL, not
    // that a reply came.
    fetched = true;
    if (couponUrl.empty() || !get) return;
    get(couponUrl, [](bool ok, const std::string& body) {
        // Looked up when the reply arrives, because the handler that asked may be gone by then.
        WobbleroozHandler* self = Instance();
        if (!self) return;
        self->lastFetchOk = ok;
        if (!ok) {
            ZS_LOG_INFO("partner coupon: request failed; the previous one stays");
            return;
        }
        self->Accept(body);
    });
}

void WobbleroozFetchOnce::Update(float /*dt*/) {
    if (done) return;
    auto* config = zs::online::ServerDataHandler::Instance;
    auto* partner = WobbleroozHandler::Instance();
    if (!config || !partner || !config->isInitilized || config->refreshing()) return;
    // Set before the request goes out, so a failed one is not repeated by this component.
    done = true;
    zs::IWebClient* web = &zs::Engine::Get().web();
    partner->GetWobbleroozCouponData(config->BaseData.couponCodeL, [web](const std::string& url, auto answer) {
        auto request = web->Get(url);
        // Polled each frame by a routine of its own: the answer comes a few frames later.
        auto* holder = zs::Engine::Get().CreateObject("PartnerCouponRequest");
        struct Wait : zs::Component {
            std::shared_ptr<zs::WebRequest> request;
            std::function<void(bool, const std::string&)> answer;
            void Update(float) override {
                if (!request || !request->done) return;
                // Both are moved out before Destroy, so the callback does not depend on members of
                // the component being destroyed; the emptied request also makes a further Update
                // return at once.
                auto a = std::move(answer);
                auto r = std::move(request);
                zs::Engine::Get().Destroy(gameObject());
                if (a) a(r->ok, r->text);
            }
        };
        auto* w = holder->AddComponent<Wait>();
        w->request = std::move(request);
        w->answer = std::move(answer);
    });
}
