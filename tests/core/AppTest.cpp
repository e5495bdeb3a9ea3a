// The game binary itself: a headless run exits 0, a bad command line exits 2 with a message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// The status stays -1 when the folder or the pipe can't be made or the game dies of a signal, so
// such a run matches neither 0 nor 2 and its test fails.
struct Result {
    int status = -1;
    std::string output; // standard output and error together
};

// Runs the game through the shell and waits for its end. The arguments go in unquoted so that the
// shell splits them into words; the two paths are quoted and stay whole.
Result RunGame(const std::string& args) {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array, not a
    // pointer to a literal.
    char dir[] = "/tmp/zanthor-app-test-XXXXXX";
    Result r;
    if (!mkdtemp(dir)) return r;
    // Saves go to a throwaway folder, never to the user's own.
    const std::string cmd = std::string("'") + ZANTHOR_BIN + "' --data-dir '" + dir + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    // Called after the read loop has met end of file: a game with more output than the pipe holds
    // would otherwise block and not finish.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::system((std::string("rm -rf '") + dir + "'").c_str());
    return r;
}
} // namespace

TEST(App, HeadlessRunOf600FramesExitsZero) {
    for (const char* args : {"--headless --frames 600", "--headless --frames 600 --ads sample --store none"}) {
        const Result r = RunGame(args);
        EXPECT_EQ(r.status, 0) << args << ":\n" << r.output;
    }
}

TEST(App, BadCommandLinesExitTwoWithAMessage) {
    struct Case {
        const char* args;
        const char* mentions;
    };
    // In the last case nothing follows --frames, so the value is missing rather than malformed.
    const Case cases[] = {{"--headless --bogus", "unknown option '--bogus'"},
                          {"--headless --frames ten", "--frames: 'ten'"},
                          {"--headless --frames", "--frames needs a value"}};
    for (const auto& c : cases) {
        const Result r = RunGame(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << ":\n" << r.output;
        EXPECT_NE(r.output.find("usage: zanthor"), std::string::npos) << c.args;
    }
}

TEST(App, HelpAndVersionExitZero) {
    const Result help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--headless", "--ads noad|sample", "--store test|none"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    const Result version = RunGame("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("zanthor "), std::string::npos);
}
