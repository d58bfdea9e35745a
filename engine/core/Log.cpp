#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

log::Sink& currentSink() {
    static log::Sink sink;
    return sink;
}

// The game writes from its main thread only, but the reference server writes from its
// request threads: lines are serialised so they never interleave and a test sink is never
// entered twice at once. Recursive, so a sink may itself log.
std::recursive_mutex& logMutex() {
    static std::recursive_mutex m;
    return m;
}

std::atomic<bool>& verboseFlag() {
    static std::atomic<bool> on{true};
    return on;
}

void write(LogLevel level, std::string_view line) {
    std::lock_guard lock(logMutex());
    auto& sink = currentSink();
    if (sink) {
        sink(level, line);
        return;
    }
    log::toStderr(level, line);
}

}  // namespace

namespace log {

void info(std::string_view line) {
    write(LogLevel::Info, line);
}
void error(std::string_view line) {
    write(LogLevel::Error, line);
}

void setVerbose(bool on) {
    verboseFlag() = on;
}
bool verbose() {
    return verboseFlag();
}

void toStderr(LogLevel level, std::string_view line) {
    if (level != LogLevel::Error && !verbose()) return;
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                 static_cast<int>(line.size()), line.data());
}

Sink setSink(Sink sink) {
    std::lock_guard lock(logMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace log

LogCapture::LogCapture() {
    previous_ = log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    log::setSink(std::move(previous_));
}

bool LogCapture::has(std::string_view text) const {
    return count(text) > 0;
}

bool LogCapture::contains(std::string_view part) const {
    for (const auto& l : lines_)
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

int LogCapture::errorCount() const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

}  // namespace engine
