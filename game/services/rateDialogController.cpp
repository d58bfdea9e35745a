/*
 * Opens the address built by storePageAddress, with no platform check of its own.
 */
#include "game/services/rateDialogController.h"

#include "engine/core/Log.h"
#include "game/services/ShareAndRate.h"
#include "game/state/Globals.h"

namespace game {

void rateDialogController::RateUs() {
    engine::log::info("Open Rate url ");
    Globals.loadURL(storePageAddress());
}

}  // namespace game
