// What each store product grants, by product index 0..27. The store calls
// RestorePurchases(index) when a purchase is delivered or restored. Every counter is saved
// at once and a toast says what was added. Rows 0..24 are granted here; the subscription
// rows 25..27 and any other index grant nothing.
#pragma once

class BridgeManager_Quillmark {
public:
    static BridgeManager_Quillmark* Instance();
    static void SetInstance(BridgeManager_Quillmark* bridge);

    // Applies product `index`; false when the index grants nothing here.
    bool RestorePurchases(int index);
};
