// What the character page and the shop sell through the store. A tap only starts the
// purchase; the store's report of a finished purchase grants it (the rewards layer's
// RestorePurchases), so a cancelled or failed purchase gives nothing.
#pragma once

namespace meta {

// Starts the store purchase of `product`. False when no store is there or it refused (the
// store says why in a toast).
bool StartPurchase(int product);

} // namespace meta
