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
void HeroController::RebornSkis() {}

// ---------------------------------------------------------------- collisions and the chaser
void HeroController::UpdateFarEnemy() {
    Modules::distanceEnemy += 1;
    if (Modules::distanceEnemy >= 3) Modules::distanceEnemy = 2;
}
void HeroController::ColliderWithBarrier(TypeFalling) {
    if (Modules::statusGame == StatusGame::stop) return;
    Modules::statusGame = StatusGame::over;
}
void HeroController::GetCollWhenBack() {
    listCollCheck.clear();
    std::vector<zs::Collider*> found;
    engine().physics().OverlapSphere(Position(), 15.0f, found, zs::Layers::Bit(zs::Layers::Barrier));
    for (auto* c : found)
        if (c->gameObject() && c->gameObject()->layer == zs::Layers::Barrier) listCollCheck.push_back(c);
}

// Minimal landing: a contact whose normal points up while coming down is a landing; the
// ground last landed on is remembered so leaving it can start a fall.
void HeroController::OnCollisionEnter(const zs::Collision& c) {
    bool fromBelow = false;
    for (int i = 0; i < c.contactCount; ++i) fromBelow = fromBelow || c.contacts[static_cast<size_t>(i)].normal.y > 0.5f;
    if (!fromBelow || !c.gameObject) return;
    checkEnterExitCol = c.gameObject->id();
    if (Modules::statusGame != StatusGame::play || !checkFalling) return;
    HandleOnTerrain();
    if (!isDown) SetReturnRunBasic(false);
    AutoControlLast();
}
void HeroController::OnCollisionExit(const zs::Collision& c) {
    if (!c.gameObject || c.gameObject->id() != checkEnterExitCol) return;
    HandleExitTerrain();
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
