// The command line: every good form parses, every bad one is an error that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

// Three kinds of line are checked: an empty one for the defaults, two full ones for the values,
// and short ones for the options that need no company.
TEST(CommandLine, GoodLines) {
    const ParseResult none = ParseCommandLine({});
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none.options.headless);
    EXPECT_EQ(none.options.seed, 1u);
    // The frame count is optional, so "not given" stays distinct from a given 0, which the last
    // check of this test expects to parse as 0.
    EXPECT_FALSE(none.options.frames.has_value());
    EXPECT_EQ(none.options.ads, "noad");
    EXPECT_EQ(none.options.store, "test");
    const ParseResult ads = ParseCommandLine({"--ads", "sample", "--store", "none", "--ads-ready", "every-other",
                                              "--ads-video-seconds", "2.5"});
    // An assertion rather than an expectation: after a failed parse the option checks below would
    // say nothing useful, while the error text does.
    ASSERT_TRUE(ads.ok()) << ads.error;
    EXPECT_EQ(ads.options.ads, "sample");
    EXPECT_EQ(ads.options.store, "none");
    EXPECT_EQ(ads.options.adsReady, "every-other");
    EXPECT_EQ(ads.options.adsVideoSeconds, 2.5);

    // The arguments arrive already split, so the folder name with a space is one element and must
    // come back whole. --headless and --offline take no value; the word after each is read as the
    // next option or is the end of the line.
    const ParseResult r = ParseCommandLine({"--headless", "--frames", "600", "--seconds", "2.5", "--seed", "18446744",
                                            "--data-dir", "/tmp/zs saves", "--width", "720", "--height", "1280",
                                            "--autoplay-revive", "keys", "--autoplay-steer", "off", "--runs", "3",
                                            "--autoplay-reaction", "250",
                                            "--server", "https://scores.example/", "--offline"});
    ASSERT_TRUE(r.ok()) << r.error;
    const AppOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 600);
    // 2.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 18446744u);
    EXPECT_EQ(o.dataDir, "/tmp/zs saves");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_EQ(o.autoplayRevive, "keys");
    EXPECT_FALSE(o.autoplaySteer);
    EXPECT_EQ(o.autoplayReactionMs, 250);
    EXPECT_EQ(o.runs, 3);
    EXPECT_EQ(o.server, "https://scores.example/");
    EXPECT_TRUE(o.offline);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
    EXPECT_EQ(ParseCommandLine({"--frames", "0"}).options.frames, 0);
}

// Bad input must give a failed result whose text leads the user to the culprit: the option's name
// when its value is missing or empty, and in most other cases the refused value itself.
TEST(CommandLine, BadLinesNameWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions; // the error text names this
    };
    // Some of these values are well-formed numbers refused for their size: a width of 10 fails
    // where 720 passes above, a reaction of 3000 fails where 250 passes, and a video length of 0
    // fails where 2.5 passes. "5x" checks that a number followed by other text is refused, not cut
    // to 5.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"-x"}, "-x"},
        {{"headless"}, "headless"},
        {{"--frames"}, "--frames"},                 // value missing
        {{"--frames", "ten"}, "ten"},
        {{"--frames", "-5"}, "-5"},
        {{"--frames", "5x"}, "5x"},
        {{"--frames", ""}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "99999999999999999999999"},
        {{"--seconds", "soon"}, "soon"},
        {{"--seconds", "-1"}, "-1"},
        {{"--seconds", "nan"}, "nan"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1.5"}, "1.5"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--width", "10"}, "10"},
        {{"--autoplay-steer", "maybe"}, "maybe"},
        {{"--autoplay-reaction", "-5"}, "-5"},
        {{"--autoplay-reaction", "3000"}, "3000"},
        {{"--server"}, "--server"},
        {{"--server", "file:///etc/passwd"}, "file:///etc/passwd"},
        {{"--server", "127.0.0.1:8765"}, "127.0.0.1:8765"},
        {{"--autoplay-revive", "sometimes"}, "sometimes"},
        {{"--ads", "banner"}, "banner"},
        {{"--ads"}, "--ads"},
        {{"--store", "paid"}, "paid"},
        {{"--ads-ready", "often"}, "often"},
        {{"--ads-video-seconds", "0"}, "--ads-video-seconds"},
        {{"--headless", "--frames", "60", "--nope"}, "--nope"}, // good options before do not hide it
    };
    for (const auto& c : cases) {
        std::string line;
        // Brackets keep an empty argument visible in a failure message: --frames with an empty
        // value prints as [--frames][].
        for (auto& a : c.args) line += "[" + a + "]";
        const ParseResult r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok()) << line;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << line << " -> " << r.error;
    }
}
