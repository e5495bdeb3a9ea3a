/*
 * Runs the countdown panels of timed power-ups and ends each power-up when its panel closes.
 * Modules::SetPanelShowItem either restarts the panel of that kind or builds one in a free slot.
 * FixedUpdate then counts steps and shrinks the bar until SetClosePanel starts the closing
 * animation, and DestroyPanel follows 0.3 s later, calling the opener's callbacks and moving up
 * the panels behind. All of them share the list behind LiveList, which slot choice, lookups and
 * Times read, so a panel must leave it whenever it is destroyed.
 */
#include "runner/PanelShowUseItem.h"

#include <algorithm>
#include <cmath>

#include "core/state/Modules.h"
#include "util/UiFactory.h"
#include "engine/Animation.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ui.h"

namespace {
std::vector<PanelShowUseItem*>& LiveList() {
    static std::vector<PanelShowUseItem*> live;
    return live;
}

bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

constexpr float kLeftX = 15.0f, kRightX = 330.0f, kTopY = 110.0f, kRowStep = 62.0f;

void AddPanelAnimator(zs::GameObject* p) {
    auto* a = p->AddComponent<zs::Animator>();
    a->AddState({"Idle", 0.0f, "", {}});
    a->AddState({"Open", 0.25f, "Idle", {}});
    // The same 0.3 s as the delay in SetClosePanel; change both together, or the panel goes before
    // its animation ends or lingers after it.
    a->AddState({"Close", 0.3f, "", {}});
    a->AddTransition({"", "TriOpen", "Open"});
    a->AddTransition({"", "TriClose", "Close"});
    a->SetDefaultState("Idle");
}
} // namespace

// A panel of the look the templates have: icon, a filled bar "RunTime" and a text "Number".
zs::GameObject* BuildItemTimerPanel(zs::GameObject* parent, bool right) {
    // SetPanelShowItem finds the children by the names Icon, RunTime and Number, so a template or
    // a change here must keep them.
    zs::GameObject* p = ui::Panel(parent, right ? "PanelItemRight" : "PanelItemLeft", {0, 0}, {150, 54},
                                  zs::Color::Hex(0x2b2350, 0.85f), 14);
    ui::Image(p, "Icon", "", {-48, 0}, {44, 44});
    ui::Panel(p, "RunTimeBack", {22, -8}, {90, 12}, zs::Color::Hex(0x110d22, 0.9f), 6);
    zs::GameObject* bar = ui::Image(p, "RunTime", "", {22, -8}, {90, 12}, zs::Color::Hex(0x5ee86b));
    auto* img = bar->GetComponent<zs::UiImage>();
    img->fill = zs::FillMethod::Horizontal;
    img->fillAmount = 1.0f;
    img->cornerRadius = 6.0f;
    ui::Text(p, "Number", "", {22, 12}, {90, 24}, 20);
    AddPanelAnimator(p);
    return p;
}

const std::vector<PanelShowUseItem*>& PanelShowUseItem::Live() { return LiveList(); }

PanelShowUseItem* PanelShowUseItem::Find(TypeItems codeItem) {
    for (auto* p : LiveList())
        if (p->codeItemNow == codeItem && !p->closing) return p;
    return nullptr;
}

// Two slots share a row, one on each side: slots 0 and 1 lie at 110, 2 and 3 at 48, 4 and 5 at
// -14.
float PanelShowUseItem::SlotY(int slot) { return kTopY - kRowStep * static_cast<float>(slot / 2); }

// Picks the lowest free slot, but only odd ones, on the right, when consumables are owned. With 1
// and 3 taken and consumables owned, 0, 2 and 4 are skipped and 5 is returned; with 0 and 1 taken
// and none owned, the answer is 2.
int PanelShowUseItem::ChooseSlot(const std::vector<int>& taken, bool ownsConsumables) {
    const int fallback = ownsConsumables ? 1 : 0;
    if (taken.empty()) return fallback;
    static std::vector<int> used; // sorted copy in kept room
    used.assign(taken.begin(), taken.end());
    std::sort(used.begin(), used.end());
    const int highest = used.back();
    // Two past the highest is far enough: both of those slots are free and one of them is odd.
    for (int i = 0; i <= highest + 2; ++i) {
        if (ownsConsumables && i % 2 == 0) continue;
        if (!std::binary_search(used.begin(), used.end(), i)) return i;
    }
    return fallback;
}

// Clears the closing flag but does not cancel a DestroyPanel already scheduled; a caller reviving
// a closing panel must cancel it first, as SetPanelShowItem does.
void PanelShowUseItem::ResetTime(FloatPair range) {
    timeUseItem = range;
    const float seconds = std::round(engine().random.Range(range.first, range.second));
    totalTime = Modules::SecondsToTimePerFrame(static_cast<int>(seconds));
    runTimeCool = 0;
    closing = false;
    if (imgProgressBar) imgProgressBar->fillAmount = 1.0f;
}

// Only moves the count to its end; the next FixedUpdate then takes the ordinary closing path, even
// while the timer is paused.
void PanelShowUseItem::RemovePanel(bool handle) {
    handleContent = handle;
    runTimeCool = totalTime;
}

// The guard allows one trigger and one scheduled DestroyPanel per close. The panel stays in the
// live list, and keeps its slot, until that call.
void PanelShowUseItem::SetClosePanel() {
    if (closing) return;
    closing = true;
    if (auto* a = gameObject()->GetComponent<zs::Animator>()) a->SetTrigger("TriClose");
    Invoke("DestroyPanel", 0.3f, [this] { DestroyPanel(); });
}

void PanelShowUseItem::DestroyPanel() {
    if (gameObject()->destroyed()) return;
    if (handleContent) {
        // Runs while this panel is still listed, so Times still reports the kind as timed during
        // the callback.
        if (ends.ended) ends.ended(codeItemNow); // the flights end through their fall, checked below
    }
    const bool flight = handleContent && (codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike);
    // Panels above this one on the same side close the gap.
    for (auto* p : LiveList()) {
        // An even difference means the same side. When slot 1 closes, 3 becomes 1 and 5 becomes 3,
        // while 2 and 4 stay where they are.
        if (p == this || p->numberSlot <= numberSlot || (p->numberSlot - numberSlot) % 2 != 0) continue;
        p->numberSlot -= 2;
        p->gameObject()->localPosition.y = SlotY(p->numberSlot);
        if (auto* r = p->gameObject()->GetComponent<zs::UiRect>()) r->anchoredPosition.y = SlotY(p->numberSlot);
    }
    engine().Destroy(gameObject());
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // A flight whose jump was cut short has no fall left to end it: the timer does.
    if (flight)
        if (ends.gone) ends.gone(codeItemNow);
}

void PanelShowUseItem::Start() {
    // A panel opened through SetPanelShowItem already has its duration; drawing again here would
    // replace it.
    if (totalTime == 0) ResetTime(timeUseItem);
}

void PanelShowUseItem::FixedUpdate(float) {
    if (Modules::statusGame == StatusGame::over) {
        // The run is over: the panel goes, the power-up is not ended through it.
        auto& live = LiveList();
        live.erase(std::remove(live.begin(), live.end(), this), live.end());
        engine().Destroy(gameObject());
        return;
    }
    if (closing) return;
    // The step that reaches totalTime only draws the empty bar; closing starts on the step after.
    if (runTimeCool < totalTime) {
        const bool flight = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
        // Flight timers count on every step that gets here, whatever the game state. The others
        // wait outside play and during a flight, so sneakers with 100 steps left still have 100
        // after landing.
        if (flight || (Modules::statusGame == StatusGame::play && !Flying())) ++runTimeCool;
        if (imgProgressBar && totalTime > 0)
            imgProgressBar->fillAmount = static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime);
        return;
    }
    // Needed after RemovePanel, which jumps the count without redrawing the bar.
    if (imgProgressBar) imgProgressBar->fillAmount = 0.0f;
    SetClosePanel();
}

// Covers panels destroyed by another route. Erasing a pointer that has already left the list
// changes nothing.
void PanelShowUseItem::OnDestroy() {
    auto& live = LiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

bool PanelShowUseItem::Call(std::string_view method) {
    if (method == "DestroyPanel") return DestroyPanel(), true;
    return false;
}

// ------------------------------------------------------------------ the record's side
FloatPair Modules::GetTimeItemUse(TypeItems codeItem) {
    // The board's values are the starting point, so hoverboard and every kind not named below use
    // them.
    FloatPair pair = timeUseSkis;
    int level = levelUpgradeSkis;
    switch (codeItem) {
    case TypeItems::sneaker: pair = timeUsePower, level = levelUpgradePower; break;
    case TypeItems::magnet: pair = timeUseMagnet, level = levelUpgradeMagnet; break;
    case TypeItems::jetpack: pair = timeUseRocket, level = levelUpgradeRocket; break;
    case TypeItems::xpoint: pair = timeUseXPoint, level = levelUpgradeXPoint; break;
    case TypeItems::hoverbike: pair = timeUseCable, level = levelUpgradeCable; break;
    default: break;
    }
    // The upgrade shifts both ends alike: a range of 5 to 10 with 2 s per level at level 3 becomes
    // 11 to 16.
    const float add = timeAddPerLevel * static_cast<float>(level);
    return {pair.first + add, pair.second + add};
}

void Modules::SetPanelShowItem(TypeItems codeItem, const std::string& icon, ItemTimerEnds ends) {
    PanelShowUseItem* p = PanelShowUseItem::Find(codeItem);
    // Find passes over closing panels, so this second look picks up one that is still on its way
    // out.
    if (!p)
        for (auto* q : PanelShowUseItem::Live())
            if (q->codeItemNow == codeItem && !q->gameObject()->destroyed()) p = q;
    if (p) {
        // A panel in its last 0.3 s is taken back: its pending end would cut the new time short.
        if (p->closing) {
            p->CancelInvoke("DestroyPanel");
            p->closing = false;
        }
        // An earlier RemovePanel(false) may have cleared this; the renewed power-up must end with
        // its panel again.
        p->handleContent = true;
        p->ends = ends;
        if (auto* a = p->gameObject()->GetComponent<zs::Animator>()) {
            a->ResetTrigger("TriOpen");
            // A close trigger not yet consumed would otherwise shut the panel that has just been
            // reopened.
            a->ResetTrigger("TriClose");
            a->SetTrigger("TriOpen");
        }
        p->ResetTime(GetTimeItemUse(codeItem));
        return;
    }
    zs::Engine& e = zs::Engine::Get();
    // A scene without the in-run interface still times its power-ups, under a root of its own.
    zs::GameObject* container = containMesItems;
    if (!container) container = e.FindRoot("ItemTimerPanels");
    if (!container) container = e.CreateObject("ItemTimerPanels");
    const bool owns = totalHeadStart != 0 || totalScoreBooster != 0;
    static std::vector<int> used; // kept room: no allocation when a power-up is taken
    used.clear();
    // Closing panels still hold their slots, so a new one is not laid over them.
    for (auto* p : PanelShowUseItem::Live())
        if (!p->gameObject()->destroyed()) used.push_back(p->numberSlot);
    const int slot = PanelShowUseItem::ChooseSlot(used, owns);
    const bool right = slot % 2 != 0;
    zs::GameObject* tpl = right ? panelShowEatItemsRight : panelShowEatItemsLeft;
    zs::GameObject* obj = tpl ? e.Instantiate(tpl, container) : BuildItemTimerPanel(container, right);
    obj->SetActive(true);
    const zs::Vec2 pos{right ? kRightX : kLeftX, PanelShowUseItem::SlotY(slot)};
    obj->localPosition = zs::Vec3(pos.x, pos.y, 0.0f);
    if (auto* r = obj->GetComponent<zs::UiRect>()) r->anchoredPosition = pos;
    auto* panel = obj->AddComponent<PanelShowUseItem>();
    panel->numberSlot = slot;
    panel->codeItemNow = codeItem;
    panel->ends = ends;
    panel->timeUseItem = GetTimeItemUse(codeItem);
    // Sets the duration before Start can run. The bar is not linked yet, which is why it is filled
    // separately below.
    panel->ResetTime(panel->timeUseItem);
    if (zs::GameObject* ic = obj->Find("Icon"))
        if (auto* img = ic->GetComponent<zs::UiImage>()) img->icon = icon;
    if (zs::GameObject* bar = obj->Find("RunTime")) {
        panel->imgProgressBar = bar->GetComponent<zs::UiImage>();
        if (panel->imgProgressBar) panel->imgProgressBar->fillAmount = 1.0f;
    }
    if (zs::GameObject* num = obj->Find("Number"))
        ui::SetText(num, codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : std::string());
    if (auto* a = obj->GetComponent<zs::Animator>()) a->SetTrigger("TriOpen");
    // Appending keeps the list ordered from oldest to newest, as Live promises.
    LiveList().push_back(panel);
    ZS_LOG_DEBUG("设置道具进度条位置 slot %d", slot);
}

// A timed power-up lives exactly as long as its panel. A scene without any panel (the
// hero's own scenes, which have no interface) lets the power-up's flag stand in.
bool PanelShowUseItem::Times(TypeItems type) {
    if (Find(type)) return true;
    for (auto* p : LiveList())
        if (p->codeItemNow == type) return true; // closing: still shown for its last 0.3 s
    // Another live panel or the in-run interface shows that panels are in use here, so a missing
    // one means the kind is not timed.
    if (!LiveList().empty() || Modules::containMesItems) return false;
    switch (type) {
    case TypeItems::jetpack: return Modules::useRocket;
    case TypeItems::hoverbike: return Modules::useCable;
    default: return false;
    }
}
