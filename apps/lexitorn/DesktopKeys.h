#pragma once
// Keyboard habits of a computer on top of the touch controls. Once per frame, after the
// frame's input is applied:
//   - in a classic level (no input field focused): a letter presses the first active rack
//     key (tag "tg_cltouchletter") showing it, Backspace presses "ClearButton", Enter
//     "SubmitButton" and Space "MixButton" - each only when the control is there,
//     interactable and not covered, exactly as a finger could press it;
//   - on a board (contest, practice, tutorial): typed letters trace along the cells that
//     every trace spelling them begins with - the whole trace once only one spells them -
//     and Enter ends the trace (the first trace spelling the letters when several do), as
//     lifting the finger would; a letter no trace can spell does nothing;
//   - F12 calls `screenshot` (the window saves a picture into the data folder).
// Escape needs nothing here: the input layer already reports it as the phone's back key.
#include <functional>

#include "engine/core/Engine.h"

namespace lexitorn {

void installDesktopKeys(engine::Engine& engine, std::function<void()> screenshot);

// The classic level scenes, where the rack keys are.
bool isClassicLevel(std::string_view scene);

}  // namespace lexitorn
