/*
 * Keeps a short queue of pooled blocks moving past z = 0. LateUpdate picks the phase: the
 * push-back after a crash, a pause, or StepPlay, which shifts the queue, retires its front block
 * and has AddNewTerrain lay the next. ResetTerrain, SetNewScene and SetBonusScene empty the queue,
 * set scene and direction, then refill it through the same AddNewTerrain, so that state must be in
 * place first. A block is free when its object is inactive.
 */
#include "track/TerrainController.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ui.h"
#include "online/Leaderboard.h"
#include "runner/Effects.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainInformation.h"
#include "core/state/Services.h"
#include "localization/AllLanguages.h"

namespace {
bool Shown(const zs::GameObject* o) { return o && o->activeSelf(); }
float Z(const TerrainInformation* t) { return t->gameObject()->localPosition.z; }
} // namespace

void TerrainController::Awake() { Instance = this; }
void TerrainController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TerrainController::Setup() {
    // The counts are copied once because SetBonusScene raises the live ones by one; a second copy
    // would take the raised values for the originals.
    if (setupDone_) return;
    setupDone_ = true;
    originMaxShowFront = maxShowTerrainFront;
    originMaxShowBack = maxShowTerrainBack;
    // The codes of the blocks in sight, joined at each game over: room for many more than
    // are ever shown at once, so the page after a run never grows it.
    listCodeTerrain.reserve(static_cast<size_t>(std::max(0, maxShowTerrainFront + maxShowTerrainBack)) * 16 + 64);
    if (!poolTerrains && Modules::poolTerrains) poolTerrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
}

void TerrainController::Start() { Setup(); }

float TerrainController::SpeedNow() const { return numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse; }

TerrainInformation* TerrainController::BlockAt(float z) const {
    for (auto* t : listShowTerrain) {
        const float half = t->lengthTerrain * 0.5f;
        if (z >= Z(t) - half && z <= Z(t) + half) return t;
    }
    return nullptr;
}

// Pads the digits without their sign: 1234.6 gives 0001235, -5 gives -0000005, and longer numbers
// keep their full length.
std::string TerrainController::FormatScore(float score) {
    const long long v = std::llround(static_cast<double>(score));
    std::string s = std::to_string(v < 0 ? -v : v);
    if (s.size() < 7) s.insert(0, 7 - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

// A block leaving the track hands back the sky coins hung on it, then hides.
void TerrainController::Retire(zs::GameObject* block) {
    HighItemsController::ReleaseBlock(block);
    block->SetActive(false);
}

zs::GameObject* TerrainController::NewestBlock() const {
    return listShowTerrain.empty() ? nullptr : listShowTerrain.back()->gameObject();
}

void TerrainController::HideAllShown() {
    for (auto* t : listShowTerrain) Retire(t->gameObject());
    listShowTerrain.clear();
}

// --- appending -------------------------------------------------------------------------

void TerrainController::AddNewTerrain(bool handleSafe) {
    // Lays one block in three steps: bring runCodeTerrain into range, choose an instance (the one
    // at that position, a substitute from its listTerrainRan, or a spare), then place it against
    // the last block. With no pool, an unknown scene or an empty one it returns and changes
    // nothing.
    if (!poolTerrains) return;
    const int S = indexScenesNow;
    if (S < 0 || S >= static_cast<int>(poolTerrains->listUseTerrain.size())) return;
    const auto& inst = poolTerrains->listUseTerrain[static_cast<size_t>(S)].listTerrain;
    const int count = static_cast<int>(inst.size());
    if (count == 0) return;

    // Past the last code a normal scene wraps to 0 and so has no end; on the bonus road nothing
    // more is laid.
    if (runCodeTerrain >= count) {
        if (Modules::useBonus) return; // the bonus road has run out
        runCodeTerrain = 0;
    } else if (runCodeTerrain < 0) {
        // A backwards-laid bonus scene reached its first code: turn toward the hero.
        runCodeTerrain = static_cast<int>(listShowTerrain.size());
        // The list ran from the block farthest ahead back to code 0; forward play needs the
        // opposite order. With five blocks kept, StepPlay has just retired code 4 and codes 3 to 0
        // remain, so the next code is the list size, 4, which the inner call lays again at the far
        // end.
        std::reverse(listShowTerrain.begin(), listShowTerrain.end());
        CancelInvoke("UpdateSpeedBack");
        Modules::speedGame = oldSpeedGame;
        Modules::startBonusRoad = true;
        runFront = 1;
        AddNewTerrain(handleSafe);
        if (Services::Get().track.showMessageBonusRoad) Services::Get().track.showMessageBonusRoad(2);
        return;
    }
    // The guided run loops over the first maxShowTerrainFront codes: with 4 it goes 0, 1, 2, 3, 0.
    if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;

    int k = runCodeTerrain;
    if (runFront >= 1) {
        TerrainInformation* B = inst[static_cast<size_t>(k)];
        const std::vector<std::string>& R = B->listTerrainRan;
        int r = -1;
        if (!listCodeTerrain.empty()) {
            // The first code of the saved list is taken off its front, in place (the list
            // keeps its room: resuming a run builds no texts).
            const size_t at = listCodeTerrain.find(';');
            // This is a view into listCodeTerrain itself, so the search must finish before the
            // erase. From a;b;c it reads a and leaves b;c. A code that is not among the
            // substitutes is used up too, and the block at runCodeTerrain is laid.
            const std::string_view first = std::string_view(listCodeTerrain).substr(0, at);
            auto it = std::find_if(R.begin(), R.end(), [first](const std::string& c) { return c == first; });
            r = it == R.end() ? -1 : static_cast<int>(it - R.begin());
            listCodeTerrain.erase(0, at == std::string::npos ? std::string::npos : at + 1);
        } else {
            const int d = engine().random.Range(0, 100);
            if (d < B->percentRan && !R.empty()) r = engine().random.Range(0, static_cast<int>(R.size()));
        }
        if (r >= 0 && !R.empty()) {
            const std::string& want = R[static_cast<size_t>(r)];
            // Puts the first hidden instance with the wanted code into k. With runCodeTerrain 5
            // and maxShowTerrainFront 4 it searches positions 0 to 4, then 9 onwards; if neither
            // range has one, k stays 5.
            auto take = [&](int from, int to) {
                for (int i = from; i < to; ++i) {
                    TerrainInformation* c = inst[static_cast<size_t>(i)];
                    if (!Shown(c->gameObject()) && c->codeTerrain == want) {
                        k = i;
                        return true;
                    }
                }
                return false;
            };
            // The instances about to be used in order stay free.
            if (!take(0, runCodeTerrain)) take(maxShowTerrainFront + runCodeTerrain, count);
        }
    }

    TerrainInformation* block = inst[static_cast<size_t>(k)];
    if (Shown(block->gameObject())) {
        // The instance for this code is still on the track (it stood in for an earlier
        // code, or the scene is shorter than the shown stretch): moving it would tear a
        // hole in the track. Use a hidden instance of the same code, else any hidden one.
        TerrainInformation* spare = nullptr;
        for (auto* c : inst)
            if (!Shown(c->gameObject()) && c->codeTerrain == block->codeTerrain) {
                spare = c;
                break;
            }
        for (int i = 0; i < count && !spare; ++i) {
            // Starts at the current code and wraps, so the nearest later block is preferred: with
            // 6 instances and code 4 the order is 4, 5, 0, 1, 2, 3.
            TerrainInformation* c = inst[static_cast<size_t>((runCodeTerrain + i) % count)];
            if (!Shown(c->gameObject())) spare = c;
        }
        if (!spare) {
            ZS_LOG_WARN("track: scene %d has no hidden block left to append", S);
            return;
        }
        block = spare;
    }

    float z = pointCodeTerrain;
    if (!listShowTerrain.empty()) {
        const TerrainInformation* last = listShowTerrain.back();
        // Positions are block centres, so half of both lengths leaves no gap: next to a block of
        // 40 at z 100, one of 60 goes to 150 forwards or 50 backwards.
        z = Z(last) + static_cast<float>(runFront) * (0.5f * last->lengthTerrain + 0.5f * block->lengthTerrain);
    }
    block->gameObject()->localPosition = zs::Vec3(0.0f, 0.0f, z);
    block->gameObject()->SetActive(true);
    block->Restart(handleSafe);
    listShowTerrain.push_back(block);
    // Counts the position in the scene, not the instance used, so a substitute or spare does not
    // shift the codes that follow.
    runCodeTerrain += runFront >= 1 ? 1 : -1;
}

// --- scenes ------------------------------------------------------------------------------

void TerrainController::SetNewScene(int indexScene) {
    Setup();
    runFront = 1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    HideAllShown();
    const int entry = indexScenesNow;
    int scene = indexScene;
    // A scene remembered by SetBonusScene overrides the requested one and is used up here, so the
    // track returns to where the bonus began.
    if (oldIndexScenesNow != -1) {
        scene = oldIndexScenesNow;
        oldIndexScenesNow = -1;
    }
    if (scene < 0) {
        const bool other = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                       [entry](int s) { return s != entry; });
        if (!other) {
            // Drawing would never end; stay on the scene we are on.
            ZS_LOG_WARN("track: no other normal scene to switch to; staying on scene %d", entry);
            scene = entry;
        } else {
            const int n = static_cast<int>(listIndexScenesNormal.size());
            // Ends because some entry differs: with scenes 0, 1, 3 and entry 1, draws of 1 are
            // repeated until 0 or 3 comes.
            do {
                scene = listIndexScenesNormal[static_cast<size_t>(engine().random.Range(0, n))];
            } while (scene == entry);
        }
    }
    indexScenesNow = scene;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
    if (Modules::SnowFlakes) Modules::SnowFlakes->SetActive(indexScenesNow == 1);
}

// The first return comes before the speed, direction or blocks are touched, so the normal track is
// still in place then. Otherwise the road is laid backwards from its last code.
bool TerrainController::SetBonusScene() {
    Setup();
    if (listIndexScenesBonus.empty() || !poolTerrains) return false;
    maxShowTerrainFront = originMaxShowFront + 1;
    maxShowTerrainBack = originMaxShowBack + 1;
    // Saved before it is set to 0; the track then stands still until UpdateSpeedBack starts the
    // ramp after timeShowChest.
    oldSpeedGame = Modules::speedGame;
    Modules::speedGame = 0.0f;
    runFront = -1;
    HideAllShown();
    oldIndexScenesNow = indexScenesNow;
    const int n = static_cast<int>(listIndexScenesBonus.size());
    indexScenesNow = listIndexScenesBonus[static_cast<size_t>(engine().random.Range(0, n))];
    const int codes = indexScenesNow < static_cast<int>(poolTerrains->listUseTerrain.size())
                          ? static_cast<int>(poolTerrains->listUseTerrain[static_cast<size_t>(indexScenesNow)].listTerrain.size())
                          : 0;
    // Codes count down from the last: in a scene of 20 with five blocks to lay, 19 to 15 are used
    // and 14 is next.
    runCodeTerrain = codes - 1;
    pointCodeTerrain = 0.0f;
    listCodeTerrain.clear();
    for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
    Invoke("UpdateSpeedBack", Modules::timeShowChest);
    return !listShowTerrain.empty();
}

// Repeats every 0.25 seconds while the speed is below 10: from 0 that takes fourteen steps and
// ends at 10.5, unless the road turns or the track is reset first.
void TerrainController::UpdateSpeedBack() {
    Modules::speedGame += 0.75f;
    if (Modules::speedGame < 10.0f) Invoke("UpdateSpeedBack", 0.25f);
}

// Outside play it keeps its timer going without adding speed. The limit is tested before the step,
// so the speed can stand one step above maxSpeedGame until the next call brings it back and ends
// the chain.
void TerrainController::UpdateSpeedMap() {
    if (Modules::statusGame != StatusGame::play) {
        Invoke("UpdateSpeedMap", timeChangeSpeed);
        return;
    }
    if (Modules::speedGame > Modules::maxSpeedGame) {
        Modules::speedGame = Modules::maxSpeedGame;
        return;
    }
    Modules::speedGame += stepSpeedMove;
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// Lays the track from the resume point in Modules. Pending timers are cancelled first so that a
// second reset does not leave two speed ramps running.
void TerrainController::ResetTerrain() {
    Setup();
    CancelInvoke("UpdateSpeedBack");
    CancelInvoke("UpdateSpeedMap");
    oldIndexScenesNow = -1;
    maxShowTerrainFront = originMaxShowFront;
    maxShowTerrainBack = originMaxShowBack;
    int scene = Modules::indexTypeTerrain;
    int code = Modules::indexRunTerrain;
    float point = Modules::pointRunTerrain;
    bool keepCodes = true; // the saved codes still to replay
    // A resume point saved against other content (no new version code) may name a scene
    // or a code position that no longer exists: start the track from its beginning.
    const int scenes = poolTerrains ? static_cast<int>(poolTerrains->listUseTerrain.size()) : 0;
    const bool sceneOk = scene >= 0 && scene < scenes &&
                         std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), scene) !=
                             listIndexScenesNormal.end();
    const int count = sceneOk ? static_cast<int>(poolTerrains->listUseTerrain[static_cast<size_t>(scene)].listTerrain.size()) : 0;
    if (!sceneOk || code < 0 || code >= count) {
        if (scenes > 0)
            ZS_LOG_WARN("track: saved resume point (scene %d, code %d) is not in the content; starting at scene 0",
                        scene, code);
        scene = 0;
        code = 0;
        point = 0.0f;
        keepCodes = false;
    }
    indexScenesNow = scene;
    runCodeTerrain = code;
    pointCodeTerrain = point;
    // AddNewTerrain eats this list as it lays blocks, so it works on a copy and the one in Modules
    // stays whole.
    if (keepCodes) listCodeTerrain.assign(Modules::listCodeTerrain); // into its own room
    else listCodeTerrain.clear();
    runFront = 1;
    // Must come before the laying: leftover blocks would count as in use, and the new track would
    // join on to them.
    HideAllShown();
    for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i != 0);
    Invoke("UpdateSpeedMap", timeChangeSpeed);
}

// --- resume point ------------------------------------------------------------------------

void TerrainController::GetListCodeTerrainNow() {
    listCodeTerrain.clear(); // written into its own room
    for (size_t i = 0; i < listShowTerrain.size(); ++i) {
        if (i) listCodeTerrain += ';';
        listCodeTerrain += listShowTerrain[i]->codeTerrain;
    }
}

// Returns the scene, the code position, the depth of the first block and the hero's ground height.
// Outside a normal scene it returns zeros; past that check listCodeTerrain is overwritten as well.
zs::Vec4 TerrainController::GetPointRunTerrain() {
    const float scene = static_cast<float>(indexScenesNow);
    if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
            listIndexScenesNormal.end() ||
        !poolTerrains || indexScenesNow >= static_cast<int>(poolTerrains->listUseTerrain.size()))
        return zs::Vec4(0.0f);
    const auto& inst = poolTerrains->listUseTerrain[static_cast<size_t>(indexScenesNow)].listTerrain;
    int p = runCodeTerrain - maxShowTerrainFront;
    const float g = Services::Get().track.heroGroundHeight ? Services::Get().track.heroGroundHeight() : 0.0f;
    listCodeTerrain.clear();
    // A negative result means the sequence wrapped: next code 2 with four shown and ten codes
    // gives -2, then 8. The guided run wraps at maxShowTerrainFront, so next code 1 gives -3, then
    // 1.
    if (p < 0) p += Modules::gameGuide == "YES" ? maxShowTerrainFront : static_cast<int>(inst.size());
    const float fp = static_cast<float>(p);
    if (listShowTerrain.size() >= 2) {
        const TerrainInformation* first = listShowTerrain[0];
        const TerrainInformation* second = listShowTerrain[1];
        if (first->supportMenu) {
            GetListCodeTerrainNow();
            // The exact depth is kept if the second block supports the menu too, or if its near
            // edge is at least destanShowMore ahead of z 0: for a length of 40 and a margin of 15,
            // a centre at 35 or more. Otherwise the first block restarts at depth 0.
            if (second->supportMenu || Z(second) >= 0.5f * second->lengthTerrain + destanShowMore)
                return zs::Vec4(scene, fp, Z(first), g);
            return zs::Vec4(scene, fp, 0.0f, 0.0f);
        }
        for (int i = p - 1; i >= 0; --i)
            if (i < static_cast<int>(inst.size()) && inst[static_cast<size_t>(i)]->supportMenu)
                return zs::Vec4(scene, static_cast<float>(i), 0.0f, 0.0f);
        // ResetTerrain refuses a negative code, so this value, handed back to it, starts the track
        // at scene 0.
        return zs::Vec4(scene, -1.0f, 0.0f, 0.0f);
    }
    if (listShowTerrain.size() == 1) {
        GetListCodeTerrainNow();
        return zs::Vec4(scene, fp, Z(listShowTerrain[0]), g);
    }
    return zs::Vec4(scene, fp, 0.0f, g);
}

// --- frame step --------------------------------------------------------------------------

void TerrainController::LateUpdate(float dt) {
    // Game-over push-back: the track slides back a little once the hero has crashed.
    if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) {
        if (listShowTerrain.empty()) return;
        if (!Modules::getPointFirst) {
            Modules::getPointFirst = true;
            pointFirst = Z(listShowTerrain[0]);
        }
        // Moves by speedEffect once per frame: from depth 0 with steps of 0.25 and a limit of 3,
        // the thirteenth frame passes it and ends the push-back.
        for (auto* t : listShowTerrain) t->gameObject()->localPosition.z += speedEffect;
        if (Z(listShowTerrain[0]) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
        return;
    }
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    if (Modules::panelBGEffectBonus && Modules::panelBGEffectBonus->activeSelf() && !Modules::runAffterDownBonus)
        return;
    if (listShowTerrain.empty()) return;
    StepPlay(dt);
}

void TerrainController::StepPlay(float dt) {
    // Stays positive in both directions because the score uses it; the sign goes into move. At
    // speed 10, factor 0.75, multiplier 1 and dt 0.02 it is 0.15.
    const float d = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * dt;
    const float move = runFront == 1 ? -d : d;
    for (auto* t : listShowTerrain) t->gameObject()->localPosition.z += move;

    if (runFront >= 1) {
        const TerrainInformation* first = listShowTerrain.front();
        // Tests the far edge: a block of 40 with a margin of 15 goes once its centre reaches -35.
        if (Z(first) <= -0.5f * first->lengthTerrain - destanShowMore) {
            // Retired before the next block is chosen, so that this same instance is free to be
            // laid again at the far end.
            Retire(listShowTerrain.front()->gameObject());
            listShowTerrain.erase(listShowTerrain.begin());
            ++recycledCount;
            AddNewTerrain(true);
        }
    } else if (Z(listShowTerrain.back()) >= -destanShowMore) {
        // While rolling backwards the front of the list is the block farthest ahead. It is given
        // up once the centre of the last one laid reaches -destanShowMore, and the new block goes
        // behind that one.
        Retire(listShowTerrain.front()->gameObject());
        listShowTerrain.erase(listShowTerrain.begin());
        ++recycledCount;
        AddNewTerrain(true);
    }

    if (Modules::gameGuide == "YES" || runFront < 0) return;

    Modules::scorePlayer += pointBySpeed * static_cast<float>(Modules::xPointPlayer) * d;
    const int rounded = static_cast<int>(std::lround(Modules::scorePlayer));
    if (Modules::textScorePlay) Modules::textScorePlay->text = FormatScore(Modules::scorePlayer);
    Modules::AddingMissionsData(Missions::Score, rounded);
    Modules::AddingMissionsData(Missions::Distance, rounded);
    if (Modules::scorePlayer >= static_cast<float>(Modules::surpriseGiftValue) * 2500.0f &&
        !Modules::showingSurpriseGift)
        Modules::showingSurpriseGift = true;
    StepNextScore();
}

// Shows the points still missing and, once the target is reached, moves the panel to the next
// rival. One rival is passed per call, so a score that beats several catches up over later frames.
void TerrainController::StepNextScore() {
    zs::GameObject* panel = Modules::panelHighScoreNow;
    if (!panel || !panel->activeSelf()) return;
    if (Modules::scorePlayer < Modules::totalScoreNow) {
        if (Modules::textHighScore)
            Modules::textHighScore->text = std::to_string(std::lround(Modules::totalScoreNow - Modules::scorePlayer));
        return;
    }
    zs::GameObject* avatarObj = panel->Find("Avatar");
    zs::GameObject* textObj = panel->Find("TextHighScore");
    auto* avatar = avatarObj ? avatarObj->GetComponent<zs::UiImage>() : nullptr;
    auto* text = textObj ? textObj->GetComponent<zs::UiText>() : nullptr;
    // Copied now because the icon may be replaced below, while the effect must still show the
    // rival just passed.
    const std::string picture = avatar ? avatar->icon : std::string();
    auto& scores = Modules::fbHighScore;
    auto& names = Modules::fbNameEnemy;
    auto& avatars = Modules::fbAvatarEnemy;
    const size_t n = std::min({scores.size(), names.size(), avatars.size()});
    if (n > 0) {
        CreateEffectAvatar(picture, text ? text->text : std::string());
        if (n >= 2) {
            // The placeholder goes in before the request, so a picture delivered at once is not
            // overwritten; it stays if there is none to load.
            if (avatar) avatar->icon = Modules::iconAvatarNull;
            LoadImage(avatars[n - 2]);
            if (text) text->text = zs::online::AsciiUpper(names[n - 2]); // other letters stay as they are
            Modules::totalScoreNow = scores[n - 2];
        } else {
            panel->SetActive(false);
        }
        scores.pop_back();
        names.pop_back();
        avatars.pop_back();
    } else {
        CreateEffectAvatar(picture, AllLanguages::playHighScore[static_cast<size_t>(
                                        Localization::SafeLanguageIndex(Modules::indexLanguage))]);
        panel->SetActive(false);
    }
}

void TerrainController::CreateEffectAvatar(const std::string& picture, const std::string& text) {
    const double now = engine().time.time;
    if (now - oldTimeEffect < 0.2) return;
    oldTimeEffect = now;
    if (!effectAvatar) return;
    zs::GameObject* fx = engine().Instantiate(effectAvatar, containEffectAvatar);
    fx->SetActive(true);
    if (auto* a = fx->FindDeep("Avatar"))
        if (auto* img = a->GetComponent<zs::UiImage>()) img->icon = picture;
    if (auto* t = fx->FindDeep("TextHighScore"))
        if (auto* ui = t->GetComponent<zs::UiText>()) ui->text = text;
    // The effect plays once; take the copy away afterwards so passing scores never piles up.
    zs::ObjectHandle handle(fx);
    // The copy may be gone when the timer fires; the handle is checked then, where a raw pointer
    // would dangle.
    Invoke("RemoveEffectAvatar", effectAvatarLife, [handle]() {
        if (auto* o = handle.Get()) o->engine().Destroy(o);
    });
}

void TerrainController::LoadImage(const std::string& url) {
    auto& load = Services::Get().track.loadImage;
    if (!load || url == "Null") return;
    load(url, [](const std::string& picture) {
        zs::GameObject* panel = Modules::panelHighScoreNow;
        if (!panel) return;
        if (auto* a = panel->Find("Avatar"))
            if (auto* img = a->GetComponent<zs::UiImage>()) img->icon = picture;
    });
}

// The result tells whether the name was known, not whether the call succeeded: SetBonusScene gives
// true here even when it laid no road.
bool TerrainController::Call(std::string_view method) {
    if (method == "UpdateSpeedMap") return UpdateSpeedMap(), true;
    if (method == "UpdateSpeedBack") return UpdateSpeedBack(), true;
    if (method == "ResetTerrain") return ResetTerrain(), true;
    if (method == "SetBonusScene") return SetBonusScene(), true;
    return false;
}
