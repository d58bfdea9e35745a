/*
 * Fills the label once, at start, from the contest target in Globals; later changes there don't
 * reach the texts.
 */
#include "game/classic/targetPoibtsController.h"

#include <string>

#include "engine/tween/Tween.h"
#include "game/state/Globals.h"

namespace game {

void targetPoibtsController::start() {
    auto set = [](engine::Ref<engine::ui::Text>& r, const std::string& s) {
        if (auto* t = r.get()) t->setText(s);
    };
    // Only -1 means that there is no best score; a target of 0 is shown as "0".
    if (Globals.targetPoint == -1) {
        set(label, "New");
        set(playerame, "Board");
        set(score, "");
        return;
    }
    const std::string points = std::to_string(Globals.targetPoint);
    set(label, Globals.targetTxt1);
    set(playerame, Globals.targetPlayer);
    set(score, points);
    // The tween ends on the same number that was just set.
    if (auto* t = score.get())
        engine::tween::textTo(t, points, 1.0, engine::tween::Scramble::All, true)
            .ease(engine::tween::Ease::Linear);
}

}  // namespace game
