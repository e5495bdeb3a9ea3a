// Every code the game and the channel layer exchange, defined once: message types in both
// directions, ad types and statuses, the video and interstitial result codes, the pay
// result codes. Plain integers with names, as the messages carry them.
#pragma once

namespace channel {

// Game -> channel layer (the `type` of ReciveMessageFromGame).
enum Outgoing : int {
    OUT_LOGIN = 1, OUT_PAY = 2, OUT_SHOW_INTERS = 3, OUT_SHOW_BANNER = 4, OUT_SHOW_VIDEO = 5,
    OUT_REDEEM = 6, OUT_PURCHASE_DELIVERED = 7, OUT_EXIT = 8, OUT_SHOW_SPLASH = 11, OUT_QUERY_GAME_DATA = 12,
    OUT_OPEN_FORUM = 13, OUT_HIDE_BANNER = 14, OUT_HIDE_BIG_NATIVE = 16, OUT_CHECK_BIG_NATIVE = 17,
    OUT_MORE_GAMES = 18, OUT_SHOW_BIG_NATIVE = 19, OUT_EVENT = 20, OUT_SWITCH_ACCOUNT = 22, OUT_LOGOUT = 23,
    OUT_REGISTER_EVENT = 24, OUT_SAVE_ARCHIVE = 25, OUT_LOAD_ARCHIVE = 26, OUT_SHOW_NATIVE_INTERS = 27,
    OUT_VIBRATE = 28, OUT_CHECK_BLOCKED_WORDS = 30, OUT_CLEAR_ARCHIVE = 31, OUT_SHOW_HIDDEN_VIDEO = 32,
    OUT_SHOW_FLOAT_ICON = 34, OUT_HIDE_FLOAT_ICON = 35, OUT_CROSS_PROMOTION = 37, OUT_SHOW_NATIVE_LUCENCY = 42,
    OUT_HIDE_NATIVE_LUCENCY = 43,
};

// Channel layer -> game (the "type" of an incoming message).
enum Incoming : int {
    IN_INIT_OK = 0, IN_INIT_FAIL = 1, IN_LOGIN_OK = 2, IN_LOGIN_FAIL = 3, IN_PAY_RESULT = 5, IN_REDEEM_RESULT = 6,
    IN_VIDEO_CODE = 7, IN_RESOURCE = 8, IN_LOGGED_OUT = 9, IN_SWITCHED = 10, IN_ARCHIVE = 12,
    IN_BLOCKED_WORDS = 13, IN_AD_STATUS = 14,
};

enum AdType : int {
    AD_TYPE_UNKNOW = 0, AD_TYPE_SPLASH = 1, AD_TYPE_BANNER = 2, AD_TYPE_INTERSTITIAL = 3, AD_TYPE_VIDEO = 4,
    AD_TYPE_NATIVE = 5, AD_TYPE_FLOAT_ICON = 6,
};

enum AdStatus : int {
    AD_LOAD = 500, AD_LOAD_S = 501, AD_LOAD_F = 502, AD_SHOW = 503, AD_SHOW_S = 504, AD_SHOW_F = 505,
    AD_CLICK = 506, AD_CLOSE = 507, AD_HIDE = 508, AD_REWARD = 509, AD_SKIP = 510,
};

// The code of a type-7 message.
inline constexpr const char* VIDEO_REWARDED = "1";   // the video was watched: grant
inline constexpr const char* VIDEO_FAILED = "0";     // failed, skipped or timed out: nothing
inline constexpr const char* INTERS_CLOSED = "106";  // an interstitial closed normally

// "payResult" of a type-5 message.
enum PayResult : int { PAY_SUCCESS = 0, PAY_FAILED = 1, PAY_CANCELLED = 2, PAY_UNAVAILABLE = 3 };

// The synchronous flag queries of the channel layer.
inline constexpr const char* FLAG_VIDEO = "getVideoFlag";
inline constexpr const char* FLAG_INTERS = "getIntersFlag";
inline constexpr const char* FLAG_BIG_NATIVE = "getBigNativeFlag";
inline constexpr const char* FLAG_NATIVE_INTERS = "getNativeIntersFlag";
inline constexpr const char* FLAG_HIDDEN_VIDEO = "getHiddenVideoFlag";
inline constexpr const char* FLAG_SUPPORT_EXIT = "isSupportExit";
inline constexpr const char* FLAG_CUSTOM_SWITCH = "getCustomSwitch";
inline constexpr const char* QUERY_CHANNEL_VALUE = "requestChannelValue";

} // namespace channel
