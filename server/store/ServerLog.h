#pragma once
// Log lines of the game server (store and endpoints). The server answers from several threads;
// these functions serialise the lines so that they never interleave (the engine's log itself is
// written for one thread). Lines never hold player ids or other credentials.
#include <string_view>

namespace server::store {

void logInfo(std::string_view line);
void logError(std::string_view line);

}  // namespace server::store
