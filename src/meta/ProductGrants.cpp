/*
 * Checks the product index against 0 to 27, passes it to the store, and shows a toast when no
 * store exists.
 */
#include "meta/ProductGrants.h"

#include "platform/PluginManager.h"
#include "platform/Purchases.h"

namespace meta {

bool StartPurchase(int product) {
    if (product < 0 || product > 27) return false;
    if (Purchases* store = Purchases::Instance()) return store->Buy(product);
    if (auto* p = PluginManager::Instance()) p->ShowToast("Purchases are unavailable");
    return false;
}

} // namespace meta
