// Hero operations whose behaviour belongs to the collisions, power-ups, hoverboard and
// bonus-road code. Until those land, each has the smallest body that keeps a run
// playable; their own files replace these bodies (and delete them here).
// The few shared record operations below are weak: the real definition wins at link time.
#include "core/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "runner/HeroController.h"

// ---------------------------------------------------------------- board (hoverboard issue)

// ---------------------------------------------------------------- bonus road and balloon
void HeroController::SetDownBonusRoad(int) { Modules::useBonus = false; }
void HeroController::CheckBalloonClips() {}
bool HeroController::IsBonusRoadTrap(zs::GameObject*, bool& trapStarted) const {
    trapStarted = false;
    return false;
}

// ---------------------------------------------------------------- shared record (weak)
[[gnu::weak]] void Modules::HandleGameOver() { ZS_LOG_INFO("run over (results flow not built yet)"); }
[[gnu::weak]] void Modules::AddingMissionsData(Missions, int) {}
