/*
 * Sends each line to the engine's log or to stderr, a choice one macro makes at compile time.
 */
#include "server/words/ServerLog.h"

#if LEXI_SERVER_WORDS_ENGINE_LOG
#include "engine/core/Log.h"
#else
#include <cstdio>
#endif

namespace server::words {

#if LEXI_SERVER_WORDS_ENGINE_LOG
void logInfo(std::string_view line) {
    engine::log::info(line);
}
void logError(std::string_view line) {
    engine::log::error(line);
}
#else
void logInfo(std::string_view line) {
    // The precision bounds the print, since a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
void logError(std::string_view line) {
    std::fprintf(stderr, "error: %.*s\n", static_cast<int>(line.size()), line.data());
}
#endif

}  // namespace server::words
