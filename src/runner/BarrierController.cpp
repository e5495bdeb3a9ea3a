/*
 * Decides whether an obstacle or its alternative occupies a slot, then moves the shown obstacle
 * along z and gives its horn one chance. CallStart sets startNow only on the branch that shows the
 * obstacle, and FixedUpdate does nothing until that flag is set and the game is in play.
 * StartAlternative can enter another barrier's CallStart, so one slot may pass through several
 * barriers, each making its own draw.
 */
#include "runner/BarrierController.h"

#include <cmath>

#include "core/state/Modules.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "runner/ItemInformation.h"

namespace {
bool Flying() { return Modules::useRocket || Modules::useCable; }
} // namespace

void StartAlternative(zs::GameObject* other) {
    if (!other) return;
    // Activation comes first so that CallStart has the last word and may hide the object again.
    other->SetActive(true);
    if (auto* b = other->GetComponent<BarrierController>()) {
        b->CallStart();
    } else if (auto* it = other->GetComponent<ItemInformation>()) {
        it->CallStart();
    } else {
        for (auto* ch : other->children()) {
            ch->SetActive(true);
            if (auto* item = ch->GetComponent<ItemInformation>()) item->CallStart();
        }
    }
}

void BarrierController::CallStart() {
    zs::GameObject* self = gameObject();
    if (Modules::gameGuide == "YES") {
        self->SetActive(false);
        return;
    }
    const StatusGame s = Modules::statusGame;
    if (s != StatusGame::play) {
        // Outside play only these states may still show an obstacle; any other hides the slot
        // without trying the alternative.
        const bool nearCheck = s == StatusGame::flyScene || s == StatusGame::menu || s == StatusGame::start ||
                               (s == StatusGame::bonusEffect && !Modules::useBonus);
        if (!nearCheck) {
            self->SetActive(false);
            return;
        }
        // Too close to the hero to appear out of nowhere.
        if (self->position().z - lengthBarrier * 0.5f <= Modules::rangeTakeOff) {
            self->SetActive(false);
            return;
        }
    }
    if (Flying() && lengthBarrier <= 3.0f) {
        self->SetActive(false);
        return;
    }
    const int r = engine().random.Range(0, 100);
    // With percentShow at 30, draws 0 to 29 show the obstacle and 30 upward hand the slot to
    // objectOther.
    if (r < percentShow) {
        self->SetActive(true);
        if (listLights) listLights->SetActive(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    startNow = false;
    StartAlternative(objectOther);
    self->SetActive(false);
}

void BarrierController::FixedUpdate(float /*dt*/) {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    zs::GameObject* self = gameObject();
    const float nearEnd = self->position().z - lengthBarrier * 0.5f;
    if (nearEnd <= Modules::rangeRunObj) self->localPosition.z += speedMove * Modules::speedGame;
    // For a length of 10, rangeHireBack of 5 and no farMoreHide, the limit is -15, reached when
    // the centre is at z -10.
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        self->SetActive(false);
        return;
    }
    if (statusPlay) return; // its horn has had its chance
    const zs::Vec3 p = self->position();
    if (p.z <= distancePlay) {
        // Set before the distance and chance tests, so failing either one uses up the try until
        // the next CallStart.
        statusPlay = true;
        const zs::Vec3 hero = Modules::mainCharacter ? Modules::mainCharacter->position() : zs::Vec3(0.0f);
        if (std::abs(hero.y - p.y) < 7.0f && std::abs(hero.x - p.x) < 5.0f &&
            engine().random.Range(0, 100) < percentPlay) {
            if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
            if (listLights) listLights->SetActive(false);
        }
    }
}

bool BarrierController::Call(std::string_view method) {
    if (method == "CallStart") return CallStart(), true;
    if (method == "ResetBarrier") return ResetBarrier(), true;
    return false;
}
