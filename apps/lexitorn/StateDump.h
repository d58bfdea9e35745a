#pragma once
// The shared state of the game as one JSON object, each field under its own name, for the
// `state` command of scripted play.
#include <nlohmann/json.hpp>

namespace lexitorn {

nlohmann::json sharedStateJson();

}  // namespace lexitorn
