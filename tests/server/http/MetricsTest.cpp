// The metrics page: counts by exchange and status, time histograms, gauges, and a page every
// line of which a Prometheus scraper reads.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "server/http/Metrics.h"

namespace server::http {
namespace {

// The value of the sample line that starts with `series` (name and labels), or -1.
double sample(const std::string& page, const std::string& series) {
    std::istringstream in(page);
    // The space appended to the series makes the match end where the name and labels end, so
    // asking for "lexitorn_x" does not pick up "lexitorn_x_count 2"; what follows it is parsed as
    // the number.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(series + " ", 0) == 0) return std::stod(line.substr(series.size() + 1));
    // No count or sum checked here can be negative, so -1 makes a missing line fail its
    // comparison.
    return -1;
}

TEST(Metrics, CountsRequestsByExchangeAndStatusAndKeepsUnknownPathsTogether) {
    Metrics m({"/join", "/classic_join"});
    m.request("/join", 200, 0.0004);
    m.request("/join", 200, 0.003);
    m.request("/join", 503, 3.0);
    // 299 is expected under the label "2xx", while 200, 503 and 404 keep their exact codes.
    m.request("/classic_join", 299, 0.01);
    m.request("/made-up-1", 404, 0.001);
    m.request("/made-up-2", 404, 0.001);
    const std::string page = m.render();
    EXPECT_EQ(sample(page, R"(lexitorn_requests_total{path="/join",status="200"})"), 2);
    EXPECT_EQ(sample(page, R"(lexitorn_requests_total{path="/join",status="503"})"), 1);
    EXPECT_EQ(sample(page, R"(lexitorn_requests_total{path="/classic_join",status="2xx"})"), 1);
    EXPECT_EQ(sample(page, R"(lexitorn_requests_total{path="other",status="404"})"), 2);
    // Paths not given to the constructor share "other", so a client inventing paths adds no new
    // series to the page.
    EXPECT_EQ(page.find("made-up"), std::string::npos);
    // Buckets are cumulative: 0.4 ms, 3 ms and 3 s.
    EXPECT_EQ(sample(page, R"(lexitorn_request_seconds_bucket{path="/join",le="0.0005"})"), 1);
    EXPECT_EQ(sample(page, R"(lexitorn_request_seconds_bucket{path="/join",le="0.005"})"), 2);
    EXPECT_EQ(sample(page, R"(lexitorn_request_seconds_bucket{path="/join",le="2.5"})"), 2);
    EXPECT_EQ(sample(page, R"(lexitorn_request_seconds_bucket{path="/join",le="+Inf"})"), 3);
    EXPECT_EQ(sample(page, R"(lexitorn_request_seconds_count{path="/join"})"), 3);
    // 0.0004 + 0.003 + 3.0 = 3.0034; the tolerance absorbs floating-point and printing error.
    EXPECT_NEAR(sample(page, R"(lexitorn_request_seconds_sum{path="/join"})"), 3.0034, 1e-6);
}

TEST(Metrics, GaugesAndTimingsAreReadWhenThePageIsWrittenAndEveryLineIsWellFormed) {
    Metrics m({"/join"});
    double open = 3;
    // The lambda holds `open` by reference, so the later change to 7 shows only if the gauge is
    // called at render time.
    m.gauge("open_connections", "Connections open now.", [&] { return open; });
    m.timing("cycle_close_seconds", "Time to close a contest cycle.").observe(0.8);
    // The same name must give back the same histogram: the count becomes 2, and only 0.8 falls
    // within le="1".
    m.timing("cycle_close_seconds", "ignored: the first help stays").observe(1.2);
    open = 7;
    const std::string page = m.render();
    EXPECT_EQ(sample(page, "lexitorn_open_connections"), 7);
    EXPECT_EQ(sample(page, "lexitorn_cycle_close_seconds_count"), 2);
    EXPECT_EQ(sample(page, R"(lexitorn_cycle_close_seconds_bucket{le="1"})"), 1);
    EXPECT_NE(page.find("# TYPE lexitorn_open_connections gauge\n"), std::string::npos);
    EXPECT_NE(page.find("# HELP lexitorn_cycle_close_seconds Time to close a contest cycle.\n"),
              std::string::npos);
    // Adds series with labels, so the pattern below also meets the `{path="..."}` form.
    m.request("/join", 200, 0.001);
    const std::regex line(
        R"((# (HELP|TYPE) lexitorn_[a-z_]+ .+)|(lexitorn_[a-z_]+(\{[a-z]+="[^"\\]*"(,[a-z]+="[^"\\]*")*\})? [-+0-9.eEInfNa]+))");
    std::istringstream in(m.render());
    // regex_match must cover the whole line, so stray text at either end fails too.
    for (std::string l; std::getline(in, l);) EXPECT_TRUE(std::regex_match(l, line)) << l;
}

TEST(Metrics, RequestsFromManyThreadsAreAllCounted) {
    Metrics m({"/join"});
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            // `i % 7` spreads the times from 0 to 0.006 s, so the threads update different buckets
            // as well as the shared count.
            for (int i = 0; i < 5000; ++i) m.request("/join", 200, 0.001 * (i % 7));
        });
    // Joining first means all 8 * 5000 = 40000 requests are finished before the page is rendered.
    for (auto& t : threads) t.join();
    const std::string page = m.render();
    EXPECT_EQ(sample(page, R"(lexitorn_requests_total{path="/join",status="200"})"), 40000);
    EXPECT_EQ(sample(page, R"(lexitorn_request_seconds_count{path="/join"})"), 40000);
}

}  // namespace
}  // namespace server::http
