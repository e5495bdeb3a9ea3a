// The shop: single-use items for coins, power-up upgrades, and coin and key packs sold through
// the store. Where it was opened from (Modules::shopPagePlacement) decides where back leads.
#pragma once
#include <string>
#include <vector>

#include "core/pages/MessageTexts.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
class UiImage;
class UiRect;
} // namespace zs

// The owned count of an item, as "<shopTotal> <count>".
class BuyItemController : public zs::Cloneable<BuyItemController> {
public:
    int codeItem = 0;
    zs::UiText* textTotal = nullptr;
    void LoadDataNow();
};

// A single-use item's buy button. `price` is the item's own whole-number price.
class ButtonBuyItem : public zs::Cloneable<ButtonBuyItem> {
public:
    int codeItem = 0;
    int price = 0;
    zs::UiText *textCost = nullptr, *textNote = nullptr;
    zs::Color colorNotCoin = zs::Color::Hex(0xff5050);
    zs::Color originColorNote = zs::Color::White();
    BuyItemController* total = nullptr;
    void ButtonClick();
    void ReturnValueTotal();

private:
    void ShowMessage(const std::string& text);
};

// An upgrade's price, note and level bar.
class UpgradesController : public zs::Cloneable<UpgradesController> {
public:
    int codeItem = 0;
    zs::UiImage* progressBox = nullptr;
    zs::UiText *textCost = nullptr, *textNote = nullptr;
    int maxCost = 64000;
    int price = 500; // the price shown now, and the one charged
    void LoadDataNow();
};

class ButtonUpgradesItem : public zs::Cloneable<ButtonUpgradesItem> {
public:
    int codeItem = 0;
    UpgradesController* controller = nullptr;
    zs::UiText* textNote = nullptr;
    zs::Color colorError = zs::Color::Hex(0xff5050);
    zs::Color originColorNote = zs::Color::White();
    void ButtonClick();
    void ShowError(const std::string& text);
    void ReturnValueTotal();
};

// A coin or key pack: the tap starts the store's purchase of its product, nothing more.
class ProductButton : public zs::Cloneable<ProductButton> {
public:
    std::string Name;
    int productID = -1;
    zs::UiText *modification = nullptr, *price = nullptr;
    void UpdateData(const std::string& productName);
    void OnClick();
};

// An entry that opens to show its details over `timeRun` physics steps.
class ButtonDownItem : public zs::Cloneable<ButtonDownItem> {
public:
    float minHeightItem = 74, maxHeightItem = 118;
    int timeRun = 8;
    bool statusOpen = false;
    zs::GameObject* details = nullptr;
    std::vector<ButtonDownItem*>* list = nullptr; // the entries of its list, laid out together
    float height = 74;
    void Click();
    void FixedUpdate(float dt) override;

private:
    int run_ = 0;
};

class PageShopItems : public zs::Component {
public:
    zs::GameObject *panelBuyItem = nullptr, *panelUpgrades = nullptr;
    zs::UiText* textHighScore = nullptr; // carries an EffectUpScore
    std::vector<BuyItemController*> totals;
    std::vector<UpgradesController*> upgrades;
    std::vector<ProductButton*> packs;
    std::vector<ButtonDownItem*> upgradeEntries;
    std::vector<std::pair<zs::UiText*, const AllLanguages::Texts*>> labels;

    static zs::GameObject* Build(zs::Engine& engine);
    static PageShopItems* Find(); // on Modules::containShopItem

    void CallStart();
    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonBackClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    void ButtonMoreGamesClick();
    void ChangeAllLanguage();
    void LayoutUpgrades();
    void OnEnable() override;
    void OnDisable() override;
    LanguageSubscription languageSubscription;
};
