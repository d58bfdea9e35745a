#pragma once
// The coin store screen ("Buy2020"): the price texts of the four packs, written again every
// frame so that prices the purchase service delivers later appear by themselves, and the
// purchase of a pack.
//
// A purchase that goes through credits the pack's coins: kept on the device (saveCoins) and
// sent with "/update_coins" through the REST2020 runner of this object; the note says how
// many coins came, and that it was a test purchase when the store is the local sandbox. A
// cancelled or failed purchase changes nothing and says so.
#include <cstddef>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/PurchaseService.h"
#include "engine/ui/Text.h"

namespace game {

class TimerController;

class buySceneScript2020 : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> price100, price500, price1000, price5000;
    engine::Ref<TimerController> tc;
    // The line under the packs that tells how the last purchase went.
    engine::Ref<engine::ui::Text> note;

    // Globals.initialize(), Globals.scene = STORE, the prices, the "buyScreen" event.
    void start() override;
    void update() override;

    // Buys pack `index` (0: 100 coins ... 3: 5000 coins) through the purchase service.
    void buy(std::size_t index);
    // What the note says after a purchase of `coins` coins ended with `outcome`.
    static std::string purchaseNote(engine::services::PurchaseOutcome outcome, int coins,
                                    bool sandbox);

  private:
    void showPrices();
    void purchased(engine::services::PurchaseOutcome outcome, int coins);
};

}  // namespace game
