// The server against slow and hostile clients on real sockets: idle and trickling
// connections beside a normal client, a flood of headers, framing the server must refuse,
// methods, and the per-address limits.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
                    const std::string& extraHeaders = "") {
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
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
    // Two equal lengths are one length: the request is answered and nothing is left over.
    RawConnection same(s.port());
    same.send(
        "POST /tutorial HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\nContent-Length: 10\r\n"
        "Connection: close\r\n\r\n_id=nobody");
    const std::string answer = same.readAll(2000ms);
    EXPECT_EQ(statusOf(answer), 200);
    EXPECT_EQ(answer.find("HTTP/1.1", 5), std::string::npos) << "exactly one answer";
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
