// What the hero does with a pick-up: the contact rules by kind, the effect of every kind,
// the flights' entry and exit, the power-ups' ends, the magnet flavour, wings, event
// collectables and challenge letters. Totals granted by a pick-up are saved at once, so a
// crash of the app cannot lose them; the run's coins are banked at game over.
#include <cmath>
#include <functional>

#include "core/state/Services.h"
#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "engine/physics/Physics.h"
#include "runner/CameraController.h"
#include "runner/Effects.h"
#include "runner/HeroController.h"
#include "runner/ItemInformation.h"
#include "runner/ItemSounds.h"
#include "runner/MagnetController.h"
#include "runner/PanelShowUseItem.h"
#include "runner/WingsController.h"

namespace {
const std::string& Icon(int i) {
    static const std::string none;
    return i >= 0 && i < static_cast<int>(Modules::listIconItem.size()) ? Modules::listIconItem[static_cast<size_t>(i)]
                                                                          : none;
}

void PlayRunClip(HeroController& h) {
    if (const ClipList* c = h.RunClipFor(h.typeAniRun))
        h.CallAniNew(*c, h.typeAniRun, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

void ShowXPoint() {
    if (Modules::textXPointPlay) Modules::textXPointPlay->text = "x" + std::to_string(Modules::xPointPlayer);
}

// Slides a counter of the interface to local x over 0.35 s.
void SlideCollectable(zs::Engine& e, zs::GameObject* go, float x, zs::Ease ease, std::function<void()> done) {
    zs::TweenOptions o;
    o.ease = ease;
    o.onComplete = std::move(done);
    if (auto* r = go->GetComponent<zs::UiRect>()) {
        zs::ObjectHandle h = go;
        e.tweens().Value(r->anchoredPosition.x, x, 0.35f, [h](float v) {
            if (zs::GameObject* g = h.Get())
                if (auto* rr = g->GetComponent<zs::UiRect>()) rr->anchoredPosition.x = v;
        }, o);
    } else {
        e.tweens().MoveLocalX(go, x, 0.35f, o);
    }
}

void CapAdd(int& total, int add, int cap) { total = std::min(total + add, cap); }

struct Collectable {
    PromoCodeUnlockStatus status;
    int* total;
    void (*save)();
    zs::GameObject* counter;
    zs::UiText* text;
    int target;
    Missions mission;
};

bool CollectableOf(TypeItems t, Collectable& c) {
    switch (t) {
    case TypeItems::hearts:
        c = {PromoCodeUnlockStatus::Hearts, &Modules::totalHearts, &Modules::SaveHearts, Modules::heart,
             Modules::heartText, Modules::targetHeartsCount, Missions::Hearts};
        return true;
    case TypeItems::campanians:
        c = {PromoCodeUnlockStatus::Campanians, &Modules::totalCampanians, &Modules::SaveCampanians,
             Modules::campanians, Modules::campaniansText, Modules::targetCampaniansCount, Missions::Companions};
        return true;
    case TypeItems::crown:
        c = {PromoCodeUnlockStatus::Crowns, &Modules::totalCrowns, &Modules::SaveCrowns, Modules::crown,
             Modules::crownText, Modules::targetCrownCount, Missions::Crowns};
        return true;
    case TypeItems::magicStick:
        c = {PromoCodeUnlockStatus::MagicSticks, &Modules::totalMagicSticks, &Modules::SaveMagicSticks,
             Modules::magicStick, Modules::magicStickText, Modules::targetMagicStickCount, Missions::MagicSticks};
        return true;
    case TypeItems::carrots:
        c = {PromoCodeUnlockStatus::Carrots, &Modules::totalCarrots, &Modules::SaveCarrots, Modules::carrots,
             Modules::carrotsText, Modules::targetCarrotsCount, Missions::Carrots};
        return true;
    default: return false;
    }
}
} // namespace

// ------------------------------------------------------------------ contact
void HeroController::OnTriggerEnter(zs::Collider* other) {
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play || !other || !other->gameObject()) return;
    zs::GameObject* obj = other->gameObject();
    auto* item = obj->GetComponent<ItemInformation>();
    if (!item) return;
    const TypeItems kind = item->typeItem;
    const zs::Vec3 at = obj->position();
    switch (kind) {
    case TypeItems::trampoline:
    case TypeItems::roadBonus: SetPosition(at); break;
    case TypeItems::balloon:
        item->ResetItem();
        RunFunctionItem(TypeItems::balloon, at.x, false);
        return;
    case TypeItems::challenge:
        valueChallenge = item->valueText;
        indexChallenge = item->indexText;
        break;
    case TypeItems::nextGate:
        if (item->pointFllow) {
            ReturnItemCamera(); // an earlier gate still followed goes home first
            itemCamera = obj;
            itemCameraParent = obj->parent();
            obj->SetParent(nullptr, true); // stays where it is while the block moves on
            if (CameraController* cam = RunCamera()) {
                cam->SetObjectFollow(item->pointFllow);
                cam->timeFollow = 0.5f;
            }
            Invoke("SetBackObjectFollow", 2.0f, [this] { ReturnItemCamera(); });
        }
        return;
    case TypeItems::startTunner: Modules::SetAllowHoverbike(false); return;
    case TypeItems::endTunner: Modules::SetAllowHoverbike(true); return;
    default: break;
    }
    if (kind == TypeItems::coin) {
        if (item->pulledByMagnet || obj->GetComponent<MoveToMagnet>()) return;
        if (obj->childCount() > 0 && !obj->GetChild(0)->activeSelf()) return; // not revealed yet
        HighItemsController::EatCoins(at);
        item->ResetItem();
        obj->SetActive(false);
        RunFunctionItem(TypeItems::coin, at.x, false);
        return;
    }
    HighItemsController::EatItems(at);
    item->ResetItem();
    if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) obj->SetActive(false);
    ItemSounds::PlayPickUp(kind);
    RunFunctionItem(kind, at.x, false);
}

void HeroController::ReturnItemCamera() {
    CancelInvoke("SetBackObjectFollow");
    if (CameraController* cam = RunCamera()) {
        cam->ResetTimeFollow();
        cam->SetObjectFollow(Modules::mainCharacter ? Modules::mainCharacter : gameObject());
    }
    zs::GameObject* gate = itemCamera.Get();
    itemCamera.Reset();
    if (!gate) return;
    // The block is pooled and still lists the gate: hide it and hand it back.
    gate->SetActive(false);
    if (zs::GameObject* block = itemCameraParent.Get()) gate->SetParent(block, true);
    itemCameraParent.Reset();
}

// ------------------------------------------------------------------ effects by kind
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    if (auto& report = Services::Get().report.onPowerup) report(codeItem);
    zs::GameObject* hero = gameObject();
    auto model = [&](bool active, zs::GameObject* tpl, const char* name) {
        if (!active) Modules::SetModelUseItem(hero, codeBody, tpl, name, true);
    };
    switch (codeItem) {
    case TypeItems::coin:
        Modules::coinPlayer += 1;
        if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
        Modules::AddingMissionsData(Missions::Coins, 0);
        break;
    case TypeItems::key:
        Modules::totalKey += 1;
        Modules::SaveKey();
        Modules::AddingMissionsData(Missions::Keys, 0);
        break;
    case TypeItems::sneaker:
        model(Modules::usePower, Modules::itemShoeLeftFront, "ShoeLeftFront");
        model(Modules::usePower, Modules::itemShoeRightFront, "ShoeRightFront");
        model(Modules::usePower, Modules::itemShoeLeftBack, "ShoeLeftBack");
        model(Modules::usePower, Modules::itemShoeRightBack, "ShoeRightBack");
        Modules::usePower = true;
        Modules::SetPanelShowItem(TypeItems::sneaker, Icon(1));
        Modules::AddingMissionsData(Missions::Sneakers, 0);
        break;
    case TypeItems::magnet:
        model(Modules::useMagnet, Modules::itemMagnet, "Magnet");
        Modules::useMagnet = true;
        Modules::SetPanelShowItem(TypeItems::magnet, Icon(2));
        SetAniAddMagnet();
        Modules::AddingMissionsData(Missions::Magnets, 0);
        break;
    case TypeItems::jetpack:
        model(Modules::useRocket, Modules::itemRocket, "Rocket");
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        Modules::useRocket = true;
        Modules::SetPanelShowItem(TypeItems::jetpack, Icon(3));
        CreateEffectItemFly(1.0f);
        SetAniAddRocket();
        JumpHero();
        Modules::AddingMissionsData(Missions::Jetpacks, 0);
        break;
    case TypeItems::trampoline:
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        Modules::useJumper = true;
        CreateEffectItemFly(0.75f);
        SetAniAddJumper();
        JumpHero();
        OnHeroWings();
        break;
    case TypeItems::hoverbike:
        model(Modules::useCable, Modules::itemCable, "Cable");
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        Modules::useCable = true;
        Modules::SetPanelShowItem(TypeItems::hoverbike, Icon(5));
        CreateEffectItemFly(1.0f);
        SetAniAddCable();
        JumpHero();
        OnHeroWings();
        Modules::AddingMissionsData(Missions::HoverBike, 0);
        break;
    case TypeItems::xpoint:
        if (!Modules::useXPoint) {
            Modules::numberXpoint = Modules::xPointPlayer;
            Modules::xPointPlayer += Modules::numberXpoint;
            Modules::ShowPanelEffectAddPoint(Modules::numberXpoint);
            Invoke("UpdateXPoint", 0.3f, [] { ShowXPoint(); });
        }
        Modules::useXPoint = true;
        Modules::SetPanelShowItem(TypeItems::xpoint, Icon(4));
        break;
    case TypeItems::hoverboard:
        CapAdd(Modules::totalSkis, 1, Modules::maxHoverboard);
        Modules::SaveSkis();
        Modules::AddingMissionsData(Missions::HoverBoards, 0);
        break;
    case TypeItems::headStart:
        CapAdd(Modules::totalHeadStart, 1, Modules::maxHeadstart);
        Modules::SaveHeadStart();
        break;
    case TypeItems::scoreBooster:
        if (useBuy) {
            Modules::xPointPlayer += 1;
            Modules::ShowPanelEffectAddPoint(1);
            Invoke("UpdateXPoint", 0.3f, [] { ShowXPoint(); });
        } else {
            CapAdd(Modules::totalScoreBooster, 1, Modules::maxScorebooster);
            Modules::SaveScoreBooster();
        }
        Modules::AddingMissionsData(Missions::XP, 0);
        break;
    case TypeItems::mysteryBox: Modules::totalMysteryBox += 1; break;
    case TypeItems::balloon:
        SetLaneFollowItem(pointXItems);
        // The balloon teleport belongs to the sky flight; it is reached by name.
        Invoke("SetBalloonState", 0.0f, [this] { Call("SetBalloonState"); });
        ZS_LOG_DEBUG("Modules.indexTypeTerrain : %d", Modules::indexTypeTerrain);
        break;
    case TypeItems::missions: {
        Modules::runItemMissions += 1;
        if (Modules::runItemMissions == Modules::totalItemMissions) {
            Modules::newMissions = false;
            Modules::dataMissionsOld = Modules::dataMissionsUse;
            Modules::SaveDataMissionsOld();
            Modules::dataMissionsUse.clear();
            Modules::SaveDataMissions();
            if (Modules::panelMissions) Modules::panelMissions->SetActive(false);
            Modules::BonusMissionsChallenge(Modules::indexBonusMissions, "", Modules::totalBonusMissions, zs::Vec3(0.0f));
        } else if (!Modules::dataMissionsUse.empty()) {
            Modules::UpdateValueMissions();
            if (Modules::panelMissions) Modules::panelMissions->SetActive(true);
        }
        break;
    }
    case TypeItems::challenge: {
        if (indexChallenge != static_cast<int>(Modules::listTextColect.size())) break; // an earlier letter
        Modules::listTextColect.push_back(valueChallenge);
        if (Modules::listTextColect.size() >= Modules::listTextRequire.size()) {
            Modules::newChallenge = false;
            Modules::dataChallengeOld = Modules::dataChallengeUse;
            Modules::SaveDataChallengeOld();
            Modules::dataChallengeUse.clear();
            Modules::SaveDataChallenge();
            if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
            if (Modules::challengeText) Modules::challengeText->gameObject()->SetActive(false);
            Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge,
                                            zs::Vec3(0.0f));
            // The run waits for the pop-up's claim; without a pop-up it never would.
            if (Modules::dailyChallengePopup && Modules::dailyChallengePopup->activeInHierarchy())
                Modules::statusGame = StatusGame::ChallengeEffect;
        } else if (!Modules::dataChallengeUse.empty()) {
            Modules::UpdateValueChallenge();
            if (Modules::panelChallenge) Modules::panelChallenge->SetActive(true);
            Invoke("AudoHideChallenge", 2.0f, [] {
                if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
                if (Modules::challengeText) Modules::challengeText->gameObject()->SetActive(false);
            });
        }
        break;
    }
    case TypeItems::roadBonus:
        SetLaneFollowItem(pointXItems);
        Modules::distanceEnemy = 2;
        Modules::useBonus = true;
        Modules::SetAllowHoverbike(false);
        Modules::statusGame = StatusGame::bonusEffect;
        Modules::runAffterDownBonus = false;
        SetAniAddBonus();
        JumpHero();
        break;
    case TypeItems::boxBonus: {
        if (!Modules::useBonus) break;
        Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
        const int k = engine().random.Range(1, 5);
        static const int amounts[] = {0, 15, 15, 10, 7};
        Modules::BonusMissionsChallenge(k, "", amounts[k], zs::Vec3(0.0f));
        SetDownBonusRoad(2);
        break;
    }
    case TypeItems::hearts:
    case TypeItems::campanians:
    case TypeItems::crown:
    case TypeItems::magicStick:
    case TypeItems::carrots: {
        Collectable c{};
        CollectableOf(codeItem, c);
        Modules::promoCodeUnlockStatus = c.status;
        *c.total += 1;
        c.save();
        Modules::AddingMissionsData(c.mission, 0);
        currentText = c.text;
        collectedCount = *c.total;
        targetCount = c.target;
        if (zs::GameObject* go = c.counter) {
            // The counter slides in, shows the new count and slides out again.
            SlideCollectable(engine(), go, -150.0f, zs::Ease::OutBack, [this] { UpdateCollectableText(); });
            zs::ObjectHandle h = go;
            Invoke("SlideOutCollectable", 0.85f, [this, h] {
                if (zs::GameObject* g = h.Get()) SlideCollectable(engine(), g, -500.0f, zs::Ease::InBack, nullptr);
            });
        } else {
            UpdateCollectableText();
        }
        Modules::CheckPromoCode();
        Invoke("CheckPromoCode", 1.0f, [] {
            if (Modules::showPromoCodePage) Modules::OpenPromoCodePage();
        });
        break;
    }
    case TypeItems::nextGate:
    case TypeItems::startTunner:
    case TypeItems::endTunner: break;
    }
}

void HeroController::SetLaneFollowItem(float pointItems) {
    const float v = std::nearbyint(pointItems); // halves to even
    const int lane = v < -1.0f ? -1 : v > 1.0f ? 1 : 0;
    numberLaneOld = numberLaneNew = lane;
    zs::Vec3 p = Position();
    p.x = moveLeftRight * static_cast<float>(lane);
    SetPosition(p);
    oldPointBefore = p;
}

void HeroController::CreateEffectItemFly(float speedMore) {
    Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
    if (Modules::parSpeedFly)
        if (auto* em = Modules::parSpeedFly->GetComponent<zs::ParticleEmitter>()) em->Play();
    if (myCollider) myCollider->localScale.x = 2.0f * originScaleX;
}

void HeroController::RemoveEffectItemFly() {
    Modules::speedAddMoreUse = 1.0f;
    if (Modules::parSpeedFly)
        if (auto* em = Modules::parSpeedFly->GetComponent<zs::ParticleEmitter>()) em->Stop();
    if (myCollider) myCollider->localScale.x = originScaleX;
}

// ------------------------------------------------------------------ flights
void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    if (zs::GameObject* s = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = s;
    if (Modules::useCable) {
        Modules::useCable = false;
        Modules::RemoveModelUseItem(gameObject(), "Cable");
    }
    if (Modules::useJumper) Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunClip(*this);
}

void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    if (zs::GameObject* s = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = s;
    if (Modules::useRocket) {
        Modules::useRocket = false;
        Modules::RemoveModelUseItem(gameObject(), "Rocket");
    }
    if (Modules::useJumper) Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunClip(*this);
}

void HeroController::SetAniAddJumper() {
    RemoveProgress(TypeItems::jetpack);
    RemoveProgress(TypeItems::hoverbike);
    if (zs::GameObject* s = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = s;
    // Ending the other flights must not take the trampoline's speed-up with them.
    const bool jumper = Modules::useJumper;
    const float speed = Modules::speedAddMoreUse;
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    Modules::useJumper = jumper;
    Modules::speedAddMoreUse = speed;
    if (myCollider) myCollider->localScale.x = 2.0f * originScaleX;
    typeAniRun = TypeAniRun::runJumper;
    CallAniNew(aniRunJumper, TypeAniRun::runJumper, false, 1.0f, 0.0f, -1.0f);
    ResetDown(false, false);
}

void HeroController::SetAniAddBonus() {
    // The panels go without ending their power-ups again: each is ended here, without clips.
    for (auto* p : PanelShowUseItem::Live())
        switch (p->codeItemNow) {
        case TypeItems::hoverboard: case TypeItems::sneaker: case TypeItems::magnet: case TypeItems::xpoint:
        case TypeItems::jetpack: case TypeItems::hoverbike: p->RemovePanel(false); break;
        default: break;
        }
    if (Modules::useSkis) RemoveSkisItem(false);
    if (Modules::usePower) RemovePowerItem();
    if (Modules::useMagnet) RemoveMagnetItem(false);
    if (Modules::useXPoint) RemoveXPointItem();
    if (Modules::useCable) RemoveCableItem(false);
    if (Modules::useRocket) RemoveRocketItem(false);
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1.0f, 0.0f, -1.0f);
}

void HeroController::SetAniRemoveJumperRocketCable() {
    switch (typeAniRun) {
    case TypeAniRun::runRocket:
    case TypeAniRun::runRocketMagnet: CallAniNew(aniFallRocket, TypeAniRun::fallRocket, false, 0.75f, 0.0f, -1.0f); break;
    case TypeAniRun::runJumper: CallAniNew(aniFallJumper, TypeAniRun::fallJumper, false, 0.75f, 0.0f, -1.0f); break;
    case TypeAniRun::runCable:
    case TypeAniRun::runCableMagnet: CallAniNew(aniFallCable, TypeAniRun::fallCable, false, 0.75f, 0.0f, -1.0f); break;
    default: break;
    }
    SetAniAfterFall();
}

// ------------------------------------------------------------------ magnet flavour
void HeroController::SetAniAddMagnet() {
    TypeAniRun next = typeAniRun;
    switch (typeAniRun) {
    case TypeAniRun::runNormal: next = TypeAniRun::runMagnet; break;
    case TypeAniRun::runSkis: next = TypeAniRun::runSkisMagnet; break;
    case TypeAniRun::runRocket: next = TypeAniRun::runRocketMagnet; break;
    case TypeAniRun::runCable: next = TypeAniRun::runCableMagnet; break;
    default: break;
    }
    if (next != typeAniRun) {
        typeAniRun = next;
        PlayRunClip(*this);
    }
    ResetDown(false, false);
}

void HeroController::SetAniRemoveMagnet() {
    TypeAniRun next = typeAniRun;
    switch (typeAniRun) {
    case TypeAniRun::runMagnet: next = TypeAniRun::runNormal; break;
    case TypeAniRun::runSkisMagnet: next = TypeAniRun::runSkis; break;
    case TypeAniRun::runRocketMagnet: next = TypeAniRun::runRocket; break;
    case TypeAniRun::runCableMagnet: next = TypeAniRun::runCable; break;
    default: break;
    }
    if (next != typeAniRun) {
        typeAniRun = next;
        PlayRunClip(*this);
    }
    ResetDown(false, false);
}

// ------------------------------------------------------------------ ends
void HeroController::RemovePowerItem() {
    Modules::usePower = false;
    for (const char* n : {"ShoeLeftFront", "ShoeRightFront", "ShoeLeftBack", "ShoeRightBack"})
        Modules::RemoveModelUseItem(gameObject(), n);
}

void HeroController::RemoveMagnetItem(bool setAni) {
    Modules::useMagnet = false;
    Modules::RemoveModelUseItem(gameObject(), "Magnet");
    if (setAni) SetAniRemoveMagnet();
}

void HeroController::RemoveRocketItem(bool setAni) {
    Modules::useRocket = false;
    Modules::RemoveModelUseItem(gameObject(), "Rocket");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::EndFlightPastItsTimer() {
    if (Modules::statusGame != StatusGame::play) return;
    const bool rocket = Modules::useRocket && !HasItemTimerPanel(TypeItems::jetpack);
    const bool cable = Modules::useCable && !HasItemTimerPanel(TypeItems::hoverbike);
    if (!rocket && !cable) return;
    // Still rising or holding at the top: the jump's own fall ends the flight.
    if (mesStartJump && !doneJumpHero) return;
    // Anything else (a contact, a bounce back, a reset of the jump) has cut the jump short
    // and nothing else would ever end the flight: the hero drops from here.
    mesStartJump = false;
    doneJumpHero = true;
    checkFalling = true;
    SetRigibodyNormal();
    if (rocket) RemoveRocketItem(true);
    if (cable) RemoveCableItem(true);
    ResetCameraFollow();
}

void HeroController::RemoveJumperItem(bool setAni) {
    Modules::useJumper = false;
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
    CallWingsLongJumpAni();
}

void HeroController::RemoveCableItem(bool setAni) {
    CallWingsLongJumpAni();
    Modules::useCable = false;
    Modules::RemoveModelUseItem(gameObject(), "Cable");
    if (setAni) SetAniRemoveJumperRocketCable();
    RemoveEffectItemFly();
}

void HeroController::RemoveXPointItem() {
    if (!Modules::useXPoint) return;
    Modules::xPointPlayer -= Modules::numberXpoint;
    ShowXPoint();
    Modules::useXPoint = false;
}

void HeroController::RemoveProgress(TypeItems codeItem) {
    for (auto* p : PanelShowUseItem::Live())
        if (p->codeItemNow == codeItem) p->RemovePanel(true);
}

void HeroController::ResetItemUse() {
    zs::GameObject* hero = Modules::mainCharacter ? Modules::mainCharacter : gameObject();
    for (const char* n : {"Skis", "ShoeLeftFront", "ShoeRightFront", "ShoeLeftBack", "ShoeRightBack", "Magnet",
                          "Rocket", "Parasol", "Cable"})
        Modules::RemoveModelUseItem(hero, n);
    if (Modules::useXPoint) {
        Modules::xPointPlayer -= Modules::numberXpoint;
        ShowXPoint();
    }
}

void HeroController::UpdateCollectableText() {
    if (!currentText) return;
    currentText->text = std::to_string(collectedCount) + " / " + std::to_string(targetCount);
    engine().tweens().PunchScale(currentText->gameObject(), zs::Vec3(0.1f, 0.1f, 0.0f), 0.3f,
                                 zs::TweenOptions{zs::Ease::InOutBack, 0.0f, false, {}});
}

void HeroController::ResetCollectablesPosition() {
    if (Modules::heart) Modules::heart->localPosition = resetPos;
}

// ------------------------------------------------------------------ wings
void HeroController::OnHeroWings() {
    if (!myWings) return;
    CancelInvoke("RemoveWings");
    myWings->SetActive(true);
    auto* wings = myWings->GetComponent<WingsController>();
    if (!wings) wings = myWings->AddComponent<WingsController>();
    wings->PlayLongJump();
    Invoke("CallWingsFlyAni", 1.25f, [this] {
        if (myWings)
            if (auto* w = myWings->GetComponent<WingsController>()) w->PlayFly();
    });
}

void HeroController::CallWingsLongJumpAni() {
    if (!myWings) return;
    CancelInvoke("CallWingsFlyAni");
    if (auto* w = myWings->GetComponent<WingsController>()) w->PlayLongJump();
    Invoke("RemoveWings", 1.25f, [this] {
        if (myWings) myWings->SetActive(false);
    });
}

