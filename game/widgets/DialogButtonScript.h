#pragma once
// One button of a dialog. It sits in the window's "buttonHolder", so the window (with the
// dialogController) is its grandparent. When it starts it clears its Button's click
// listeners and adds one that calls onClick.
#include "game/widgets/DialogButtonBase.h"

namespace game {

class DialogButtonScript : public DialogButtonBase {
  public:
    // Tells the dialogController on the grandparent, when there is one.
    void onClick() override;

    void start() override;
};

}  // namespace game
