// Once the start-up has its answers from the network and no page waits on the player,
// only the loading shows until the menu opens. Its game frames (each a 60th of a second
// of game time, stepped as any other frame) then run back to back for a few
// milliseconds before each shown frame, so the menu comes up in a fraction of the wall
// time while no shown frame takes long. The window and the start-up benchmark both load
// through StepAhead, so the benchmark measures what the player gets.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "engine/Clock.h"

class Game;

// Real time, plus the game time played ahead while the loading shows: those frames run
// back to back, and the game must see their time pass as it would frame by frame.
class AheadClock final : public zs::IClock {
public:
    double Seconds() override { return base_.Seconds() + ahead_; }
    int64_t UnixTime() override { return base_.UnixTime() + static_cast<int64_t>(ahead_); }
    void Advance(double s) { ahead_ += s; }
    double realSeconds() { return base_.Seconds(); }

private:
    zs::SteadyClock base_;
    double ahead_ = 0.0;
};

namespace loading {
inline constexpr double kFrameSeconds = 1.0 / 60.0;
// Of each shown frame, counted from its start.
inline constexpr std::chrono::milliseconds kAheadBudget{4};

// After a shown frame's own game step, begun at `shownStart`: more game frames while only
// the loading shows (Game::LoadsAhead), the budget lasts and `keepGoing` (when given) allows. Each is
// `advance` (the clock a frame on) then `step` (one game frame). Returns how many ran.
int StepAhead(const Game& game, std::chrono::steady_clock::time_point shownStart, const std::function<void()>& advance,
              const std::function<void()>& step, const std::function<bool()>& keepGoing = nullptr);
} // namespace loading
