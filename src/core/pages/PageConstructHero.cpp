/*
 * Builds and runs the page where characters and hoverboards are previewed, chosen and bought.
 * Build lays out the interface and a 3D stage once and leaves both hidden; CallStart then takes
 * the codes in use as the first choice and opens the characters tab. A tab click clears both
 * thumbnail lists, and FixedUpdate refills the open one an entry at a time. A thumbnail click
 * changes codeHeroChoose or codeSkisChoose and reloads the big model, price and buttons from it.
 * Purchases, video rewards, the timed wait and grant events change what is owned, and knownOwned_
 * is kept level with that so later grants can be told apart.
 */
#include "core/pages/PageConstructHero.h"

#include "core/pages/PageWords.h"

#include <algorithm>
#include <cmath>

#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageHooks.h"
#include "core/state/Modules.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageMainGame.h"
#include "core/pages/PageShopItems.h"
#include "util/UiFactory.h"
#include "core/pages/UpdateData.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "engine/Render.h"
#include "engine/Ui.h"
#include "meta/BoardModels.h"
#include "meta/HeroUnlocks.h"
#include "meta/ProductGrants.h"
#include "meta/ShopContent.h"
#include "persistence/DateTimeText.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"
#include "runner/HeroController.h"
#include "util/EventManager.h"

namespace {
// Names of the page, in the roster's order (fixed texts of the page, not localized).
const char* const kHeroNames[13] = {"粉红苏菲", "撒贝尔", "橘子", "巴士姆", "萨西", "气泡", "闪耀",
                                    "伊拉", "米亚", "微笑", "金色阳光", "阳光彩虹", "银色月光"};
// Indexed by the board's note, which LoadSkisChoose clamps to 0..9, so a change in the number of
// names needs the same change in that clamp.
const char* const kBoardNames[10] = {"鹰翼", "火箭骑士", "粉红色的兔子", "消防吉他", "红色扎兹尔",
                                     "星际滚球", "宇宙冲浪板", "太空方盒", "旋转吸管", "火焰刀"};

const zs::Color kPanel = zs::Color::Hex(0x2b2350, 0.92f);
// Thumbnail frames are see-through: the models are drawn before the interface.
const zs::Color kFrame = zs::Color::Hex(0xffffff, 0.12f);
const zs::Color kFrameOn = zs::Color::Hex(0xff8a1c, 0.45f);
const zs::Color kGreen = zs::Color::Hex(0x35c46a);
const zs::Color kTab = zs::Color::Hex(0x5a4aa8);
const zs::Color kTabOn = zs::Color::Hex(0xff8a1c);

// Stage geometry, in canvas units and world units in front of the camera.
constexpr float kShowDepth = 9.0f, kThumbDepth = 12.0f;
// A canvas position measured from the screen centre, y upwards; StagePoint turns it into world
// units. The pedestal and the shown character share it, which keeps the character standing on the
// pedestal.
const zs::Vec2 kShowFeet{0.0f, -20.0f};
constexpr float kShowScale = 0.9f, kThumbScale = 0.36f, kBoardThumbScale = 0.28f, kBoardThumbScale001 = 0.3f;
const zs::Vec3 kBoardThumbRotation{50.0f, -215.0f, -10.0f};

// Accepts null, so callers can pass widgets, the stage or other pages without testing whether they
// exist yet.
void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
bool Contains(const std::vector<std::string>& l, const std::string& c) { return std::find(l.begin(), l.end(), c) != l.end(); }
void Sound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Creates an outlined text and returns its text component rather than the object, because callers
// keep it in order to change the words later.
zs::UiText* Label(zs::GameObject* parent, const std::string& name, const std::string& text, zs::Vec2 pos, zs::Vec2 size,
                  float font, zs::Color color = zs::Color::White()) {
    zs::UiText* t = ui::TextOf(ui::Text(parent, name, text, pos, size, font, color));
    t->outline = true;
    return t;
}

// Returns the roster's own model, not a copy, so callers read data from it and must not move or
// destroy it. Empty slots and models without a HeroController are skipped, and an unknown code
// gives nullptr.
zs::GameObject* HeroModel(const std::string& code) {
    for (zs::GameObject* m : Modules::listHeroUse)
        if (auto* h = m ? m->GetComponent<HeroController>() : nullptr; h && h->idHero == code) return m;
    return nullptr;
}

// A display copy of a roster model: no body, no collider, its menu clip playing.
zs::GameObject* DisplayCopy(zs::Engine& e, zs::GameObject* model, zs::GameObject* parent) {
    zs::GameObject* copy = e.Instantiate(model, parent);
    copy->SetActive(true);
    if (auto* hero = copy->GetComponent<HeroController>()) {
        // The menu setup comes before the clip is started, and a character with no idle clips is
        // simply left without one, since front() on an empty list would be undefined.
        hero->SetupShowMenu(2);
        if (!hero->aniIdleMenu.empty()) hero->CallAniMenu(hero->aniIdleMenu.front(), 1.0f, true);
    }
    return copy;
}
} // namespace


// ---------------------------------------------------------------- list entries
void ChangeImageClick::OnClick() {
    // BuildEntry sets the page after the component is created, so a click without it has nowhere
    // to go and is dropped.
    if (!page) return;
    if (boards) page->ButtonSkisClick(codeObject);
    else page->ButtonHeroClick(codeObject);
}

// Marks this entry as the chosen one but does not unmark the others; the click handlers of the
// page walk the whole list for that. The scale is assigned, not multiplied, so calling it twice
// does not make the model grow further.
void ChangeImageClick::OpenImageFront() {
    if (frame) frame->color = kFrameOn;
    if (model) {
        model->localScale = zs::Vec3(scaleShowSelectedThum);
        if (auto* r = model->GetComponent<RotateZModels>()) r->StartRotate();
    }
}

void ChangeImageClick::CloseImageFront() {
    if (frame) frame->color = kFrame;
    if (model) {
        model->localScale = zs::Vec3(scaleShowThum);
        if (auto* r = model->GetComponent<RotateZModels>()) r->StopRotate();
    }
}

// The thumbnail model hangs under the stage's Thumbnails object, not under this button, so
// destroying the button would leave it on the stage. The entry owns the model and takes it along
// here.
void ChangeImageClick::OnDestroy() {
    if (model) engine().Destroy(model);
    model = nullptr;
}

// ---------------------------------------------------------------- video goals
void HeroItem::Refresh() {
    if (txt) txt->text = std::to_string(meta::GoalVideos(Id)) + "/" + std::to_string(Max);
}

// Asks for a rewarded video and counts it in the reward callback, not at the click. When
// AddGoalVideo reports that the goal is met, the button hides itself and sends the goal id as an
// event; the page's listener answers with OnHeroGoalMet, which gives the character. With no SDK
// present the click only makes its sound.
void HeroItem::OnClick() {
    Sound();
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    const int id = Id, max = Max;
    zs::GameObject* self = gameObject();
    sdk->ShowReward("UnicornVideoGoal", [id, max, self] {
        const bool met = meta::AddGoalVideo(id, max);
        if (auto* item = self->GetComponent<HeroItem>()) item->Refresh();
        if (met) {
            self->SetActive(false);
            KestrelTools::EventManager::Instance().DispatchClientEvent(KestrelTools::ClientEventType::RefeshHeroUnLock,
                                                                       {std::to_string(id)});
        }
    });
}

// ---------------------------------------------------------------- building the page
zs::GameObject* PageConstructHero::Build(zs::Engine& engine) {
    zs::GameObject* root = ui::Canvas(engine, "PageConstructHero", 20);
    zs::GameObject* cam = ui::Stretch(root, "MainCamera");
    // The page component sits on the child named MainCamera, not on the canvas root. Find looks it
    // up by that name, and OnEnable compares this object's parent with the registered root, so the
    // name and the nesting must both stay.
    auto* me = cam->AddComponent<PageConstructHero>();
    // Set before any StagePoint call, because StagePoint takes the canvas scale from this root and
    // otherwise falls back to its own estimate.
    me->canvasRoot_ = root;
    me->languageSubscription.Subscribe([me] { me->ChangeAllLanguage(); });
    // Keeps the address of the text key, not a copy, so register only keys that live as long as
    // the page. ChangeAllLanguage reads them again at each language change.
    auto label = [me](zs::UiText* t, const AllLanguages::Texts& key) { me->labels.emplace_back(t, &key); };

    // The 3D stage hangs in front of the run camera, so it stands where the page is whatever the
    // camera does; it is shown only with the page.
    zs::GameObject* camera = PageMainGame::Instance ? PageMainGame::Instance->gameObject() : nullptr;
    me->stage = engine.CreateObject("HeroStage", camera ? camera : root);
    me->stage->SetActive(false);
    auto* back = engine.CreateObject("Backdrop", me->stage)->AddComponent<zs::MeshRenderer>();
    back->shape = zs::Shape::Box;
    back->color = zs::Color::Hex(0x3a2f7a);
    back->size = zs::Vec3(60.0f, 60.0f, 0.5f);
    back->offset = zs::Vec3(0.0f, 0.0f, 18.0f); // behind the thumbnails, in front of the world
    auto* floor = engine.CreateObject("Pedestal", me->stage)->AddComponent<zs::MeshRenderer>();
    floor->shape = zs::Shape::Cylinder;
    floor->color = zs::Color::Hex(0x6a5ad0);
    floor->size = zs::Vec3(3.6f, 0.25f, 3.6f);
    // StagePoint gives the spot for the character's feet; the pedestal's centre goes 0.15 below
    // it. As the cylinder is 0.25 high, its top lies about 0.025 under the feet point.
    floor->gameObject()->localPosition = me->StagePoint(kShowFeet, kShowDepth) - zs::Vec3(0, 0.15f, 0);
    me->listHolder = engine.CreateObject("Thumbnails", me->stage);

    // Top bar: home, coins, shop.
    zs::GameObject* top = ui::Rect(root, "TopBar", {0, -45}, {480, 90}, {0.5f, 1.0f});
    zs::GameObject* home = ui::Button(top, "ButtonGoHome", "", {-200, 0}, {60, 60}, kTab, [me] { me->ButtonGoHomeClick(); });
    ui::Image(home, "Icon", "home", {0, 0}, {38, 38});
    ui::Image(top, "IconCoin", "coin", {-40, 0}, {30, 30});
    zs::GameObject* coins = ui::Text(top, "TextCoin", "0", {30, 0}, {110, 40}, 24, zs::Color::White(), zs::TextAlign::Left);
    coins->AddComponent<UpdateData>()->kind = UpdateData::Kind::Coins;
    zs::GameObject* shop = ui::Button(top, "ButtonShop", "", {200, 0}, {60, 60}, kTab, [me] { me->ButtonShopClick(); });
    ui::Image(shop, "Icon", "shop", {0, 0}, {38, 38});

    // Tabs.
    zs::GameObject* tabs = ui::Rect(root, "Tabs", {0, -125}, {480, 56}, {0.5f, 1.0f});
    // The blank caption is a placeholder: the label is registered below and gets its words from
    // ChangeAllLanguage at the end of Build.
    zs::GameObject* tabHero = ui::Button(tabs, "ButtonTabHero", " ", {-110, 0}, {200, 50}, kTabOn, [me] { me->ButtonBuyHeroClick(true); }, 24);
    label(ui::TextOf(tabHero), AllLanguages::heroCharacters);
    zs::GameObject* tabSkis = ui::Button(tabs, "ButtonTabSkis", " ", {110, 0}, {200, 50}, kTab, [me] { me->ButtonBuySkisClick(true); }, 24);
    label(ui::TextOf(tabSkis), AllLanguages::heroHoverboard);

    // One panel per tab: name, buy-or-select button with its strips, status and tick.
    auto buyBlock = [&](const char* name, bool boards) {
        // Both tabs get the same layout from this one lambda, and the flag decides which set of
        // members receives the widgets. The cost strip and the unlocked strip lie on top of each
        // other inside the button, so the code that shows one must hide the other, as ShowSelected
        // and the two load methods do.
        zs::GameObject* panel = ui::Rect(root, name, {0, 0}, {480, 800});
        zs::UiText* title = Label(panel, "TextName", "", {0, -60}, {440, 44}, 32, dialog::kGold);
        zs::GameObject* buy = ui::Button(panel, boards ? "ButtonCoinSkis" : "ButtonCoinHero", "", {0, -112}, {230, 58}, kGreen,
                                         [me, boards] { boards ? me->ButtonCoinSkisClick() : me->ButtonCoinHeroClick(); });
        zs::GameObject* cost = ui::Rect(buy, "CostStrip", {0, 0}, {220, 50});
        ui::Image(cost, "IconCoin", "coin", {-70, 0}, {30, 30});
        zs::UiText* value = Label(cost, "TextValue", "", {15, 0}, {150, 44}, 26);
        zs::GameObject* unlocked = ui::Rect(buy, "UnlockedStrip", {0, 0}, {220, 50});
        WordsOf(unlocked)->Add(Label(unlocked, "TextUnlocked", "", {0, 0}, {200, 44}, 24), AllLanguages::heroUnlocked);
        zs::UiText* status = Label(panel, "TextStatus", "", {0, -152}, {300, 28}, 20);
        zs::GameObject* tick = ui::Image(panel, "Tick", "check", {95, -112}, {40, 40}, kGreen);
        if (boards) {
            me->panelSkis = panel;
            me->textNameSkis = title, me->buttonBuySkis = buy, me->costStripSkis = cost, me->textValueSkis = value;
            me->unlockedStripSkis = unlocked, me->textStatusSkis = status, me->tickSkis = tick;
        } else {
            me->panelHero = panel;
            me->textNameHero = title, me->buttonBuyHero = buy, me->costStripHero = cost, me->textValueHero = value;
            me->unlockedStripHero = unlocked, me->textStatusHero = status, me->tickHero = tick;
        }
    };
    buyBlock("PanelHero", false);
    buyBlock("PanelSkis", true);

    // The special routes of the characters tab.
    me->panelUnicorn2 = ui::Rect(me->panelHero, "Panel002", {0, -112}, {440, 60});
    ui::Image(me->panelUnicorn2, "IconTimer", "lock", {-190, 0}, {34, 34});
    // The time written here is a placeholder; LoadHeroChoose and CheckTimerUnlock overwrite it
    // with the wait that is really left.
    me->textTimer2 = Label(me->panelUnicorn2, "TextTimer", "47 : 59 : 59", {-95, 0}, {170, 40}, 24);
    zs::GameObject* getNow = ui::Button(me->panelUnicorn2, "ButtonGetNow002", "", {95, 0}, {200, 56}, kGreen,
                                        [me] { me->Unicorn_2_GetNow_Click(); });
    ui::Image(getNow, "IconCoin", "coin", {-60, 0}, {28, 28});
    // Uses the same constant that Unicorn_2_GetNow_Click charges, so the price shown and the price
    // paid cannot drift apart.
    Label(getNow, "TextPrice", std::to_string(meta::kGetNowPrice002), {15, 0}, {130, 40}, 24);
    me->panelUnicorn5 = ui::Rect(me->panelHero, "Panel005", {0, -112}, {440, 60});
    zs::GameObject* video5 = ui::Button(me->panelUnicorn5, "ButtonVideo005", "", {0, 0}, {230, 58}, kTabOn,
                                        [me] { me->Unicorn_5_GetNow_Click(); });
    ui::Image(video5, "IconVideo", "video", {-70, 0}, {40, 40});
    Label(video5, "TextFree", "1", {20, 0}, {120, 40}, 26);
    struct Goal {
        const char* name;
        int id, max;
        zs::GameObject** slot;
    };
    // Each row ties a goal id to the number of videos it needs and to the member that keeps the
    // button. The ids must match the last digit of the character codes: LoadHeroChoose turns "012"
    // into goal 2 and then shows ObjBtnVideo_15.
    const Goal goals[] = {{"ObjBtnVideo_7", 1, 7, &me->ObjBtnVideo_7},
                          {"ObjBtnVideo_15", 2, 15, &me->ObjBtnVideo_15},
                          {"ObjBtnVideo_20", 3, 20, &me->ObjBtnVideo_20}};
    for (const Goal& g : goals) {
        zs::GameObject* b = ui::Button(me->panelHero, g.name, "", {0, -112}, {230, 58}, kTabOn, nullptr);
        ui::Image(b, "IconVideo", "video", {-70, 0}, {40, 40});
        auto* item = b->AddComponent<HeroItem>();
        item->Id = g.id;
        item->Max = g.max;
        item->txt = Label(b, "Text", "", {20, 0}, {120, 40}, 26);
        // The button is created without a handler and gets it here, because the handler needs the
        // HeroItem, which can be added only once the button exists.
        b->GetComponent<zs::UiButton>()->AddListener([item] { item->OnClick(); });
        *g.slot = b;
    }
    me->buttonVIP = ui::Button(me->panelHero, "ButtonVIP", "VIP", {150, -60}, {80, 40}, dialog::kGold, [me] { me->ButtonVIPClick(); });

    // Thumbnail strips.
    me->stripHero = ui::Rect(me->panelHero, "StripHero", {0, -240}, {480, 150});
    me->stripSkis = ui::Rect(me->panelSkis, "StripSkis", {0, -240}, {480, 150});

    // Bottom: play.
    zs::GameObject* bottom = ui::Rect(root, "BottomBar", {0, 50}, {480, 80}, {0.5f, 0.0f});
    zs::GameObject* play = ui::Button(bottom, "ButtonPlay", " ", {0, 0}, {240, 66}, kGreen, [me] { me->ButtonPlayClick(); }, 30);
    label(ui::TextOf(play), AllLanguages::menuPlay);

    KestrelTools::EventManager::Instance().RegisterClientEventListener(
        KestrelTools::ClientEventType::RefeshHeroUnLock, [me](const KestrelTools::ClientEventArgs& args) {
            // With a goal id: a video goal was met; without: a purchase granted characters.
            if (args.empty()) me->OnCharactersGranted();
            else me->OnHeroGoalMet(Modules::IntParseFast(args.front()));
        });

    // Takes what is owned now as the starting point, so characters unlocked before the page was
    // built are not counted as new by the first grant event.
    me->SyncOwned();
    me->ChangeAllLanguage();
    // The root is switched off before it is registered. While containHeroConstruct does not yet
    // name this root, OnEnable returns early, so building the page neither hides the menu nor asks
    // for an advertisement.
    root->SetActive(false);
    Modules::containHeroConstruct = root;
    return root;
}

// Gives the page component even while the page is hidden, or nullptr when none is registered.
// Delayed callbacks can use it instead of holding a pointer to the page.
PageConstructHero* PageConstructHero::Find() {
    if (!Modules::containHeroConstruct) return nullptr;
    zs::GameObject* cam = Modules::containHeroConstruct->Find("MainCamera");
    return cam ? cam->GetComponent<PageConstructHero>() : nullptr;
}

void PageConstructHero::OnDestroy() {
    // The listener registered in Build captures a raw pointer to this page, so it must not outlive
    // it.
    KestrelTools::EventManager::Instance().UnRegisterClientEventListener(KestrelTools::ClientEventType::RefeshHeroUnLock);
    // The stage normally hangs under the run camera rather than under the page's root, so
    // destroying the page would not remove it. The kept character copies and the thumbnails are
    // its children.
    if (stage) engine().Destroy(stage);
    stage = nullptr;
}

// Turns a canvas position into a point in front of the camera that appears at the same place on
// the screen. Half the view's height at the given depth is tan(fov / 2) * depth, and the canvas
// offset becomes a fraction of that. On a 480 by 800 screen with scale 1, fov 60 and depth 9, half
// the height is about 5.2, so the canvas point (0, -20) lands at y = -20 / 400 * 5.2, about -0.26.
zs::Vec3 PageConstructHero::StagePoint(zs::Vec2 c, float depth) const {
    zs::Engine& e = const_cast<PageConstructHero*>(this)->engine();
    const float w = static_cast<float>(e.ui().screenWidth()), h = static_cast<float>(e.ui().screenHeight());
    // An estimate for a 480 by 800 layout, replaced by the real canvas scale when the root has a
    // canvas component.
    float s = std::min(w / 480.0f, h / 800.0f);
    if (canvasRoot_)
        if (auto* canvas = canvasRoot_->GetComponent<zs::UiCanvas>()) s = e.ui().CanvasScale(*canvas);
    float fov = 60.0f;
    if (PageMainGame::Instance)
        if (auto* cam = PageMainGame::Instance->gameObject()->GetComponent<zs::Camera>()) fov = cam->fieldOfView;
    const float t = std::tan(glm::radians(fov) * 0.5f) * depth;
    return {c.x * s / (w * 0.5f) * t * (w / h), c.y * s / (h * 0.5f) * t, depth};
}

// ---------------------------------------------------------------- opening and tabs
void PageConstructHero::OnEnable() {
    if (!Modules::containHeroConstruct || gameObject()->parent() != Modules::containHeroConstruct) return; // being built
    SetActive(stage, true);
    // The menu's interface and the track would show through the stage.
    hidden_.clear();
    // Only roots that are active now are switched off and remembered, so OnDisable brings back
    // exactly these and does not turn on something that was already off when the page opened.
    for (const char* name : {"CanvasMainGame", "PoolTerrains"})
        if (zs::GameObject* r = engine().FindRoot(name); r && r->activeSelf()) {
            r->SetActive(false);
            hidden_.push_back(r);
        }
    if (auto* sdk = SDKManager::Instance()) {
        sdk->HidenBanner();
        sdk->HidenBigNative();
        sdk->ShowInters();
    }
}

void PageConstructHero::OnDisable() {
    SetActive(stage, false);
    for (zs::GameObject* r : hidden_) r->SetActive(true);
    hidden_.clear();
}

// To be called each time the page is opened. It drops any choice left from the last visit in
// favour of the character and board in use, then opens the characters tab without the click sound.
void PageConstructHero::CallStart() {
    // The wait's start first: the "002" panel shows its time from it.
    savedTime = meta::EnsureWaitStart(engine().clock().UnixTime());
    // The normal colour of the price text is kept here so that the error message can put it back
    // after its second is over.
    if (textValueHero) colorOriginButBuyHero = textValueHero->color;
    if (textValueSkis) colorOriginButBuySkis = textValueSkis->color;
    codeHeroChoose = Modules::codeHeroUse;
    codeSkisChoose = Modules::codeSkisUse;
    SetActive(stage, true);
    ButtonBuyHeroClick(false);
    SetActive(panelUnicorn2, !meta::OwnsHero("002") && codeHeroChoose == "002");
    SetActive(panelUnicorn5, !meta::OwnsHero("005") && codeHeroChoose == "005");
}

// Opens the characters tab. The big model and the texts are loaded at once, while the thumbnails
// follow over the next physics steps.
void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) Sound();
    showingBoards = false;
    SetActive(panelHero, true);
    SetActive(panelSkis, false);
    // The tab buttons are looked up by the names given in Build, and the results are used without
    // a test, so renaming a button there means renaming it here and in ButtonBuySkisClick.
    if (auto* tabs = canvasRoot_ ? canvasRoot_->Find("Tabs") : nullptr) {
        tabs->Find("ButtonTabHero")->GetComponent<zs::UiImage>()->color = kTabOn;
        tabs->Find("ButtonTabSkis")->GetComponent<zs::UiImage>()->color = kTab;
    }
    // Both lists are emptied, since the thumbnail models of both tabs share one place on the
    // stage. This has to come before mesLoadListHero is set, because ClearList also stops the
    // loading of the list it clears.
    ClearList(true);
    ClearList(false);
    mesLoadListHero = true;
    runLoadListHero = 0;
    LoadHeroChoose();
}

// The boards' counterpart of ButtonBuyHeroClick, with the same order: clear both lists, then start
// loading from index 0, then show the chosen board.
void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) Sound();
    showingBoards = true;
    SetActive(panelHero, false);
    SetActive(panelSkis, true);
    if (auto* tabs = canvasRoot_ ? canvasRoot_->Find("Tabs") : nullptr) {
        tabs->Find("ButtonTabHero")->GetComponent<zs::UiImage>()->color = kTab;
        tabs->Find("ButtonTabSkis")->GetComponent<zs::UiImage>()->color = kTabOn;
    }
    ClearList(false);
    ClearList(true);
    mesLoadListSkis = true;
    runLoadListSkis = 0;
    LoadSkisChoose();
}

void PageConstructHero::ClearList(bool boards) {
    auto& list = boards ? entriesSkis : entriesHero;
    // Destroying the button is enough to remove the thumbnail model too, through
    // ChangeImageClick::OnDestroy.
    for (ChangeImageClick* c : list) engine().Destroy(c->gameObject());
    list.clear();
    (boards ? mesLoadListSkis : mesLoadListHero) = false;
}

// One entry a physics step keeps the page moving while the models are copied.
void PageConstructHero::FixedUpdate(float) {
    // With 13 characters, thirteen steps build one entry each and a fourteenth finds the index at
    // the end and drops the flag. Each of these steps returns early, so the timer check below
    // waits until loading is over.
    if (mesLoadListHero) {
        if (runLoadListHero < static_cast<int>(Modules::listHeroUse.size())) BuildEntry(false, runLoadListHero++);
        else mesLoadListHero = false;
        return;
    }
    if (mesLoadListSkis) {
        if (runLoadListSkis < static_cast<int>(Modules::listSkisUse.size())) BuildEntry(true, runLoadListSkis++);
        else mesLoadListSkis = false;
        return;
    }
    // The wait is looked at only on the characters tab; it is measured by clock time, so nothing
    // is lost while the boards are shown.
    if (!showingBoards) CheckTimerUnlock();
}

void PageConstructHero::BuildEntry(bool boards, int index) {
    zs::GameObject* source = (boards ? Modules::listSkisUse : Modules::listHeroUse)[static_cast<size_t>(index)];
    // An empty roster slot builds nothing, but the caller has already moved its index on, so the
    // place in the grid stays free and the later entries keep theirs.
    if (!source) return;
    std::string code = source->name;
    // Boards are identified by their object's name, characters by the idHero of their controller,
    // which need not equal the name.
    if (auto* h = source->GetComponent<HeroController>()) code = h->idHero;
    // Characters in two rows of seven and six, boards in two rows of five.
    const int perRow = boards ? 5 : 7;
    // Places the entry in a row centred on the strip. Character index 9 of 13 gives row 1, column
    // 2 and six in that row, so x = (2 - 2.5) * 64 = -32 and y = 36 - 76 = -40.
    const int row = index / perRow, col = index % perRow;
    const int inRow = boards ? 5 : (row == 0 ? 7 : static_cast<int>(Modules::listHeroUse.size()) - 7);
    const float stepX = boards ? 86.0f : 64.0f;
    const zs::Vec2 at{(static_cast<float>(col) - 0.5f * static_cast<float>(inRow - 1)) * stepX, 36.0f - 76.0f * static_cast<float>(row)};
    zs::GameObject* strip = boards ? stripSkis : stripHero;
    zs::GameObject* button = ui::Button(strip, "Thumb" + code, "", at, {stepX - 6.0f, 70}, kFrame, nullptr);
    auto* entry = button->AddComponent<ChangeImageClick>();
    entry->codeObject = code;
    entry->boards = boards;
    entry->page = this;
    entry->frame = button->GetComponent<zs::UiImage>();
    button->GetComponent<zs::UiButton>()->AddListener([entry] { entry->OnClick(); });
    // The thumbnail model behind the entry.
    const zs::Vec2 stripAt = strip->GetComponent<zs::UiRect>()->anchoredPosition + at;
    if (boards) {
        zs::GameObject* m = engine().Instantiate(source, listHolder);
        m->SetActive(true);
        m->localPosition = StagePoint(stripAt, kThumbDepth);
        m->localEulerAngles = kBoardThumbRotation;
        // Board "001" has a thumbnail scale of its own; the selected scale is derived from
        // whichever was picked, so it stays a quarter larger in both cases.
        entry->scaleShowThum = code == "001" ? kBoardThumbScale001 : kBoardThumbScale;
        entry->scaleShowSelectedThum = entry->scaleShowThum * 1.25f;
        auto* rot = m->AddComponent<RotateZModels>();
        rot->originAngle = kBoardThumbRotation;
        entry->model = m;
    } else {
        zs::GameObject* m = DisplayCopy(engine(), source, listHolder);
        // The model is not part of the interface, so the strip's own position has to be added to
        // the button's. It is set 30 units below the button's centre: in the first row that makes
        // -240 + 36 - 30 = -234.
        m->localPosition = StagePoint(stripAt - zs::Vec2(0, 30), kThumbDepth);
        m->localEulerAngles = zs::Vec3(0, 180, 0);
        entry->scaleShowThum = kThumbScale;
        entry->scaleShowSelectedThum = kThumbScale * 1.2f;
        entry->model = m;
    }
    auto& list = boards ? entriesSkis : entriesHero;
    list.push_back(entry);
    const std::string& chosen = boards ? codeSkisChoose : codeHeroChoose;
    // Entries appear after the choice was made, possibly after a click on an earlier one, so each
    // compares itself with the current choice as it is built. The else branch matters too, as it
    // gives the model its normal thumbnail scale.
    if (code == chosen) {
        entry->OpenImageFront();
        (boards ? indexChooseSkis : indexChooseHero) = index;
    } else {
        entry->CloseImageFront();
    }
}

// ---------------------------------------------------------------- showing the chosen one
int PageConstructHero::HeroPrice(const std::string& code) const {
    // The price comes from the roster model, and -1 stands for a code the roster cannot answer
    // for. LoadHeroChoose shows that as 0, but the buying code gets the -1 itself.
    if (zs::GameObject* m = HeroModel(code))
        if (auto* h = m->GetComponent<HeroController>()) return h->costHero;
    return -1;
}

// Puts the button of a tab into its owned state: the unlocked strip replaces the cost. If the item
// is also the one in use, the button is disabled and the tick shown; otherwise it stays pressable,
// and pressing it selects the item.
void PageConstructHero::ShowSelected(bool boards, bool selected) {
    SetActive(boards ? costStripSkis : costStripHero, false);
    SetActive(boards ? unlockedStripSkis : unlockedStripHero, true);
    // The status in the game's language (the table's Chinese is the page's own words).
    if (zs::UiText* s = boards ? textStatusSkis : textStatusHero)
        s->text = Tr(selected ? AllLanguages::heroSelected : AllLanguages::heroSelect);
    if (auto* b = ui::ButtonOf(boards ? buttonBuySkis : buttonBuyHero)) b->interactable = !selected;
    // The tick is hidden by scaling it to zero, not by deactivating it, so other code must set the
    // scale to show or hide it.
    if (zs::GameObject* t = boards ? tickSkis : tickHero) t->localScale = zs::Vec3(selected ? 1.0f : 0.0f);
}

// Returns the stage copy for a roster model, making it on first use and reusing it afterwards, so
// going back to a character does not copy its model again. Copies are matched by the id of the
// source and stay on the stage while hidden, so callers deactivate them and must not destroy them.
zs::GameObject* PageConstructHero::StageCopy(zs::GameObject* model) {
    for (ShownCopy& c : shownCopies_)
        if (c.source == model->id()) {
            // Shown as a fresh copy would be: its menu clip from the start (the pose follows the
            // clip's time); the caller sets where it stands.
            c.copy->SetActive(true);
            if (auto* hero = c.copy->GetComponent<HeroController>(); hero && hero->aniHero) {
                hero->aniHero->Stop();
                if (!hero->aniIdleMenu.empty()) hero->CallAniMenu(hero->aniIdleMenu.front(), 1.0f, true);
            }
            return c.copy;
        }
    zs::GameObject* copy = DisplayCopy(engine(), model, stage);
    shownCopies_.push_back({model->id(), copy});
    return copy;
}

void PageConstructHero::LoadHeroChoose() {
    SetActive(heroChooseShow, false); // kept for the next time it is chosen
    heroChooseShow = nullptr;
    // Unlike the characters, the board model is not kept but copied anew each time. Clearing both
    // pointers first means at most one big model is on the stage whichever tab was open before.
    if (stageModel_) engine().Destroy(stageModel_);
    stageModel_ = nullptr;
    const std::string& code = codeHeroChoose;
    zs::GameObject* model = HeroModel(code);
    const bool owned = meta::OwnsHero(code);
    if (model) {
        heroChooseShow = StageCopy(model);
        heroChooseShow->layer = zs::Layers::Hero;
        heroChooseShow->localPosition = StagePoint(kShowFeet, kShowDepth);
        heroChooseShow->localScale = zs::Vec3(kShowScale);
        // The random start angle is taken from pointRotationHero, and the min on the next line
        // keeps the index inside it even if the draw equals the size. The list must not be empty,
        // since size() - 1 would then wrap to a huge number.
        const size_t pick = static_cast<size_t>(engine().random.Range(0, static_cast<int>(pointRotationHero.size())));
        heroChooseShow->localEulerAngles = pointRotationHero[std::min(pick, pointRotationHero.size() - 1)];
        auto* h = model->GetComponent<HeroController>();
        // A note outside 0..12 shows the nearest valid name instead of reading past the table, and
        // a model without a controller shows the first name.
        if (textNameHero) textNameHero->text = kHeroNames[std::clamp(h ? h->noteHero : 0, 0, 12)];
        if (textValueHero) textValueHero->text = std::to_string(std::max(0, HeroPrice(code)));
        // The block is first put into the state for something not owned, which clears what the
        // last character left behind; the owned case then overrides it through ShowSelected.
        SetActive(costStripHero, true);
        SetActive(unlockedStripHero, false);
        if (textStatusHero) textStatusHero->text = Tr(AllLanguages::shopButtonBuy);
        if (auto* b = ui::ButtonOf(buttonBuyHero)) b->interactable = true;
        if (tickHero) tickHero->localScale = zs::Vec3(0.0f);
        // The character in use counts as owned here even if the unlock list does not contain it,
        // so it is never offered for sale.
        if (code == Modules::codeHeroUse || owned) {
            ShowSelected(false, code == Modules::codeHeroUse);
            if (buttonBuyHero) buttonBuyHero->localScale = zs::Vec3(0.9f);
            Invoke("ResetButtonBuy", 0.5f, [this] { if (buttonBuyHero) buttonBuyHero->localScale = zs::Vec3(1.0f); });
        }
        // Remembered so that ResetValueOriginHero can restore the price after an error text. It
        // has to follow the lines that set the label for the new character.
        if (textValueHero) valueOriginButBuyHero = textValueHero->text;
        if (h && !h->voiceHero.empty())
            if (const zs::AudioClip* voice = engine().audio().FindClip(h->voiceHero)) Modules::PlayAudioClipFree(voice, false);
    }
    // The special routes, whether or not the roster has the code.
    const bool goal = code == "011" || code == "012" || code == "013";
    // The third character of the code is the goal number: "013" gives 3. The test above admits
    // just the three listed codes, so the index is always valid.
    const int goalId = goal ? code[2] - '0' : 0;
    SetActive(buttonVIP, false);
    SetActive(panelUnicorn2, false);
    SetActive(panelUnicorn5, false);
    // All special panels and buttons are switched off and the normal button on before one route is
    // picked, so nothing remains from the character shown before.
    for (zs::GameObject* v : {ObjBtnVideo_7, ObjBtnVideo_15, ObjBtnVideo_20}) SetActive(v, false);
    SetActive(buttonBuyHero, true);
    if (code == "002" && !owned) {
        SetActive(panelUnicorn2, true);
        SetActive(buttonBuyHero, false);
        // Relies on savedTime, which CallStart sets before it loads the first character.
        if (textTimer2) textTimer2->text = meta::WaitText(meta::WaitSecondsLeft(savedTime, engine().clock().UnixTime()));
    } else if (code == "005" && !owned) {
        SetActive(panelUnicorn5, true);
        SetActive(buttonBuyHero, false);
    } else if (goal && !owned) {
        SetActive(buttonBuyHero, false);
        if (textValueHero) textValueHero->text = "0";
        zs::GameObject* button = goalId == 1 ? ObjBtnVideo_7 : goalId == 2 ? ObjBtnVideo_15 : ObjBtnVideo_20;
        if (!meta::GoalDone(goalId)) {
            SetActive(button, true);
            if (auto* item = button->GetComponent<HeroItem>()) item->Refresh();
        } else {
            SetActive(buttonBuyHero, true); // goal met, owned list taken away (a subscription ended)
        }
    }
}

// Shows the chosen board. The model and the shop information come from different places and either
// may be missing: without a model the stage stays empty, and without information the name is blank
// and the price 0.
void PageConstructHero::LoadSkisChoose() {
    SetActive(heroChooseShow, false); // kept for the next time it is chosen
    heroChooseShow = nullptr;
    if (stageModel_) engine().Destroy(stageModel_);
    stageModel_ = nullptr;
    const meta::BoardInfo* info = meta::ShopContent::Get().Board(codeSkisChoose);
    if (zs::GameObject* model = FindBoardModel(codeSkisChoose)) {
        stageModel_ = engine().Instantiate(model, stage);
        stageModel_->SetActive(true);
        // The board floats 60 canvas units above the point where a character's feet would be.
        stageModel_->localPosition = StagePoint(kShowFeet + zs::Vec2(0, 60), kShowDepth);
        stageModel_->localEulerAngles = zs::Vec3(-20, 200, 0);
        stageModel_->localScale = zs::Vec3(1.3f);
    }
    if (textNameSkis) textNameSkis->text = info ? kBoardNames[std::clamp(info->note, 0, 9)] : "";
    if (textValueSkis) textValueSkis->text = info ? std::to_string(info->price) : "0";
    SetActive(costStripSkis, true);
    SetActive(unlockedStripSkis, false);
    if (textStatusSkis) textStatusSkis->text = Tr(AllLanguages::shopButtonBuy);
    if (auto* b = ui::ButtonOf(buttonBuySkis)) b->interactable = true;
    if (tickSkis) tickSkis->localScale = zs::Vec3(0.0f);
    if (codeSkisChoose == Modules::codeSkisUse || meta::OwnsSkis(codeSkisChoose))
        ShowSelected(true, codeSkisChoose == Modules::codeSkisUse);
    if (textValueSkis) valueOriginButBuySkis = textValueSkis->text;
}

// ---------------------------------------------------------------- choosing and buying
void PageConstructHero::ButtonHeroClick(const std::string& code) {
    // Counts changes of choice, not taps, so repeated taps on one character add nothing. Starting
    // from zero, the fourth change makes the counter 4, asks for an interstitial and sets it back
    // to 0.
    if (code != LastcodeHero) {
        LastcodeHero = code;
        if (++DeviceTools::HeroClickCount > 3) {
            if (auto* sdk = SDKManager::Instance()) sdk->ShowInters();
            DeviceTools::HeroClickCount = 0;
        }
    }
    Sound();
    codeHeroChoose = code;
    // The argument may refer to the codeObject of a thumbnail entry. The load must therefore not
    // rebuild the list, as the loop below still reads the code.
    LoadHeroChoose();
    for (ChangeImageClick* e : entriesHero) {
        if (e->codeObject == code) e->OpenImageFront();
        else e->CloseImageFront();
    }
    MarkReachedPage("UpgradePage_UnicornSelection_Button");
}

// Works like ButtonHeroClick, but with its own last code and its own counter, so changes of
// character and of board do not add up.
void PageConstructHero::ButtonSkisClick(const std::string& code) {
    if (code != LastSkinCode) {
        LastSkinCode = code;
        if (++DeviceTools::SkyBoardClickCount > 3) {
            if (auto* sdk = SDKManager::Instance()) sdk->ShowInters();
            DeviceTools::SkyBoardClickCount = 0;
        }
    }
    Sound();
    codeSkisChoose = code;
    LoadSkisChoose();
    for (ChangeImageClick* e : entriesSkis) {
        if (e->codeObject == code) e->OpenImageFront();
        else e->CloseImageFront();
    }
    MarkReachedPage("UpgradePage_Hoverboards_Button");
}

// The shop is activated before CallStart is invoked on it, and the placement is set before both,
// so the shop already knows where the player came from when it starts. Hiding this page runs
// OnDisable, which brings back the hidden roots.
void PageConstructHero::GoToShop() {
    Modules::shopPagePlacement = ShopPagePlacement::Upgrade;
    SetActive(Modules::containShopItem, true);
    SetActive(Modules::containHeroConstruct, false);
    if (auto* shop = PageShopItems::Find()) shop->CallStart();
}

void PageConstructHero::ButtonCoinHeroClick() {
    // While an error text stands in the price label, presses are ignored until the reset clears
    // the flag.
    if (showErrorHero) return;
    Sound();
    // The character's own price, never the label's text.
    const meta::BuyOutcome outcome = meta::BuyOrSelectHero(codeHeroChoose, HeroPrice(codeHeroChoose));
    // Recorded at once, so a grant event arriving later does not take the character just bought
    // for a new one.
    SyncOwned();
    switch (outcome) {
    case meta::BuyOutcome::Selected: ShowSelected(false, true); break;
    case meta::BuyOutcome::Bought:
        if (textValueHero) textValueHero->text = Tr(AllLanguages::heroSelected);
        ShowSelected(false, true);
        break;
    case meta::BuyOutcome::NotEnough: GoToShop(); break;
    case meta::BuyOutcome::NotForSale: break;
    }
}

void PageConstructHero::ButtonCoinSkisClick() {
    if (showErrorSkis) return;
    Sound();
    const meta::BoardInfo* info = meta::ShopContent::Get().Board(codeSkisChoose);
    // A board without shop information is passed with the price -1. No SyncOwned follows, because
    // knownOwned_ tracks characters only.
    switch (meta::BuyOrSelectSkis(codeSkisChoose, info ? info->price : -1)) {
    case meta::BuyOutcome::Selected: ShowSelected(true, true); break;
    case meta::BuyOutcome::Bought:
        if (textValueSkis) textValueSkis->text = Tr(AllLanguages::heroSelected);
        ShowSelected(true, true);
        break;
    case meta::BuyOutcome::NotEnough: GoToShop(); break;
    case meta::BuyOutcome::NotForSale: break;
    }
}

// ---------------------------------------------------------------- special routes
void PageConstructHero::CheckTimerUnlock() {
    if (meta::OwnsHero("002")) return;
    const int64_t now = engine().clock().UnixTime();
    if (!meta::WaitOver(savedTime, now)) {
        if (textTimer2) textTimer2->text = meta::WaitText(meta::WaitSecondsLeft(savedTime, now));
        return;
    }
    meta::GrantHero("002");
    SyncOwned();
    SetActive(panelUnicorn2, false);
    // Loaded after the grant, so that ownership is read anew; a page showing "002" then changes
    // from the countdown to the normal button.
    LoadHeroChoose();
    ReportAchievement("achievement_sun_god");
}

void PageConstructHero::Unicorn_2_GetNow_Click() {
    // The button belongs to "002" alone, so a press is ignored if another character is shown, if
    // it is already owned, or while an error text is up.
    if (showErrorHero || meta::OwnsHero(codeHeroChoose) || codeHeroChoose != "002") return;
    Sound();
    const meta::BuyOutcome outcome = meta::BuyOrSelectHero("002", meta::kGetNowPrice002, false);
    SyncOwned();
    switch (outcome) {
    case meta::BuyOutcome::Bought:
        SetActive(panelUnicorn2, false);
        LoadHeroChoose();
        ReportAchievement("achievement_sun_god");
        break;
    case meta::BuyOutcome::NotEnough: GoToShop(); break;
    default: break;
    }
}

void PageConstructHero::Unicorn_5_GetNow_Click() {
    Sound();
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    // The callback captures nothing and looks the page up again, since it runs when the video
    // ends. The grant comes first and does not depend on the page, so the character is given even
    // if no page is found.
    sdk->ShowReward("Unicorn5", [] {
        Modules::Unicorn5Unlocked = true;
        meta::GrantHero("005");
        if (auto* page = PageConstructHero::Find()) {
            page->SyncOwned();
            page->Unicorn_5_IAP_Success();
        }
        if (auto* p = PluginManager::Instance()) p->ShowToast("Unicorn Unlocked Successfully !");
        MarkReachedPage("UpgradePage_Unicorn_5_IAP_Button");
    });
}

void PageConstructHero::Unicorn_2_IAP_Success() {
    // The grant counted the unlock if it was new; the page only shows it.
    if (!showingBoards) LoadHeroChoose();
    meta::CheckAllUnicornsUnlocked();
    ReportAchievement("achievement_sun_god");
}

// Redraws only on the characters tab, because LoadHeroChoose would otherwise put a character on
// the stage in place of the board being shown. The ownership checks and the achievement do not
// depend on the tab.
void PageConstructHero::Unicorn_5_IAP_Success() {
    if (!showingBoards) LoadHeroChoose();
    meta::CheckAllUnicornsUnlocked();
    ReportAchievement("achievement_unicorn_lover");
}

void PageConstructHero::RefreshAfterGrant() {
    if (!showingBoards) LoadHeroChoose();
}

void PageConstructHero::OnCharactersGranted() {
    // A pack (or a restore) added characters: each one newly owned counts once, a repeated
    // grant of an owned one counts nothing.
    const bool had2 = Contains(knownOwned_, "002"), had5 = Contains(knownOwned_, "005");
    // Compares the unlock list with the last known one. If "001" was known and the list now holds
    // "001", "002" and "005", two unlocks are counted. The earlier state of "002" and "005" is
    // read above because the next assignment overwrites it.
    for (const std::string& code : Modules::listHeroUnlock)
        if (!Contains(knownOwned_, code)) meta::CountUnlock();
    knownOwned_ = Modules::listHeroUnlock;
    // One branch runs, with "002" tested before "005"; whichever it is, the check for all
    // characters being unlocked is made and the page is redrawn if the characters tab is open.
    if (!had2 && meta::OwnsHero("002")) Unicorn_2_IAP_Success();
    else if (!had5 && meta::OwnsHero("005")) Unicorn_5_IAP_Success();
    else {
        meta::CheckAllUnicornsUnlocked();
        RefreshAfterGrant();
    }
}

// Must follow each grant made by this page itself, otherwise the next grant event would count that
// character as newly owned.
void PageConstructHero::SyncOwned() { knownOwned_ = Modules::listHeroUnlock; }

void PageConstructHero::OnHeroGoalMet(int id) {
    // The goal's own character, whichever is shown: owned, made current, at no cost.
    const std::string code = meta::GoalHeroCode(id);
    // A goal id without a character gives an empty code, and nothing is granted or saved.
    if (code.empty()) return;
    meta::GrantHero(code);
    SyncOwned();
    // The new character is put in use before SaveBodyHero is called. Setting the status to over
    // makes Play and Home go through RunEnd::ResetMainPage instead of returning to the current
    // run.
    Modules::codeHeroUse = code;
    Modules::SaveBodyHero();
    Modules::statusGame = StatusGame::over;
    if (!showingBoards) LoadHeroChoose();
}

void PageConstructHero::VIPSuccess() {
    // Acts only once all three goal characters are owned; a partial grant leaves the page as it
    // is.
    if (!meta::OwnsHero("011") || !meta::OwnsHero("012") || !meta::OwnsHero("013")) return;
    SetActive(buttonVIP, false);
    if (!showingBoards) LoadHeroChoose();
}

void PageConstructHero::ButtonVIPClick() { ZS_LOG_INFO("character page: subscription button"); }

void PageConstructHero::ReportAchievement(const char* id) {
    if (auto* games = GooglePlayGamesHandler::Instance()) games->ReportProgress(id, 100.0);
}

// ---------------------------------------------------------------- leaving
void PageConstructHero::Leave() {
    Sound();
    // Deactivating the root runs OnDisable, which hides the stage and turns the menu and the track
    // back on, so this comes before the callers open the next page.
    SetActive(Modules::containHeroConstruct, false);
    Modules::inUpgradePage = false;
}

void PageConstructHero::ButtonPlayClick() {
    Leave();
    // Set before the main page is shown and reset, which is the one difference in state from going
    // home. A run that is not over continues through CheckTapNow instead of a reset.
    Modules::autoTapPlay = true;
    SetActive(Modules::containMainGame, true);
    if (Modules::statusGame == StatusGame::over) RunEnd::ResetMainPage();
    else RunEnd::CheckTapNow();
    MarkReachedPage("UpgradePage_Play_Button");
}

void PageConstructHero::ButtonGoHomeClick() {
    Leave();
    SetActive(Modules::containMainGame, true);
    if (Modules::statusGame == StatusGame::over) RunEnd::ResetMainPage();
    MarkReachedPage("UpgradePage_Home_Button");
}

void PageConstructHero::ButtonShopClick() {
    Leave();
    // The placement must be set before CallStart, as in GoToShop; here Leave has already closed
    // this page and cleared inUpgradePage.
    Modules::shopPagePlacement = ShopPagePlacement::Upgrade;
    SetActive(Modules::containShopItem, true);
    if (auto* shop = PageShopItems::Find()) shop->CallStart();
    MarkReachedPage("UpgradePage_Store_Page");
}

void PageConstructHero::ButtonFreeStuffClick() {
    // Raised before the shop opens, so the flag is already there when the shop's CallStart runs.
    Modules::mOpenFreeStuff = true;
    ButtonShopClick();
}

void PageConstructHero::ButtonRankClick() {
    Leave();
    SetActive(Modules::containAchievement, true);
    if (auto* results = PageAchievement::Find()) results->CallStart();
    MarkReachedPage("UpgradePage_TopRun_Button");
}

void PageConstructHero::ButtonMoreGamesClick() {
    if (auto* p = PluginManager::Instance()) p->MoreGames();
    MarkReachedPage("UpgradePage_MoreGames_Button");
}

// Shows an error in place of the price for one second. The old text comes from the last
// LoadHeroChoose and the old colour from CallStart, so both must have run before. Until the reset,
// showErrorHero blocks the buying buttons.
void PageConstructHero::ShowMessageErrorHero(const std::string& text) {
    showErrorHero = true;
    if (textValueHero) {
        textValueHero->text = text;
        textValueHero->color = colorError;
    }
    Invoke("ResetValueOriginHero", 1.0f, [this] {
        if (textValueHero) {
            textValueHero->text = valueOriginButBuyHero;
            textValueHero->color = colorOriginButBuyHero;
        }
        showErrorHero = false;
    });
}

// The same for boards, with its own flag and its own Invoke name, so an error on one tab neither
// blocks nor resets the other.
void PageConstructHero::ShowMessageErrorSkis(const std::string& text) {
    showErrorSkis = true;
    if (textValueSkis) {
        textValueSkis->text = text;
        textValueSkis->color = colorError;
    }
    Invoke("ResetValueOriginSkis", 1.0f, [this] {
        if (textValueSkis) {
            textValueSkis->text = valueOriginButBuySkis;
            textValueSkis->color = colorOriginButBuySkis;
        }
        showErrorSkis = false;
    });
}

// Rewrites just the labels registered in Build. Status texts are written by the load methods and
// ShowSelected, so they take the new language the next time one of those runs.
void PageConstructHero::ChangeAllLanguage() {
    for (auto& [text, key] : labels)
        if (text) text->text = Tr(*key);
}

void PageConstructHero::Update(float dt) {
    // The shown model turns slowly on its stand.
    for (zs::GameObject* m : {heroChooseShow, stageModel_})
        if (m) {
            // 35 degrees a second, scaled by the frame time, makes a full turn in a little over
            // ten seconds at any frame rate; a frame of 0.02 s adds 0.7 degrees.
            zs::Vec3 e = m->localEulerAngles;
            e.y += 35.0f * dt;
            m->localEulerAngles = e;
        }
}
