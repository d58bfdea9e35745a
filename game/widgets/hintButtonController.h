#pragma once
// The hint button's counter: shows how many hints are left in this game and, in the
// contest, hides the counter and locks the button once every hint is used. Bound to the
// button after the hint row's own handler, which charges the hint first.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::ui {
class Text;
}

namespace game {

class hintButtonController : public engine::Component {
  public:
    engine::Ref<engine::Object> txt;              // hidden when hints run out
    engine::Ref<engine::ui::Text> remainingHint;  // the count; may be missing

    void start() override;
    void onClick();
};

}  // namespace game
