#pragma once
// The coin store screen ("Buy2020"): the price texts of the four packs, written again every
// frame so that prices the purchase service delivers later appear by themselves.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class TimerController;

class buySceneScript2020 : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> price100, price500, price1000, price5000;
    engine::Ref<TimerController> tc;

    // Globals.initialize(), Globals.scene = STORE, the prices, the "buyScreen" event.
    void start() override;
    void update() override;

  private:
    void showPrices();
};

}  // namespace game
