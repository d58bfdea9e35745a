// The operators' listener of a real server: "/metrics" counts what the game listener answered
// and "/health" says the server is serving; neither is on the game's address.
#include "tests/server/http/TestServer.h"

namespace lexitorn::test {
namespace {

TEST(MetricsListener, CountsTheGameListenersAnswersAndSaysItIsServing) {
    server::http::ServerOptions options;
    options.metricsHost = "127.0.0.1";
    options.metricsPort = 0;
    TestServer s(options);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.post("/registernewplayer", player("71", "gs_met71a")).status, 201);
    ASSERT_EQ(s.post("/define", {{"word", "x-ray"}}).status, 400);
    s.post("/no-such-path", {});

    // A played cycle that closes is timed.
    ASSERT_EQ(s.post("/join", player("71", "gs_met71a")).status, 200);
    s.advance(s.times().lengthMs());

    const int port = s.server().metricsPort();
    ASSERT_GT(port, 0);
    httplib::Client ops("127.0.0.1", port);
    const auto health = ops.Get("/health");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(health->body, "ready\n");
    const auto page = ops.Get("/metrics");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    EXPECT_NE(
        page->body.find("lexitorn_requests_total{path=\"/registernewplayer\",status=\"201\"} 1\n"),
        std::string::npos)
        << page->body;
    EXPECT_NE(page->body.find("lexitorn_requests_total{path=\"/define\",status=\"400\"} 1\n"),
              std::string::npos);
    EXPECT_NE(page->body.find("lexitorn_requests_total{path=\"other\",status=\"404\"} 1\n"),
              std::string::npos);
    EXPECT_NE(page->body.find("lexitorn_open_connections "), std::string::npos);
    EXPECT_NE(page->body.find("lexitorn_cycle_close_seconds_count 1\n"), std::string::npos);
    EXPECT_NE(page->body.find("lexitorn_store_wait_seconds_count "), std::string::npos);
    EXPECT_EQ(ops.Post("/metrics", "", "text/plain")->status, 405);
    // The game's address does not answer them.
    EXPECT_EQ(s.post("/metrics", {}).status, 404);
}

}  // namespace
}  // namespace lexitorn::test
