#pragma once
// Keeping the player's coin balance after it changed in a game (a hint bought, a contest
// place won): Globals.coins is saved on the device at once (Globals.saveCoins) and sent to the game
// server with "/update_coins" through the sender's REST2020 runner (one is added when the
// object has none), so a restart or another device never shows coins that were spent. The
// runner logs a failed exchange itself; the balance stays saved on the device.
namespace engine {
class Object;
}

namespace game {

void keepCoinBalance(engine::Object& sender);

}  // namespace game
