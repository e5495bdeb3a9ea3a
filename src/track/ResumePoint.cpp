// Where the track stood at the end of a run, kept for the menu and the next run.
#include <cmath>

#include "core/state/Modules.h"
#include "track/TerrainController.h"
#include "track/TrackSave.h"

void Modules::UpdateIndexRunTerrain() {
    TerrainController* track = TerrainController::Instance;
    if (!track) return;
    const zs::Vec4 p = track->GetPointRunTerrain();
    const long y = std::lround(p.y);
    if (y < 0) return; // keep the previous saved point
    indexTypeTerrain = static_cast<int>(std::lround(p.x));
    indexRunTerrain = static_cast<int>(y);
    pointRunTerrain = p.z;
    pointHeroTerrain = p.w;
    listCodeTerrain = track->listCodeTerrain;
    TrackSave::SaveResumePoint();
}
