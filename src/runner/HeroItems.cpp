// What the hero does with a pick-up: the contact rules by kind, the effect of every kind,
// the flights' entry, the start of a board ride, what the timer panels end, the magnet
// flavour, wings, event collectables and challenge letters (the ends themselves are in
// HeroItemsEnd.cpp). Totals granted by a pick-up are saved at once, so a crash of the app
// cannot lose them; the run's coins are banked at game over.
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
#include "runner/ItemModels.h"
#include "runner/ItemSounds.h"
#include "runner/MagnetController.h"
#include "runner/PanelShowUseItem.h"
#include "runner/PowerUps.h"
#include "runner/WingsController.h"

namespace {
// Returns a reference, so an index outside the list yields the static empty string, which outlives
// the call. With five icons, index 4 gives the last one, while 5 and -1 give the empty string.
const std::string& Icon(int i) {
    static const std::string none;
    return i >= 0 && i < static_cast<int>(Modules::listIconItem.size()) ? Modules::listIconItem[static_cast<size_t>(i)]
                                                                          : none;
}

// Slides a counter of the interface to local x over 0.35 s.
void SlideCollectable(zs::Engine& e, zs::GameObject* go, float x, zs::Ease ease, std::function<void()> done) {
    zs::TweenOptions o;
    o.ease = ease;
    o.onComplete = std::move(done);
    if (auto* r = go->GetComponent<zs::UiRect>()) {
        // The tween runs on after this function returns, so it holds a handle and looks the object
        // and its rect up again at every step. A counter that has gone in the meantime is skipped,
        // not written to.
        zs::ObjectHandle h = go;
        e.tweens().Value(r->anchoredPosition.x, x, 0.35f, [h](float v) {
            if (zs::GameObject* g = h.Get())
                if (auto* rr = g->GetComponent<zs::UiRect>()) rr->anchoredPosition.x = v;
        }, o);
    } else {
        // A counter without a UiRect has no anchored position, so its transform is moved instead,
        // with the same length, easing and completion callback.
        e.tweens().MoveLocalX(go, x, 0.35f, o);
    }
}

// The cap applies to the result: with a cap of 5, a total of 4 becomes 5 and a total of 5 stays 5.
// A total already above the cap comes down to it.
void CapAdd(int& total, int add, int cap) { total = std::min(total + add, cap); }

// What tells one event collectable from another, so that GrantCollectable can serve them all. The
// total and its save function are held as pointers because the grant changes the stored value
// itself, not a copy. The record is filled anew for each pick-up, so counter, text and target are
// those of that moment.
struct Collectable {
    PromoCodeUnlockStatus status;
    int* total;
    void (*save)();
    zs::GameObject* counter;
    zs::UiText* text;
    int target;
    Missions mission;
};

// Fills c for the five event collectables and returns true; for other kinds it returns false and
// leaves c as the caller passed it.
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
    // Contacts count only while the run is in play. During StatusGame::bonusEffect or
    // ChallengeEffect, and after a crash, touching an item therefore has no effect and the item
    // stays as it was.
    if (onlyShowMenu > 0 || Modules::statusGame != StatusGame::play || !other || !other->gameObject()) return;
    zs::GameObject* obj = other->gameObject();
    auto* item = obj->GetComponent<ItemInformation>();
    if (!item) return;
    const TypeItems kind = item->typeItem;
    // The position is copied before the item is reset or hidden, so the effects and the lane
    // choice below work from the point of contact.
    const zs::Vec3 at = obj->position();
    switch (kind) {
    // The hero is moved onto the item before its flight starts. These two kinds then go on through
    // the common path below, but their objects stay visible.
    case TypeItems::trampoline:
    case TypeItems::roadBonus: SetPosition(at); break;
    // The balloon skips the common path: it gets no eating effect, no pick-up sound and no hiding
    // here, only the reset and its own function.
    case TypeItems::balloon:
        item->ResetItem();
        RunFunctionItem(TypeItems::balloon, at.x, false);
        return;
    case TypeItems::challenge:
        // PickUp does not carry the item, so the letter and its index are left in members for
        // GrantChallengeLetter, which RunFunctionItem reaches further down. They must be set
        // before that call.
        valueChallenge = item->valueText;
        indexChallenge = item->indexText;
        break;
    case TypeItems::nextGate:
        if (item->pointFllow) {
            ReturnItemCamera(); // an earlier gate still followed goes home first
            itemCamera = obj;
            // The parent has to be noted before the next line detaches the gate, otherwise
            // ReturnItemCamera could not hand it back to its block.
            itemCameraParent = obj->parent();
            obj->SetParent(nullptr, true); // stays where it is while the block moves on
            if (CameraController* cam = RunCamera()) {
                cam->SetObjectFollow(item->pointFllow);
                cam->timeFollow = 0.5f;
            }
            // The timer carries the name that ReturnItemCamera cancels, so an earlier return, by a
            // crash or a further gate, also removes this pending one.
            Invoke("SetBackObjectFollow", 2.0f, [this] { ReturnItemCamera(); });
        }
        return;
    // The two tunnel markers switch the hoverbike off on entry and on again at the exit. They
    // return before the item is reset or hidden.
    case TypeItems::startTunner: Modules::SetAllowHoverbike(false); return;
    case TypeItems::endTunner: Modules::SetAllowHoverbike(true); return;
    default: break;
    }
    // Coins have their own short path: HighItemsController::EatCoins instead of EatItems, and no
    // call to ItemSounds::PlayPickUp.
    if (kind == TypeItems::coin) {
        // A coin already on its way to the magnet is ignored, so this contact neither counts nor
        // hides it.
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
    // Trampoline and bonus road objects stay in view, since the hero takes off from them; the
    // other kinds that get this far vanish on contact.
    if (kind != TypeItems::trampoline && kind != TypeItems::roadBonus) obj->SetActive(false);
    ItemSounds::PlayPickUp(kind);
    RunFunctionItem(kind, at.x, false);
}

void HeroController::ReturnItemCamera() {
    // The cancel comes first because the return may happen before the two seconds are up. If a
    // second gate is met 1.5 s after the first, the first gate's timer would otherwise pull the
    // camera away from the second after only 0.5 s.
    CancelInvoke("SetBackObjectFollow");
    if (CameraController* cam = RunCamera()) {
        cam->ResetTimeFollow();
        cam->SetObjectFollow(Modules::mainCharacter ? Modules::mainCharacter : gameObject());
    }
    // The handle is emptied before the gate is handled, so a repeated call only points the camera
    // at the hero again and leaves the gate alone. That makes the call harmless when no gate is
    // followed.
    zs::GameObject* gate = itemCamera.Get();
    itemCamera.Reset();
    if (!gate) return;
    // The block is pooled and still lists the gate: hide it and hand it back.
    gate->SetActive(false);
    // If the block no longer exists, the gate stays hidden and without a parent.
    if (zs::GameObject* block = itemCameraParent.Get()) gate->SetParent(block, true);
    itemCameraParent.Reset();
}

// ------------------------------------------------------------------ effects by kind
namespace {
// The rules that differ from kind to kind; the rest is the record.
void GrantCoin(HeroController&, const PickUp&) {
    Modules::coinPlayer += 1;
    if (Modules::textCoinPlay) Modules::textCoinPlay->text = std::to_string(Modules::coinPlayer);
}

void GrantKey(HeroController&, const PickUp&) {
    Modules::totalKey += 1;
    Modules::SaveKey();
}

void GrantHoverboard(HeroController&, const PickUp&) {
    CapAdd(Modules::totalSkis, 1, Modules::maxHoverboard);
    Modules::SaveSkis();
}

void GrantHeadStart(HeroController&, const PickUp&) {
    CapAdd(Modules::totalHeadStart, 1, Modules::maxHeadstart);
    Modules::SaveHeadStart();
}

void GrantMysteryBox(HeroController&, const PickUp&) { Modules::totalMysteryBox += 1; }

// The multiplier doubles once; a second one while it lasts only restarts its timer.
void GrantXPoint(HeroController& h, const PickUp& p) {
    // wasActive is the flag as it stood before this pick-up. Without this test a second multiplier
    // would double the already doubled value.
    if (p.wasActive) return;
    // The amount added is kept apart from the multiplier itself. From 3, numberXpoint becomes 3
    // and the multiplier 6; a score booster bought meanwhile makes it 7, yet numberXpoint still
    // says 3, the share that belongs to this power-up.
    Modules::numberXpoint = Modules::xPointPlayer;
    Modules::xPointPlayer += Modules::numberXpoint;
    Modules::ShowPanelEffectAddPoint(Modules::numberXpoint);
    h.Invoke("UpdateXPoint", 0.3f, [] { HeroController::ShowXPoint(); });
}

// Bought in the run it adds one to the multiplier at once; picked up it is kept for later.
void GrantScoreBooster(HeroController& h, const PickUp& p) {
    if (p.useBuy) {
        Modules::xPointPlayer += 1;
        Modules::ShowPanelEffectAddPoint(1);
        h.Invoke("UpdateXPoint", 0.3f, [] { HeroController::ShowXPoint(); });
    } else {
        CapAdd(Modules::totalScoreBooster, 1, Modules::maxScorebooster);
        Modules::SaveScoreBooster();
    }
}

void GrantMissionItem(HeroController&, const PickUp&) {
    Modules::runItemMissions += 1;
    // Completion is tested by equality, so the bonus is paid on the one item that reaches the
    // total. After that dataMissionsUse is empty, and a further item raises the counter but
    // neither pays again nor shows the panel.
    if (Modules::runItemMissions == Modules::totalItemMissions) {
        Modules::newMissions = false;
        // The finished mission is copied and saved as the old one before the current data is
        // cleared; the other way round, the copy would be empty.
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
}

void GrantChallengeLetter(HeroController& h, const PickUp&) {
    // Letters are taken strictly in order: the index must equal the number already collected. With
    // two letters in hand only index 2 is accepted, and both a repeated letter and one further on
    // are ignored.
    if (h.indexChallenge != static_cast<int>(Modules::listTextColect.size())) return; // an earlier letter
    Modules::listTextColect.push_back(h.valueChallenge);
    if (Modules::listTextColect.size() >= Modules::listTextRequire.size()) {
        Modules::newChallenge = false;
        // As with the missions, the finished challenge must be copied before its data is cleared.
        Modules::dataChallengeOld = Modules::dataChallengeUse;
        Modules::SaveDataChallengeOld();
        Modules::dataChallengeUse.clear();
        Modules::SaveDataChallenge();
        if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
        if (Modules::challengeText) Modules::challengeText->gameObject()->SetActive(false);
        Modules::BonusMissionsChallenge(Modules::indexBonusChallenge, "", Modules::totalBonusChallenge, zs::Vec3(0.0f));
        // The run waits for the pop-up's claim; without a pop-up it never would.
        if (Modules::dailyChallengePopup && Modules::dailyChallengePopup->activeInHierarchy())
            Modules::statusGame = StatusGame::ChallengeEffect;
    } else if (!Modules::dataChallengeUse.empty()) {
        Modules::UpdateValueChallenge();
        if (Modules::panelChallenge) Modules::panelChallenge->SetActive(true);
        // The panel shows for two seconds after each letter. A crash cancels this timer along with
        // the others, which is why ColliderWithBarrier hides the panel and the text itself.
        h.Invoke("AudoHideChallenge", 2.0f, [] {
            if (Modules::panelChallenge) Modules::panelChallenge->SetActive(false);
            if (Modules::challengeText) Modules::challengeText->gameObject()->SetActive(false);
        });
    }
}

// A reward box of the bonus road: one of four rewards, then the road falls away.
void GrantBonusBox(HeroController& h, const PickUp&) {
    if (!Modules::useBonus) return;
    Modules::PlayAudioClipFree(Modules::audioEatBonusBox, false);
    // The upper bound is exclusive, so k runs from 1 to 4 and entry 0 of the amounts is only
    // padding. A k of 4, for example, grants reward 4 with amount 7. A new reward needs both a new
    // entry and a higher bound.
    const int k = h.engine().random.Range(1, 5);
    static const int amounts[] = {0, 15, 15, 10, 7};
    Modules::BonusMissionsChallenge(k, "", amounts[k], zs::Vec3(0.0f));
    h.SetDownBonusRoad(2);
}

// Event collectables: count, save, slide the counter in and out, and check the promo code.
void GrantCollectable(HeroController& h, TypeItems type) {
    Collectable c{};
    // The result is not tested: this is used only with the five kinds that CollectableOf knows.
    // For another kind c.total would stay null and the increment below would dereference it.
    CollectableOf(type, c);
    Modules::promoCodeUnlockStatus = c.status;
    *c.total += 1;
    c.save();
    Modules::AddingMissionsData(c.mission, 0);
    // The text is written only when the slide ends, so what it needs is kept in members. If a
    // second item is collected during the slide, both updates show the newer count.
    h.currentText = c.text;
    h.collectedCount = *c.total;
    h.targetCount = c.target;
    if (zs::GameObject* go = c.counter) {
        // The counter slides in, shows the new count and slides out again.
        HeroController* hp = &h;
        // The slide in takes 0.35 s and then writes the new count. The slide out starts at 0.85 s,
        // so the count can be read for about half a second, and the counter is gone after 1.2 s.
        SlideCollectable(h.engine(), go, -150.0f, zs::Ease::OutBack, [hp] { hp->UpdateCollectableText(); });
        zs::ObjectHandle handle = go;
        h.Invoke("SlideOutCollectable", 0.85f, [hp, handle] {
            if (zs::GameObject* g = handle.Get()) SlideCollectable(hp->engine(), g, -500.0f, zs::Ease::InBack, nullptr);
        });
    } else {
        // Without a counter there is no slide to wait for, so the text is updated at once.
        h.UpdateCollectableText();
    }
    Modules::CheckPromoCode();
    // The flag is read when the timer fires, not now. By then the slide out has begun, and the
    // page opens only if showPromoCodePage is set at that moment.
    h.Invoke("CheckPromoCode", 1.0f, [] {
        if (Modules::showPromoCodePage) Modules::OpenPromoCodePage();
    });
}
// A record's grant function receives no item kind, so the kind is fixed as a template argument and
// each collectable gets a function of its own.
template <TypeItems T>
void GrantCollectableOf(HeroController& h, const PickUp&) { GrantCollectable(h, T); }

void StartMagnet(HeroController& h, const PickUp&) { h.SetAniAddMagnet(); }

void StartJetpack(HeroController& h, const PickUp&) {
    h.CreateEffectItemFly(1.0f);
    h.SetAniAddRocket();
    h.JumpHero();
}

void StartTrampoline(HeroController& h, const PickUp&) {
    // The speed must be set before SetAniAddJumper, which saves it, ends the other flights and
    // puts it back. The trampoline gets three quarters of the flight speed: a speedAddUseRocket of
    // 4 would give 3.
    h.CreateEffectItemFly(0.75f);
    h.SetAniAddJumper();
    h.JumpHero();
    h.OnHeroWings();
}

void StartHoverbike(HeroController& h, const PickUp&) {
    h.CreateEffectItemFly(1.0f);
    h.SetAniAddCable();
    h.JumpHero();
    h.OnHeroWings();
}

void StartBalloon(HeroController& h, const PickUp&) { h.SetBalloonState(); }

void StartRoadBonus(HeroController& h, const PickUp&) {
    Modules::SetAllowHoverbike(false);
    // Leaving StatusGame::play makes OnTriggerEnter ignore items and UseSkis refuse a board while
    // the hero is on the way to the bonus road.
    Modules::statusGame = StatusGame::bonusEffect;
    Modules::runAffterDownBonus = false;
    h.SetAniAddBonus();
    h.JumpHero();
}

// Records store the mission as a plain int, so that -1 can stand for no mission.
constexpr int M(Missions m) { return static_cast<int>(m); }
using D = PowerUpDuration;

// One record per kind that has an effect, built on first use and kept for good, so pointers into
// it stay valid. A null flag means no lasting state, icon -1 means RunFunctionItem opens no panel,
// and a null function means nothing extra happens at that stage. Jetpack and hoverbike have no end
// of their own because their panels end them through FlightPanelGone. A new kind needs a record
// here, or RunFunctionItem stops right after the report.
const std::vector<PowerUpRecord>& PowerUps() {
    static const std::vector<PowerUpRecord> table = {
        {TypeItems::coin, nullptr, {}, -1, D::Instant, M(Missions::Coins), GrantCoin},
        {TypeItems::key, nullptr, {}, -1, D::Instant, M(Missions::Keys), GrantKey},
        {TypeItems::sneaker, &Modules::usePower,
         {{&Modules::itemShoeLeftFront, "ShoeLeftFront"}, {&Modules::itemShoeRightFront, "ShoeRightFront"},
          {&Modules::itemShoeLeftBack, "ShoeLeftBack"}, {&Modules::itemShoeRightBack, "ShoeRightBack"}},
         1, D::Timer, M(Missions::Sneakers), nullptr, nullptr, [](HeroController& h) { h.RemovePowerItem(); }},
        {TypeItems::magnet, &Modules::useMagnet, {{&Modules::itemMagnet, "Magnet"}}, 2, D::Timer,
         M(Missions::Magnets), nullptr, StartMagnet, [](HeroController& h) { h.RemoveMagnetItem(true); }},
        {TypeItems::jetpack, &Modules::useRocket, {{&Modules::itemRocket, "Rocket"}}, 3, D::TimedFlight,
         M(Missions::Jetpacks), nullptr, StartJetpack},
        {TypeItems::trampoline, &Modules::useJumper, {}, -1, D::Flight, -1, nullptr, StartTrampoline},
        {TypeItems::hoverbike, &Modules::useCable, {{&Modules::itemCable, "Cable"}}, 5, D::TimedFlight,
         M(Missions::HoverBike), nullptr, StartHoverbike},
        {TypeItems::xpoint, &Modules::useXPoint, {}, 4, D::Timer, -1, GrantXPoint, nullptr,
         [](HeroController& h) { h.RemoveXPointItem(); }},
        // A board picked up goes to the stock; its timer panel (icon 0) is the ride's (UseSkis).
        {TypeItems::hoverboard, nullptr, {}, -1, D::Instant, M(Missions::HoverBoards), GrantHoverboard, nullptr,
         [](HeroController& h) { h.RemoveSkisItem(true); }},
        {TypeItems::headStart, nullptr, {}, -1, D::Instant, -1, GrantHeadStart},
        {TypeItems::scoreBooster, nullptr, {}, -1, D::Instant, M(Missions::XP), GrantScoreBooster},
        {TypeItems::mysteryBox, nullptr, {}, -1, D::Instant, -1, GrantMysteryBox},
        {TypeItems::balloon, nullptr, {}, -1, D::Sky, -1, nullptr, StartBalloon},
        {TypeItems::missions, nullptr, {}, -1, D::Instant, -1, GrantMissionItem},
        {TypeItems::challenge, nullptr, {}, -1, D::Instant, -1, GrantChallengeLetter},
        {TypeItems::roadBonus, &Modules::useBonus, {}, -1, D::Flight, -1, nullptr, StartRoadBonus},
        {TypeItems::boxBonus, nullptr, {}, -1, D::Instant, -1, GrantBonusBox},
        {TypeItems::hearts, nullptr, {}, -1, D::Instant, -1, GrantCollectableOf<TypeItems::hearts>},
        {TypeItems::campanians, nullptr, {}, -1, D::Instant, -1, GrantCollectableOf<TypeItems::campanians>},
        {TypeItems::crown, nullptr, {}, -1, D::Instant, -1, GrantCollectableOf<TypeItems::crown>},
        {TypeItems::magicStick, nullptr, {}, -1, D::Instant, -1, GrantCollectableOf<TypeItems::magicStick>},
        {TypeItems::carrots, nullptr, {}, -1, D::Instant, -1, GrantCollectableOf<TypeItems::carrots>},
    };
    return table;
}

// The hero is looked up when a panel closes rather than remembered when it opens, so a panel that
// outlives its hero finds the current one or none.
HeroController* RunHero() {
    return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>() : nullptr;
}

// What the power-ups' timer panels do as they go, on the run's hero as it is then: the
// record's end, and a flight cut short ended by its timer.
void EndWithPanel(TypeItems type) {
    if (HeroController* hero = RunHero())
        if (const PowerUpRecord* rec = FindPowerUp(type))
            if (rec->end) rec->end(*hero);
}
void FlightPanelGone(TypeItems) {
    if (HeroController* hero = RunHero()) hero->EndFlightPastItsTimer();
}
constexpr ItemTimerEnds kPanelEnds{EndWithPanel, FlightPanelGone};
} // namespace

// A linear search that returns null for kinds without a record, such as gates and tunnel markers;
// callers must test for that.
const PowerUpRecord* FindPowerUp(TypeItems type) {
    for (const auto& r : PowerUps())
        if (r.type == type) return &r;
    return nullptr;
}

// Applies one pick-up in a fixed order: the old flag is read, models are attached, the lane is
// set, then come grant, flag, panel, start and mission. Grants therefore see the state before the
// pick-up through wasActive, while start functions find the flag already on. SetAniAddJumper
// depends on that, since it saves useJumper and restores it.
void HeroController::RunFunctionItem(TypeItems codeItem, float pointXItems, bool useBuy) {
    if (auto& report = Services::Get().report.onPowerup) report(codeItem);
    const PowerUpRecord* rec = FindPowerUp(codeItem);
    if (!rec) return; // gates and tunnel ends are markers only
    // The flag must be read here, before it is raised below; read later, it would be true for
    // every flagged kind and the multiplier would never double.
    const PickUp pick{pointXItems, useBuy, rec->flag && *rec->flag};
    if (!pick.wasActive)
        for (const auto& m : rec->models) Modules::SetModelUseItem(gameObject(), codeBody, *m.item, m.name, true);
    const D d = rec->duration;
    // All three flight kinds start from the middle of a lane, but the balloon, being D::Sky, does
    // not push the chaser back as the other two do.
    if (d == D::TimedFlight || d == D::Flight || d == D::Sky) SetLaneFollowItem(pointXItems);
    if (d == D::TimedFlight || d == D::Flight) Modules::distanceEnemy = 2;
    if (rec->grant) rec->grant(*this, pick);
    if (rec->flag) *rec->flag = true;
    if (rec->icon >= 0) Modules::SetPanelShowItem(codeItem, Icon(rec->icon), kPanelEnds);
    if (rec->start) rec->start(*this, pick);
    if (rec->mission >= 0) Modules::AddingMissionsData(static_cast<Missions>(rec->mission), 0);
}

// Picks a lane from the item's x. After rounding, only values beyond 1 or -1 count as a side lane:
// 1.4 rounds to 1 and gives the middle, 1.6 rounds to 2 and gives lane 1. The tie -1.5 rounds to
// -2 and gives lane -1.
void HeroController::SetLaneFollowItem(float pointItems) {
    const float v = std::nearbyint(pointItems); // halves to even
    const int lane = v < -1.0f ? -1 : v > 1.0f ? 1 : 0;
    // Old and new lane are set together so that no lane change is left half done when the hero is
    // placed at the lane's x.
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
    // The width is computed from the original scale, not the current one, so a second flight taken
    // during the first does not double it again.
    if (myCollider) myCollider->localScale.x = 2.0f * originScaleX;
}

// ------------------------------------------------------------------ flights
void HeroController::SetAniAddRocket() {
    RemoveProgress(TypeItems::hoverbike);
    // The board is only hidden, and useSkis stays on. The handle is kept so that the same model
    // can be found again later; it is replaced only when there was a board to hide.
    if (zs::GameObject* s = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = s;
    if (Modules::useCable) {
        // The hoverbike is dropped by clearing its flag and model directly, not through
        // RemoveCableItem, so that the speed CreateEffectItemFly has just set for the jetpack is
        // kept.
        Modules::useCable = false;
        Modules::RemoveModelUseItem(gameObject(), "Cable");
    }
    if (Modules::useJumper) Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runRocketMagnet : TypeAniRun::runRocket;
    PlayRunClip();
}

// The mirror of SetAniAddRocket: the hoverbike takes over from a jetpack or trampoline, and the
// same care for the speed applies. A change to one usually belongs in the other too.
void HeroController::SetAniAddCable() {
    RemoveProgress(TypeItems::jetpack);
    if (zs::GameObject* s = Modules::HideModelUseItem(gameObject(), "Skis")) skisHide = s;
    if (Modules::useRocket) {
        Modules::useRocket = false;
        Modules::RemoveModelUseItem(gameObject(), "Rocket");
    }
    if (Modules::useJumper) Modules::useJumper = false;
    typeAniRun = Modules::useMagnet ? TypeAniRun::runCableMagnet : TypeAniRun::runCable;
    PlayRunClip();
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
    // Widened again once the other flights have ended. CreateEffectItemFly has already done it,
    // but the value comes from the original scale, so setting it twice is harmless.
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
    // The running kind goes back to plain although the clip played is runBonus, because board,
    // magnet and flights have all been ended above. A later magnet or board then starts from
    // runNormal.
    typeAniRun = TypeAniRun::runNormal;
    CallAniNew(aniRunBonus, TypeAniRun::runBonus, false, 1.0f, 0.0f, -1.0f);
}

// ------------------------------------------------------------------ magnet flavour
void HeroController::SetAniAddMagnet() {
    // Maps the current run to its magnet variant. A kind without one, such as runJumper, and a
    // kind that already has the magnet stay as they are, so a second magnet does not restart the
    // clip.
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
        PlayRunClip();
    }
    ResetDown(false, false);
}

void HeroController::UpdateCollectableText() {
    if (!currentText) return;
    // Reads, for example, 7 / 20, followed by a short punch of a tenth of the size.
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
    // A removal still pending from an earlier flight would otherwise take the wings away in the
    // middle of this one.
    CancelInvoke("RemoveWings");
    myWings->SetActive(true);
    auto* wings = myWings->GetComponent<WingsController>();
    if (!wings) wings = myWings->AddComponent<WingsController>();
    wings->PlayLongJump();
    // The long jump animation gets 1.25 s before the flying one follows. Wings and controller are
    // looked up again then, as either may have gone.
    Invoke("CallWingsFlyAni", 1.25f, [this] {
        if (myWings)
            if (auto* w = myWings->GetComponent<WingsController>()) w->PlayFly();
    });
}

// ------------------------------------------------------------------ the board ride
// The start of a ride on one board of the stock (its end and clips: HeroSkis.cpp).
void HeroController::UseSkis() {
    // A ride starts only in normal play, off the bonus road, outside the guide, when the current
    // animation allows it and with at least one board in stock. Nothing has been changed before
    // this test, so a refusal costs no board.
    if (Modules::statusGame != StatusGame::play || Modules::useBonus || !CheckAniAllowSkis() || Modules::totalSkis < 1 ||
        Modules::gameGuide == "YES")
        return;
    Modules::PlayAudioClipFree(Modules::audioUpSkis, false);
    // The panel shows the boards left after this one, so it opens before the count drops.
    Modules::SetPanelShowItem(TypeItems::hoverboard,
                              Modules::listIconItem.empty() ? std::string("hoverboard") : Modules::listIconItem[0],
                              kPanelEnds);
    Modules::useSkis = true;
    Modules::totalSkis -= 1;
    Modules::SaveSkis();
    // The hero's own board model comes first, the shared one is the fallback. The handle is kept
    // so the board can be found later.
    skisNow = Modules::SetModelUseItem(gameObject(), codeBody, mySkis ? mySkis : Modules::itemSkis, "Skis", true);
    if (zs::GameObject* board = skisNow.Get())
        if (auto* skin = board->GetComponent<ChangeMeshHoverboard>()) skin->Apply();
    // The ride's running kind is set before any clip plays, while the call clip below is passed as
    // callSkis, so typeAniRun already names the run that belongs after it. A magnet in use is kept
    // in the choice.
    if (typeAniRun == TypeAniRun::runNormal) typeAniRun = TypeAniRun::runSkis;
    else if (typeAniRun == TypeAniRun::runMagnet) typeAniRun = TypeAniRun::runSkisMagnet;
    if (!aniCallSkis.empty() && aniHero && aniHero->HasClip(aniCallSkis.front())) {
        CallAniNew(aniCallSkis, TypeAniRun::callSkis, false, 1.0f, 0.0f, -1.0f);
    } else {
        // Without a call clip the ride starts at once, so a speed factor lowered by a stumble is
        // lifted to normal: 0.5 becomes 1, while 1.5 is left alone.
        if (Modules::speedAddMoreUse < 1.0f) Modules::speedAddMoreUse = 1.0f;
        const bool magnet = typeAniRun == TypeAniRun::runSkisMagnet;
        CallAniNew(magnet ? aniRunSkisMagnet : aniRunSkis, typeAniRun, false, 1.0f, 0.0f, -1.0f);
    }
    ResetDown(false, false);
}
