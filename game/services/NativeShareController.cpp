#include "game/services/NativeShareController.h"

#include "engine/core/Log.h"
#include "engine/services/ShareFacility.h"

namespace game {

// The texts are taken by value: the routine outlives the caller's arguments.
engine::Routine NativeShareController::Share(std::string header, std::string msg) {
    engine::log::info("Share Clicked");
    co_await engine::endOfFrame();
    engine::log::info("Share Clicked end");
    engine::services::ShareFacility::shared().shareText(header, msg);
}

}  // namespace game
