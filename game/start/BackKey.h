#pragma once
// The back key (Escape on a keyboard, the phone's back button) does what the scene's back
// control does: it clicks that control, so both run the one handler. A scene without a
// back control names the control that leads home instead. Scenes whose back key has a rule
// of its own (the home screen quits; the board games, the settings and the rank screens
// handle the key in their scripts with the same handler as their back control) need none.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace game {

class BackKey : public engine::Component {
  public:
    engine::Ref<engine::ui::Button> control;
    void update() override;
};

// Binds the back key to `control` (a component on the control's own object). Null: nothing.
void bindBackKey(engine::ui::Button* control);

}  // namespace game
