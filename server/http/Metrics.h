#pragma once
// The server's figures for operators, written in the Prometheus text format
// (text/plain; version=0.0.4): requests and their answering time per exchange, statuses,
// and whatever gauges and timings the parts of the server register (open connections, the
// classic games left in the pool, store waits, contest cycle closes).
//
//   Metrics m({"/join", "/classic_join"});
//   m.request("/join", 200, 0.0012);             // from the request path, lock-free
//   m.timing("cycle_close_seconds", "...").observe(0.8);
//   m.gauge("open_connections", "...", [&] { return double(listener.openConnections()); });
//   std::string page = m.render();
//
// Names are prefixed with "lexitorn_". A path not given at construction counts as "other",
// so a client cannot grow the page with paths of its own.
//
// Thread safety: request() and Timing::observe() may run on any thread at once (atomics
// only); gauge(), timing() and render() take a mutex (registration is rare, the page is read
// every few seconds).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace server::http {

// Upper bounds of the time buckets, in seconds (the last bucket, +Inf, is implicit).
inline constexpr std::array<double, 12> kTimeBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1,    2.5};

// A histogram of durations.
class Timing {
  public:
    void observe(double seconds);
    // Cumulative count per bucket (kTimeBuckets, then +Inf), the sum and the count.
    std::array<std::uint64_t, kTimeBuckets.size() + 1> cumulative() const;
    double sum() const;
    std::uint64_t count() const { return count_.load(std::memory_order_relaxed); }

  private:
    std::array<std::atomic<std::uint64_t>, kTimeBuckets.size() + 1> buckets_{};
    std::atomic<std::uint64_t> count_{0};
    std::atomic<std::uint64_t> sumMicros_{0};
};

class Metrics {
  public:
    explicit Metrics(std::vector<std::string> paths);

    // One answered request: its path, status and the seconds it took.
    void request(std::string_view path, int status, double seconds);

    // A value read when the page is written (replaces one registered under the same name).
    void gauge(const std::string& name, const std::string& help, std::function<double()> read);
    // The histogram of that name, made at its first use; the reference stays valid.
    Timing& timing(const std::string& name, const std::string& help);

    std::string render() const;
    static constexpr const char* kContentType = "text/plain; version=0.0.4; charset=utf-8";

  private:
    // The statuses counted one by one; any other counts under its class (2xx, 4xx, ...).
    static constexpr std::array<int, 14> kStatuses = {200, 201, 304, 400, 403, 404, 405,
                                                      409, 413, 422, 429, 431, 500, 503};
    struct PathFigures {
        std::string path;
        std::array<std::atomic<std::uint64_t>, kStatuses.size() + 5> statuses{};
        Timing time;
    };
    PathFigures& figuresFor(std::string_view path);

    std::vector<std::unique_ptr<PathFigures>> paths_;  // the given paths, then "other"
    mutable std::mutex mutex_;
    struct Gauge {
        std::string help;
        std::function<double()> read;
    };
    std::map<std::string, Gauge> gauges_;
    struct NamedTiming {
        std::string help;
        std::unique_ptr<Timing> timing;
    };
    std::map<std::string, NamedTiming> timings_;
};

}  // namespace server::http
