#include "core/state/AudioClips.h"

#include <fstream>
#include <sstream>

#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/AudioSynth.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {
struct Binding {
    const char* name;
    const zs::AudioClip** field;
};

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

int LoadAudioClips(zs::Engine& engine, const std::string& contentDir, bool withSamples) {
    const std::string path = contentDir + "/audio/clips.txt";
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    } else {
        ZS_LOG_ERROR("audio: cannot read %s; every sound will be silent", path.c_str());
    }
    int made = 0;
    for (const auto& recipe : zs::ParseClipRecipes(text, path)) {
        engine.audio().AddClip(zs::SynthesizeClip(recipe, withSamples));
        ++made;
    }
    for (const auto& b : kBindings) {
        zs::AudioClip* clip = engine.audio().FindClip(b.name);
        if (!clip) {
            ZS_LOG_WARN("audio: no recipe for %s in %s; using a silent clip", b.name, path.c_str());
            zs::AudioClip silent;
            silent.name = b.name;
            silent.length = 0.1f;
            clip = engine.audio().AddClip(std::move(silent));
        }
        *b.field = clip;
    }
    return made;
}
