/*
 * Decides whether a pick-up on a track block appears, then spins and reveals it. CallStart runs
 * its checks in order (game state, flight, server lists, random roll) and may swap in a model copy
 * before it sets startNow, which FixedUpdate needs for spinning and revealing. Coins and sky items
 * begin with their children hidden and checkShowItems set; FixedUpdate switches the children on
 * once the item is in range and ahead of the hero. ResetItem clears startNow, and Call reaches
 * CallStart and ResetItem by name.
 */
#include "runner/ItemInformation.h"

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "runner/BarrierController.h"
#include "runner/Effects.h"
#include "runner/ItemLooks.h"

namespace {
bool Flying() { return Modules::useRocket || Modules::useCable; }

// The number a roll must stay below for the item to show. The first run overrides percentShow for
// the listed kinds and leaves mPlayStart untouched, since each branch of the switch returns.
int Threshold(const ItemInformation& it) {
    const bool firstPlay = ItemInformation::isFirstPlay && ItemInformation::isFirstPlay();
    if (firstPlay) {
        switch (it.typeItem) {
        case TypeItems::key: case TypeItems::magnet: case TypeItems::jetpack: case TypeItems::hoverboard:
        case TypeItems::mysteryBox: case TypeItems::hoverbike:
            return 100;
        case TypeItems::hearts: case TypeItems::magicStick: case TypeItems::crown: case TypeItems::campanians:
        case TypeItems::carrots:
            return 50;
        default:
            return it.percentShow;
        }
    }
    // Works once: the first mystery box to get this far uses up the flag and shows at 100, and
    // later boxes go back to their percentShow.
    if (Modules::mPlayStart && it.typeItem == TypeItems::mysteryBox) {
        Modules::mPlayStart = false;
        return 100;
    }
    return it.percentShow;
}
} // namespace

void ItemInformation::CallStart() {
    zs::GameObject* self = gameObject();
    // An item hosts the pooled sparkle when it is revealed: room for it now, not mid-step.
    self->ReserveChildren(self->children().size() + 1);
    if (Modules::gameGuide == "YES") {
        self->SetActive(false);
        return;
    }
    const StatusGame s = Modules::statusGame;
    const bool road = Modules::useBonus;
    // In these states items at or nearer than rangeTakeOff are hidden and farther ones go on to
    // the checks below. Play, and a bonus with useBonus set, have no distance limit.
    if (s == StatusGame::menu || s == StatusGame::start || s == StatusGame::flyScene ||
        (s == StatusGame::bonusEffect && !road)) {
        if (self->position().z <= Modules::rangeTakeOff) {
            self->SetActive(false);
            return;
        }
    } else if (!(s == StatusGame::play || (s == StatusGame::bonusEffect && road))) {
        self->SetActive(false);
        return;
    }
    if (Flying() && !heightItem) {
        self->SetActive(false);
        return;
    }
    if ((typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) ||
        (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty())) {
        self->SetActive(false);
        return;
    }
    const int r = engine().random.Range(0, 100);
    // With a threshold of 30, a roll of 29 shows the item and 30 hides it. Only this exit hands
    // over to objectOther.
    if (r >= Threshold(*this)) {
        self->SetActive(false);
        StartAlternative(objectOther);
        return;
    }
    self->SetActive(true);
    if (typeItem == TypeItems::coin || heightItem) {
        for (auto* ch : self->children()) ch->SetActive(false);
        checkShowItems = true;
    }
    // Server-fed lists: an index outside them hides the item instead of reading past them.
    if (typeItem == TypeItems::missions) {
        const int index = Modules::indexItemMissions;
        if (index < 0 || index >= static_cast<int>(Modules::listMissions.size())) {
            self->SetActive(false);
            return;
        }
        if (zs::GameObject* model = Modules::listMissions[static_cast<size_t>(index)].model) ReplaceMeshShow(model);
    }
    if (typeItem == TypeItems::challenge) {
        // The number of letters collected is the index of the next one wanted: with two collected,
        // index 2 picks the third required letter. When none is left the index reaches the list's
        // size and the item hides.
        indexText = static_cast<int>(Modules::listTextColect.size());
        if (indexText >= static_cast<int>(Modules::listTextRequire.size())) {
            self->SetActive(false);
            return;
        }
        valueText = Modules::listTextRequire[static_cast<size_t>(indexText)];
        // A letter without a model would keep the plain look and could still be taken.
        zs::GameObject* model = nullptr;
        for (const ListChallengeClass& c : Modules::listChallenge)
            if (c.value == valueText) {
                model = c.model;
                break;
            }
        if (!model) {
            self->SetActive(false);
            return;
        }
        ReplaceMeshShow(model);
    }
    pulledByMagnet = false;
    startNow = true;
}

void ItemInformation::ReplaceMeshShow(zs::GameObject* model) {
    if (!model) return;
    // Saved once only, because on later calls meshShow is the previous copy, which is destroyed
    // just below.
    if (!meshOriginal_) meshOriginal_ = meshShow;
    if (zs::GameObject* old = meshCopy_.Get()) engine().Destroy(old);
    zs::GameObject* copy = engine().Instantiate(model, gameObject());
    copy->localPosition = zs::Vec3(0.0f);
    copy->SetActive(true);
    if (meshOriginal_ && meshOriginal_ != copy) meshOriginal_->SetActive(false);
    meshCopy_ = copy;
    meshShow = copy;
}

void ItemInformation::BuildLook() {
    if (lookBuilt_ || !meshShow || meshShow->childCount() > 0) return;
    // Set before the build and whatever it returns, so a kind without a model is not tried again.
    lookBuilt_ = true;
    BuildItemLook(meshShow, typeItem);
}

void ItemInformation::ResetItem() {
    startNow = false;
    if (meshShow) meshShow->localEulerAngles = zs::Vec3(0.0f);
}

void ItemInformation::FixedUpdate(float dt) {
    zs::GameObject* self = gameObject();
    if (startNow && meshShow && meshShow->activeSelf()) meshShow->localEulerAngles.y += speedRotate * dt;
    const float z = self->position().z;
    if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
        self->SetActive(false);
        return;
    }
    if (!startNow || !checkShowItems || pulledByMagnet) return;
    if (!heightItem && Flying()) return;
    // The hero is looked up only for an item already within showing range (most are not).
    if (z > Modules::rangeShowCoin) return;
    const float heroZ = Modules::mainCharacter ? Modules::mainCharacter->position().z : 0.0f;
    // Reveals only while the hero is still behind the item. The effect depends on the setting and
    // on play, but the children come on regardless, and clearing the flag stops a second reveal.
    if (heroZ < z) {
        if (Modules::reducedEffect <= 1 && Modules::statusGame == StatusGame::play) HighItemsController::Coin(self);
        for (auto* ch : self->children()) ch->SetActive(true);
        checkShowItems = false;
    }
}

bool ItemInformation::Call(std::string_view method) {
    if (method == "CallStart") return CallStart(), true;
    if (method == "ResetItem") return ResetItem(), true;
    return false;
}
