#pragma once
// The question before a game in progress is left by the back control or the back key: what
// leaving loses, "Keep playing" (index 0) and "Leave" (index 1). Solo and student games and
// the tutorial ask it; a game that is over is left at once by its own handler.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace game {

struct LeaveQuestion {
    std::string question;
    std::string whatIsLost;
};

inline constexpr char kKeepPlayingButton[] = "Keep playing";
inline constexpr char kLeaveButton[] = "Leave";
// The name of the dialog's root object.
inline constexpr char kLeaveGameDialog[] = "LeaveGameDialog";

// A practice game (solo or student) and the tutorial.
LeaveQuestion practiceLeaveQuestion();
LeaveQuestion tutorialLeaveQuestion();

// Opens the question under `parent` (the scene's object) unless it is already open there;
// `leave` runs when the player chooses "Leave". Returns whether a dialog is open afterwards.
bool askToLeave(engine::Object* parent, const LeaveQuestion& question, std::function<void()> leave);

}  // namespace game
