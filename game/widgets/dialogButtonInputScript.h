#pragma once
// One button of the input dialog; its grandparent carries the inputDialogController. When it
// starts it adds a click listener that calls onClick (keeping the listeners it has).
#include "game/widgets/DialogButtonBase.h"

namespace game {

class dialogButtonInputScript : public DialogButtonBase {
  public:
    // Tells the inputDialogController on the grandparent, when there is one.
    void onClick() override;

    void start() override;
};

}  // namespace game
