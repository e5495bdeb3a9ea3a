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
void HeroController::UseSkis() {}

// ---------------------------------------------------------------- power-ups
void HeroController::RemoveJumperItem(bool) { Modules::useJumper = false; }
void HeroController::RemoveRocketItem(bool) { Modules::useRocket = false; }
void HeroController::RemoveCableItem(bool) { Modules::useCable = false; }
void HeroController::ResetItemUse() {}
void HeroController::RunFunctionItem(TypeItems, float, bool) {}
// A timed power-up lives exactly as long as its timer panel.
bool HeroController::HasItemTimerPanel(TypeItems type) const {
    switch (type) {
    case TypeItems::jetpack: return Modules::useRocket;
    case TypeItems::hoverbike: return Modules::useCable;
    case TypeItems::trampoline: return Modules::useJumper;
    case TypeItems::sneaker: return Modules::usePower;
    case TypeItems::magnet: return Modules::useMagnet;
    case TypeItems::hoverboard: return Modules::useSkis;
    default: return false;
    }
}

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
[[gnu::weak]] void Modules::SetAllowHoverbike(bool valueSet) { allowUseHoverbike = valueSet; }
