// The benchmark's frame times and the one line it prints at the end.
#pragma once
#include <string>
#include <vector>

struct FrameTimes {
    std::vector<double> frameMs, updateMs, renderMs; // whole frame; game update; drawing and swap

    // All three at start: lists that grew as they went were most of what a long session's
    // memory climbed by (their doubling showed as steps late in the session).
    void Reserve(size_t frames) {
        frameMs.reserve(frames);
        updateMs.reserve(frames);
        renderMs.reserve(frames);
    }
    void Add(double frame, double update, double render) {
        frameMs.push_back(frame);
        updateMs.push_back(update);
        renderMs.push_back(render);
    }
};

// The value at fraction `p` (0…1) of the sorted times; 0 for none.
double Percentile(std::vector<double> v, double p);

// What the renderer reported of the last frame.
struct LastFrame {
    int width = 0, height = 0;
    int drawCalls = 0, instances = 0, uiQuads = 0;
    int uiDrawCalls = 0; // of drawCalls
    double menuSeconds = -1; // from the process start to the first frame with the menu
};

// "benchmark: N frames at WxH: median …" with the figures of `t`.
std::string BenchmarkLine(const FrameTimes& t, long long frames, long long warmupFrames, const LastFrame& last,
                          const std::string& rendererName);
