#pragma once
// The coin store behind the store screen: the four packs (the Google store's product ids of
// the shared state), the purchase service's start-up, and the prices it reports copied into
// Globals.price100 ... price5000.
//
// On a device without a store (the local purchase service) the store is a sandbox: it offers
// the packs at fixed test prices and every purchase goes through without charging anything,
// so the coins can be bought and tried here; the store screen says so with each purchase.
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Component.h"

namespace game {

struct CoinPack {
    std::string productId;
    int coins = 0;
};

// The packs in store order: 100, 500, 1000 and 5000 coins.
std::array<CoinPack, 4> coinPacks();
// Whether purchases go to the local sandbox (nothing is charged).
bool coinStoreIsSandbox();
// Registers the packs with the purchase service (the sandbox gets its test prices first)
// and copies the prices into the shared texts once the service is ready. Idempotent.
void startCoinStore();

// The start-up script of the store, kept with the other service start-ups.
class CoinStoreInit : public engine::Component {
  public:
    void start() override { startCoinStore(); }
};

}  // namespace game
