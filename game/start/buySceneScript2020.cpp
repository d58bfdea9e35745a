/*
 * Keeps the store screen's price labels in step with the shared state, by copying the texts over
 * on start and on each update.
 */
#include "game/start/buySceneScript2020.h"

#include "game/state/Globals.h"
#include "game/widgets/TimerController.h"

namespace game {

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
    // Pairs each label with the address of its price, so the loop reads the current text; a label
    // that is not set is skipped.
    const std::pair<engine::Ref<engine::ui::Text>*, const std::string*> labels[] = {
        {&price100, &Globals.price100},
        {&price500, &Globals.price500},
        {&price1000, &Globals.price1000},
        {&price5000, &Globals.price5000}};
    for (const auto& [label, price] : labels)
        if (auto* t = label->get()) t->setText(*price);
}

}  // namespace game
