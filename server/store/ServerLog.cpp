/*
 * Passes each line on to the engine's log while holding one mutex shared by both functions, so
 * info and error lines take turns.
 */
#include "server/store/ServerLog.h"

#include <mutex>

#include "engine/core/Log.h"

namespace server::store {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

void logInfo(std::string_view line) {
    std::lock_guard lock(logMutex());
    engine::log::info(line);
}

void logError(std::string_view line) {
    std::lock_guard lock(logMutex());
    engine::log::error(line);
}

}  // namespace server::store
