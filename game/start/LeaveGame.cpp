/*
 * Builds the texts of the leave question and opens it at most once per parent, using the name
 * given to the dialog's root to recognise one that is still open.
 */
#include "game/start/LeaveGame.h"

#include <utility>

#include "game/widgets/Templates.h"

namespace game {

LeaveQuestion practiceLeaveQuestion() {
    return {"Leave this game?", "Its points and the words you found are lost."};
}

LeaveQuestion tutorialLeaveQuestion() {
    return {"Leave the tutorial?", "It starts again from the first step next time."};
}

bool askToLeave(engine::Object* parent, const LeaveQuestion& question,
                std::function<void()> leave) {
    if (!parent) return false;
    if (engine::Object* shown = parent->findChild(kLeaveGameDialog); shown && !shown->isDestroyed())
        return true;
    DialogContent d;
    d.str = question.question;
    d.str2 = question.whatIsLost;
    d.str3 = "";
    d.fontsize2 = 48;
    d.buttonNames = {kKeepPlayingButton, kLeaveButton};
    d.onClick = [leave = std::move(leave)](std::int32_t id) {
        // Ids follow the order of buttonNames: 1 is "Leave", while 0 runs nothing here. The check
        // on leave also allows an empty function.
        if (id == 1 && leave) leave();
    };
    dialogController* window = openDialog(parent, d);
    if (!window || !window->object().parent()) return false;
    // The controller sits on a child window, so its parent gets the name that the findChild above
    // searches for.
    window->object().parent()->setName(kLeaveGameDialog);
    return true;
}

}  // namespace game
