// What the character page and the shop sell through the store: starting a purchase, and the
// grant of a completed one. A tap only starts the purchase; the store's report of a finished
// purchase grants (ApplyProductGrant), so a cancelled or failed purchase gives nothing.
#pragma once
#include <string>

namespace meta {

// Starts the store purchase of `product`. False (with a toast) when no store is there.
bool StartPurchase(int product);

// Grants product 0 … 5 (coin and key packs) or 9 … 12 (characters) and shows its toast.
// False for the other indices (granted elsewhere). Characters count as unlocked only when new.
bool ApplyProductGrant(int product);

} // namespace meta
