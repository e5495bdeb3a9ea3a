// The desktop's store: a pay request opens a confirmation plainly marked as a test purchase
// (no payment is made) with "Buy" and "Cancel"; the answer comes back as the channel
// layer's pay-result message, through the same receiver and checks as a real store's.
// Turned off (`--store none`), every request is answered "unavailable".
#pragma once
#include <functional>
#include <string>

#include "platform/StoreCatalogue.h"

struct StoreConfirmRequest {
    std::string title = "Test purchase";
    std::string note = "This is a test: no payment is made.";
    std::string productName, priceLabel;
    std::string buy = "Buy", cancel = "Cancel";
    std::function<void(bool buy)> answer; // once
};

class TestStore {
public:
    explicit TestStore(const StoreCatalogue& catalogue) : catalogue_(catalogue) {}

    bool enabled = true;
    // The confirmation page (given by the game); without one nothing is bought.
    std::function<void(StoreConfirmRequest)> confirmView;
    // Where its pay-result messages go (the channel receiver).
    std::function<void(const std::string& incoming)> reply;

    // A type-2 pay payload from the game.
    void HandlePay(const std::string& payJson);
    bool Confirming() const { return confirming_; }

private:
    std::string NextOrderId();
    const StoreCatalogue& catalogue_;
    bool confirming_ = false;
};
