// The game's sound clips: synthesized from data/audio/clips.txt and bound to the Modules
// clip fields. Without an audio device only lengths are made (players still time out).
#pragma once
#include <string>

namespace zs {
class DataErrors;
class Engine;
}

// Adds every recipe's clip to engine.audio() and binds the Modules::audio* fields; a field
// without a recipe gets a short silent clip (logged) so game code never meets a null clip.
// Returns the number of clips made. Faults of the recipe file (a missing file, a bad line,
// a bound clip without a recipe) go to `errors`, or to the log.
int LoadAudioClips(zs::Engine& engine, const std::string& contentDir, bool withSamples, zs::DataErrors& errors);
int LoadAudioClips(zs::Engine& engine, const std::string& contentDir, bool withSamples);
