#pragma once
// A rate button: opens the game's page in the store, on every platform.
#include "engine/core/Component.h"

namespace game {

class rateDialogController : public engine::Component {
  public:
    // Logs "Open Rate url " and opens the store page.
    void RateUs();
};

}  // namespace game
