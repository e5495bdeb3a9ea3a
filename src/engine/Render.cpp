/*
 * Starts, stops and times a particle emitter by the engine's clock.
 */
#include "engine/Render.h"

#include "engine/Engine.h"

namespace zs {
void ParticleEmitter::Play() {
    startedAt = engine().time.time;
    playing = true;
}
void ParticleEmitter::Stop() { playing = false; }
bool ParticleEmitter::isPlaying() const {
    if (!playing) return false;
    if (looping) return true;
    // playing stays set after duration passes; this comparison reports the end.
    return engine().time.time - startedAt < duration;
}
} // namespace zs
