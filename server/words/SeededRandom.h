#pragma once
// The seeded generator of the board and level generators: the engine's generator, whose
// mapping to ranges, shuffles and weighted picks is its own (not the standard
// distributions), so one seed gives the same boards with every standard library.
#include "engine/core/Random.h"

namespace server::words {

using SeededRandom = engine::Random;

}  // namespace server::words
