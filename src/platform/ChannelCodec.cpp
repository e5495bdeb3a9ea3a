/*
 * Turns game calls into payload texts for the channel layer, and turns the texts that come back
 * into calls on the channel's slots. An incoming text passes from recieveMessageFromAndroid to
 * Decode, which parses the outer JSON object, looks up how its type is handled and, for four
 * kinds, parses the inner msg too. Dispatch then works from the filled Message alone. Validation
 * ends before a slot runs, so a refused message has no partial effect on the channel. The text
 * builders near the end produce the form Decode reads, and the status functions map an ad status
 * to one of a caller's actions.
 */
#include "platform/ChannelCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace channel {
namespace {
using json = nlohmann::json;

// FindOutgoing scans this table from the top and returns the first row with the type, so each type
// needs a single row. The payload column has to agree with the Encode function whose text is sent
// with that type.
const std::vector<OutgoingRow> kOutgoing = {
    {OUT_LOGIN, "login", Payload::None},
    {OUT_PAY, "pay", Payload::PayJson},
    {OUT_SHOW_INTERS, "show interstitial", Payload::None},
    {OUT_SHOW_BANNER, "show banner", Payload::Text},
    {OUT_SHOW_VIDEO, "show rewarded video", Payload::None},
    {OUT_REDEEM, "redeem gift code", Payload::Text},
    {OUT_PURCHASE_DELIVERED, "purchase delivered", Payload::Text},
    {OUT_EXIT, "exit dialog", Payload::None},
    {OUT_SHOW_SPLASH, "show splash", Payload::None},
    {OUT_QUERY_GAME_DATA, "query game data", Payload::Text},
    {OUT_OPEN_FORUM, "open forum", Payload::None},
    {OUT_HIDE_BANNER, "hide banner", Payload::None},
    {OUT_HIDE_BIG_NATIVE, "hide large native", Payload::None},
    {OUT_CHECK_BIG_NATIVE, "check large native", Payload::None},
    {OUT_MORE_GAMES, "open more games", Payload::None},
    {OUT_SHOW_BIG_NATIVE, "show large native", Payload::None},
    {OUT_EVENT, "analytics event", Payload::EventText},
    {OUT_SWITCH_ACCOUNT, "switch account", Payload::None},
    {OUT_LOGOUT, "logout", Payload::None},
    {OUT_REGISTER_EVENT, "register event", Payload::Text},
    {OUT_SAVE_ARCHIVE, "save cloud archive", Payload::ArchiveText},
    {OUT_LOAD_ARCHIVE, "load cloud archive", Payload::Text},
    {OUT_SHOW_NATIVE_INTERS, "show native interstitial", Payload::None},
    {OUT_VIBRATE, "vibrate", Payload::Decimal},
    {OUT_CHECK_BLOCKED_WORDS, "check blocked words", Payload::Text},
    {OUT_CLEAR_ARCHIVE, "clear cloud archive", Payload::Text},
    {OUT_SHOW_HIDDEN_VIDEO, "show hidden video", Payload::None},
    {OUT_SHOW_FLOAT_ICON, "show floating icon", Payload::PosJson},
    {OUT_HIDE_FLOAT_ICON, "hide floating icon", Payload::None},
    {OUT_CROSS_PROMOTION, "cross-promotion panel", Payload::Decimal},
    {OUT_SHOW_NATIVE_LUCENCY, "show translucent native", Payload::PosJson},
    {OUT_HIDE_NATIVE_LUCENCY, "hide translucent native", Payload::None},
};

// A type without a row here is accepted by Decode but ignored. A new type needs a row and a case
// in Dispatch, plus a case in Decode when its msg has an inner structure to check.
const std::vector<IncomingRow> kIncoming = {
    {IN_INIT_OK, Handling::InitOk},         {IN_INIT_FAIL, Handling::InitFail},
    {IN_LOGIN_OK, Handling::LoginOk},       {IN_LOGIN_FAIL, Handling::LoginFail},
    {IN_PAY_RESULT, Handling::PayResult},   {IN_REDEEM_RESULT, Handling::RedeemResult},
    {IN_VIDEO_CODE, Handling::Code},        {IN_RESOURCE, Handling::Resource},
    {IN_LOGGED_OUT, Handling::LoggedOut},   {IN_SWITCHED, Handling::Switched},
    {IN_ARCHIVE, Handling::Archive},        {IN_BLOCKED_WORDS, Handling::BlockedWords},
    {IN_AD_STATUS, Handling::AdStatus},
};

// Callers choose maxLen so that ParseDigits cannot overflow: 9 digits reach at most 999999999,
// below the int32 limit of 2147483647. Signs, spaces and the empty text fail.
bool AllDigits(std::string_view s, size_t maxLen) {
    if (s.empty() || s.size() > maxLen) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// A short identifier: 1..64 printable ASCII characters.
bool ReadId(const json& obj, const char* key, std::string& out, bool allowEmpty = false) {
    // `out` is written after the last check, so a refused value leaves the field as it was. The
    // length test comes first and keeps the character loop to 64 steps.
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return false;
    const std::string& s = it->get_ref<const std::string&>();
    if (s.size() > kMaxIdChars || (s.empty() && !allowEmpty)) return false;
    // Bytes are read as unsigned so that those of a multi-byte UTF-8 character compare above 0x7e
    // and are refused, as control characters are below 0x20.
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    out = s;
    return true;
}

// Free text, unlike ReadId: empty, long and non-ASCII strings pass, limited in length just by the
// size of the whole message.
bool ReadText(const json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// A JSON integer within int32 (no fractions, no text).
bool ReadInt32(const json& obj, const char* key, int32_t& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return false;
    // The parser stores non-negative integers as unsigned, and is_number_integer is also true for
    // those, so the unsigned case comes first. 3000000000 is refused here, -5 goes to the signed
    // branch below, and 1.0 is a float that reaches the final false.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

// The result of from_chars is not looked at, so the text must have passed AllDigits first. Leading
// zeros are harmless: "07" gives 7.
int ParseDigits(std::string_view s) {
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

bool ParseObject(std::string_view text, json& out) {
    // The null callback and the false turn off the parser's exceptions: malformed text yields a
    // discarded value, which the next line reports as false. Arrays, numbers and bare strings are
    // valid JSON but fail there too.
    out = json::parse(text.begin(), text.end(), nullptr, false);
    return !out.is_discarded() && out.is_object();
}

bool DecodePay(const std::string& msg, Message& m, std::string& why) {
    json j;
    // The comma expression stores the reason and then returns false; the decoders below report
    // their failures the same way.
    if (!ParseObject(msg, j)) return why = "pay result is not a JSON object", false;
    auto it = j.find("payResult");
    // payResult must be a JSON string such as "0", so a bare number 0 is refused. The value is not
    // limited to the PayResult codes: "42" passes and reaches the slot as 42.
    if (it == j.end() || !it->is_string() || !AllDigits(it->get_ref<const std::string&>(), 9))
        return why = "pay result: payResult is not digits", false;
    m.payResult = ParseDigits(it->get_ref<const std::string&>());
    if (!ReadId(j, "productId", m.productId)) return why = "pay result: bad productId", false;
    if (!ReadId(j, "orderId", m.orderId)) return why = "pay result: bad orderId", false;
    return true;
}

bool DecodeRedeem(const std::string& msg, Message& m, std::string& why) {
    json j;
    if (!ParseObject(msg, j)) return why = "redeem result is not a JSON object", false;
    int32_t n = 0;
    if (!ReadInt32(j, "propNumber", n)) return why = "redeem result: bad propNumber", false;
    m.propNumber = n;
    // An empty propType is allowed here, unlike the product and order ids of a pay result, but the
    // member itself must be present.
    if (!ReadId(j, "propType", m.propType, true)) return why = "redeem result: bad propType", false;
    if (!ReadText(j, "msg", m.propMsg)) return why = "redeem result: bad msg", false;
    return true;
}

bool DecodeStatus(const std::string& msg, Message& m, std::string& why) {
    json j;
    if (!ParseObject(msg, j)) return why = "ad status is not a JSON object", false;
    if (!ReadId(j, "adCode", m.ad.adCode, true)) return why = "ad status: bad adCode", false;
    if (!ReadInt32(j, "adSource", m.ad.adSource)) return why = "ad status: bad adSource", false;
    // Types 1 to 6 pass, so AD_TYPE_UNKNOW (0) is refused. Dispatch has a slot for each accepted
    // value; a new ad type means moving this bound and adding a case there.
    if (!ReadInt32(j, "adType", m.ad.adType) || m.ad.adType < AD_TYPE_SPLASH || m.ad.adType > AD_TYPE_FLOAT_ICON)
        return why = "ad status: bad adType", false;
    if (!ReadInt32(j, "adStatus", m.ad.adStatus)) return why = "ad status: bad adStatus", false;
    // "error" is the one optional member. When absent, ad.msg stays empty; when present with a
    // non-text value, the whole message is refused.
    if (j.contains("error") && !ReadText(j, "error", m.ad.msg)) return why = "ad status: bad error", false;
    m.ad.platform = "android";
    return true;
}

bool DecodeBlocked(const std::string& msg, Message& m, std::string& why) {
    // Splits at the first comma and matches both parts exactly. "true,false" sets reqSuccess true
    // and isContain false, while "true, false" and "true,false,true" fail because the second part
    // is then " false" or "false,true".
    const size_t comma = msg.find(',');
    auto flag = [](std::string_view s, bool& out) {
        if (s == "true") return out = true, true;
        if (s == "false") return out = false, true;
        return false;
    };
    // The npos test must stay first: it short-circuits before the comma position is used to cut
    // the text.
    if (comma == std::string::npos || !flag(std::string_view(msg).substr(0, comma), m.reqSuccess) ||
        !flag(std::string_view(msg).substr(comma + 1), m.isContain))
        return why = "blocked-words result is not two booleans", false;
    return true;
}

// Skips an empty slot, since calling an empty std::function throws bad_function_call.
void Call(const std::function<void()>& fn) {
    if (fn) fn();
}
} // namespace

const std::vector<OutgoingRow>& OutgoingTable() { return kOutgoing; }
// The pointer refers into the constant table, so it stays valid while the program runs and must
// not be freed.
const OutgoingRow* FindOutgoing(int type) {
    for (const auto& r : kOutgoing)
        if (r.type == type) return &r;
    return nullptr;
}

// dump escapes quotes and control characters in the texts. It throws on invalid UTF-8, so names
// and descriptions must be valid UTF-8.
std::string EncodePay(int price, const std::string& productId, const std::string& name, const std::string& desc) {
    return json{{"Price", price}, {"ProductId", productId}, {"ProductName", name}, {"ProductDesc", desc}}.dump();
}
// The space appears just with a detail: "level" alone stays "level", and "level" with "3" becomes
// "level 3".
std::string EncodeEvent(const std::string& name, const std::string& detail) {
    return detail.empty() ? name : name + " " + detail;
}
std::string EncodeArchive(const std::string& version, const std::string& data) { return version + "_" + data; }
std::string EncodeDecimal(long long value) { return std::to_string(value); }
std::string EncodePos(float x, float y) {
    std::string out;
    EncodePosInto(x, y, out);
    return out;
}

namespace {
// A number as the JSON library writes it: the shortest text that reads back as the same
// double ("0.5", "100.0", "1e-08"), "null" when not finite.
void AppendNumber(std::string& out, double v) {
    // This test has to precede the conversion, because the library routine requires a finite
    // number and JSON has no form for infinity or NaN.
    if (!std::isfinite(v)) {
        out.append("null");
        return;
    }
    char text[64];
    // The routine writes no terminating zero, so the length comes from the returned end pointer.
    // It lives in the JSON library's internal detail namespace, so check this call when the
    // library is updated.
    const char* end = nlohmann::detail::to_chars(text, text + sizeof text, v);
    out.append(text, static_cast<size_t>(end - text));
}
} // namespace

void EncodePosInto(float x, float y, std::string& out) {
    out.assign(R"({"PosX":)");
    AppendNumber(out, x);
    out.append(R"(,"PosY":)");
    AppendNumber(out, y);
    out.push_back('}');
}

const std::vector<IncomingRow>& IncomingTable() { return kIncoming; }
Handling HandlingOf(int type) {
    for (const auto& r : kIncoming)
        if (r.type == type) return r.handling;
    return Handling::Ignored;
}

bool Decode(std::string_view data, Message& out, std::string& why) {
    // Clearing first keeps fields of an earlier message out of this one. After a failure `out` may
    // be partly filled, so use it just when the result is true.
    out = Message{};
    // Checked before parsing, so an oversized text costs no parse work.
    if (data.size() > kMaxIncomingBytes) return why = "message larger than 16 KiB", false;
    json j;
    if (!ParseObject(data, j)) return why = "message is not a JSON object", false;
    auto t = j.find("type");
    if (t == j.end()) return why = "message has no type", false;
    // The type may be text or a number: "5", "05" and 5 all give 5, while "100", -1 and 5.0 are
    // refused.
    if (t->is_string()) {
        const auto& s = t->get_ref<const std::string&>();
        if (!AllDigits(s, 2)) return why = "message type is not a number 0..99", false;
        out.type = ParseDigits(s);
    } else if (t->is_number_unsigned() && t->get<uint64_t>() <= 99) {
        out.type = static_cast<int>(t->get<uint64_t>());
    } else if (t->is_number_integer() && t->get<int64_t>() >= 0 && t->get<int64_t>() <= 99) {
        out.type = static_cast<int>(t->get<int64_t>());
    } else {
        return why = "message type is not a number 0..99", false;
    }
    if (!ReadText(j, "msg", out.msg)) return why = "message msg is not text", false;
    out.handling = HandlingOf(out.type);
    switch (out.handling) {
        // The payload decoders receive out.msg and `out` together, so they must not assign m.msg
        // while they read it. DecodeStatus stores its error text in ad.msg, a separate string.
        case Handling::PayResult: return DecodePay(out.msg, out, why);
        case Handling::RedeemResult: return DecodeRedeem(out.msg, out, why);
        case Handling::BlockedWords: return DecodeBlocked(out.msg, out, why);
        case Handling::AdStatus: return DecodeStatus(out.msg, out, why);
        // The remaining kinds need no inner parse. This includes Ignored, so a well-formed message
        // of an unlisted type counts as decoded.
        default: return true;
    }
}

// Relies on the handling and fields that Decode set and checks nothing again except that the slot
// is filled.
void Dispatch(const Message& m, ChannelSdkInterface& sdk) {
    switch (m.handling) {
        case Handling::InitOk: Call(sdk.OnInitSDKSuccessful); break;
        case Handling::InitFail: Call(sdk.OnInitSDKFail); break;
        case Handling::LoginOk:
            // Logged in whether or not a screen listens, or every Pay would ask again.
            Call(sdk.OnLoginSuccess);
            sdk.isLogin = true;
            break;
        case Handling::LoginFail: Call(sdk.OnLoginFail); break;
        case Handling::PayResult:
            if (sdk.OnPayResult) sdk.OnPayResult(m.payResult, m.productId, m.orderId);
            break;
        case Handling::RedeemResult:
            if (sdk.OnRedeemResult) sdk.OnRedeemResult(m.propNumber, m.propType, m.propMsg);
            break;
        // Videos and interstitials share this message type, so both slots get each code and must
        // tell them apart by its value, such as "1" or "106".
        case Handling::Code: {
            // Copies: a slot may replace the other while it runs.
            auto video = sdk.OnRewardVideo;
            auto inters = sdk.OnIntersClose;
            if (video) video(m.msg);
            if (inters) inters(m.msg);
            break;
        }
        case Handling::Resource:
            if (sdk.OnResourceResult) sdk.OnResourceResult(m.msg);
            break;
        case Handling::LoggedOut: Call(sdk.OnLoginOut); break;
        case Handling::Switched: Call(sdk.OnSwitchAccount); break;
        case Handling::Archive:
            if (sdk.OnGameArchiveResult) sdk.OnGameArchiveResult(m.msg);
            break;
        case Handling::BlockedWords:
            if (sdk.OnBlockedWordsResult) sdk.OnBlockedWordsResult(m.reqSuccess, m.isContain);
            break;
        case Handling::AdStatus: {
            std::function<void(const AdParams&)>* slot = nullptr;
            switch (m.ad.adType) {
                case AD_TYPE_SPLASH: slot = &sdk.OnSplashResult; break;
                case AD_TYPE_BANNER: slot = &sdk.OnBannerResult; break;
                case AD_TYPE_INTERSTITIAL: slot = &sdk.OnIntersResult; break;
                case AD_TYPE_VIDEO: slot = &sdk.OnVideoResult; break;
                case AD_TYPE_NATIVE: slot = &sdk.OnNativeResult; break;
                case AD_TYPE_FLOAT_ICON: slot = &sdk.OnFloatIconResult; break;
                default: break;
            }
            if (slot && *slot) {
                // Runs a copy, so a handler may assign a new action to its own slot without
                // destroying the function that is executing.
                auto fn = *slot;
                fn(m.ad);
            }
            break;
        }
        case Handling::Ignored: break;
    }
}

// Writes the type as text, one of the two forms Decode accepts.
std::string IncomingText(int type, const std::string& msg) {
    return json{{"type", std::to_string(type)}, {"msg", msg}}.dump();
}
// The payload is dumped to text and then embedded as a string, so its quotes are escaped once more
// and Decode has to parse twice. A negative payResult gives text such as "-1", which DecodePay
// refuses.
std::string PayResultText(int payResult, const std::string& productId, const std::string& orderId) {
    return IncomingText(IN_PAY_RESULT,
                        json{{"payResult", std::to_string(payResult)}, {"productId", productId}, {"orderId", orderId}}
                            .dump());
}
std::string AdStatusText(int adType, int adStatus, const std::string& adCode, int adSource, const std::string& error) {
    return IncomingText(IN_AD_STATUS, json{{"adCode", adCode},
                                           {"adSource", adSource},
                                           {"adType", adType},
                                           {"adStatus", adStatus},
                                           {"error", error}}
                                          .dump());
}

// The pointer refers into `a`, so it is valid just as long as that object lives. Non-null means
// the status is mapped; the action behind it may still be empty.
const std::function<void()>* SelectStatusAction(StatusMap map, int status, const AdStatusActions& a) {
    switch (map) {
        case StatusMap::Banner:
            if (status == AD_CLICK) return &a.click;
            if (status == AD_CLOSE) return &a.close;
            return nullptr;
        case StatusMap::Inters:
            // These three are taken out before the shared switch, so for Inters a 509 selects
            // load, whereas for Video it selects reward. A 508 selects load here and nothing in
            // the Video map; 510 selects nothing in any map.
            if (status == AD_LOAD || status == AD_HIDE || status == AD_REWARD) return &a.load;
            [[fallthrough]];
        case StatusMap::Video:
            switch (status) {
                case AD_LOAD: return &a.load;
                case AD_LOAD_S: return &a.loadSuccess;
                case AD_LOAD_F: return &a.loadFail;
                case AD_SHOW: return &a.show;
                case AD_SHOW_S: return &a.showSuccess;
                case AD_SHOW_F: return &a.showFail;
                case AD_CLICK: return &a.click;
                case AD_CLOSE: return &a.close;
                case AD_REWARD: return &a.reward;
                default: return nullptr;
            }
    }
    return nullptr;
}

void RunStatus(StatusMap map, int status, const AdStatusActions& actions) {
    // Two tests are needed: the pointer is null for an unmapped status, and the function it points
    // to is empty when the caller set no action.
    if (const auto* fn = SelectStatusAction(map, status, actions); fn && *fn) (*fn)();
}

} // namespace channel

// Exceptions from decoding or from a slot stop here, as one leaving a noexcept function would end
// the program. Those return false but do not raise dropped_, which counts messages refused by
// Decode.
bool ChannelSdkCallback::recieveMessageFromAndroid(std::string_view data) noexcept {
    try {
        channel::Message m;
        std::string why;
        if (!channel::Decode(data, m, why)) {
            ++dropped_;
            ZS_LOG_WARN("channel message dropped: %s", why.c_str());
            return false;
        }
        // Without a channel a valid message is still decoded and reported as true, though nothing
        // is called.
        if (sdk_) channel::Dispatch(m, *sdk_);
        return true;
    } catch (const std::exception& e) {
        ZS_LOG_ERROR("channel message handler failed: %s", e.what());
    } catch (...) {
        ZS_LOG_ERROR("channel message handler failed");
    }
    return false;
}
