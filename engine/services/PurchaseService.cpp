/*
 * Plays the store from memory: initialize() sets the product list, setPrice() the price texts, and
 * a purchase of a listed product ends with the configured outcome. Nothing is charged or granted
 * here; the caller acts on the outcome passed to its callback.
 */
#include "engine/services/PurchaseService.h"

#include <algorithm>

#include "engine/services/CallRecord.h"
#include "engine/services/ServiceSlot.h"

namespace engine::services {

const char* toString(PurchaseOutcome outcome) {
    switch (outcome) {
        case PurchaseOutcome::Purchased:
            return "Purchased";
        case PurchaseOutcome::Cancelled:
            return "Cancelled";
        case PurchaseOutcome::Failed:
            return "Failed";
        case PurchaseOutcome::Unavailable:
            return "Unavailable";
    }
    return "?";
}

PurchaseService& PurchaseService::shared() {
    return *detail::serviceSlot<PurchaseService, LocalPurchaseService>();
}

void PurchaseService::setShared(std::unique_ptr<PurchaseService> service) {
    detail::installService<PurchaseService, LocalPurchaseService>(std::move(service));
}

void LocalPurchaseService::initialize(std::vector<std::string> productIds,
                                      std::function<void(bool ready)> onReady) {
    CallRecord::shared().add("purchases", "initialize", productIds);
    // Replaces the earlier list rather than adding to it, and is in place before onReady runs, so
    // that callback can already ask for prices or buy.
    products_ = std::move(productIds);
    initialized_ = true;
    if (onReady) onReady(true);
}

std::string LocalPurchaseService::localizedPrice(std::string_view productId) const {
    // A price can be set before its product is registered, but stays hidden until then; a
    // registered product without a price also gives an empty text.
    if (std::find(products_.begin(), products_.end(), productId) == products_.end()) return {};
    auto it = prices_.find(productId);
    return it == prices_.end() ? std::string() : it->second;
}

void LocalPurchaseService::purchase(std::string_view productId,
                                    std::function<void(PurchaseOutcome)> onDone) {
    const bool known =
        initialized_ && std::find(products_.begin(), products_.end(), productId) != products_.end();
    // An unregistered product, or a purchase before initialize(), fails whatever outcome is
    // configured.
    const PurchaseOutcome outcome = known ? outcome_ : PurchaseOutcome::Failed;
    CallRecord::shared().add("purchases", "purchase", {std::string(productId), toString(outcome)});
    if (onDone) onDone(outcome);
}

void LocalPurchaseService::setPrice(std::string productId, std::string price) {
    prices_.insert_or_assign(std::move(productId), std::move(price));
}

}  // namespace engine::services
