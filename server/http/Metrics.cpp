/*
 * Counts answered requests and their durations per path, along with named histograms and gauges,
 * and writes them all out as one text page. request() finds the path's entry, bumps one status
 * counter and passes the seconds to that entry's Timing; render() later reads the same atomics.
 * The list of paths is fixed once the constructor returns, which is why request() needs no lock,
 * while the gauge and timing maps can grow at any time and are guarded by the mutex.
 */
#include "server/http/Metrics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace server::http {
namespace {

// Nine significant digits keep bucket bounds short, so 0.1 prints as "0.1" without binary rounding
// digits. NaN and the infinities are spelled out here because printf's own spelling of them
// differs.
std::string number(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "+Inf" : "-Inf";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// A label value with backslash, quote and newline escaped.
std::string labelValue(std::string_view v) {
    std::string out;
    for (char c : v) {
        // Backslash and quote get a backslash in front and are then appended below; a newline is
        // replaced whole, hence its continue.
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// `labels` comes already formatted and without braces, such as path="/join", because the bucket
// lines must add le to the same set. With no labels, both the comma and the braces of the sum and
// count lines are dropped.
void histogram(std::string& out, const std::string& name, const std::string& labels,
               const Timing& t) {
    const auto counts = t.cumulative();
    const std::string sep = labels.empty() ? "" : ",";
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const std::string le = i < kTimeBuckets.size() ? number(kTimeBuckets[i]) : "+Inf";
        out += name + "_bucket{" + labels + sep + "le=\"" + le + "\"} " +
               std::to_string(counts[i]) + "\n";
    }
    const std::string braces = labels.empty() ? "" : "{" + labels + "}";
    out += name + "_sum" + braces + " " + number(t.sum()) + "\n";
    out += name + "_count" + braces + " " + std::to_string(t.count()) + "\n";
}

}  // namespace

void Timing::observe(double seconds) {
    if (!(seconds >= 0)) seconds = 0;  // NaN and negative times count as 0
    // The first bound not below `seconds` makes the bounds inclusive, as le requires: 0.001 falls
    // in slot 1, 0.0012 in slot 2 (0.0025), and 3 finds no bound and lands in slot 12, +Inf.
    const auto at = std::lower_bound(kTimeBuckets.begin(), kTimeBuckets.end(), seconds);
    buckets_[static_cast<std::size_t>(at - kTimeBuckets.begin())].fetch_add(
        1, std::memory_order_relaxed);
    count_.fetch_add(1, std::memory_order_relaxed);
    // The cap keeps the conversion to an integer defined even for an infinite duration. Fractions
    // of a microsecond are cut off.
    const double micros = std::min(seconds * 1e6, 1e15);
    sumMicros_.fetch_add(static_cast<std::uint64_t>(micros), std::memory_order_relaxed);
}

// Slots hold only their own counts, so observe() touches a single one; the running total is built
// on reading, turning 1, 0, 2 into 1, 1, 3.
std::array<std::uint64_t, kTimeBuckets.size() + 1> Timing::cumulative() const {
    std::array<std::uint64_t, kTimeBuckets.size() + 1> out{};
    std::uint64_t running = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        running += buckets_[i].load(std::memory_order_relaxed);
        out[i] = running;
    }
    return out;
}

double Timing::sum() const {
    return static_cast<double>(sumMicros_.load(std::memory_order_relaxed)) / 1e6;
}

Metrics::Metrics(std::vector<std::string> paths) {
    // figuresFor() searches by bisection, so the order matters, and a duplicate would leave an
    // entry that is never found.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    for (auto& p : paths) {
        // Entries live on the heap because their atomics cannot be moved when the vector grows.
        paths_.push_back(std::make_unique<PathFigures>());
        paths_.back()->path = std::move(p);
    }
    paths_.push_back(std::make_unique<PathFigures>());
    paths_.back()->path = "other";
}

Metrics::PathFigures& Metrics::figuresFor(std::string_view path) {
    // The given paths are sorted (and "other" is last), so a binary search over them.
    const auto end = paths_.end() - 1;
    const auto at = std::lower_bound(paths_.begin(), end, path,
                                     [](const auto& f, std::string_view p) { return f->path < p; });
    // The search yields only the nearest position: with "/classic_join" and "/join", "/foo" stops
    // at "/join", so equality must be checked before falling back to "other".
    return at != end && (*at)->path == path ? **at : *paths_.back();
}

void Metrics::request(std::string_view path, int status, double seconds) {
    PathFigures& f = figuresFor(path);
    const auto known = std::find(kStatuses.begin(), kStatuses.end(), status);
    // Listed statuses use their own index, others one of five class slots after them: 404 takes
    // slot 5, 502 takes 14 + 4 = 18. Clamping keeps odd values inside the array, so 700 counts as
    // 5xx and 0 as 1xx.
    const std::size_t slot =
        known != kStatuses.end()
            ? static_cast<std::size_t>(known - kStatuses.begin())
            : kStatuses.size() + static_cast<std::size_t>(std::clamp(status / 100, 1, 5) - 1);
    f.statuses[slot].fetch_add(1, std::memory_order_relaxed);
    f.time.observe(seconds);
}

// `read` is kept and called on whichever thread renders, so whatever it captures must stay alive
// until it is replaced or this object is gone.
void Metrics::gauge(const std::string& name, const std::string& help,
                    std::function<double()> read) {
    std::lock_guard lock(mutex_);
    gauges_[name] = {help, std::move(read)};
}

Timing& Metrics::timing(const std::string& name, const std::string& help) {
    std::lock_guard lock(mutex_);
    auto& t = timings_[name];
    // A new map entry starts with a null pointer. Later calls return the same histogram and ignore
    // their `help`; entries are never removed, so callers may keep the reference and observe
    // without the mutex.
    if (!t.timing) {
        t.help = help;
        t.timing = std::make_unique<Timing>();
    }
    return *t.timing;
}

std::string Metrics::render() const {
    std::string out;
    out += "# HELP lexitorn_requests_total Requests answered, by exchange and status.\n";
    out += "# TYPE lexitorn_requests_total counter\n";
    for (const auto& f : paths_) {
        for (std::size_t i = 0; i < f->statuses.size(); ++i) {
            const auto n = f->statuses[i].load(std::memory_order_relaxed);
            if (n == 0) continue;
            // Reverses the slot choice in request(): slot 18 gives 18 - 14 + 1 = 5, hence "5xx".
            const std::string status = i < kStatuses.size()
                                           ? std::to_string(kStatuses[i])
                                           : std::to_string(i - kStatuses.size() + 1) + "xx";
            out += "lexitorn_requests_total{path=\"" + labelValue(f->path) + "\",status=\"" +
                   status + "\"} " + std::to_string(n) + "\n";
        }
    }
    out += "# HELP lexitorn_request_seconds Time to answer a request, by exchange.\n";
    out += "# TYPE lexitorn_request_seconds histogram\n";
    for (const auto& f : paths_)
        if (f->time.count() > 0)
            histogram(out, "lexitorn_request_seconds", "path=\"" + labelValue(f->path) + "\"",
                      f->time);

    // Held to the end, gauge callbacks included, so a callback must not call gauge(), timing() or
    // render() on this object: the mutex is not recursive.
    std::lock_guard lock(mutex_);
    for (const auto& [name, t] : timings_) {
        out += "# HELP lexitorn_" + name + " " + t.help + "\n";
        out += "# TYPE lexitorn_" + name + " histogram\n";
        histogram(out, "lexitorn_" + name, "", *t.timing);
    }
    for (const auto& [name, g] : gauges_) {
        out += "# HELP lexitorn_" + name + " " + g.help + "\n";
        out += "# TYPE lexitorn_" + name + " gauge\n";
        // Calling an empty std::function would throw, so a gauge without a reader is written as 0.
        out += "lexitorn_" + name + " " + number(g.read ? g.read() : 0) + "\n";
    }
    return out;
}

}  // namespace server::http
