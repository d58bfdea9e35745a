#pragma once
// The debug log: plain lines, ordinary or error. Lines go to stderr (the browser console in
// the web build) unless a sink is set: error lines always, ordinary lines only while the log
// is verbose. Tests install a sink (or a LogCapture) to read what was written; a sink gets
// every line. Safe to write from several threads (the reference server does); lines never
// interleave.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

using Sink = std::function<void(LogLevel, std::string_view)>;

// Writes one ordinary line.
void info(std::string_view line);
// Writes one error line.
void error(std::string_view line);
// Replaces the sink; an empty function restores stderr. Returns the previous sink.
Sink setSink(Sink sink);
// Whether ordinary lines reach stderr. On until a program says otherwise: the game turns it
// off unless asked for its debug lines (--verbose, or the page's query option).
void setVerbose(bool on);
bool verbose();
// Writes a line to stderr as the log does without a sink (an ordinary one only while
// verbose), for a sink that records lines and passes them on.
void toStderr(LogLevel level, std::string_view line);

}  // namespace log

// Records every line written while it exists (and passes nothing to stderr).
// Nested captures restore the previous sink when they end.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    // True when some line equals `text` exactly.
    bool has(std::string_view text) const;
    // True when some line contains `part`.
    bool contains(std::string_view part) const;
    int count(std::string_view text) const;
    int errorCount() const;
    void clear() { lines_.clear(); }

  private:
    std::vector<LogLine> lines_;
    log::Sink previous_;
};

}  // namespace engine
