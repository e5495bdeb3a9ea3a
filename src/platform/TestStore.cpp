/*
 * Plays a shop without payment: a pay request's product is looked up in the catalogue, the game's
 * view asks for confirmation, and the answer leaves through `reply` as a pay-result text with an
 * order id, or "none" when nothing was bought.
 */
#include "platform/TestStore.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "persistence/SaveLoadData.h"
#include "platform/ChannelCodec.h"

std::string TestStore::NextOrderId() {
    // Unique across restarts: delivered order ids are kept in the saves.
    const int seq = std::atoi(SaveLoadData::LoadData("TestStoreOrderSeq", false).c_str()) + 1;
    // Stored before the id is handed out; text that is no number counts as 0, giving test-1.
    SaveLoadData::SaveData("TestStoreOrderSeq", std::to_string(seq), false);
    return "test-" + std::to_string(seq);
}

void TestStore::HandlePay(const std::string& payJson) {
    auto send = [this](int code, const std::string& productId, const std::string& orderId) {
        if (reply) reply(channel::PayResultText(code, productId, orderId));
    };
    // Malformed JSON gives a discarded value instead of throwing, and so ends as an unknown
    // product.
    const auto j = nlohmann::json::parse(payJson, nullptr, false);
    std::string productId;
    if (j.is_object() && j.contains("ProductId") && j["ProductId"].is_string()) productId = j["ProductId"].get<std::string>();
    const StoreProduct* product = catalogue_.FindById(productId);
    if (!product) {
        ZS_LOG_WARN("test store: unknown product");
        return send(channel::PAY_FAILED, productId.empty() ? "unknown" : productId.substr(0, 64), "none");
    }
    if (!enabled) return send(channel::PAY_UNAVAILABLE, product->productId, "none");
    if (!confirmView || confirming_) return send(channel::PAY_CANCELLED, product->productId, "none");
    confirming_ = true;
    StoreConfirmRequest req;
    req.productName = product->name;
    req.priceLabel = product->priceLabel;
    auto answered = std::make_shared<bool>(false);
    const std::string id = product->productId;
    // Copies of the callback share `answered`, so a second click does nothing.
    req.answer = [this, answered, id, send](bool buy) {
        if (*answered) return;
        *answered = true;
        // Cleared before sending, so a reply may start another request.
        confirming_ = false;
        if (buy)
            send(channel::PAY_SUCCESS, id, NextOrderId());
        else
            send(channel::PAY_CANCELLED, id, "none");
    };
    confirmView(std::move(req));
}
