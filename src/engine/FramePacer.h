// Holds a frame rate without vsync: each frame's deadline is one period after the last
// one's, so a late frame is not made up by a burst of short ones; a frame later than a whole
// period starts the count again from now. Time is given in, so tests need no clock.
#pragma once
#include <chrono>
#include <thread>

namespace zs {
class FramePacer {
public:
    // fps <= 0: no cap (Wait always 0).
    explicit FramePacer(double fps = 0) { SetRate(fps); }
    void SetRate(double fps) {
        period_ = fps > 0 ? 1.0 / fps : 0;
        next_ = -1;
    }
    double period() const { return period_; }
    // Seconds to wait at `now` (seconds, any steady origin) before the next frame starts.
    double Wait(double now) {
        if (period_ <= 0) return 0;
        if (next_ < 0 || now - next_ > period_) next_ = now; // first frame, or far behind
        const double wait = next_ > now ? next_ - now : 0;
        next_ += period_;
        return wait;
    }

private:
    double period_ = 0, next_ = -1;
};

// Sleeps to within 2 ms of `until` (a sleep may overshoot by a scheduler tick), then spins.
inline void SleepUntil(std::chrono::steady_clock::time_point until) {
    using namespace std::chrono;
    while (until - steady_clock::now() > milliseconds(2)) std::this_thread::sleep_for(milliseconds(1));
    while (steady_clock::now() < until) {
    }
}
} // namespace zs
