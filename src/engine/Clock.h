// Where real time comes from. The game loop asks the clock for seconds; tests and the
// headless loop use a simulated clock that advances exactly as told.
#pragma once
#include <chrono>
#include <cstdint>
#include <ctime>

namespace zs {
class IClock {
public:
    virtual ~IClock() = default;
    // Monotonic seconds since some start.
    virtual double Seconds() = 0;
    // Wall-clock date and time as seconds since the epoch (local dates come from it).
    virtual int64_t UnixTime() = 0;
};

class SteadyClock final : public IClock {
public:
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    int64_t UnixTime() override { return static_cast<int64_t>(std::time(nullptr)); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class SimClock final : public IClock {
public:
    explicit SimClock(int64_t unixStart = 1798200000) : unixStart_(unixStart) {}
    double Seconds() override { return now_; }
    int64_t UnixTime() override { return unixStart_ + static_cast<int64_t>(now_); }
    void Advance(double s) { now_ += s; }
    void SetUnixTime(int64_t t) { unixStart_ = t - static_cast<int64_t>(now_); }

private:
    double now_ = 0.0;
    int64_t unixStart_;
};
} // namespace zs
