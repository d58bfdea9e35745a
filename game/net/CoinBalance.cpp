/*
 * Saves the coin balance on the device before posting it, so a failed post loses nothing there,
 * and reuses the sender's request runner if present.
 */
#include "game/net/CoinBalance.h"

#include "engine/core/Object.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "game/state/Globals.h"

namespace game {

void keepCoinBalance(engine::Object& sender) {
    Globals.saveCoins();
    auto* rest = sender.getComponent<REST2020>();
    if (!rest) rest = sender.addComponent<REST2020>();
    Requests().updateCoinsRequest(rest, Requests::onUpdateCoinsRequestComplete,
                                  Requests::onUpdateCoinsError);
}

}  // namespace game
