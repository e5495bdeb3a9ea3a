#include "app/RunReport.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "runner/HeroController.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

namespace RunReport {
namespace {
constexpr size_t kPowerupRoom = 1024; // a long run takes hundreds
struct State {
    // Room for a session's runs made at its start: a run starting between pages takes a
    // list made here instead of the heap (past these, the heap as before).
    State() : spareLists(16) {
        runs.reserve(64);
        for (auto& l : spareLists) l.reserve(kPowerupRoom);
    }
    std::vector<Run> runs;
    std::vector<std::vector<TypeItems>> spareLists;
    int finished = 0;
    uint64_t trackBlock = 0; // the block whose depth was read last frame (0: none yet)
    float trackZ = 0.0f;
};
State& S() {
    static State s;
    return s;
}

Run* Last() { return S().runs.empty() ? nullptr : &S().runs.back(); }

void Snapshot(Run& r) {
    r.score = Modules::scorePlayer;
    r.coins = Modules::coinPlayer;
}

// Numbers in one fixed form, so that equal runs print equal bytes.
void Num(std::string& out, double v, int decimals) {
    char buf[64];
    if (!std::isfinite(v)) v = 0;
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    out += buf;
}
void Int(std::string& out, long long v) { out += std::to_string(v); }

// The block that ended the run: the one whose contents the hero touched last (an obstacle,
// a side wall, the water), else the shown block under the hero.
std::string EndingBlock() {
    const zs::GameObject* hero = Modules::mainCharacter;
    const HeroController* hc = hero ? hero->GetComponent<HeroController>() : nullptr;
    for (const zs::GameObject* o = hc ? hc->myBarrier.Get() : nullptr; o; o = o->parent())
        if (const auto* t = o->GetComponent<TerrainInformation>()) return t->codeTerrain;
    const TerrainController* track = TerrainController::Instance;
    const TerrainInformation* under = track ? track->BlockAt(0.0f) : nullptr;
    return under ? under->codeTerrain : std::string();
}
} // namespace

void OnRunStart() {
    Run r;
    r.open = true;
    auto& spare = S().spareLists;
    if (!spare.empty()) {
        r.powerups = std::move(spare.back());
        spare.pop_back();
    } else {
        r.powerups.reserve(kPowerupRoom); // room made here, not when a power-up is taken
    }
    S().runs.push_back(std::move(r));
    S().trackBlock = 0;
}

void OnRunEnd(const char* end) {
    Run* r = Last();
    if (!r || r->banked) return;
    if (!r->open && r->end != "unfinished") return; // the first kind of a crash holds
    r->open = false;
    r->end = end ? end : "unfinished";
    r->block = EndingBlock();
    Snapshot(*r);
    if (r->end == "abandoned") {
        r->banked = true;
        ++S().finished;
    }
}

void OnRevive() {
    Run* r = Last();
    if (!r || r->banked) return;
    r->revives += 1;
    r->open = true;
    r->end = "unfinished";
    r->block.clear();
    S().trackBlock = 0;
}

void OnPowerup(TypeItems type) {
    // Coins and the tunnel and gate markers are not power-ups.
    if (type == TypeItems::coin || type == TypeItems::nextGate || type == TypeItems::startTunner ||
        type == TypeItems::endTunner)
        return;
    if (Run* r = Last(); r && !r->banked) r->powerups.push_back(type);
}

void OnGameOver() {
    Run* r = Last();
    if (!r || r->banked) return;
    r->open = false;
    r->banked = true;
    Snapshot(*r);
    ++S().finished;
}

void Sample(zs::Engine& engine) {
    Run* r = Last();
    if (!r || !r->open) return;
    r->duration += engine.time.deltaTime;
    // Distance: how far the nearest block moved since the last frame. A block is laid and
    // recycled as a whole, so the same block read twice gives the exact stream distance.
    const TerrainController* track = TerrainController::Instance;
    if (!track || track->listShowTerrain.empty()) return;
    State& s = S();
    if (s.trackBlock != 0)
        for (const TerrainInformation* t : track->listShowTerrain)
            if (t->gameObject()->id() == s.trackBlock) {
                r->distance += std::fabs(s.trackZ - t->gameObject()->localPosition.z);
                break;
            }
    const TerrainInformation* first = track->listShowTerrain.back(); // the farthest is recycled last
    s.trackBlock = first->gameObject()->id();
    s.trackZ = first->gameObject()->localPosition.z;
}

const std::vector<Run>& Runs() { return S().runs; }
int FinishedRuns() { return S().finished; }
void Clear() { S() = State{}; }


std::string ToJson(uint64_t seed, zs::Engine& engine, double wallSeconds) {
    std::string o;
    o.reserve(1024);
    o += "{\n  \"seed\": ";
    Int(o, static_cast<long long>(seed));
    o += ",\n  \"frames\": ";
    Int(o, static_cast<long long>(engine.time.frameCount));
    o += ",\n  \"physics_steps\": ";
    Int(o, static_cast<long long>(engine.time.fixedStepCount));
    o += ",\n  \"sim_seconds\": ";
    Num(o, engine.time.realtimeSinceStartup, 3);
    o += ",\n  \"runs\": [";
    const auto& runs = S().runs;
    // A run still going shows where it stands now.
    if (!S().runs.empty() && S().runs.back().open) Snapshot(S().runs.back());
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        o += i ? ",\n    {" : "\n    {";
        o += "\"score\": ";
        Int(o, std::llround(r.score));
        o += ", \"coins\": ";
        Int(o, r.coins);
        o += ", \"distance\": ";
        Num(o, r.distance, 1);
        o += ", \"duration\": ";
        Num(o, r.duration, 2);
        o += ", \"revives\": ";
        Int(o, r.revives);
        o += ", \"end\": \"";
        o += r.open ? "unfinished" : r.end;
        o += "\", \"block\": \"";
        if (!r.open) o += r.block;
        o += "\", \"powerups\": [";
        for (size_t k = 0; k < r.powerups.size(); ++k) {
            if (k) o += ", ";
            o += '"';
            o += TypeItemsName(r.powerups[k]);
            o += '"';
        }
        o += "]}";
    }
    o += runs.empty() ? "],\n" : "\n  ],\n";
    const std::pair<const char*, int> totals[] = {
        {"totalCoin", Modules::totalCoin},
        {"totalKey", Modules::totalKey},
        {"totalSkis", Modules::totalSkis},
        {"totalHeadStart", Modules::totalHeadStart},
        {"totalScoreBooster", Modules::totalScoreBooster},
        {"totalScore", Modules::totalScore},
    };
    o += "  \"totals\": {";
    for (const auto& [name, value] : totals) {
        if (name != totals[0].first) o += ", ";
        o += '"';
        o += name;
        o += "\": ";
        Int(o, value);
    }
    o += "},\n  \"wall_seconds\": ";
    Num(o, wallSeconds, 3);
    o += "\n}\n";
    return o;
}
} // namespace RunReport
