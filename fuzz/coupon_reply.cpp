// The partner's coupon reply: any bytes as the body. A coupon taken holds a short printable
// code without ';' and a real yyyy-MM-dd date; a refused body leaves the coupon taken
// before it as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "rewards/WobbleroozHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto c = WobbleroozHandler::Parse(body, why);
    if (c) {
        const std::string& code = c->coupon_code;
        if (code.empty() || code.size() > WobbleroozHandler::kMaxCode) __builtin_trap();
        for (unsigned char ch : code)
            if (ch < 0x20 || ch == 0x7f || ch == ';') __builtin_trap();
        DateTime date;
        if (!WobbleroozHandler::ParseDate(c->expiry_date, date)) __builtin_trap();
        if (date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) __builtin_trap();
    } else if (why.empty()) {
        __builtin_trap(); // a refusal always says why
    }
    WobbleroozHandler handler;
    if (!handler.Accept(R"({"coupon_code":"KEPT","discount":5,"expiry_date":"2027-01-31"})")) __builtin_trap();
    const bool taken = handler.Accept(body);
    if (taken != c.has_value()) __builtin_trap();
    if (!taken && handler.coupon->coupon_code != "KEPT") __builtin_trap();
    return 0;
}
