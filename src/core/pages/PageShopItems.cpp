/*
 * Builds the shop page and handles its purchases, its two tabs and the ways out of it. Build makes
 * every row once and wires its button to a small component; a click asks the meta functions to
 * apply the purchase, and the row then reads its numbers again from the shared state. The
 * component pointers kept in totals, upgrades, packs and labels let CallStart and
 * ChangeAllLanguage refresh the whole page. Openers show the root first and then call CallStart,
 * because Build does not load the amounts for a later visit. Buying a mystery box passes control
 * to PageOpenMysteryBox, which comes back here when its boxes are done.
 */
#include "core/pages/PageShopItems.h"

#include "core/pages/PageWords.h"
#include "core/pages/OfferPages.h"

#include <algorithm>

#include "core/pages/EffectUpScore.h"
#include "core/pages/MessageDialogs.h"
#include "core/pages/MessageHooks.h"
#include "core/state/Modules.h"
#include "core/pages/PageAchievement.h"
#include "core/pages/PageConstructHero.h"
#include "core/pages/PageOpenMysteryBox.h"
#include "util/UiFactory.h"
#include "core/pages/UpdateData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Ui.h"
#include "meta/ProductGrants.h"
#include "meta/ShopContent.h"
#include "meta/ShopRules.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

namespace {
const zs::Color kRow = zs::Color::Hex(0x2b2350, 0.92f);
const zs::Color kBuy = zs::Color::Hex(0x35c46a);
const zs::Color kTab = zs::Color::Hex(0x5a4aa8);
const zs::Color kTabOn = zs::Color::Hex(0xff8a1c);

void SetActive(zs::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
void Sound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// Creates the text empty; the caller or a later refresh fills it in.
zs::UiText* Label(zs::GameObject* parent, const std::string& name, zs::Vec2 pos, zs::Vec2 size, float font,
                  zs::TextAlign align = zs::TextAlign::Left, zs::Color color = zs::Color::White()) {
    zs::UiText* t = ui::TextOf(ui::Text(parent, name, "", pos, size, font, color, align));
    t->outline = true;
    return t;
}
} // namespace

// ---------------------------------------------------------------- items
void BuyItemController::LoadDataNow() {
    if (!textTotal) return;
    // A box is opened at once instead of being stocked, so this row shows a fixed phrase where
    // others show a count.
    if (codeItem == meta::MysteryBox) {
        textTotal->text = Tr(AllLanguages::shopUseRight);
        return;
    }
    // Codes 0 and 1 are the coin and key balances; higher codes ask ItemCount, and a negative
    // answer is shown as 0.
    const int count = codeItem == 0   ? Modules::totalCoin
                      : codeItem == 1 ? Modules::totalKey
                                      : std::max(0, meta::ItemCount(codeItem));
    const std::string& head = Tr(AllLanguages::shopTotal);
    // Without a translated heading the number stands alone, with no leading space.
    textTotal->text = head.empty() ? std::to_string(count) : head + " " + std::to_string(count);
}

// textNote is the same text object that shows the owned count, so the message covers the count for
// one second until ReturnValueTotal writes it back.
void ButtonBuyItem::ShowMessage(const std::string& text) {
    if (!textNote) return;
    textNote->text = text;
    textNote->color = colorNotCoin;
    Invoke("ReturnValueTotal", 1.0f, [this] { ReturnValueTotal(); });
}

// Restores both colour and content; the content comes from a fresh read, so a count that changed
// meanwhile is shown correctly.
void ButtonBuyItem::ReturnValueTotal() {
    if (textNote) textNote->color = originColorNote;
    if (total) total->LoadDataNow();
}

// BuyItem decides the outcome and this method only reacts to it. For OpenBox the payment is a
// separate step, made below through PayShopBox.
void ButtonBuyItem::ButtonClick() {
    Sound();
    switch (meta::BuyItem(codeItem, price)) {
    case meta::ItemOutcome::Bought:
        // An earlier refusal may still have its timer running; the restore is done right away
        // instead.
        CancelInvoke("ReturnValueTotal");
        ReturnValueTotal();
        break;
    case meta::ItemOutcome::NotEnough: ShowMessage(Tr(AllLanguages::shopNotEnough)); break;
    case meta::ItemOutcome::AtCap: ShowMessage(Tr(AllLanguages::shopMaxNumber)); break;
    case meta::ItemOutcome::Store: meta::StartPurchase(codeItem); break; // products 0 and 1: the coin and key packs
    case meta::ItemOutcome::OpenBox: {
        // The box page opens first; only then are the coins taken.
        PageOpenMysteryBox* box = PageOpenMysteryBox::Find();
        // Leaving here costs the player nothing, since no payment has been made yet.
        if (!box) break;
        // Read by the box page when no boxes are left; this value makes it show the shop again and
        // call CallStart on it.
        Modules::nextPageOpenBox = "ShopItems";
        Modules::containOpenBox->SetActive(true);
        // On a failed payment the box page is hidden again, and the shop, not yet switched off,
        // stays as it was.
        if (!meta::PayShopBox(price)) {
            Modules::containOpenBox->SetActive(false);
            break;
        }
        SetActive(Modules::containShopItem, false);
        // Comes last, so a box is only readied once it is paid for and its root is active.
        box->CallStart();
        break;
    }
    case meta::ItemOutcome::NotForSale: break;
    }
}

// ---------------------------------------------------------------- upgrades
void UpgradesController::LoadDataNow() {
    // The pointer is null for a code without an upgrade level; the row is then left unchanged.
    int* level = meta::UpgradeLevel(codeItem);
    if (!level) return;
    // Stored for ButtonUpgradesItem, which pays exactly this figure. After any change of level
    // this method has to run again, or the next purchase uses the old price.
    price = meta::UpgradePrice(*level, maxCost);
    if (textCost) textCost->text = *level >= Modules::maxLevelItem ? "MAX" : std::to_string(price);
    // The casts avoid integer division, which would give 0 for each level below the top. With a
    // maximum of 6, level 3 fills half the bar.
    if (progressBox) progressBox->fillAmount = static_cast<float>(*level) / static_cast<float>(Modules::maxLevelItem);
}

// Pays the price cached by the controller, then reloads it so that the cost, the bar and the next
// purchase follow the new level.
void ButtonUpgradesItem::ButtonClick() {
    Sound();
    if (!controller) return;
    if (!meta::BuyUpgrade(codeItem, controller->price)) return; // coins short or at the top: nothing happens
    controller->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const std::string& text) {
    if (!textNote) return;
    textNote->text = text;
    textNote->color = colorError;
    Invoke("ReturnValueTotal", 1.0f, [this] { ReturnValueTotal(); });
}

void ButtonUpgradesItem::ReturnValueTotal() {
    if (!textNote) return;
    textNote->text.clear();
    textNote->color = originColorNote;
}

// ---------------------------------------------------------------- packs
void ProductButton::UpdateData(const std::string& productName) {
    // Looks the pack up by name and copies what the button needs. The first match wins, and an
    // unknown name leaves the button as it was. Name is kept because CallStart passes it back in
    // to refresh the pack.
    for (const auto& p : meta::ShopContent::Get().packs) {
        if (p.name != productName) continue;
        Name = p.name;
        productID = p.product;
        // Type 0 is coins and any other type keys. A count of 1 gives "1 Coin", 500 gives "500
        // Coins".
        if (modification)
            modification->text = std::to_string(p.count) + " " + (p.type == 0 ? "Coin" : "Key") + (p.count >= 2 ? "s" : "");
        return;
    }
}

// Only starts the purchase; no coins or keys are added here.
void ProductButton::OnClick() {
    Sound();
    meta::StartPurchase(productID);
}

// ---------------------------------------------------------------- expandable entries
void ButtonDownItem::Click() {
    Sound();
    statusOpen = !statusOpen;
    // Starts a countdown in fixed steps. A click during the movement turns it round from the
    // current height, and the clamp in FixedUpdate stops it at the limit.
    run_ = timeRun;
    if (list)
        for (ButtonDownItem* other : *list)
            if (other != this && other->statusOpen) {
                // Opening or closing one entry closes any other open one, so no two stay open
                // together. Both then move at the same time.
                other->statusOpen = false;
                other->run_ = other->timeRun;
            }
}

// Moves the height by an equal share per step while the countdown lasts. From 74 to 124 in 10
// steps, for example, is 5 per step. The speed depends on the number of steps and not on the time
// passed in.
void ButtonDownItem::FixedUpdate(float) {
    if (run_ <= 0) return;
    --run_;
    // The lower bound of 1 prevents a division by zero when timeRun is 0.
    const float step = (maxHeightItem - minHeightItem) / static_cast<float>(std::max(timeRun, 1));
    height = std::clamp(height + (statusOpen ? step : -step), minHeightItem, maxHeightItem);
    // The text appears once the row is more than half open and goes at the same point on the way
    // back.
    if (details) details->SetActive(height > minHeightItem + 0.5f * (maxHeightItem - minHeightItem));
    // The rows below have to shift with each change of height, so the whole column is placed
    // again.
    if (auto* page = PageShopItems::Find()) page->LayoutUpgrades();
}

// ---------------------------------------------------------------- the page
zs::GameObject* PageShopItems::Build(zs::Engine& engine) {
    // Rows are created first, then labelled and laid out, and the root is published last. The
    // click handlers capture raw component pointers, so those components must live as long as
    // their buttons.
    const meta::ShopContent& content = meta::ShopContent::Get();
    zs::GameObject* root = ui::Canvas(engine, "PageShopItems", 20);
    zs::GameObject* cam = ui::Stretch(root, "MainCamera");
    auto* me = cam->AddComponent<PageShopItems>();
    me->languageSubscription.Subscribe([me] { me->ChangeAllLanguage(); });
    // Keeps the address of the text table, not a copy, so that a language change can read it
    // again. The key must therefore be a lasting table and not a temporary.
    auto label = [me](zs::UiText* t, const AllLanguages::Texts& key) { me->labels.emplace_back(t, &key); };

    zs::GameObject* bg = ui::Panel(root, "Background", {0, 0}, {dialog::kCoverW, dialog::kCoverH}, zs::Color::Hex(0x1b1440), 0);
    bg->GetComponent<zs::UiImage>()->raycastTarget = true; // nothing under the shop takes a tap

    // Top bar: back, best score, coins and keys.
    zs::GameObject* top = ui::Rect(root, "TopBar", {0, -45}, {480, 90}, {0.5f, 1.0f});
    zs::GameObject* back = ui::Button(top, "ButtonBack", "", {-200, 0}, {60, 60}, kTab, [me] { me->ButtonBackClick(); });
    ui::Image(back, "Icon", "back", {0, 0}, {40, 40});
    ui::Image(top, "IconBest", "trophy", {-135, 0}, {34, 34});
    zs::GameObject* best = ui::Text(top, "TextHighScore", "0", {-70, 0}, {100, 40}, 24, dialog::kGold, zs::TextAlign::Left);
    me->textHighScore = ui::TextOf(best);
    best->AddComponent<EffectUpScore>();
    ui::Image(top, "IconCoin", "coin", {40, 0}, {30, 30});
    zs::GameObject* coins = ui::Text(top, "TextCoin", "0", {110, 0}, {100, 40}, 24, zs::Color::White(), zs::TextAlign::Left);
    coins->AddComponent<UpdateData>()->kind = UpdateData::Kind::Coins;
    ui::Image(top, "IconKey", "key", {170, 0}, {30, 30});
    zs::GameObject* keys = ui::Text(top, "TextKey", "0", {220, 0}, {60, 40}, 24, zs::Color::White(), zs::TextAlign::Left);
    keys->AddComponent<UpdateData>()->kind = UpdateData::Kind::Keys;
    // The store's coin and key products.
    zs::GameObject* store = ui::Button(root, "ButtonStore", "Store", {170, -293}, {120, 38}, dialog::kGreen, [] {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        // The store page is looked up at the time of the click and opens over the shop, which
        // stays active.
        if (zs::GameObject* page = CurrentOfferPages().store) page->SetActive(true);
    }, 24);
    // This label is not in labels, so ChangeAllLanguage does not touch it.
    WordsOf(store)->Add(ui::TextOf(store), AllLanguages::offerStore);

    // Tabs.
    zs::GameObject* tabs = ui::Rect(root, "Tabs", {0, -130}, {480, 60}, {0.5f, 1.0f});
    // The single space is a placeholder; the translated text is written by ChangeAllLanguage near
    // the end of Build.
    zs::GameObject* tabItems = ui::Button(tabs, "ButtonBuyItemTab", " ", {-110, 0}, {200, 52}, kTabOn, [me] { me->ButtonBuyItemClick(); }, 24);
    label(ui::TextOf(tabItems), AllLanguages::shopBuyItem);
    zs::GameObject* tabUp = ui::Button(tabs, "ButtonUpgradesTab", " ", {110, 0}, {200, 52}, kTab, [me] { me->ButtonUpgradesClick(); }, 24);
    label(ui::TextOf(tabUp), AllLanguages::shopUpgrades);

    // --- items and packs
    me->panelBuyItem = ui::Rect(root, "PanelBuyItem", {0, 0}, {480, 800});
    struct ItemRow {
        int code;
        const char* icon;
        const AllLanguages::Texts* name;
    };
    // The order here is the order on screen. The code in each entry selects the price, the count
    // and the purchase, so rows can be moved without touching anything else.
    const ItemRow items[] = {{meta::Hoverboard, "hoverboard", &AllLanguages::shopHoverboard},
                             {meta::MysteryBox, "mysteryBox", &AllLanguages::shopChestBox},
                             {meta::HeadStart, "headStart", &AllLanguages::shopHeadStart},
                             {meta::ScoreBooster, "scoreBooster", &AllLanguages::shopScoreBooster}};
    // The limit must equal the number of entries above. The rows land at y 210, 128, 46 and -36: a
    // height of 74 plus a gap of 8.
    for (int i = 0; i < 4; ++i) {
        const ItemRow& it = items[i];
        zs::GameObject* row = ui::Panel(me->panelBuyItem, "Item" + std::to_string(it.code), {0, 210.0f - 82.0f * i}, {450, 74}, kRow, 14);
        ui::Image(row, "Icon", it.icon, {-185, 0}, {56, 56});
        label(Label(row, "TextName", {-40, 14}, {200, 32}, 22), *it.name);
        auto* total = row->AddComponent<BuyItemController>();
        total->codeItem = it.code;
        total->textTotal = Label(row, "TextNote", {-40, -16}, {200, 28}, 18);
        me->totals.push_back(total);
        zs::GameObject* buy = ui::Button(row, "ButtonBuy", "", {150, 0}, {130, 56}, kBuy, nullptr);
        ui::Image(buy, "IconCoin", "coin", {-42, 0}, {26, 26});
        auto* b = buy->AddComponent<ButtonBuyItem>();
        b->codeItem = it.code;
        // Used as an array index without a check, so each code in the table above needs an entry
        // in itemPrice.
        b->price = content.itemPrice[static_cast<size_t>(it.code)];
        b->textCost = Label(buy, "TextCost", {12, 0}, {90, 40}, 22, zs::TextAlign::Center);
        b->textCost->text = std::to_string(b->price);
        // The button and the controller share one text: refusals appear where the count normally
        // stands.
        b->textNote = total->textTotal;
        b->total = total;
        // Attached only now, because the handler needs the component, which can be added only
        // after the button exists.
        buy->GetComponent<zs::UiButton>()->AddListener([b] { b->ButtonClick(); });
    }
    // Packs: coins on one row, keys on the next, three each.
    int coinCol = 0, keyCol = 0;
    for (const auto& p : content.packs) {
        // Each kind counts its own columns, so coins and keys may be mixed in the content. Columns
        // sit at x -150, 0 and 150; a fourth pack of one kind would land at 300, outside the
        // 480-wide panel.
        const int col = p.type == 0 ? coinCol++ : keyCol++;
        const float y = p.type == 0 ? -120.0f : -210.0f;
        zs::GameObject* pack = ui::Button(me->panelBuyItem, "Pack" + p.name, "", {-150.0f + 150.0f * col, y}, {140, 82},
                                          kRow, nullptr);
        ui::Image(pack, "Icon", p.type == 0 ? "coin" : "key", {0, 14}, {40, 40});
        auto* pb = pack->AddComponent<ProductButton>();
        pb->modification = Label(pack, "TextCount", {0, -24}, {136, 30}, 19, zs::TextAlign::Center);
        // Sets Name and productID from the content; until this has run, the button has no product
        // to buy.
        pb->UpdateData(p.name);
        pack->GetComponent<zs::UiButton>()->AddListener([pb] { pb->OnClick(); });
        me->packs.push_back(pb);
    }

    // --- upgrades
    me->panelUpgrades = ui::Rect(root, "PanelUpgrades", {0, 0}, {480, 800});
    struct UpRow {
        const char* icon;
        const AllLanguages::Texts* name;
    };
    // The position is the upgrade code. It also selects the level and the maximum cost below, so
    // reordering these entries would put names and icons on the wrong upgrades.
    const UpRow ups[meta::kUpgradeCount] = {{"jetpack", &AllLanguages::shopJetpack},   {"sneaker", &AllLanguages::shopSneaker},
                                            {"magnet", &AllLanguages::shopCoinMagnet},  {"multiplier", &AllLanguages::shop2xMultiplier},
                                            {"hoverbike", &AllLanguages::shopHoverbike}, {"hoverboard", &AllLanguages::shopHoverboard}};
    for (int code = 0; code < meta::kUpgradeCount; ++code) {
        zs::GameObject* row = ui::Panel(me->panelUpgrades, "Upgrade" + std::to_string(code), {0, 0}, {450, 74}, kRow, 14);
        ui::Image(row, "Icon", ups[code].icon, {-185, 0}, {52, 52});
        label(Label(row, "TextName", {-40, 16}, {200, 30}, 21), *ups[code].name);
        zs::GameObject* barBack = ui::Panel(row, "Bar", {-45, -14}, {190, 14}, zs::Color::Hex(0x0e0a24), 6);
        zs::GameObject* bar = ui::Panel(barBack, "Fill", {0, 0}, {190, 14}, zs::Color::Hex(0x3ad0ff), 6);
        auto* fill = bar->GetComponent<zs::UiImage>();
        // Lets LoadDataNow show the level by changing fillAmount alone.
        fill->fill = zs::FillMethod::Horizontal;
        auto* upc = row->AddComponent<UpgradesController>();
        upc->codeItem = code;
        upc->progressBox = fill;
        upc->maxCost = content.upgradeMaxCost[static_cast<size_t>(code)];
        zs::GameObject* buy = ui::Button(row, "ButtonUpgrade", "", {150, 0}, {130, 56}, kBuy, nullptr);
        ui::Image(buy, "IconCoin", "coin", {-42, 0}, {26, 26});
        upc->textCost = Label(buy, "TextCost", {12, 0}, {90, 40}, 20, zs::TextAlign::Center);
        auto* ub = buy->AddComponent<ButtonUpgradesItem>();
        ub->codeItem = code;
        ub->controller = upc;
        buy->GetComponent<zs::UiButton>()->AddListener([ub] { ub->ButtonClick(); });
        // The details open under the row.
        zs::GameObject* more = ui::Button(row, "ButtonDetails", "", {60, 16}, {34, 30}, kTab, nullptr);
        ui::Image(more, "Icon", "plus", {0, 0}, {20, 20});
        auto* down = row->AddComponent<ButtonDownItem>();
        // Points to the vector itself and not to its elements, so it stays valid while later rows
        // are still being added.
        down->list = &me->upgradeEntries;
        zs::GameObject* details = ui::Text(row, "TextDetails", "", {-20, -52}, {400, 40}, 17);
        // The details text doubles as the button's note field.
        ub->textNote = ui::TextOf(details);
        label(ub->textNote, AllLanguages::shopDetailUpgrades);
        details->SetActive(false);
        down->details = details;
        more->GetComponent<zs::UiButton>()->AddListener([down] { down->Click(); });
        me->upgrades.push_back(upc);
        me->upgradeEntries.push_back(down);
    }
    // All upgrade rows were created at the same spot; this spreads them out.
    me->LayoutUpgrades();

    // Bottom: home and play.
    zs::GameObject* bottom = ui::Rect(root, "BottomBar", {0, 55}, {480, 90}, {0.5f, 0.0f});
    zs::GameObject* home = ui::Button(bottom, "ButtonGoHome", "", {-160, 0}, {70, 64}, kTab, [me] { me->ButtonGoHomeClick(); });
    ui::Image(home, "Icon", "home", {0, 0}, {40, 40});
    zs::GameObject* play = ui::Button(bottom, "ButtonPlay", " ", {20, 0}, {220, 70}, kBuy, [me] { me->ButtonPlayClick(); }, 30);
    zs::GameObject* rank = ui::Button(bottom, "ButtonRank", "", {185, 0}, {70, 64}, kTab, [me] { me->ButtonRankClick(); });
    ui::Image(rank, "Icon", "leaderboard", {0, 0}, {40, 40});
    label(ui::TextOf(play), AllLanguages::menuPlay);

    me->ChangeAllLanguage();
    // Selects the first tab. It finds the tab buttons by name, so they must exist by now.
    me->ButtonBuyItemClick();
    // Hidden before containShopItem is set, so OnEnable returns early for the whole build and
    // requests no ads.
    root->SetActive(false);
    Modules::containShopItem = root;
    return root;
}

// Null until Build has published the root. The component sits on the MainCamera child, so that
// name must stay the same in both places.
PageShopItems* PageShopItems::Find() {
    if (!Modules::containShopItem) return nullptr;
    zs::GameObject* cam = Modules::containShopItem->Find("MainCamera");
    return cam ? cam->GetComponent<PageShopItems>() : nullptr;
}

// Stacks the rows from the top, keeping each top edge fixed while the row grows downward. A row 74
// high gets y 200 and the next starts from 118. If the first grows to 124, its centre moves to
// 175, its top stays at 237 and the next row starts from 68.
void PageShopItems::LayoutUpgrades() {
    float y = 200.0f;
    for (ButtonDownItem* e : upgradeEntries) {
        auto* r = e->gameObject()->GetComponent<zs::UiRect>();
        r->size.y = e->height;
        r->anchoredPosition.y = y - e->height * 0.5f + 37.0f;
        y -= e->height + 8.0f;
    }
}

// Brings the page up to date for a visit: the score effect runs to the current total, and each row
// reads its count, level or pack again.
void PageShopItems::CallStart() {
    if (textHighScore)
        if (auto* fx = textHighScore->gameObject()->GetComponent<EffectUpScore>()) fx->StartEffect(Modules::totalScore);
    for (BuyItemController* t : totals) t->LoadDataNow();
    for (UpgradesController* u : upgrades) u->LoadDataNow();
    for (ProductButton* p : packs) p->UpdateData(p->Name);
}

void PageShopItems::OnEnable() {
    if (!Modules::containShopItem || gameObject()->parent() != Modules::containShopItem) return; // being built
    if (auto* sdk = SDKManager::Instance()) {
        sdk->ShowBanner("0");
        sdk->ShowInters();
    }
}

// Runs however the page is left, so the exit buttons need not deal with the banner themselves.
void PageShopItems::OnDisable() {
    if (auto* sdk = SDKManager::Instance()) sdk->HidenBanner();
}

void PageShopItems::ButtonBuyItemClick() {
    Sound();
    SetActive(panelBuyItem, true);
    SetActive(panelUpgrades, false);
    // The tabs are found by the names given in Build; renaming one there would leave its colour
    // unchanged here.
    if (auto* root = gameObject()->parent())
        if (auto* tabs = root->Find("Tabs")) {
            if (auto* a = tabs->Find("ButtonBuyItemTab")) a->GetComponent<zs::UiImage>()->color = kTabOn;
            if (auto* b = tabs->Find("ButtonUpgradesTab")) b->GetComponent<zs::UiImage>()->color = kTab;
        }
}

void PageShopItems::ButtonUpgradesClick() {
    Sound();
    SetActive(panelBuyItem, false);
    SetActive(panelUpgrades, true);
    // Levels may have changed since the last load, and the price shown is also the price charged.
    for (UpgradesController* u : upgrades) u->LoadDataNow();
    if (auto* root = gameObject()->parent())
        if (auto* tabs = root->Find("Tabs")) {
            if (auto* a = tabs->Find("ButtonBuyItemTab")) a->GetComponent<zs::UiImage>()->color = kTab;
            if (auto* b = tabs->Find("ButtonUpgradesTab")) b->GetComponent<zs::UiImage>()->color = kTabOn;
        }
    MarkReachedPage("StorePage_Upgrade_Button");
}

// The way back depends on where the shop was opened from, as recorded in shopPagePlacement. The
// results and hero pages are also restarted through CallStart, so they show what was bought
// meanwhile.
void PageShopItems::ButtonBackClick() {
    Sound();
    SetActive(Modules::containShopItem, false);
    switch (Modules::shopPagePlacement) {
    case ShopPagePlacement::Menu:
        SetActive(Modules::containMainGame, true);
        // After a finished run the main page still belongs to that run and has to be reset.
        if (Modules::statusGame == StatusGame::over) RunEnd::ResetMainPage();
        break;
    case ShopPagePlacement::Upgrade:
        SetActive(Modules::containHeroConstruct, true);
        if (auto* page = PageConstructHero::Find()) page->CallStart();
        break;
    case ShopPagePlacement::Results:
        // Set before the results page is shown and started, so the flag is already in place when
        // its code runs.
        Modules::resultsShopBackClicked = true;
        SetActive(Modules::containAchievement, true);
        if (auto* results = PageAchievement::Find()) results->CallStart();
        break;
    }
    MarkReachedPage("StorePage_Back_Button");
}

void PageShopItems::ButtonPlayClick() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Must be set before the calls below, which take the main page onward.
    Modules::autoTapPlay = true;
    SetActive(Modules::containMainGame, true);
    SetActive(Modules::containShopItem, false);
    // A finished run needs a full reset; otherwise the main page is only told to check for the
    // tap.
    if (Modules::statusGame == StatusGame::over) RunEnd::ResetMainPage();
    else RunEnd::CheckTapNow();
    MarkReachedPage("StorePage_Play_Button");
}

// Goes to the main page like ButtonPlayClick but leaves autoTapPlay alone, so no start is
// requested.
void PageShopItems::ButtonGoHomeClick() {
    Sound();
    SetActive(Modules::containMainGame, true);
    SetActive(Modules::containShopItem, false);
    if (Modules::statusGame == StatusGame::over) RunEnd::ResetMainPage();
}

// Opens the results page whatever the shop was opened from, without setting
// resultsShopBackClicked.
void PageShopItems::ButtonRankClick() {
    Sound();
    SetActive(Modules::containAchievement, true);
    SetActive(Modules::containShopItem, false);
    if (auto* results = PageAchievement::Find()) results->CallStart();
}

void PageShopItems::ButtonMoreGamesClick() {
    Sound();
    if (auto* p = PluginManager::Instance()) p->MoreGames();
    MarkReachedPage("StorePage_MoreGames_Button");
}

void PageShopItems::ChangeAllLanguage() {
    for (auto& [text, key] : labels)
        if (text) text->text = Tr(*key);
    // The totals mix a translated heading with a number and are not in labels, so they are
    // rebuilt. The upgrade rows need no reload: their costs and bars contain no translated words.
    for (BuyItemController* t : totals) t->LoadDataNow();
}
