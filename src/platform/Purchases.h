// Buying a product by its index: the one entry for every buy control.
//
// Buy(index) refuses at once (false, a toast) when the store is off ("Purchases are
// unavailable"), the product is unknown, a once-only product is already owned, or a
// purchase is already under way; otherwise it asks the facade to Pay and waits. The pay
// result grants only when it reports success for a catalogued product with a purchase
// pending and an order id never delivered before (delivered ids are kept in the saves);
// then `grant(index)` applies the product, the order is reported delivered (type 7) and
// `done(true)` runs. Anything else: `done(false)`, nothing granted.
#pragma once
#include <functional>
#include <set>
#include <string>

#include "platform/StoreCatalogue.h"

class SDKManager;

class Purchases {
public:
    Purchases(const StoreCatalogue& catalogue, SDKManager& sdk);
    static Purchases* Instance();
    static void SetInstance(Purchases* p);

    bool storeAvailable = true;
    std::function<void(int index)> grant; // applies a product (the rewards layer)

    bool Buy(int index, std::function<void(bool granted)> done = {});
    bool Pending() const { return pendingIndex_ >= 0; }
    bool Owned(int index) const;
    // The pay-result slot of the channel.
    void OnPayResult(int code, const std::string& productId, const std::string& orderId);
    // Forget the pending purchase (its answer never came).
    void Abandon();

    static constexpr const char* kDeliveredKey = "DeliveredOrders";
    static constexpr size_t kDeliveredKept = 500;

private:
    void LoadDelivered();
    void SaveDelivered();
    const StoreCatalogue& catalogue_;
    SDKManager& sdk_;
    int pendingIndex_ = -1;
    std::function<void(bool)> done_;
    std::vector<std::string> delivered_;
    bool deliveredLoaded_ = false;
};
