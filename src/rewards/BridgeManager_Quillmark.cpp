/*
 * Turns a store product index into changes of the player's counters, character list and
 * subscription record. RestorePurchases picks the grant; small helpers change one value in Modules
 * and save it, and a toast names the sum. Subscriptions live in GameData as a type, an expiry and
 * the date of the last benefit: SubscriptionBenefit extends them, CheckSubscriptionAtStart ends
 * them or gives the day's benefit. RestoreNonConsumables replays only what was bought once, since
 * counters add up at every call.
 */
#include "rewards/BridgeManager_Quillmark.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/state/Modules.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "localization/AllLanguages.h"
#include "localization/Counting.h"
#include "persistence/DateTimeText.h"
#include "persistence/GameData.h"
#include "platform/PluginManager.h"
#include "platform/StoreCatalogue.h"
#include "rewards/PromoCodes.h"
#include "util/EventManager.h"

namespace {
// Null until SetInstance is called, and never deleted here.
BridgeManager_Quillmark* g_bridge = nullptr;

void Toast(const std::string& text) {
    if (auto* p = PluginManager::Instance()) p->ShowToast(text);
}
// What a purchase gave, named in the game's language with each amount in its count form:
// "10000 Coins, 50 Keys Added Successfully".
enum Thing { kCoin, kKey, kBoard, kHeadStart, kHeart, kCrown, kCampanian, kMagicStick };
void ToastGiven(std::initializer_list<std::pair<Thing, int>> given) {
    const int language = Localization::SafeLanguageIndex(Modules::indexLanguage);
    const size_t lang = static_cast<size_t>(language);
    std::string list;
    for (const auto& [thing, n] : given) {
        // The order of Thing is the layout of two tables: kCoin to kHeadStart (0 to 3) index the
        // first directly, and from kHeart (4) on the second is indexed from 0, so kMagicStick is 7
        // - 4 = 3. Moving an enumerator would name the wrong thing.
        const AllLanguages::Texts& forms = thing < kHeart ? AllLanguages::rewardItemCount[static_cast<size_t>(thing)]
                                                          : AllLanguages::rewardTreasureCount[static_cast<size_t>(thing - kHeart)];
        const std::string part = Localization::CountText(forms[lang], language, n);
        // The list grows from the left: the first part stands alone, then the text so far becomes
        // field "a" and the next part field "b". Three parts therefore pass through the two-field
        // pattern twice.
        list = list.empty() ? part
                            : Localization::FillField(Localization::FillField(AllLanguages::rewardList[lang], "a", list), "b", part);
    }
    Toast(Localization::FillField(AllLanguages::rewardAdded[lang], "reward", list));
}
// This helper and its siblings down to MagicSticks add to one counter and save it at once, so a
// product of several parts saves once per part. None of them shows a toast; the caller names the
// whole grant in one.
void Coins(int n) {
    Modules::totalCoin += n;
    Modules::SaveCoin();
}
void Keys(int n) {
    Modules::totalKey += n;
    Modules::SaveKey();
}
void Boards(int n) {
    Modules::totalSkis += n;
    Modules::SaveSkis();
}
void HeadStarts(int n) {
    Modules::totalHeadStart += n;
    Modules::SaveHeadStart();
}
void Hearts(int n) {
    Modules::totalHearts += n;
    Modules::SaveHearts();
}
void Crowns(int n) {
    Modules::totalCrowns += n;
    Modules::SaveCrowns();
}
void Campanians(int n) {
    Modules::totalCampanians += n;
    Modules::SaveCampanians();
}
void MagicSticks(int n) {
    Modules::totalMagicSticks += n;
    Modules::SaveMagicSticks();
}
// Called once all counters of a product have been raised, so the check comes after the new totals
// are in place.
void CollectablesChanged() { PromoCodes::CheckPromoCodeInPages(); }

void StoreFlag(const char* key) {
    // Without an engine the flag is skipped and the rest of the unlock still goes on.
    if (auto* e = zs::Engine::TryGet()) {
        e->store().SetString(key, "true");
        e->store().Flush();
    }
}
// Adds a character code without saving; callers save once after their last Own. The search keeps
// codes unique, so replaying an unlock leaves the list as it was.
void Own(const std::string& code) {
    auto& list = Modules::listHeroUnlock;
    if (std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
}
void HeroesChanged() {
    KestrelTools::EventManager::Instance().DispatchClientEvent(KestrelTools::ClientEventType::RefeshHeroUnLock);
}

void UnlockAll() {
    StoreFlag(Modules::AllUnicornsUnlocked);
    // The ten pack characters join those owned and the list is saved; a character earned
    // another way (the subscription's, one bought with coins) is never taken away.
    for (int i = 1; i <= 10; ++i) {
        char code[8];
        // Codes are three digits, zero-padded: 1 becomes "001" and 10 becomes "010".
        std::snprintf(code, sizeof code, "%03d", i);
        Own(code);
    }
    Modules::Unicorn5Unlocked = true;
    Modules::SaveListHeroUnlock();
    // Sent after the list is complete and saved, so listeners that read it find the new
    // characters.
    HeroesChanged();
}
void Unlock2() {
    StoreFlag(Modules::UnlockedUnicorn_2);
    Own("002");
    Modules::SaveListHeroUnlock();
    HeroesChanged();
}
void Unlock5() {
    Modules::Unicorn5Unlocked = true;
    StoreFlag(Modules::UnlockedUnicorn_5);
    Own("005");
    Modules::SaveListHeroUnlock();
    HeroesChanged();
}
} // namespace

BridgeManager_Quillmark* BridgeManager_Quillmark::Instance() { return g_bridge; }
void BridgeManager_Quillmark::SetInstance(BridgeManager_Quillmark* bridge) { g_bridge = bridge; }

// Call it once per delivered purchase: a second call with a counter product pays again, and one
// with a subscription index adds another period.
bool BridgeManager_Quillmark::RestorePurchases(int index) {
    switch (index) {
        case 0: Coins(10000); ToastGiven({{kCoin, 10000}}); return true;
        case 1: Coins(30000); ToastGiven({{kCoin, 30000}}); return true;
        case 2: Coins(100000); ToastGiven({{kCoin, 100000}}); return true;
        case 3: Keys(50); ToastGiven({{kKey, 50}}); return true;
        case 4: Keys(300); ToastGiven({{kKey, 300}}); return true;
        case 5: Keys(500); ToastGiven({{kKey, 500}}); return true;
        case 6:
            Hearts(50); Crowns(50); Coins(10000); CollectablesChanged();
            ToastGiven({{kHeart, 50}, {kCrown, 50}, {kCoin, 10000}});
            return true;
        case 7:
            Campanians(50); MagicSticks(50); Coins(10000); CollectablesChanged();
            ToastGiven({{kCampanian, 50}, {kMagicStick, 50}, {kCoin, 10000}});
            return true;
        case 8: {
            // The no-ads mark is part of the GameData record, so it is saved through its handler
            // and not through Modules. No toast is shown for it.
            auto& h = GameDataHandler::Instance();
            h.GameData.NoadsPurchased = true;
            h.Save();
            return true;
        }
        case 9:
        case 10: UnlockAll(); Toast("All Unicorns Unlocked Successfully !"); return true;
        case 11: Unlock2(); Toast("Unicorn Unlocked Successfully !"); return true;
        case 12: Unlock5(); Toast("Unicorn Unlocked Successfully !"); return true;
        case 13: Hearts(50); CollectablesChanged(); ToastGiven({{kHeart, 50}}); return true;
        case 14: Crowns(50); CollectablesChanged(); ToastGiven({{kCrown, 50}}); return true;
        case 15: Campanians(50); CollectablesChanged(); ToastGiven({{kCampanian, 50}}); return true;
        case 16: MagicSticks(50); CollectablesChanged(); ToastGiven({{kMagicStick, 50}}); return true;
        case 17: Keys(25); ToastGiven({{kKey, 25}}); return true;
        case 18:
            Unlock5();
            // The same unlock as case 12, but the menu's offer button goes too. The pointer may be
            // null.
            if (Modules::menuOfferButton) Modules::menuOfferButton->SetActive(false);
            Toast("Unicorn Unlocked Successfully !");
            return true;
        case 19:
            Coins(10000); Keys(50); Boards(5); HeadStarts(5);
            ToastGiven({{kCoin, 10000}, {kKey, 50}, {kBoard, 5}, {kHeadStart, 5}});
            return true;
        case 20: Coins(250000); ToastGiven({{kCoin, 250000}}); return true;
        case 21: Keys(150); ToastGiven({{kKey, 150}}); return true;
        case 22:
            Coins(10000); Boards(2); Keys(2);
            ToastGiven({{kCoin, 10000}, {kBoard, 2}, {kKey, 2}});
            return true;
        case 23: Coins(2500); ToastGiven({{kCoin, 2500}}); return true;
        case 24: Coins(5000); ToastGiven({{kCoin, 5000}}); return true;
        case 25: SubscriptionBenefit(1); return true;
        case 26: SubscriptionBenefit(2); return true;
        case 27: SubscriptionBenefit(3); return true;
        default: ZS_LOG_WARN("store: product index %d grants nothing", index); return false;
    }
}

bool BridgeManager_Quillmark::NonConsumable(int index) {
    // Must agree with the switch in RestorePurchases. Mixed bundles such as 19 and 22 stay out,
    // because replaying them would pay their coins and keys again; a new product that is bought
    // once has to be added here.
    return index == 8 || (index >= 9 && index <= 12) || index == 18 || (index >= 25 && index <= 27);
}

int BridgeManager_Quillmark::RestoreNonConsumables(const StoreCatalogue& catalogue) {
    // Copied: a grant may add to the list while it is walked.
    const std::vector<std::string> owned = GameDataHandler::Instance().GameData.PurchasedNonConsumableProducts;
    int applied = 0;
    for (const std::string& id : owned) {
        const StoreProduct* p = catalogue.FindById(id);
        // Ids the catalogue does not know and products with counters are passed over and not
        // counted.
        if (!p || !NonConsumable(p->index)) continue;
        // A subscription comes back only while it lasts.
        if (p->index >= 25) {
            DateTime end;
            const auto& data = GameDataHandler::Instance().GameData;
            // The parse comes first, so `end` is compared only when it holds a date. An expiry
            // equal to the present second already counts as over, as in CheckSubscriptionAtStart.
            if (!zs::datetime::Parse(data.SubScriptionExpiryDate, end) ||
                zs::datetime::ToUnix(end) <= zs::datetime::ToUnix(Now()))
                continue;
            // Only the characters are given. Going through RestorePurchases here would run
            // SubscriptionBenefit and push the expiry out by a whole period at every restore.
            GiveSubscription();
        } else {
            // Runs the full grant again, its toast included; flags and characters already held do
            // not change.
            RestorePurchases(p->index);
        }
        ++applied;
    }
    return applied;
}

// ---------------------------------------------------------------- subscription

// The network-corrected clock once the time service answered, else the local one.
DateTime BridgeManager_Quillmark::Now() {
    // A function set in `now` wins over both clocks.
    if (now) return now();
    if (auto* p = PluginManager::Instance()) return p->CurrentDateTime();
    return zs::datetime::NowLocal();
}

namespace {
// Compares calendar days, not elapsed hours: 23:50 and 00:10 twenty minutes later are different
// days.
bool SameDay(const DateTime& a, const DateTime& b) { return a.year == b.year && a.month == b.month && a.day == b.day; }
void SaveRecord() { GameDataHandler::Instance().Save(); }
// These codes lie outside the "001" to "010" that UnlockAll gives, so ending a subscription takes
// away none of the pack characters.
const char* const kSpecial[] = {"011", "012", "013"};
} // namespace

bool BridgeManager_Quillmark::BenefitGivenToday() const {
    DateTime last;
    // A last date that does not parse counts as not given today.
    return zs::datetime::Parse(GameDataHandler::Instance().GameData.lastBenfitGivenDate, last) && SameDay(last, Now());
}

void BridgeManager_Quillmark::SubscriptionBenefit(int type) {
    auto& data = GameDataHandler::Instance().GameData;
    data.IsSubscription50Purchased = true;
    data.SubscriptionType = type;
    // The period runs on from a running subscription's end, else from now.
    const DateTime now = Now();
    // With a weekly plan bought on 10 June, an expiry of 14 June moves to 21 June, so the days
    // left are kept. Had it run out on 8 June, the new one would be 17 June.
    DateTime from = now, end;
    if (zs::datetime::Parse(data.SubScriptionExpiryDate, end) && zs::datetime::ToUnix(end) > zs::datetime::ToUnix(now))
        from = end;
    data.SubScriptionExpiryDate = zs::datetime::Format(zs::datetime::AddSeconds(from, int64_t{PeriodDays(type)} * 86400));
    SaveRecord();
    // A second purchase or renewal on the same day extends the period but does not repeat the
    // day's benefit.
    if (!BenefitGivenToday()) DailyBenefit(type);
    GiveSubscription();
}

// Does not check the day itself; SubscriptionBenefit and CheckSubscriptionAtStart ask
// BenefitGivenToday first. The date is saved before the toast appears.
void BridgeManager_Quillmark::DailyBenefit(int type) {
    auto& data = GameDataHandler::Instance().GameData;
    data.lastBenfitGivenDate = zs::datetime::Format(Now());
    SaveRecord();
    Toast(type == 3 ? "Subcription Benfit Given Successfully" : "Subcription Benifit Given Successfully");
}

// Leaves dates and plan untouched, and may be called repeatedly because Own skips codes already
// listed.
void BridgeManager_Quillmark::GiveSubscription() {
    for (const char* code : kSpecial) Own(code);
    Modules::SaveListHeroUnlock();
    HeroesChanged();
}

void BridgeManager_Quillmark::RemoveSubscription() {
    auto& list = Modules::listHeroUnlock;
    for (const char* code : kSpecial) list.erase(std::remove(list.begin(), list.end(), code), list.end());
    Modules::SaveListHeroUnlock();
    // A player still using a removed character is put back on "001", so the one in use is never a
    // code just taken off the list.
    for (const char* code : kSpecial)
        if (Modules::codeHeroUse == code) {
            Modules::codeHeroUse = "001";
            Modules::SaveBodyHero();
        }
    HeroesChanged();
}

void BridgeManager_Quillmark::OnSubscriptionExpire() {
    auto& data = GameDataHandler::Instance().GameData;
    // The type is checked before the flag is cleared: characters are removed only for plans 1 to
    // 3.
    if (data.SubscriptionType >= 1 && data.SubscriptionType <= 3) RemoveSubscription();
    // Clearing this flag makes later start checks return at once. The type and the old expiry stay
    // in the record.
    data.IsSubscription50Purchased = false;
    SaveRecord();
}

void BridgeManager_Quillmark::Give_OfflineSubscriptionBenifit() {
    auto* p = PluginManager::Instance();
    // Having no plugin manager counts as offline, so the check still runs then.
    if (p && p->IsOnline()) return;
    CheckSubscriptionAtStart();
}

void BridgeManager_Quillmark::CheckSubscriptionAtStart() {
    auto& data = GameDataHandler::Instance().GameData;
    // The order matters: no subscription leaves everything alone, an unreadable or passed expiry
    // ends it, and only a running one gets as far as the day's benefit.
    if (!data.IsSubscription50Purchased) return;
    DateTime end;
    if (!zs::datetime::Parse(data.SubScriptionExpiryDate, end)) {
        ZS_LOG_WARN("subscription: expiry \"%s\" does not read as a date; the subscription ends",
                    data.SubScriptionExpiryDate.c_str());
        return OnSubscriptionExpire();
    }
    if (zs::datetime::ToUnix(end) <= zs::datetime::ToUnix(Now())) return OnSubscriptionExpire();
    if (data.SubscriptionType >= 1 && data.SubscriptionType <= 3 && !BenefitGivenToday()) DailyBenefit(data.SubscriptionType);
}

// ---------------------------------------------------------------- older video route

void BridgeManager_Quillmark::OnRewardVideoMiddleClosed() {
    // Clears both flags, while the two handlers below clear only the timer flag and leave
    // isRewardedVideo as it was.
    Modules::stopSaveMeTimer = false;
    Modules::isRewardedVideo = false;
}
void BridgeManager_Quillmark::OnAdmobRewardedClosed() { Modules::stopSaveMeTimer = false; }
void BridgeManager_Quillmark::OnNoRewardedVideoAdsFound() { Modules::stopSaveMeTimer = false; }
