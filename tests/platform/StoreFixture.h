// The test store wired as the game wires it, over the platform fixture: the shipped
// catalogue, confirmations collected instead of shown, the store's report going back
// through the channel, and deliveries granted by the bridge (counted in `granted`).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "platform/Purchases.h"
#include "platform/StoreCatalogue.h"
#include "platform/TestStore.h"
#include "rewards/BridgeManager_Quillmark.h"

class StoreFixture : public PlatformTest {
protected:
    StoreCatalogue catalogue;
    std::unique_ptr<TestStore> store;
    std::unique_ptr<Purchases> purchases;
    BridgeManager_Quillmark bridgeManager;
    std::vector<StoreConfirmRequest> confirms;
    int granted = 0;

    void SetUp() override {
        PlatformTest::SetUp();
        std::string error;
        ASSERT_TRUE(catalogue.Load(std::string(ZANTHOR_DATA_DIR) + "/store/catalogue.txt", error)) << error;
        UseNoAd();
        store = std::make_unique<TestStore>(catalogue);
        store->confirmView = [this](StoreConfirmRequest r) { confirms.push_back(std::move(r)); };
        store->reply = [this](const std::string& m) { receiver.recieveMessageFromAndroid(m); };
        noAd.payHandler = [this](const std::string& json) { store->HandlePay(json); };
        Restart();
    }
    // A new process over the same saves.
    void Restart() {
        purchases = std::make_unique<Purchases>(catalogue, sdk);
        purchases->grant = [this](int index) { granted += bridgeManager.RestorePurchases(index); };
    }
    // The player's answer to the latest confirmation.
    void Answer(bool buy) {
        ASSERT_FALSE(confirms.empty());
        auto answer = confirms.back().answer;
        answer(buy);
    }
};
