/*
 * Reduces the recorded frame times to medians, 99th percentiles and a separate look at the opening
 * frames, and formats them with the last frame's figures as one line of text.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cstdio>

// Takes a copy to sort, so the caller's list stays in frame order, which the opening-frames slice
// below depends on. The rank is rounded to the nearest element without interpolation: four values
// at p = 0.5 give 0.5 * 3 + 0.5 = 2, the third smallest.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

std::string BenchmarkLine(const FrameTimes& t, long long frames, long long warmupFrames, const LastFrame& last,
                          const std::string& rendererName) {
    const double median = Percentile(t.frameMs, 0.5), p99 = Percentile(t.frameMs, 0.99);
    // The first frames apart: a page opening and the driver's first use of each shader
    // land there, and the whole run's median hides them.
    constexpr size_t kOpening = 120;
    const std::vector<double> opening(t.frameMs.begin(), t.frameMs.begin() + static_cast<std::ptrdiff_t>(std::min(kOpening, t.frameMs.size())));
    // With no frames this is end(), which must not be read; the line then prints 0.00 ms. The
    // printed frame number counts from 0.
    const auto worst = std::max_element(opening.begin(), opening.end());
    char line[896];
    // snprintf cuts the text to fit the buffer, so a very long renderer name would lose its end
    // and the newline.
    std::snprintf(line, sizeof line,
                  "benchmark: %lld frames at %dx%d: median %.2f ms, 99th percentile %.2f ms (%.0f fps median); "
                  "%d draw calls, %d instances, %d UI quads in %d draw calls in the last frame; "
                  "game update median %.2f ms, p99 %.2f ms; drawing median %.2f ms, p99 %.2f ms; "
                  "first %zu frames median %.2f ms, worst %.2f ms (frame %td); "
                  "after %lld warm-up frames; first menu frame %.3f s after the start; %s\n",
                  frames, last.width, last.height, median, p99, median > 0 ? 1000.0 / median : 0.0, last.drawCalls,
                  last.instances, last.uiQuads, last.uiDrawCalls, Percentile(t.updateMs, 0.5), Percentile(t.updateMs, 0.99),
                  Percentile(t.renderMs, 0.5), Percentile(t.renderMs, 0.99), opening.size(), Percentile(opening, 0.5),
                  worst == opening.end() ? 0.0 : *worst, worst - opening.begin(), warmupFrames, last.menuSeconds,
                  rendererName.c_str());
    return line;
}
