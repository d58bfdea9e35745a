/*
 * Shows the pack prices and carries a purchase from button to balance. buy looks up the pack and
 * hands it to the purchase service, whose outcome comes back to purchased; that writes the note
 * and, on success alone, credits, saves and reports the coins. Prices are read from Globals on
 * every frame.
 */
#include "game/start/buySceneScript2020.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "game/services/CoinStore.h"
#include "game/state/Globals.h"
#include "game/widgets/SoundManager.h"
#include "game/widgets/TimerController.h"

namespace game {

using engine::services::PurchaseOutcome;

void buySceneScript2020::start() {
    Globals.initialize();
    Globals.scene = Globals::SCENES::STORE;
    showPrices();
    Globals.logEvent(Globals.buyScreen);
}

void buySceneScript2020::update() {
    showPrices();
}

void buySceneScript2020::showPrices() {
    // The table holds addresses, not copies, so each call reads the current price strings; a label
    // that is not bound is skipped.
    const std::pair<engine::Ref<engine::ui::Text>*, const std::string*> labels[] = {
        {&price100, &Globals.price100},
        {&price500, &Globals.price500},
        {&price1000, &Globals.price1000},
        {&price5000, &Globals.price5000}};
    for (const auto& [label, price] : labels)
        if (auto* t = label->get()) t->setText(*price);
}

void buySceneScript2020::buy(std::size_t index) {
    SoundManager::playIfPresent(&SoundManager::buttonClick);
    const auto packs = coinPacks();
    // The click has already sounded here; an index past the last pack then buys nothing.
    if (index >= packs.size()) return;
    // Copied out because packs is local to this call, while the callback needs the amount when the
    // outcome arrives.
    const int coins = packs[index].coins;
    engine::services::PurchaseService::shared().purchase(
        packs[index].productId, [self = refAs<buySceneScript2020>(), coins](PurchaseOutcome o) {
            if (auto* s = self.get()) s->purchased(o, coins);
        });
}

std::string buySceneScript2020::purchaseNote(PurchaseOutcome outcome, int coins, bool sandbox) {
    switch (outcome) {
        case PurchaseOutcome::Purchased:
            return sandbox
                       ? "Test purchase: +" + std::to_string(coins) + " coins, nothing was charged."
                       : "+" + std::to_string(coins) + " coins. Thank you!";
        case PurchaseOutcome::Cancelled:
            return "Purchase cancelled: nothing was charged.";
        case PurchaseOutcome::Failed:
        case PurchaseOutcome::Unavailable:
            break;
    }
    // Reached by Failed and Unavailable, which break out of the switch.
    return "The purchase did not go through: nothing was charged.";
}

void buySceneScript2020::purchased(PurchaseOutcome outcome, int coins) {
    const bool sandbox = coinStoreIsSandbox();
    if (auto* n = note.get()) n->setText(purchaseNote(outcome, coins, sandbox));
    if (outcome != PurchaseOutcome::Purchased) {
        engine::log::info(std::string("Purchase ended: ") + engine::services::toString(outcome));
        return;
    }
    // The sandbox flag alters only the note, not the credit: with 120 coins, the 500 pack gives
    // 620 either way. The sum is saved on the device before the request goes out, so it does not
    // wait for the server.
    Globals.coins += coins;
    Globals.saveCoins();
    SoundManager::playIfPresent(&SoundManager::coin);
    auto* rest = object().getComponent<REST2020>();
    // Added at the first purchase if the object has no runner; later purchases find the same one.
    if (!rest) rest = object().addComponent<REST2020>();
    Requests().updateCoinsRequest(rest, Requests::onUpdateCoinsRequestComplete,
                                  Requests::onUpdateCoinsError);
}

}  // namespace game
