#pragma once
// Scripted play of the game program (--script, --headless): the engine's script interpreter
// with the game's own commands, fed line by line, answering on the real standard output.
#include <functional>
#include <istream>

#include "apps/lexitorn/Options.h"

namespace lexitorn {

// Runs the script from `in`. `start` loads the first scene. Returns the exit code: 0 at the
// end of the input or after quit (the store is saved either way), 1 when the game cannot
// start. Everything the game writes to stdout goes to stderr while this runs.
int runScriptedPlay(const Options& options, std::istream& in, const std::function<bool()>& start);

// Saves a picture of the current screen into the data folder under a new name; the path,
// or empty (logged) when it could not.
std::string saveScreenshotToDataFolder();

}  // namespace lexitorn
