/*
 * Plays extra loading frames back to back until a wall-clock deadline passes.
 */
#include "app/LoadingAhead.h"

#include "app/Game.h"

namespace loading {

int StepAhead(const Game& game, std::chrono::steady_clock::time_point shownStart, const std::function<void()>& advance,
              const std::function<void()>& step, const std::function<bool()>& keepGoing) {
    const auto end = shownStart + kAheadBudget;
    int steps = 0;
    // The deadline is tested only between frames, so one slow step can still end past it.
    while ((!keepGoing || keepGoing()) && game.LoadsAhead() && std::chrono::steady_clock::now() < end) {
        if (advance) advance();
        step();
        ++steps;
    }
    return steps;
}

} // namespace loading
