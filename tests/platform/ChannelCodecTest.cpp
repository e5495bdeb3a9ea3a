// The protocol both ways: outgoing payloads, incoming messages onto their slots, refused
// messages, the ad status maps, and a bridge that throws.
#include <nlohmann/json.hpp>

#include <limits>

#include "PlatformFixture.h"

using namespace channel;
using nlohmann::json;

// Checks the text protocol in both directions, largely as tables of rows. Outgoing texts come
// straight from the encoders and are compared without a bridge. Incoming texts go through the
// fixture's Receive to the receiver and on to the slots of the android channel, where SlotLog
// turns a call into one line, so a row can state the exact calls and their order. The last tests
// feed status numbers to RunStatus and make the bridge or a slot throw.
TEST(ChannelCodec, OutgoingPayloads) {
    struct Row {
        int type;
        Payload payload;
        std::string encoded, expected;
    };
    const std::vector<Row> rows = {
        {OUT_PAY, Payload::PayJson, EncodePay(49, "zsr.keys.25", "25 Keys", "d\"q"),
         R"({"Price":49,"ProductDesc":"d\"q","ProductId":"zsr.keys.25","ProductName":"25 Keys"})"},
        {OUT_EVENT, Payload::EventText, EncodeEvent("Menu"), "Menu"},
        {OUT_EVENT, Payload::EventText, EncodeEvent("Menu", "TapToRun"), "Menu TapToRun"},
        {OUT_SAVE_ARCHIVE, Payload::ArchiveText, EncodeArchive("3", "abc_d"), "3_abc_d"},
        {OUT_VIBRATE, Payload::Decimal, EncodeDecimal(250), "250"},
        {OUT_SHOW_FLOAT_ICON, Payload::PosJson, EncodePos(0.5f, 0.25f), R"({"PosX":0.5,"PosY":0.25})"},
        {OUT_SHOW_NATIVE_LUCENCY, Payload::PosJson, EncodePos(0.6f, 0.6f), ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        const OutgoingRow* row = FindOutgoing(r.type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->payload, r.payload);
        // An empty expected text skips the exact comparison: 0.6f widens to a double that prints
        // as 0.6000000238418579, so that row is checked by value, with a tolerance, after the
        // loop.
        if (!r.expected.empty()) {
            EXPECT_EQ(r.encoded, r.expected);
        }
    }
    const json pos = json::parse(EncodePos(0.6f, 0.6f));
    EXPECT_NEAR(pos["PosX"].get<double>(), 0.6, 1e-6);
    // Every type of the protocol is in the table once; an unknown one is not.
    EXPECT_EQ(OutgoingTable().size(), 32u);
    // 9 is a valid incoming type (the log-out message further down) but has no outgoing row: a
    // number known in one direction may be unknown in the other.
    EXPECT_EQ(FindOutgoing(9), nullptr);
}

// The position message is written without the JSON library's objects: byte for byte the
// library's text for every kind of number (whole, tiny, huge, negative zero, not finite).
TEST(ChannelCodec, PositionTextIsTheLibrarysText) {
    // JSON has no spelling for these and the library writes null instead, so the hand-written text
    // must do the same: the pair {nan, 1.0f} gives {"PosX":null,"PosY":1.0}.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float cases[][2] = {
        {0.5f, 0.25f},   {0.6f, 0.6f},     {0.0f, -0.0f},       {540.0f, 960.5f},     {1.0f / 3.0f, -2.0f / 3.0f},
        {1e-8f, 1e20f},  {-123.456f, 7e-45f}, {3.4028235e38f, -1.17549435e-38f}, {nan, 1.0f}, {inf, -inf},
        {100.0f, 1e16f}, {0.1f, 12345678.0f},
    };
    // One buffer, filled with 64 characters beforehand, serves all the cases, so EncodePosInto
    // must replace the old content: appending, or leaving a tail after a shorter text, would fail
    // the comparison.
    std::string kept(64, 'x');
    for (const auto& c : cases) {
        const std::string library = json{{"PosX", c[0]}, {"PosY", c[1]}}.dump();
        EncodePosInto(c[0], c[1], kept);
        EXPECT_EQ(kept, library) << c[0] << " " << c[1];
        EXPECT_EQ(EncodePos(c[0], c[1]), library);
    }
}

// Records every slot call as one line.
struct SlotLog {
    std::vector<std::string> calls;
    // The slots set here hold copies of rec, and rec points to this log, so the log must stay in
    // place and outlive the messages sent to the channel.
    void Attach(ChannelSdkInterface& s) {
        auto rec = [this](std::string c) { calls.push_back(std::move(c)); };
        s.OnIntersClose = [rec](const std::string& c) { rec("inters " + c); };
        s.OnRewardVideo = [rec](const std::string& c) { rec("video " + c); };
        s.OnRedeemResult = [rec](int n, const std::string& t, const std::string& m) {
            rec("redeem " + std::to_string(n) + " " + t + " " + m);
        };
        s.OnInitSDKSuccessful = [rec] { rec("init ok"); };
        s.OnInitSDKFail = [rec] { rec("init fail"); };
        s.OnLoginSuccess = [rec] { rec("login ok"); };
        s.OnLoginFail = [rec] { rec("login fail"); };
        s.OnLoginOut = [rec] { rec("logged out"); };
        s.OnSwitchAccount = [rec] { rec("switched"); };
        s.OnPayResult = [rec](int c, const std::string& p, const std::string& o) {
            rec("pay " + std::to_string(c) + " " + p + " " + o);
        };
        s.OnResourceResult = [rec](const std::string& m) { rec("resource " + m); };
        s.OnGameArchiveResult = [rec](const std::string& m) { rec("archive " + m); };
        s.OnBlockedWordsResult = [rec](bool a, bool b) { rec(std::string("blocked ") + (a ? "1" : "0") + (b ? "1" : "0")); };
        // Builds the handler for one ad slot. It captures the pointer to the name, not the text,
        // which works because the callers pass string literals. An empty msg still takes its
        // place, hence the double space in "splash 1 501 c  android".
        auto ad = [rec](const char* slot) {
            return [rec, slot](const AdParams& p) {
                rec(std::string(slot) + " " + std::to_string(p.adType) + " " + std::to_string(p.adStatus) + " " +
                    p.adCode + " " + p.msg + " " + p.platform);
            };
        };
        s.OnVideoResult = ad("videoStatus");
        s.OnSplashResult = ad("splash");
        s.OnBannerResult = ad("banner");
        s.OnIntersResult = ad("intersStatus");
        s.OnNativeResult = ad("native");
        s.OnFloatIconResult = ad("float");
    }
};

TEST_F(PlatformTest, IncomingMessagesReachTheirSlots) {
    SlotLog log;
    log.Attach(android);
    struct Row {
        std::string text;
        std::vector<std::string> calls;
    };
    // The type may be a quoted or a bare number, as the first two rows show. A type 7 code reaches
    // both the video and the interstitial slot, video first, so each handler has to tell its own
    // codes apart. An empty list means accepted without a slot call: 99 still answers true, while
    // 100 is refused in the malformed list.
    const std::vector<Row> rows = {
        {R"({"type":"0","msg":""})", {"init ok"}},
        {R"({"type":1,"msg":""})", {"init fail"}},
        {R"({"type":"2","msg":""})", {"login ok"}},
        {R"({"type":"3","msg":""})", {"login fail"}},
        {PayResultText(0, "zsr.keys.25", "A-1"), {"pay 0 zsr.keys.25 A-1"}},
        {IncomingText(6, R"({"propNumber":5,"propType":"coin","msg":"ok"})"), {"redeem 5 coin ok"}},
        {IncomingText(7, "1"), {"video 1", "inters 1"}},
        {IncomingText(7, "106"), {"video 106", "inters 106"}},
        {IncomingText(8, "res"), {"resource res"}},
        {IncomingText(9, ""), {"logged out"}},
        {IncomingText(10, ""), {"switched"}},
        {IncomingText(12, "v1_data"), {"archive v1_data"}},
        {IncomingText(13, "true,false"), {"blocked 10"}},
        {AdStatusText(1, 501, "c"), {"splash 1 501 c  android"}},
        {AdStatusText(2, 506, "c"), {"banner 2 506 c  android"}},
        {AdStatusText(3, 504, "c", 0, "e"), {"intersStatus 3 504 c e android"}},
        {AdStatusText(4, 509, "c"), {"videoStatus 4 509 c  android"}},
        {AdStatusText(5, 503, "c"), {"native 5 503 c  android"}},
        {AdStatusText(6, 507, "c"), {"float 6 507 c  android"}},
        {AdStatusText(4, 511, "c"), {"videoStatus 4 511 c  android"}}, // the map ignores it
        {IncomingText(4, ""), {}},
        {IncomingText(11, ""), {}},
        {IncomingText(99, ""), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        log.calls.clear();
        EXPECT_TRUE(Receive(r.text));
        EXPECT_EQ(log.calls, r.calls);
    }
}

TEST_F(PlatformTest, LoginMarksTheUserLoggedInWithOrWithoutAHandler) {
    // Cleared first, so that the true below comes from the message; this test attaches no login
    // handler of its own.
    android.isLogin = false;
    Receive(IncomingText(IN_LOGIN_OK, ""));
    EXPECT_TRUE(android.isLogin);
}

TEST_F(PlatformTest, MalformedMessagesCallNothing) {
    SlotLog log;
    log.Attach(android);
    // The first rows break the envelope: no type, a type that is negative, above 99 or not whole,
    // a msg that is missing or not a string. The others have a good envelope around a msg that
    // does not fit its type, such as an adStatus given as text or one too large for a 32-bit int.
    // In the last row the msg alone takes kMaxIncomingBytes, so the envelope around it pushes the
    // whole text over that size.
    const std::vector<std::string> bad = {
        "not json",
        "[1,2]",
        R"({"msg":""})",
        R"({"type":"abc","msg":""})",
        R"({"type":"-1","msg":""})",
        R"({"type":-1,"msg":""})",
        R"({"type":"100","msg":""})",
        R"({"type":99999999999999999999,"msg":""})",
        R"({"type":7.5,"msg":"1"})",
        R"({"type":"7","msg":1})",
        R"({"type":"7"})",
        IncomingText(5, R"({"payResult":"0","productId":"zsr.keys.25"})"),
        IncomingText(5, R"({"payResult":0,"productId":"p","orderId":"o"})"),
        IncomingText(5, R"({"payResult":"-1","productId":"p","orderId":"o"})"),
        IncomingText(5, R"({"payResult":"0","productId":"p","orderId":")" + std::string(65, 'x') + "\"}"),
        IncomingText(5, "{\"payResult\":\"0\",\"productId\":\"p\\n\",\"orderId\":\"o\"}"),
        IncomingText(5, "not json"),
        IncomingText(6, R"({"propNumber":"x","propType":"c","msg":""})"),
        IncomingText(13, "true"),
        IncomingText(13, "yes,no"),
        AdStatusText(9, 504),
        IncomingText(14, R"({"adCode":"c","adSource":0,"adType":4,"adStatus":"504"})"),
        IncomingText(14, R"({"adCode":"c","adSource":0,"adType":4,"adStatus":5000000000})"),
        IncomingText(7, std::string(kMaxIncomingBytes, '1')),
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text.substr(0, 80));
        EXPECT_FALSE(Receive(text));
    }
    EXPECT_TRUE(log.calls.empty());
    // The receiver is new for this test, so the count matches the rows only if each refusal is
    // counted exactly once.
    EXPECT_EQ(receiver.dropped(), bad.size());
}

TEST(ChannelCodec, StatusMaps) {
    std::string hit;
    AdStatusActions a;
    // Each action overwrites hit with its own name; after a run it names the action that ran, or
    // is still empty if the status was ignored.
    a.load = [&] { hit = "load"; };
    a.loadSuccess = [&] { hit = "loadS"; };
    a.loadFail = [&] { hit = "loadF"; };
    a.show = [&] { hit = "show"; };
    a.showSuccess = [&] { hit = "showS"; };
    a.showFail = [&] { hit = "showF"; };
    a.click = [&] { hit = "click"; };
    a.close = [&] { hit = "close"; };
    a.reward = [&] { hit = "reward"; };
    struct Row {
        int status;
        const char *video, *inters, *banner;
    };
    // One status can mean different things by ad kind: 509 runs reward for a video, load for an
    // interstitial and nothing for a banner, which reacts to 506 and 507 alone. 499, 510 and 511
    // run nothing in all three maps.
    const std::vector<Row> rows = {
        {499, "", "", ""},           {500, "load", "load", ""},     {501, "loadS", "loadS", ""},
        {502, "loadF", "loadF", ""}, {503, "show", "show", ""},     {504, "showS", "showS", ""},
        {505, "showF", "showF", ""}, {506, "click", "click", "click"}, {507, "close", "close", "close"},
        {508, "", "load", ""},       {509, "reward", "load", ""},   {510, "", "", ""},
        {511, "", "", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status);
        hit.clear();
        RunStatus(StatusMap::Video, r.status, a);
        EXPECT_EQ(hit, r.video);
        hit.clear();
        RunStatus(StatusMap::Inters, r.status, a);
        EXPECT_EQ(hit, r.inters);
        hit.clear();
        RunStatus(StatusMap::Banner, r.status, a);
        EXPECT_EQ(hit, r.banner);
    }
}

TEST_F(PlatformTest, AThrowingBridgeIsLoggedAndAnswersFalse) {
    bridge.throws = true;
    // The bridge's table holds true for the video flag, so the false here comes from the caught
    // exception.
    EXPECT_FALSE(android.GetVideoFlag());
    EXPECT_EQ(android.RequestChannelValue(), 0);
    EXPECT_NO_THROW(sdk.ShowBanner("0"));
    EXPECT_NO_THROW(sdk.ShowReward([] {}, [] {}));
    bridge.throws = false;
    EXPECT_EQ(android.RequestChannelValue(), 7);
    // A slot that throws does not get out of the receiver either.
    android.OnInitSDKSuccessful = [] { throw std::runtime_error("screen fault"); };
    // The message is well formed, so a false from the receiver also stands for a slot that failed,
    // not just for a text it refused.
    EXPECT_FALSE(Receive(IncomingText(IN_INIT_OK, "")));
}
