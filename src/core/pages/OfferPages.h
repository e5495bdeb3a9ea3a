// The offer pop-ups and the store's product list.
//
// Every buy control only starts the store purchase (its confirmation on the desktop); the
// store's report of success grants the product once, through the grant table. An offer
// that sets an origin flag (inMenu, inUpgrade, inResults) for a scratch card its grant may
// open clears the flag again when it closes without one.
//
//   OfferPopups          menu and character-page offers: unlock-all, heart + crown, magic + campanian
//   OfferPopupsNew       results offers: 25 keys, character "005", unlock-all, the two collectable
//                        packs; the free-hoverboard pop-up; hands over to the surprise gift
//   ShopPageOfferPopUps  the shop's collectable offers (hearts, crowns, campanians, magic sticks)
//   SuprprisePopups      the surprise gift earned by score
//   ShopPageBuyProducts  the store list (coins, keys, the pack)
//   MessageBuyKeys       not enough keys to revive: three key packs, apply, cancel
//   SubscriptionHandler  the three subscription plans
#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Random.h"

namespace zs {
class Engine;
class GameObject;
class UiText;
} // namespace zs

// One offer panel of a pop-up: title, text, price label, buy and close.
struct OfferPanel {
    zs::GameObject* root = nullptr;
    zs::UiText* price = nullptr;
    int product = -1;
};

class OfferPopupBase : public zs::Component {
public:
    std::vector<OfferPanel> panels;
    int shown = -1; // panel on screen, -1 none
    zs::Random random{0x0FFE25};
    void ShowPanel(int i);
    // Closes the pop-up; `bought` keeps the origin flags for the grant's card.
    virtual void Close();
    // Starts the store purchase of panel `i`'s product; its mark once granted.
    void Buy(int i, const std::string& mark);
    virtual void ClearOrigin() {}
};

class OfferPopups : public OfferPopupBase {
public:
    bool onCharacterPage = false; // the character page's pop-up (else the menu's)
    void OnEnable() override;
    void Choose();
    void UnlockAll_Claim_Click();
    void HeartCrown_Claim_Click();
    void MagicCampanian_Claim_Click();
    void Close() override;
    void ClearOrigin() override;
    bool Call(std::string_view method) override;
};

class OfferPopupsNew : public OfferPopupBase {
public:
    enum Panel { Keys = 0, Unicorn5, UnlockAll, HeartCrown, MagicCampanian, FreeHoverboard };
    void OnEnable() override;
    void Check();
    void Keys25PackBuyBtn();
    void Unicorn5PackBuyBtn();
    void UnlockAll_Claim_Click();
    void HeartCrown_Claim_Click();
    void MagicCampanian_Claim_Click();
    void FreeHoverboardWatchClick();
    void FreeHoverboardCloseClick();
    void ClearOrigin() override;
};

class ShopPageOfferPopUps : public OfferPopupBase {
public:
    void OnEnable() override;
    void Choose();
    void Hearts_Buy_Click();
    void Crowns_Buy_Click();
    void Campanians_Buy_Click();
    void MagicSticks_Buy_Click();
    void ClearOrigin() override;
    bool Call(std::string_view method) override;
};

class SuprprisePopups : public zs::Component {
public:
    zs::GameObject *claimBtn = nullptr, *giftIcon = nullptr, *glow = nullptr;
    std::vector<zs::GameObject*> rewardIcons; // six
    zs::UiText* rewardText = nullptr;
    zs::Random random{0x5A2915E};
    int lastReward = -1;
    bool claimed = false;
    void OnEnable() override;
    void ClaimClick();
    bool Call(std::string_view method) override;
};

class ShopPageBuyProducts : public zs::Component {
public:
    std::vector<zs::UiText*> prices;
    void OnEnable() override;
    void OnBuyClick(int i);
    void CloseClick();
};

class MessageBuyKeys : public zs::Component {
public:
    static MessageBuyKeys* Find();
    // Opens over the revive offer (its countdown held).
    static void Open();
    std::vector<zs::UiText*> prices;
    bool ended = false; // this showing's apply or cancel ran
    void OnEnable() override;
    void KeyPackClick(int pack); // 1..3
    void ApplyClick();
    void CancelClick();

private:
    void EndRun();
};

class SubscriptionHandler : public zs::Component {
public:
    static SubscriptionHandler* Find();
    std::vector<zs::GameObject*> subscriptions; // plan entries: 0 monthly, 1 weekly, 2 yearly
    std::vector<zs::UiText*> prices;
    zs::GameObject *SubscriptionPage = nullptr, *VIPButton = nullptr;
    int SelectedIndex = 0;
    int WeeklySubscriptionInappIndex = 25, MonthlySubscriptionInappIndex = 26, YearlySubscriptionInappIndex = 27;
    zs::Random random{0x5B5C};
    // Picks a random plan as selected; `show` also opens the page.
    void ShowSubscriptionPage(bool show = false);
    void OnSubcriptionClicked(int index);
    void StartNow();
    void Cancel();
    void TermsAndConditions();
    void PrivacyPolicy();
    int SelectedProduct() const;
};

struct OfferPages {
    zs::GameObject *menu = nullptr, *character = nullptr, *results = nullptr, *surprise = nullptr, *shop = nullptr,
                   *store = nullptr, *buyKeys = nullptr, *subscription = nullptr;
};
// Builds every pop-up (hidden) and binds the Modules roots.
OfferPages BuildOfferPages(zs::Engine& engine);
const OfferPages& CurrentOfferPages();
// The offers that come with a page as it opens: the shop's, or the character page's.
void ShowPageOffers(bool shop);
