#pragma once
// The best-score label of a contest board: "New Board" when the board has no best score
// yet, otherwise the score to beat (counting up in a scramble) and the holder's name.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class targetPoibtsController : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> label, score, playerame;

    // Fills the three texts from Globals.targetPoint and Globals.targetPlayer.
    void start() override;
    void showTarget() {}
    void tilt() {}
};

}  // namespace game
