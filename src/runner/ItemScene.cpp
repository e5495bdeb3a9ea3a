/*
 * Prepares what the items of a run need, so that little has to be created during play.
 * BuildItemScene makes the sounds and power-up models, loads the placement data and puts it on the
 * shared models and on each listed character, then adds the timer panel templates, effect pools
 * and pick-up looks. Many steps first test whether their object or component exists and keep what
 * is there. WarmPowerUpCopies comes afterwards, because it prepares copies of the models and
 * panels made here.
 */
#include "runner/ItemScene.h"

#include "core/state/Modules.h"
#include "core/state/Settings.h"
#include "util/UiFactory.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Render.h"
#include "persistence/GameData.h"
#include "runner/CooldownBoxes.h"
#include "runner/Effects.h"
#include "runner/HeroController.h"
#include "runner/HeroLook.h"
#include "runner/HeroSkis.h"
#include "runner/ItemInformation.h"
#include "runner/ItemModels.h"
#include "runner/ItemSounds.h"
#include "runner/MagnetController.h"
#include "runner/PowerUps.h"
#include "runner/WingsController.h"

zs::GameObject* BuildItemTimerPanel(zs::GameObject* parent, bool right); // PanelShowUseItem.cpp

namespace {
// A path given by the caller wins; an empty one means items.txt in the content folder.
std::string ItemsFile(const std::string& given) {
    if (!given.empty()) return given;
    return GameSettings::Get().ResolvedContentDir() + "/items.txt";
}

// Creates one short spark emitter beside the parent. x sets the side, so the two sides differ only
// in its sign.
zs::GameObject* Spark(zs::Engine& e, zs::GameObject* parent, const char* name, float x) {
    zs::GameObject* o = e.CreateObject(name, parent);
    o->localPosition = zs::Vec3(x, 0.1f, 0.0f);
    auto* em = o->AddComponent<zs::ParticleEmitter>();
    em->kind = zs::ParticleKind::Sparks;
    em->color = zs::Color::Hex(0xffd060);
    em->duration = 0.4f;
    return o;
}

// The character's own board (the one hung when it rides) takes the board's data; a board
// rides on the back while boards are owned; sparks fly from the board's edges on walls.
void FitCharacter(zs::Engine& e, zs::GameObject* heroObj, const ItemModelData& data) {
    // An object without a HeroController is left entirely alone.
    auto* hero = heroObj->GetComponent<HeroController>();
    if (!hero) return;
    if (hero->mySkis) {
        if (const ItemModelData::Model* m = data.Find("Skis")) {
            auto* add = hero->mySkis->GetComponent<ItemAddHero>();
            if (!add) add = hero->mySkis->AddComponent<ItemAddHero>();
            add->setupItem.assign(m->bodies.begin(), m->bodies.end());
            // A magnet already on the character's board keeps its own values, and so does a skin
            // list below. The placements above are replaced each time.
            if (m->hasMagnet && !hero->mySkis->GetComponent<MagnetController>()) {
                auto* mc = hero->mySkis->AddComponent<MagnetController>();
                mc->typeMagnet = static_cast<TypeMagnet>(m->magnetKind);
                mc->radiusMagnet = m->radiusMagnet;
                mc->speedMove = m->speedMove;
                mc->radiusEnd = m->radiusEnd;
            }
        }
        if (!data.skins.empty() && !hero->mySkis->GetComponent<ChangeMeshHoverboard>())
            hero->mySkis->AddComponent<ChangeMeshHoverboard>()->listHoverboard.assign(data.skins.begin(), data.skins.end());
    }
    // The component itself marks the character as fitted, so a second pass does not put another
    // board on its back.
    if (!heroObj->GetComponent<CheckUseSkis>()) {
        auto* back = heroObj->AddComponent<CheckUseSkis>();
        back->boneControllSkis = heroObj->FindDeep("Bone_Root");
        // Without this bone the component is still added, but no board is made for the back.
        if (zs::GameObject* bone = heroObj->FindDeep("Bone_Back")) {
            back->meshShowSkis = CreateHeroStandIn(e, "Skis", bone);
            back->meshShowSkis->name = "SkisOnBack";
            // Small and low on the back: seen from the camera behind, the character must still
            // read at a glance above it.
            back->meshShowSkis->localPosition = zs::Vec3(0.0f, -0.12f, -0.22f);
            back->meshShowSkis->localEulerAngles = zs::Vec3(-70.0f, 0.0f, 0.0f);
            back->meshShowSkis->localScale = zs::Vec3(0.4f);
            if (!data.skins.empty()) back->meshShowSkis->AddComponent<ChangeMeshHoverboard>()->listHoverboard.assign(data.skins.begin(), data.skins.end());
        }
    }
    if (hero->myWings && !hero->myWings->GetComponent<WingsController>()) hero->myWings->AddComponent<WingsController>();
    if (!heroObj->GetComponent<PlaySparksSkis>()) {
        auto* sparks = heroObj->AddComponent<PlaySparksSkis>();
        zs::GameObject* root = heroObj->FindDeep("Bone_Root");
        // A skeleton without Bone_Root gets its sparks on the character object itself, at the same
        // offsets of 0.6 to either side.
        if (!root) root = heroObj;
        sparks->parLeft = Spark(e, root, "SparksLeft", -0.6f);
        sparks->parRight = Spark(e, root, "SparksRight", 0.6f);
    }
}
} // namespace

bool BuildItemScene(zs::Engine& e, const std::string& itemsFile) {
    // Sounds come first because the coin sound is handed to the effects pool below. The models
    // must exist before ApplyItemModelData, which skips empty slots.
    ItemSounds::Build(e);
    CreateHeroStandInItems(e);
    ItemModelData data;
    // A failed load does not stop the build: the entries that could be read are applied, the rest
    // of the scene is made, and the caller learns of it from the return value.
    const bool ok = LoadItemModelData(ItemsFile(itemsFile), data);
    ApplyItemModelData(data);
    for (zs::GameObject* h : Modules::listHeroUse)
        if (h) FitCharacter(e, h, data);

    // Icons of the timer panels: 0 board, 1 sneakers, 2 magnet, 3 jetpack, 4 multiplier, 5 hoverbike.
    if (Modules::listIconItem.empty())
        Modules::listIconItem = {"hoverboard", "sneaker", "magnet", "jetpack", "xpoint", "hoverbike"};
    {
        // Outside the panels' container: the run reset clears that one.
        zs::GameObject* shelf = e.CreateObject("ItemPanelTemplates");
        // The shelf is inactive, so the templates below it stay off the screen and serve only to
        // be copied.
        shelf->SetActive(false);
        if (!Modules::panelShowEatItemsLeft) Modules::panelShowEatItemsLeft = BuildItemTimerPanel(shelf, false);
        if (!Modules::panelShowEatItemsRight) Modules::panelShowEatItemsRight = BuildItemTimerPanel(shelf, true);
    }
    if (!Modules::poolOthers) Modules::poolOthers = e.CreateObject("PoolOthers");
    if (!Modules::poolOthers->GetComponent<HighItemsController>())
        HighItemsController::Build(e, Modules::poolOthers, 12, 8, 4, ItemSounds::Coin(), nullptr);
    if (!Modules::parSpeedFly) {
        Modules::parSpeedFly = e.CreateObject("ParSpeedFly");
        Modules::parSpeedFly->localPosition = zs::Vec3(0.0f, 3.0f, 10.0f);
        auto* em = Modules::parSpeedFly->AddComponent<zs::ParticleEmitter>();
        em->kind = zs::ParticleKind::SpeedStreaks;
        em->looping = true;
    }
    BuildFreeBoxes(e);
    // The first run shows its keys, power-ups and boxes for sure (the game record knows it).
    if (!ItemInformation::isFirstPlay)
        ItemInformation::isFirstPlay = [] {
            // The record is looked up at each call and not captured, so a change to FirstPlay
            // counts at the next roll. Until the record is loaded the answer is no.
            GameDataHandler& h = GameDataHandler::Instance();
            return h.loaded() && h.GameData.FirstPlay;
        };
    // Every pick-up already in the scene (the whole track pool) gets its kind's model now,
    // so the running game never builds looks.
    std::vector<ItemInformation*> items;
    // Works on a copy of the root list and gathers all pick-ups before building, because BuildLook
    // adds children to the very trees being searched.
    for (zs::GameObject* root : std::vector<zs::GameObject*>(e.roots().begin(), e.roots().end())) root->GetComponentsInChildren(items, true);
    for (ItemInformation* it : items) it->BuildLook();
    return ok;
}

// Needs BuildItemScene to have run, since that fills the two panel slots read at the end.
void WarmPowerUpCopies(zs::Engine& e) {
    constexpr int kModelsAtOnce = 3, kPanelsAtOnce = 8;
    // Walks the kinds by number from 0 up to carrots, and kinds without a power-up record are
    // skipped. A kind placed after carrots in the enum would not be reached. Each record points at
    // a slot and not at a model, so both the pointer and the slot's content are tested.
    for (int t = 0; t <= static_cast<int>(TypeItems::carrots); ++t)
        if (const PowerUpRecord* rec = FindPowerUp(static_cast<TypeItems>(t)))
            for (const PowerUpModel& m : rec->models)
                if (m.item && *m.item) e.WarmCopies(*m.item, kModelsAtOnce);
    if (Modules::itemSkis) e.WarmCopies(Modules::itemSkis, kModelsAtOnce);
    e.WarmCopies(Modules::panelShowEatItemsLeft, kPanelsAtOnce);
    e.WarmCopies(Modules::panelShowEatItemsRight, kPanelsAtOnce);
}
