#include "core/state/Services.h"

#include "core/state/Modules.h"
#include "engine/Log.h"

Services& Services::Get() {
    static Services services;
    return services;
}

// ---------------------------------------------------------------- record operations done above
// These operations of the game record are called from every layer, but their work belongs
// to a higher one: each hands the call to the member of its provider.
namespace {
template <class F, class... A>
void CallIfSet(const F& fn, A&&... args) {
    if (fn) fn(std::forward<A>(args)...);
}
} // namespace

void Modules::HandleGameOver() {
    if (auto& fn = Services::Get().pages.handleGameOver) fn();
    else ZS_LOG_INFO("run over (no results flow in this build)");
}
bool Modules::RunBanked() {
    auto& fn = Services::Get().pages.runBanked;
    return fn ? fn() : false;
}
void Modules::ShowPanelEffectAddPoint(int point) {
    if (auto& fn = Services::Get().pages.showPanelEffectAddPoint) fn(point);
    else ZS_LOG_DEBUG("point gain +%d", point);
}
void Modules::AddingMissionsData(Missions kind, int value) {
    CallIfSet(Services::Get().missions.addingMissionsData, kind, value);
}
void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const zs::Vec3& point) {
    CallIfSet(Services::Get().missions.bonusMissionsChallenge, indexBonus, title, valueBonus, point);
}
void Modules::UpdateValueMissions() { CallIfSet(Services::Get().missions.updateValueMissions); }
void Modules::UpdateValueChallenge() { CallIfSet(Services::Get().missions.updateValueChallenge); }
void Modules::ResetMissions() { CallIfSet(Services::Get().missions.resetMissions); }
void Modules::ResetChallenge() { CallIfSet(Services::Get().missions.resetChallenge); }
void Modules::CheckPromoCode() { CallIfSet(Services::Get().rewards.checkPromoCode); }
void Modules::OpenPromoCodePage() { CallIfSet(Services::Get().rewards.openPromoCodePage); }
