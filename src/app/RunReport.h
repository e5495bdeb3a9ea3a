// What happened in each run of this process, for the machine-readable report at exit:
// score, coins, distance, time in play, revives, how the run ended and the power-ups taken.
// The run flow and the crash code call the On… functions; the loop calls Sample once per
// frame (distance and time in play). Records only; nothing here changes the game.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/state/Enums.h"

namespace zs {
class Engine;
}

namespace RunReport {
struct Run {
    double score = 0;
    int coins = 0;
    double distance = 0; // world units streamed past the hero
    double duration = 0; // simulated seconds in play (the revive offer not counted)
    int revives = 0;
    std::string end = "unfinished"; // front back backScene policeCatch water leftWorld abandoned unfinished
    std::string block;              // code of the track block that ended it ("" while it runs or when none)
    std::vector<TypeItems> powerups;
    bool open = false;   // in play now (between a start or revive and a crash)
    bool banked = false; // the game over banked it: it will not be revived any more
};

// The run begins (the hero starts running after the intro).
void OnRunStart();
// A crash or fall ends the run for now: `end` is its kind. A revive may reopen it. The block
// that ended it is the one holding the obstacle the hero touched last, else the one under
// the hero.
void OnRunEnd(const char* end);
// The last run goes on after a revive.
void OnRevive();
// A power-up or pick-up kind was taken in the run.
void OnPowerup(TypeItems type);
// The game over banked the run (coins added, best score kept): it is finished.
void OnGameOver();
// Once per frame, after the frame: distance and time in play of the open run.
void Sample(zs::Engine& engine);

const std::vector<Run>& Runs();
int FinishedRuns();      // runs banked by a game over or abandoned
void Clear();            // tests; a new process starts empty

// The report as JSON text: seed, frames, physics_steps, sim_seconds, runs, totals, and
// wall_seconds last (the one value that differs between two identical runs).
std::string ToJson(uint64_t seed, zs::Engine& engine, double wallSeconds);
} // namespace RunReport
