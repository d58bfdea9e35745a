#pragma once
// Log lines of the server's word and board libraries. They go to the engine's debug log
// when the server is built with it, else to stderr.
#include <string_view>

namespace server::words {

void logInfo(std::string_view line);
void logError(std::string_view line);

}  // namespace server::words
