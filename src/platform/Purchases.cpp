/*
 * Carries one store purchase at a time from request to delivery. Buy records the product index and
 * the callback, then calls Pay; the channel answers through OnPayResult, possibly before Buy
 * returns. A success is granted and its order id saved, so that a repeated order grants nothing,
 * while a failure ends in Abandon. pendingIndex_ and done_ belong together and are cleared before
 * callbacks run.
 */
#include "platform/Purchases.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "persistence/GameData.h"
#include "persistence/SaveLoadData.h"
#include "platform/ChannelCodec.h"
#include "platform/ChannelSdkInterface.h"
#include "platform/PluginManager.h"
#include "platform/SDKManager.h"

namespace {
Purchases* g_purchases = nullptr;
constexpr int kNoAdsIndex = 8;

void Toast(const std::string& text) {
    if (auto* p = PluginManager::Instance()) p->ShowToast(text);
}
} // namespace

Purchases* Purchases::Instance() { return g_purchases; }
void Purchases::SetInstance(Purchases* p) { g_purchases = p; }

Purchases::Purchases(const StoreCatalogue& catalogue, SDKManager& sdk) : catalogue_(catalogue), sdk_(sdk) {}

bool Purchases::Owned(int index) const {
    const StoreProduct* p = catalogue_.Find(index);
    // Products not marked once don't count as owned, so they can be bought again.
    if (!p || !p->once) return false;
    const auto& data = GameDataHandler::Instance().GameData;
    if (index == kNoAdsIndex && data.NoadsPurchased) return true;
    const auto& owned = data.PurchasedNonConsumableProducts;
    return std::find(owned.begin(), owned.end(), p->productId) != owned.end();
}

// False means nothing was started and done is not called; with true, done may already have run.
bool Purchases::Buy(int index, std::function<void(bool)> done) {
    if (!storeAvailable) {
        Toast("Purchases are unavailable");
        return false;
    }
    const StoreProduct* p = catalogue_.Find(index);
    if (!p) {
        ZS_LOG_WARN("store: product %d is not in the catalogue", index);
        return false;
    }
    if (Owned(index)) {
        Toast("Already owned");
        return false;
    }
    if (Pending()) {
        ZS_LOG_WARN("store: a purchase is already under way");
        return false;
    }
    ChannelSdkInterface* ch = sdk_.channel();
    if (!ch) return false;
    // Set before Pay, because a result may arrive inside it and OnPayResult ignores one that
    // matches no pending index.
    pendingIndex_ = index;
    done_ = std::move(done);
    // Captures this and is not removed afterwards, so this object must outlive the channel's use
    // of it.
    ch->OnPayResult = [this](int code, const std::string& productId, const std::string& orderId) {
        OnPayResult(code, productId, orderId);
    };
    // Read before Pay, which may itself change the login state.
    const bool loggedIn = ch->isLogin;
    sdk_.Pay(p->price, p->productId, p->name, p->name);
    // Not logged in, Pay asked for the login instead: a login that answers at once (the
    // local player) goes on to pay; any other leaves this purchase unmade.
    if (!loggedIn && Pending() && pendingIndex_ == index) {
        if (ch->isLogin)
            sdk_.Pay(p->price, p->productId, p->name, p->name);
        else
            Abandon();
    }
    return true;
}

void Purchases::Abandon() {
    // Cleared before done runs, so the callback can start a new purchase without being refused or
    // losing its own callback.
    pendingIndex_ = -1;
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(false);
}

void Purchases::LoadDelivered() {
    if (deliveredLoaded_) return;
    deliveredLoaded_ = true;
    // Exceptions are off: damaged text yields a non-array, and the list starts empty.
    const auto j = nlohmann::json::parse(SaveLoadData::LoadData(kDeliveredKey, false), nullptr, false);
    if (!j.is_array()) return;
    for (const auto& v : j)
        if (v.is_string()) delivered_.push_back(v.get<std::string>());
}

void Purchases::SaveDelivered() {
    // New orders go to the end, so this forgets the oldest; two over the limit drops the first
    // two.
    if (delivered_.size() > kDeliveredKept)
        delivered_.erase(delivered_.begin(), delivered_.end() - static_cast<long>(kDeliveredKept));
    SaveLoadData::SaveData(kDeliveredKey, nlohmann::json(delivered_).dump(), false);
}

void Purchases::OnPayResult(int code, const std::string& productId, const std::string& orderId) {
    const StoreProduct* p = catalogue_.FindById(productId);
    if (!p || pendingIndex_ != p->index) {
        ZS_LOG_WARN("store: pay result for a product with no purchase pending ignored");
        return;
    }
    if (code != channel::PAY_SUCCESS) {
        ZS_LOG_INFO("store: purchase of %s not made (code %d)", productId.c_str(), code);
        return Abandon();
    }
    LoadDelivered();
    // A repeated order ends as a failed purchase, with done(false).
    if (std::find(delivered_.begin(), delivered_.end(), orderId) != delivered_.end()) {
        ZS_LOG_WARN("store: order %s was delivered before; nothing granted", orderId.c_str());
        return Abandon();
    }
    const int index = p->index;
    pendingIndex_ = -1;
    auto done = std::move(done_);
    done_ = nullptr;
    // Grant first (each grant saves at once), then remember the order: a crash in between
    // may deliver twice but never loses a purchase.
    if (grant) grant(index);
    if (p->once) {
        auto& data = GameDataHandler::Instance();
        auto& owned = data.GameData.PurchasedNonConsumableProducts;
        // Avoids a duplicate when the id is already listed, for instance by the grant.
        if (std::find(owned.begin(), owned.end(), p->productId) == owned.end()) owned.push_back(p->productId);
        data.Save();
    }
    delivered_.push_back(orderId);
    SaveDelivered();
    // Reported after the order is saved, so the channel is not told of a delivery that could be
    // forgotten.
    if (auto* ch = sdk_.channel()) ch->Send(channel::OUT_PURCHASE_DELIVERED, orderId);
    if (done) done(true);
}
