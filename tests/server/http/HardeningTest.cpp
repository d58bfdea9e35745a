// The server against slow and hostile clients on real sockets: idle and trickling
// connections beside a normal client, a flood of headers, framing the server must refuse,
// methods, and the per-address limits.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Records.h"
#include "server/http/RateLimiter.h"
#include "tests/server/http/RawConnection.h"
#include "tests/server/http/ServerProcess.h"
#include "tests/server/http/TestServer.h"

namespace lexitorn::test {
namespace {

using namespace std::chrono_literals;

int statusOf(const std::string& response) {
    if (response.rfind("HTTP/1.1 ", 0) != 0 || response.size() < 12) return 0;
    return std::stoi(response.substr(9, 3));
}

std::string request(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& extraHeaders = "", bool close = true) {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n" + (close ? "Connection: close\r\n" : "") + "\r\n" +
           body;
}

// A request every server answers 200 without a player or the store.
std::string plainRequest(bool close = true) {
    return request("POST", "/tutorial", "_id=nobody", "", close);
}

server::http::ServerOptions shortTimeouts() {
    server::http::ServerOptions o;
    o.requestTimeoutSeconds = 2;
    return o;
}

TEST(Hardening, IdleAndTricklingConnectionsDoNotHoldUpANormalClient) {
    TestServer s(shortTimeouts());
    ASSERT_TRUE(s.ok());
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 300; ++i) {
        idle.push_back(std::make_unique<RawConnection>(s.port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    std::vector<std::unique_ptr<RawConnection>> trickling;
    for (int i = 0; i < 32; ++i) {
        trickling.push_back(std::make_unique<RawConnection>(s.port()));
        trickling.back()->send("P");
    }
    // Far more waiting clients than the server's 8 threads: a normal request is still
    // answered (the client's own bounded wait would fail the test otherwise).
    for (int i = 0; i < 5; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        RawConnection normal(s.port());
        ASSERT_TRUE(normal.send(request("POST", "/tutorial", "_id=nobody")));
        const std::string answer = normal.readAll(1500ms);
        EXPECT_EQ(statusOf(answer), 200) << answer.substr(0, 80);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 1500ms);
        for (auto& t : trickling) t->send("O");
    }
    // A connection that never finishes its request is closed once its deadline passes,
    // however steadily it sends.
    RawConnection slow(s.port());
    bool closed = false;
    for (int i = 0; i < 40 && !closed; ++i) {
        closed = !slow.send("X");
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(closed || slow.closedWithin(1000ms));
    EXPECT_TRUE(idle.front()->closedWithin(2500ms)) << "idle connections are closed too";
}

#ifdef LEXITORN_SERVER_BINARY
TEST(Hardening, AFloodOfHeadersIsRefusedWithoutHoldingMemory) {
    // The real program, so that its memory is measured apart from the test's own.
    TempFolder data;
    ServerProcess server(LEXITORN_SERVER_BINARY, data.path().string(), {"--quiet"});
    ASSERT_GT(server.port(), 0) << server.firstLine();
    std::string flood = "POST /coins HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 200000; ++i) flood += "X-A" + std::to_string(i) + ": b\r\n";
    {
        RawConnection warmUp(server.port());
        warmUp.send(request("POST", "/tutorial", "_id=nobody"));
        ASSERT_EQ(statusOf(warmUp.readAll(2000ms)), 200);
    }
    // The program reads its dictionaries in the background after it starts listening: the
    // memory is measured once they are in.
    for (int i = 0; i < 300; ++i) {
        RawConnection define(server.port());
        define.send(request("POST", "/define", "word=tree"));
        if (define.readAll(2000ms).find("definitions are loading") == std::string::npos) break;
        std::this_thread::sleep_for(100ms);
    }
    const long before = server.residentKiB();
    for (int round = 0; round < 8; ++round) {
        RawConnection c(server.port());
        c.send(flood);  // the server stops reading long before the end
        const std::string answer = c.readAll(2000ms);
        EXPECT_EQ(statusOf(answer), 431) << answer.substr(0, 80);
    }
    const long after = server.residentKiB();
    ASSERT_GT(before, 0);
    // Eight floods of about 3.4 MiB of headers each: none of it may stay in the server (the
    // allowance covers the first use of the server's other threads).
    EXPECT_LT(after - before, 8 * 1024) << before << " KiB before, " << after << " after";
    RawConnection normal(server.port());
    normal.send(request("POST", "/tutorial", "_id=nobody"));
    EXPECT_EQ(statusOf(normal.readAll(2000ms)), 200);
}
#endif

TEST(Hardening, FramingAndMethodsTheServerRefuses) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string form = "_id=nobody";
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    const Case cases[] = {
        {"two different lengths",
         "POST /coins HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nContent-Length: 8\r\n\r\n"
         "_id=abcd",
         400},
        {"a negative length", "POST /coins HTTP/1.1\r\nHost: x\r\nContent-Length: -1\r\n\r\n", 400},
        {"a length that is not a number",
         "POST /coins HTTP/1.1\r\nHost: x\r\nContent-Length: 1x\r\n\r\n", 400},
        {"length and chunked",
         "POST /coins HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: "
         "chunked\r\n\r\n0\r\n\r\n",
         400},
        {"a broken request line", "POST\r\n\r\n", 400},
        {"PUT", request("PUT", "/coins", form), 405},
        {"DELETE", request("DELETE", "/coins", form), 405},
        {"PATCH", request("PATCH", "/coins", form), 405},
        {"OPTIONS", request("OPTIONS", "/coins", form), 405},
        {"PUT elsewhere", request("PUT", "/nothere", form), 404},
        {"a body over 64 KiB", request("POST", "/coins", std::string(70 * 1024, 'a')), 413},
    };
    for (const auto& c : cases) {
        RawConnection conn(s.port());
        conn.send(c.bytes);
        const std::string answer = conn.readAll(2000ms);
        EXPECT_EQ(statusOf(answer), c.status) << c.what << ": " << answer.substr(0, 80);
        EXPECT_NE(answer.find("application/json"), std::string::npos) << c.what;
        if (c.status == 405) {
            EXPECT_NE(answer.find("Allow: POST"), std::string::npos) << c.what;
        }
    }
    // A body refused for its length is answered at once (before it is sent); the connection
    // then still takes the body the client goes on writing, and the client reads the answer
    // rather than a reset.
    {
        RawConnection big(s.port());
        big.limitSendBuffer();  // the body goes out as fast as the server reads it
        ASSERT_TRUE(big.send("POST /coins HTTP/1.1\r\nHost: x\r\nContent-Length: 524288\r\n\r\n"));
        ASSERT_TRUE(big.waitReadable(5000ms)) << "no answer to the length";
        EXPECT_TRUE(big.send(std::string(512 * 1024, 'a'))) << "the body was not taken";
        const std::string answer = big.readAll(2000ms);
        EXPECT_EQ(statusOf(answer), 413) << answer.substr(0, 80);
    }
    // Two equal lengths are one length: the request is answered and nothing is left over.
    RawConnection same(s.port());
    same.send(
        "POST /tutorial HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\nContent-Length: 10\r\n"
        "Connection: close\r\n\r\n_id=nobody");
    const std::string answer = same.readAll(2000ms);
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_EQ(answer.find("HTTP/1.1", 5), std::string::npos) << "exactly one answer";
}

// The listener writes its answers itself: the connection is kept or closed as each HTTP
// version asks, and requests sent together are answered one after the other, in order.
TEST(Hardening, ConnectionsAreKeptOrClosedAsTheClientAsks) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string body = "_id=nobody";
    auto post = [&](const std::string& version, const std::string& connection) {
        return "POST /tutorial " + version +
               "\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n" + connection +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    struct Case {
        const char* what;
        std::string version, connection;
        bool kept;
    };
    const Case cases[] = {
        {"HTTP/1.1", "HTTP/1.1", "", true},
        {"HTTP/1.1, close", "HTTP/1.1", "Connection: close\r\n", false},
        {"HTTP/1.0", "HTTP/1.0", "", false},
        {"HTTP/1.0, keep-alive", "HTTP/1.0", "Connection: keep-alive\r\n", true},
    };
    for (const auto& c : cases) {
        RawConnection conn(s.port());
        ASSERT_TRUE(conn.send(post(c.version, c.connection))) << c.what;
        const std::string answer = conn.readAnswer(5000ms);
        EXPECT_EQ(statusOf(answer), 200) << c.what;
        const auto head = answer.substr(0, answer.find("\r\n\r\n"));
        EXPECT_EQ(head.find("Connection: close") != std::string::npos, !c.kept) << c.what;
        if (c.version == "HTTP/1.0") {
            EXPECT_EQ(head.find("Connection: keep-alive") != std::string::npos, c.kept) << c.what;
        }
        if (!c.kept) {
            EXPECT_TRUE(conn.closedWithin(2000ms)) << c.what;
            continue;
        }
        // A kept connection serves another request.
        ASSERT_TRUE(conn.send(post(c.version, c.connection))) << c.what;
        EXPECT_EQ(statusOf(conn.readAnswer(5000ms)), 200) << c.what << ", the second request";
    }
    // Three requests in one write, the second asking for the web files' root that is not
    // there: three answers in the order asked, the last closing the connection.
    RawConnection three(s.port());
    ASSERT_TRUE(three.send(post("HTTP/1.1", "") + "GET /nothere HTTP/1.1\r\nHost: x\r\n\r\n" +
                           post("HTTP/1.1", "Connection: close\r\n")));
    const std::string answers = three.readAll(5000ms);
    std::vector<int> statuses;
    for (auto at = answers.find("HTTP/1.1 "); at != std::string::npos;
         at = answers.find("HTTP/1.1 ", at + 1))
        statuses.push_back(std::stoi(answers.substr(at + 9, 3)));
    EXPECT_EQ(statuses, (std::vector<int>{200, 404, 200}));
}

TEST(Hardening, TheListenersLimitsAtTheirEdges) {
    // Two connections at most: the second is served, the third answered 503.
    {
        server::http::ServerOptions o;
        o.maxConnections = 2;
        TestServer s(o);
        ASSERT_TRUE(s.ok());
        RawConnection first(s.port());
        ASSERT_TRUE(first.send("P"));  // holds its slot with an unfinished request
        RawConnection second(s.port());
        ASSERT_TRUE(second.send(plainRequest(/*close=*/false)));
        EXPECT_EQ(statusOf(second.readAnswer(5000ms)), 200) << "the second of two";
        RawConnection third(s.port());
        EXPECT_EQ(statusOf(third.readAll(5000ms)), 503) << "the third of two";
    }
    // Request headers: 12 KiB are read, 17 KiB answered 431 (the limit is 16 KiB).
    TestServer s;
    ASSERT_TRUE(s.ok());
    for (const auto& [kib, status] : {std::pair{12, 200}, std::pair{17, 431}}) {
        RawConnection c(s.port());
        c.send(request(
            "POST", "/tutorial", "_id=nobody",
            "X-Filler: " + std::string(static_cast<std::size_t>(kib) * 1024, 'x') + "\r\n"));
        EXPECT_EQ(statusOf(c.readAll(5000ms)), status) << kib << " KiB of headers";
    }
}

TEST(Hardening, ATokenBucketIdleForLongHoldsNoMoreThanItsBurst) {
    // 5 a second, a burst of 10: after 5 s of rest a burst gets 10 answers, not 25 more.
    server::http::RateLimiter limiter;
    const auto start = server::http::RateLimiter::Clock::now();
    EXPECT_TRUE(limiter.allow("a", 5, 10, start));
    int allowed = 0;
    for (int i = 0; i < 30; ++i) allowed += limiter.allow("a", 5, 10, start + 5s) ? 1 : 0;
    EXPECT_EQ(allowed, 10);
    // 1 s later: five more.
    allowed = 0;
    for (int i = 0; i < 30; ++i) allowed += limiter.allow("a", 5, 10, start + 6s) ? 1 : 0;
    EXPECT_EQ(allowed, 5);
}

TEST(Hardening, OneAddressCannotTakeTheConnectionsOfAnother) {
    server::http::ServerOptions o;
    o.maxConnections = 6;
    o.maxConnectionsPerAddress = 3;
    o.requestTimeoutSeconds = 30;  // the unfinished requests below hold their slots
    TestServer s(o);
    ASSERT_TRUE(s.ok());
    // 127.0.0.1 opens far more connections than its share, each holding an unfinished
    // request: three take slots, every one beyond is answered 503.
    std::vector<std::unique_ptr<RawConnection>> hog;
    for (int i = 0; i < 20; ++i) {
        hog.push_back(std::make_unique<RawConnection>(s.port()));
        ASSERT_TRUE(hog.back()->connected());
        hog.back()->send("P");
    }
    // Another client (127.0.0.2) gets the slots left: all three of its connections are
    // served at once.
    std::vector<std::unique_ptr<RawConnection>> normal;
    for (int i = 0; i < 3; ++i) {
        normal.push_back(std::make_unique<RawConnection>(s.port(), "127.0.0.2"));
        ASSERT_TRUE(normal.back()->connected()) << "127.0.0.2 is not a loopback address here";
        ASSERT_TRUE(normal.back()->send(plainRequest(/*close=*/false)));
    }
    for (auto& c : normal) EXPECT_EQ(statusOf(c->readAnswer(5000ms)), 200);
    int refused = 0;
    for (std::size_t i = 3; i < hog.size(); ++i)
        refused += statusOf(hog[i]->readAll(5000ms)) == 503 ? 1 : 0;
    EXPECT_EQ(refused, 17);
}

TEST(Hardening, IdleConnectionsAreClosedSoonerAsTheServerFills) {
    server::http::ServerOptions o;
    o.maxConnections = 10;
    o.requestTimeoutSeconds = 60;
    o.idleTimeoutSeconds = 60;
    TestServer s(o);
    ASSERT_TRUE(s.ok());
    // Opened into an empty server: it may stay idle for the whole idle timeout.
    RawConnection early(s.port());
    // Another client fills the server with unfinished requests.
    std::vector<std::unique_ptr<RawConnection>> fill;
    for (int i = 0; i < 8; ++i) {
        fill.push_back(std::make_unique<RawConnection>(s.port(), "127.0.0.3"));
        fill.back()->send("P");
    }
    // Opened into a full server: closed long before the early one.
    RawConnection late(s.port());
    EXPECT_TRUE(late.closedWithin(20000ms)) << "an idle connection of a full server stays";
    EXPECT_FALSE(early.closedNow()) << "closed before the later one";
    // A connection that sends its request is still served.
    ASSERT_TRUE(early.send(plainRequest()));
    EXPECT_EQ(statusOf(early.readAll(5000ms)), 200);
}

TEST(Hardening, AStoreThatDoesNotAnswerHoldsUpOnlyTheExchangesThatNeedIt) {
    if (testingPostgres()) GTEST_SKIP() << "the SQLite file held by another connection";
    server::http::ServerOptions o;
    o.storeDeadlineSeconds = 1;
    TestServer s(o);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.post("/registernewplayer", player("held", "gs_held1")).status, 201);
    // Another connection takes the store's file for itself; the server's writes wait on it.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((s.dataDir() / "lexitorn-server.sqlite").string().c_str(), &holder),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // More writes at once than the server has threads (8).
    std::atomic<int> order{0};
    struct Outcome {
        int status = 0;
        std::string retryAfter;
        int order = 0;
    };
    std::vector<Outcome> writes(12);
    std::vector<std::thread> writers;
    const std::string form =
        formEncode({{"_id", "held"}, {"coins", "77"}, {"_secret", s.secretOf("held")}});
    for (auto& w : writes) {
        writers.emplace_back([&, form] {
            httplib::Client c("127.0.0.1", s.port());
            c.set_read_timeout(std::chrono::seconds(60));
            const auto res = c.Post("/update_coins", form, "application/x-www-form-urlencoded");
            w.order = ++order;
            if (!res) return;
            w.status = res->status;
            w.retryAfter = res->get_header_value("Retry-After");
        });
    }
    // The state, which needs no store, is answered while they wait.
    RawConnection state(s.port());
    ASSERT_TRUE(state.send(request("POST", "/state", "_id=held&playername=gs_held1")));
    EXPECT_EQ(statusOf(state.readAll(30000ms)), 200);
    // So is a read of the store: it waits for no writer, and is answered by the network
    // thread while every store thread is held.
    RawConnection coins(s.port());
    ASSERT_TRUE(coins.send(
        request("POST", "/coins", formEncode({{"_id", "held"}, {"_secret", s.secretOf("held")}}))));
    EXPECT_EQ(statusOf(coins.readAll(30000ms)), 200);
    const int stateOrder = ++order;
    for (auto& t : writers) t.join();
    // The writes that found a thread waited for the store as long as it lets them (and then
    // failed); those that found none were answered 503 with Retry-After, and not run.
    int late = 0;
    for (const auto& w : writes) {
        EXPECT_GT(w.order, stateOrder) << "a write was answered before the state";
        EXPECT_TRUE(w.status == 503 || w.status == 500) << w.status;
        if (w.status == 503) {
            EXPECT_EQ(w.retryAfter, "1");
            ++late;
        }
    }
    EXPECT_GE(late, 12 - 8) << "more writes than the server's 8 store threads";
    // Once the file is free again, writes are served, and the refused ones left nothing
    // half-done behind.
    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    Reply r;
    for (int i = 0; i < 50 && r.status != 200; ++i)
        r = s.post("/update_coins", {{"_id", "held"}, {"coins", "5"}});
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(s.post("/coins", {{"_id", "held"}}).json()["coins"], 5);
}

TEST(Hardening, ANetworkThreadNeverWaitsBehindAStoreThreadThatHoldsTheContest) {
    if (testingPostgres()) GTEST_SKIP() << "the SQLite file held by another connection";
    TestServer s;
    ASSERT_TRUE(s.ok());
    const Reply joined = s.post("/join", player("w", "gs_wait1a"));
    ASSERT_EQ(joined.status, 200) << joined.body;
    const auto board = protocol::JoinResponse::CreateFromJSON(joined.body);
    ASSERT_TRUE(board && !board->words.empty());
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((s.dataDir() / "lexitorn-server.sqlite").string().c_str(), &holder),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // A word of the board: its store thread takes the contest's state and then waits for the
    // file as long as the store lets it.
    std::atomic<int> order{0};
    int wordsOrder = 0;
    std::thread words([&] {
        httplib::Client c("127.0.0.1", s.port());
        c.set_read_timeout(std::chrono::seconds(60));
        c.Post("/score_submit",
               formEncode({{"_id", "w"},
                           {"playername", "gs_wait1a"},
                           {"words", board->words.front()},
                           {"_secret", s.secretOf("w")}}),
               "application/x-www-form-urlencoded");
        wordsOrder = ++order;
    });
    std::this_thread::sleep_for(300ms);  // the word is on its store thread by now
    // A "/join" on every loop: each needs the contest's state the word holds. Then the state on
    // every loop, which needs no store: it must not wait behind them.
    std::vector<std::unique_ptr<RawConnection>> joins, states;
    const std::string join =
        formEncode({{"_id", "w"}, {"playername", "gs_wait1a"}, {"_secret", s.secretOf("w")}});
    for (int i = 0; i < 8; ++i) {
        joins.push_back(std::make_unique<RawConnection>(s.port()));
        ASSERT_TRUE(joins.back()->send(request("POST", "/join", join)));
    }
    for (int i = 0; i < 8; ++i) {
        states.push_back(std::make_unique<RawConnection>(s.port()));
        ASSERT_TRUE(states.back()->send(request("POST", "/state", "_id=w&playername=gs_wait1a")));
    }
    for (auto& c : states) EXPECT_EQ(statusOf(c->readAll(30000ms)), 200);
    const int statesOrder = ++order;
    words.join();
    EXPECT_LT(statesOrder, wordsOrder) << "the state waited for the word's store thread";
    ASSERT_EQ(sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(holder);
    for (auto& c : joins) EXPECT_NE(statusOf(c->readAll(30000ms)), 0);
}

TEST(Hardening, PerAddressLimitsAnswer429) {
    server::http::ServerOptions o;
    o.requestsPerSecond = 5;  // a burst of 10
    o.newPlayersPerMinute = 3;
    TestServer s(o);
    ASSERT_TRUE(s.ok());
    int refused = 0, answered = 0;
    for (int i = 0; i < 20; ++i) {
        const int status = s.post("/tutorial", {{"_id", "nobody"}}).status;
        (status == 429 ? refused : answered) += 1;
    }
    EXPECT_GE(answered, 10);
    EXPECT_LE(answered, 12);  // the bucket refills a little while the loop runs
    EXPECT_GE(refused, 8);
    std::this_thread::sleep_for(1100ms);  // five more tokens
    EXPECT_EQ(s.post("/tutorial", {{"_id", "nobody"}}).status, 200);

    server::http::ServerOptions players;
    players.newPlayersPerMinute = 3;
    TestServer r(players);
    std::vector<int> statuses;
    for (int i = 0; i < 5; ++i)
        statuses.push_back(r.post("/registernewplayer",
                                  {{"_id", std::to_string(70000 + i)}, {"playername", "gs_abc1d"}})
                               .status);
    EXPECT_EQ(statuses, (std::vector<int>{201, 201, 201, 429, 429}));
    EXPECT_EQ(r.post("/coins", {{"_id", "70000"}}).status, 200) << "other exchanges go on";
}

}  // namespace
}  // namespace lexitorn::test
