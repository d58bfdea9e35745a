/*
 * Ties the four coin packs to the purchase service and copies the prices it reports into Globals.
 * Packs, sandbox prices and price texts are matched by index alone, so the three lists must keep
 * the same order: index 1 is 500 coins, "$3.99" and price500.
 */
#include "game/services/CoinStore.h"

#include <vector>

#include "engine/services/PurchaseService.h"
#include "game/state/Globals.h"

namespace game {
namespace {

namespace svc = engine::services;

// The sandbox's prices: the store tiers the packs are sold at.
constexpr const char* kSandboxPrices[] = {"$0.99", "$3.99", "$6.99", "$24.99"};

// The pointers lead into Globals, so they stay valid after the local array is gone; an index of 4
// or more gives null.
std::string* priceText(std::size_t index) {
    std::string* texts[] = {&Globals.price100, &Globals.price500, &Globals.price1000,
                            &Globals.price5000};
    return index < 4 ? texts[index] : nullptr;
}

}  // namespace

std::array<CoinPack, 4> coinPacks() {
    return {{{Globals.iab100coinIDGoogle, 100},
             {Globals.iab500coinIDGoogle, 500},
             {Globals.iab1000coinIDGoogle, 1000},
             {Globals.iab5000coinIDGoogle, 5000}}};
}

bool coinStoreIsSandbox() {
    return dynamic_cast<svc::LocalPurchaseService*>(&svc::PurchaseService::shared()) != nullptr;
}

void startCoinStore() {
    auto& service = svc::PurchaseService::shared();
    if (service.isInitialized()) return;
    const auto packs = coinPacks();
    if (auto* sandbox = dynamic_cast<svc::LocalPurchaseService*>(&service)) {
        for (std::size_t i = 0; i < packs.size(); ++i)
            sandbox->setPrice(packs[i].productId, kSandboxPrices[i]);
        sandbox->setOutcome(svc::PurchaseOutcome::Purchased);
    }
    std::vector<std::string> ids;
    for (const auto& p : packs) ids.push_back(p.productId);
    // The callback may run after this function has returned, so it captures nothing and fetches
    // packs and service again. If start-up fails, the price texts keep their old values.
    service.initialize(std::move(ids), [](bool ready) {
        if (!ready) return;
        const auto packs = coinPacks();
        auto& s = svc::PurchaseService::shared();
        for (std::size_t i = 0; i < packs.size(); ++i)
            if (std::string* text = priceText(i)) *text = s.localizedPrice(packs[i].productId);
    });
}

}  // namespace game
