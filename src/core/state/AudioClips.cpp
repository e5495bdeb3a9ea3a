/*
 * Reads the clip recipes, synthesizes each into the engine's audio, and then points the Modules
 * clip fields at the results. Clips are added before binding because the fields are matched by
 * looking up their names. The shorter overload collects the errors itself and writes them to the
 * log.
 */
#include "core/state/AudioClips.h"

#include <algorithm>

#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/AudioSynth.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "util/DataReader.h"

namespace {
// Pairs a clip name with the address of the Modules field that receives the clip.
struct Binding {
    const char* name;
    const zs::AudioClip** field;
};

// The names must equal those in the recipe file letter for letter, odd spellings included. A field
// missing from this table is not bound here.
const Binding kBindings[] = {
    {"audioBackgrond", &Modules::audioBackgrond},
    {"audioRoadBonus", &Modules::audioRoadBonus},
    {"audioButton", &Modules::audioButton},
    {"audioTapPlay", &Modules::audioTapPlay},
    {"audioOpenBox", &Modules::audioOpenBox},
    {"audioSwipeMove", &Modules::audioSwipeMove},
    {"audioSwipeUp", &Modules::audioSwipeUp},
    {"audioSwipeDown", &Modules::audioSwipeDown},
    {"audioUpSkis", &Modules::audioUpSkis},
    {"audioCollider", &Modules::audioCollider},
    {"audioColliderDie", &Modules::audioColliderDie},
    {"audioSurprise", &Modules::audioSurprise},
    {"audioShowMessage", &Modules::audioShowMessage},
    {"audioRocket", &Modules::audioRocket},
    {"audioCable", &Modules::audioCable},
    {"audioTrapoline", &Modules::audioTrapoline},
    {"audioBrokenGlass", &Modules::audioBrokenGlass},
    {"audioParReborn", &Modules::audioParReborn},
    {"audioParColSkis", &Modules::audioParColSkis},
    {"audioBonusText", &Modules::audioBonusText},
    {"audioEatBonusBox", &Modules::audioEatBonusBox},
    {"audioPoStart", &Modules::audioPoStart},
    {"audioPoNear", &Modules::audioPoNear},
    {"audioPoFar", &Modules::audioPoFar},
    {"audioHighScore", &Modules::audioHighScore},
    {"audioKeyCollectingSound", &Modules::audioKeyCollectingSound},
    {"audioScratchCard", &Modules::audioScratchCard},
};
} // namespace

int LoadAudioClips(zs::Engine& engine, const std::string& contentDir, bool withSamples, zs::DataErrors& errors) {
    zs::DataReader r(errors);
    std::vector<zs::ClipRecipe> recipes;
    // If the file does not open, recipes stays empty and the loop below gives silent clips to the
    // fields whose names are not already in the engine.
    if (r.Open(contentDir + "/audio/clips.txt")) recipes = zs::ParseClipRecipes(r);
    int made = 0;
    for (const auto& recipe : recipes) {
        engine.audio().AddClip(zs::SynthesizeClip(recipe, withSamples));
        ++made;
    }
    for (const auto& b : kBindings) {
        zs::AudioClip* clip = engine.audio().FindClip(b.name);
        if (!clip) {
            // Reported only when the file had lines, so a missing file does not add one more error
            // for each field. The line number is held at 1 or more.
            if (!r.lines().empty()) r.Error(std::max(1, r.lastLine()), b.name, "no recipe; the game plays this sound");
            zs::AudioClip silent;
            silent.name = b.name;
            silent.length = 0.1f;
            clip = engine.audio().AddClip(std::move(silent));
        }
        *b.field = clip;
    }
    // Counts recipes only; the silent clips added above are not included.
    return made;
}

int LoadAudioClips(zs::Engine& engine, const std::string& contentDir, bool withSamples) {
    zs::DataErrors errors;
    const int made = LoadAudioClips(engine, contentDir, withSamples, errors);
    for (const auto& line : errors.lines()) ZS_LOG_ERROR("audio: %s; using a silent clip or the default", line.c_str());
    return made;
}
