// Web requests against real servers on 127.0.0.1 started by the tests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/WebRequests.h"

using namespace std::chrono_literals;
using engine::net::Form;
using engine::net::FormField;
using engine::net::WebRequest;
using engine::net::WebRequests;
using engine::net::WebResult;

namespace {

// Proxies from the environment would take loopback traffic elsewhere; tests talk only to
// their own servers.
[[maybe_unused]] const bool kNoProxies = [] {
    // Runs while globals are initialized, before the tests start threads that could read the
    // environment. The upper-case HTTP_PROXY is not needed in the list because libcurl ignores it.
    for (const char* v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(v);
    return true;
}();

constexpr std::size_t kMiB = 1024 * 1024;

// Multimaps keep repeated names. The body is stored undecoded beside params, so a test can check
// the exact bytes as well as an independent decoding of them.
struct Recorded {
    std::string method, path, body;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::multimap<std::string, std::string> params;   // as the server library decoded them
};

// Serves `bytes` of filler, in pieces, with or without a Content-Length.
void serveFiller(httplib::Response& res, std::size_t bytes, bool withLength) {
    // Captures the size by value, because the server calls this after serveFiller has returned.
    auto provide = [bytes](std::size_t offset, httplib::DataSink& sink) {
        static const std::string piece(64 * 1024, 'b');
        if (offset >= bytes) {
            sink.done();
            return true;
        }
        // The last piece is shortened to what is left. A false result, for instance after the
        // client has cut the transfer, is passed on and ends the serving.
        return sink.write(piece.data(), std::min(piece.size(), bytes - offset));
    };
    if (withLength) {
        res.set_content_provider(
            bytes, "text/plain",
            [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                return provide(offset, sink);
            });
    } else {
        // The count lives behind a shared pointer because the lambda is copied into the response;
        // the copies must advance the same counter.
        auto sent = std::make_shared<std::size_t>(0);
        res.set_chunked_content_provider(
            "text/plain", [provide, sent, bytes](std::size_t, httplib::DataSink& sink) {
                // The old count is the offset of this piece, and the counter moves on before the
                // write. For 17 MiB, 272 calls send 64 KiB each; the next finds before equal to
                // bytes, adds 0, and provide() ends the body.
                const std::size_t before = *sent;
                *sent += std::min<std::size_t>(64 * 1024, before < bytes ? bytes - before : 0);
                return provide(before, sink);
            });
    }
}

// Registers the test routes on a server, runs it on its own thread and records what arrives. With
// no argument it creates a plain HTTP server; otherwise it uses the caller's, such as a TLS one,
// which must outlive this object.
class TestServer {
  public:
    explicit TestServer(httplib::Server* server = nullptr)
        : owned_(server ? nullptr : std::make_unique<httplib::Server>()),
          server_(server ? *server : *owned_) {
        // Handlers run on the server's threads while the test thread reads the results, so they
        // reach shared state only under mutex_.
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("ok", "text/plain");
        });
        server_.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            record(req);
            // Echoes the request target with its query still escaped, which shows whether the
            // client altered the address.
            res.set_content("echo " + req.target, "text/plain");
        });
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // The 500 answer carries a JSON body to show that error answers keep their content;
            // 204 gets none because that status does not allow one.
            if (res.status == 500)
                res.set_content(R"({"error":"boom","code":7})", "application/json");
            else if (res.status != 204)
                res.set_content("status body", "text/plain");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/status/200");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            slowArrived_ = true;
            changed_.notify_all();
            // Waiting gives up the mutex, so slowArrived() and releaseSlow() can run meanwhile.
            // The predicate also covers a release that came before the request did.
            changed_.wait(lock, [this] { return slowReleased_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // One MiB over the client's limit, without a declared length, so the excess shows up
            // only while receiving.
            serveFiller(res, 17 * kMiB, false);
        });
        server_.Get("/big-length", [](const httplib::Request&, httplib::Response& res) {
            serveFiller(res, 17 * kMiB, true);
        });
        server_.Get("/exact-limit", [](const httplib::Request&, httplib::Response& res) {
            serveFiller(res, 16 * kMiB, false);
        });
        // In seconds. An idle kept-alive connection occupies a worker until this expires, so a
        // short value keeps stopping the server quick.
        server_.set_keep_alive_timeout(1);
        // Binding happens before the thread starts, so port_ is fixed and url() is usable once the
        // constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server could not bind");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would hang.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }

    ~TestServer() {
        // Must come first: a handler still waiting in /slow would keep the server from finishing,
        // and the join below would hang. Tests that end with such a request rely on this.
        releaseSlow();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Returns a copy made under the lock, so the caller can examine it while further requests are
    // recorded.
    std::vector<Recorded> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    bool slowArrived() {
        std::lock_guard lock(mutex_);
        return slowArrived_;
    }
    // The release is permanent: later /slow requests to this server are answered at once.
    void releaseSlow() {
        std::lock_guard lock(mutex_);
        slowReleased_ = true;
        changed_.notify_all();
    }

  private:
    // The entry is built from the request without the lock, which is then held just for the
    // append.
    void record(const httplib::Request& req) {
        Recorded r{req.method, req.path, req.body, {}, {}};
        for (const auto& [name, value] : req.headers) {
            // The server library adds the socket addresses as pseudo headers.
            if (name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" ||
                name == "REMOTE_PORT")
                continue;
            std::string lower = name;
            for (char& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            r.headers.emplace(lower, value);
        }
        for (const auto& p : req.params) r.params.insert(p);
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(r));
    }

    // Declared before server_ because members are initialized in this order and server_ may bind
    // to the object owned here.
    std::unique_ptr<httplib::Server> owned_;
    httplib::Server& server_;
    int port_ = 0;
    std::thread thread_;
    // Guards requests_ and the two slow flags below.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Recorded> requests_;
    bool slowArrived_ = false;
    bool slowReleased_ = false;
};

// Drives the manager like the frame loop does, for a bounded number of frames.
bool pollUntil(WebRequests& web, const std::function<bool()>& done, int frames = 3000) {
    // With the default 3000 frames and waits of up to 10 ms, the limit is about 30 seconds. The
    // condition is checked right after poll(), since that is where callbacks run.
    for (int i = 0; i < frames; ++i) {
        web.poll();
        if (done()) return true;
        web.waitForActivity(10ms);
    }
    return false;
}

// One finished request as its callback saw it.
struct Outcome {
    int calls = 0;
    // Starts as InProgress, so a callback that never ran cannot be mistaken for a success.
    WebResult result = WebResult::InProgress;
    long status = 0;
    std::string body, error;
    // The returned function keeps a pointer to this Outcome, which must therefore stay at its
    // address until the request has finished or been aborted. The values are copied out because
    // the request may be gone when the test looks at them.
    WebRequest::Callback callback() {
        return [this](WebRequest& r) {
            // Counted and not just flagged, so that a second call for the same request is noticed.
            ++calls;
            result = r.result();
            status = r.status();
            body = r.body();
            error = r.error();
        };
    }
};

// Starts one request, drives the manager until the callback has run and returns what it saw. The
// manager must have nothing else pending, as the last check expects zero.
Outcome run(WebRequests& web,
            const std::function<std::shared_ptr<WebRequest>(WebRequest::Callback)>& start) {
    Outcome out;
    // Held until the end of the function: dropping the last reference would abort the request and
    // its callback would not run.
    auto request = start(out.callback());
    // Holds even for requests that fail at once, such as one with an unsupported scheme; their
    // result waits for the next poll().
    EXPECT_EQ(out.calls, 0) << "callbacks run only inside poll()";
    EXPECT_TRUE(pollUntil(web, [&] { return out.calls > 0; })) << request->url();
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(web.pending(), 0u);
    return out;
}

// A port with nothing listening: bound once to learn a free number, then closed.
int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still zero, which asks the system to choose a free one; getsockname()
    // then reveals the number.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// A raw TCP server that answers every connection with fixed bytes, then closes it.
class RawServer {
  public:
    // Listens before the thread starts, so a connection made right after construction waits in the
    // queue instead of being refused.
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 4) != 0)
            throw std::runtime_error("raw server could not listen");
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                const int c = accept(fd_, nullptr, nullptr);
                // A negative result comes from the destructor's shutdown. The flag covers a
                // connection accepted while stopping, which is closed without an answer.
                if (c < 0 || stop_) {
                    if (c >= 0) close(c);
                    return;
                }
                // The request is read before answering, because closing a socket with unread input
                // can reset the connection and lose the reply. Its content does not matter, and
                // the (void)! below silences the warning about ignored results.
                char buf[4096];
                (void)!read(c, buf, sizeof buf);
                (void)!write(c, reply_.data(), reply_.size());
                // Closing is what tells the client that no more is coming, which the empty and the
                // shortened replies depend on.
                close(c);
            }
        });
    }
    ~RawServer() {
        // The flag is set first so the loop sees it on waking. shutdown() wakes a blocked
        // accept(), which close() alone need not do, and only then can the thread be joined.
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destroying thread writes it while the accept loop reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// GoogleTest builds a new fixture for each test, so recorded requests and settings such as the
// timeout do not carry over. server_ is destroyed before web_, in reverse order of declaration.
class WebRequestsTest : public ::testing::Test {
  protected:
    WebRequests web_;
    TestServer server_;
};

TEST_F(WebRequestsTest, PostSendsTheFormInOrderAndItDecodesToTheSameText) {
    // The conformance vectors of the serializer, plus the game's typical awkward texts.
    std::ifstream in(std::string(LEXITORN_TEST_DATA_DIR) + "/urlencoded/vectors.json");
    ASSERT_TRUE(in);
    const auto vectors = nlohmann::json::parse(in);
    std::vector<std::vector<FormField>> forms;
    for (const auto& c : vectors.at("serialize").at("cases")) {
        std::vector<FormField> fields;
        for (const auto& p : c.at("pairs")) fields.emplace_back(p.at(0), p.at(1));
        forms.push_back(fields);
    }
    // Covers the separators & and =, the escape characters % and +, text outside ASCII including a
    // four-byte character, an empty value and quotes.
    forms.push_back({{"_id", "2024010102051234567"},
                     {"playername", "Ali & Veli = 100% pure"},
                     {"text", "Şükrü Öztürk — ğüşiöç ÇĞİ 単語 😀"},
                     {"empty", ""},
                     {"quote", "it's \"quoted\"+plus"}});

    for (const auto& fields : forms) {
        Form form;
        for (const auto& [n, v] : fields) form.add(n, v);
        // Remembered so that the check below proves this form caused exactly one request, with no
        // repeat.
        const auto before = server_.requests().size();
        Outcome out = run(web_, [&](auto cb) { return web_.post(server_.url("/form"), form, cb); });
        ASSERT_EQ(out.result, WebResult::Success) << out.error;
        EXPECT_EQ(out.status, 200);
        EXPECT_EQ(out.body, "ok");

        const auto recorded = server_.requests();
        ASSERT_EQ(recorded.size(), before + 1);
        const Recorded& r = recorded.back();
        EXPECT_EQ(r.method, "POST");
        // The bytes on the wire are those of encode(); nothing on the way may escape them a second
        // time.
        EXPECT_EQ(r.body, form.encode());
        // Order and exact bytes as the receiver reads them.
        EXPECT_EQ(engine::net::formDecode(r.body), fields);
        // The server library's own decoding agrees. It keeps no order and folds repeated
        // fields, so compare as sets; it misreads empty names, which the game never sends.
        const bool emptyName = std::any_of(fields.begin(), fields.end(),
                                           [](const auto& f) { return f.first.empty(); });
        if (!emptyName) {
            EXPECT_EQ(std::set<FormField>(r.params.begin(), r.params.end()),
                      std::set<FormField>(fields.begin(), fields.end()));
        }
    }
}

TEST_F(WebRequestsTest, SendsOnlyLibcurlsOwnHeaders) {
    Outcome out = run(web_, [&](auto cb) {
        // Large enough that libcurl may announce the body with an Expect header; the exact list
        // below shows that none is sent.
        return web_.post(server_.url("/form"), Form{{"a", std::string(5000, 'x')}}, cb);
    });
    ASSERT_EQ(out.result, WebResult::Success);
    const Recorded r = server_.requests().back();
    std::vector<std::string> names;
    // The multimap iterates in name order, so the expected list is alphabetical, and a header sent
    // twice would appear twice.
    for (const auto& [name, value] : r.headers) names.push_back(name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"accept", "content-length", "content-type", "host"}));
    EXPECT_EQ(r.headers.find("content-type")->second, "application/x-www-form-urlencoded");
    // Two bytes for "a=" plus 5000 for the value, which needs no escaping.
    EXPECT_EQ(r.headers.find("content-length")->second, "5002");

    Outcome get =
        run(web_, [&](auto cb) { return web_.get(server_.url("/echo?q=a%20b&x=1"), cb); });
    EXPECT_EQ(get.body, "echo /echo?q=a%20b&x=1");  // the address exactly as passed
    EXPECT_EQ(server_.requests().back().method, "GET");
    // The GET follows a POST on the same manager, so this also shows that the form's content type
    // does not stick to later requests.
    EXPECT_EQ(server_.requests().back().headers.count("content-type"), 0u);
}

TEST_F(WebRequestsTest, GetSendsCallerHeadersAndRefusesUnsafeOnes) {
    Outcome ok = run(web_, [&](auto cb) {
        // The header with an empty value is accepted; an empty name is among those refused below.
        return web_.get(server_.url("/echo"), {{"X-Api-Key", "k 1"}, {"X-Other", ""}}, cb);
    });
    ASSERT_EQ(ok.result, WebResult::Success);
    const Recorded r = server_.requests().back();
    ASSERT_EQ(r.headers.count("x-api-key"), 1u);
    EXPECT_EQ(r.headers.find("x-api-key")->second, "k 1");

    const std::size_t before = server_.requests().size();
    // A bare CR is a line break to some servers and proxies, so it is refused on its own too.
    const WebRequests::Headers unsafe[] = {
        {{"X-A", "v\r\nX-Injected: 1"}}, {{"Bad Name", "v"}}, {{"", "v"}}, {{"X-B", "a\nb"}},
        {{"X-C", "a\rX-Injected: 1"}},   {{"X-D", "a\r"}}};
    for (const auto& headers : unsafe) {
        Outcome out =
            run(web_, [&](auto cb) { return web_.get(server_.url("/echo"), headers, cb); });
        // The refusal arrives through the callback on a later poll(), like a failed connection, so
        // callers need no separate path for it.
        EXPECT_EQ(out.result, WebResult::ConnectionError) << headers.front().first;
        EXPECT_EQ(out.error, "Refused an unsafe request header") << headers.front().first;
    }
    EXPECT_EQ(server_.requests().size(), before);  // nothing was sent
}

// The result tells whether an answer arrived, not whether the server was happy with it: a 404 or
// 500 is a Success, and callers have to look at status() as well.
TEST_F(WebRequestsTest, EveryHttpStatusIsASuccessWithItsBody) {
    const struct {
        int status;
        const char* body;
    } cases[] = {{200, "status body"},
                 {204, ""},
                 {404, "status body"},
                 {500, R"({"error":"boom","code":7})"},
                 {503, "status body"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // Kept outside run(), which drops its own reference on return, so that the finished
        // request can still be examined.
        std::shared_ptr<WebRequest> request;
        Outcome out = run(web_, [&](auto cb) {
            request = web_.get(server_.url("/status/" + std::to_string(c.status)), cb);
            return request;
        });
        EXPECT_EQ(out.result, WebResult::Success);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.body, c.body);
        EXPECT_EQ(out.error, "");
        EXPECT_TRUE(request->isDone());
    }
    std::shared_ptr<WebRequest> request;
    run(web_, [&](auto cb) { return request = web_.get(server_.url("/status/500"), cb); });
    EXPECT_EQ(request->reason(), "Internal Server Error");
}

TEST_F(WebRequestsTest, FollowsRedirects) {
    Outcome out = run(web_, [&](auto cb) { return web_.get(server_.url("/redirect"), cb); });
    // The callback sees the final answer: status 200 and its body, not the redirect itself.
    EXPECT_EQ(out.result, WebResult::Success);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, "status body");
}

TEST_F(WebRequestsTest, FailuresWithoutAUsableAnswer) {
    RawServer nothing("");
    RawServer garbage("this is not http\r\n\r\n");
    // Promises 100 bytes but sends 9, so the connection ends in the middle of the body.
    RawServer cutShort("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part");
    // Of these cases just the reply that is not HTTP counts as a ProtocolError. Missing and
    // partial answers, refused schemes and malformed addresses are ConnectionErrors.
    const struct {
        const char* name;
        std::string url;
        WebResult expected;
    } cases[] = {
        {"closed port", "http://127.0.0.1:" + std::to_string(closedPort()) + "/x",
         WebResult::ConnectionError},
        {"connection closed without an answer", nothing.url(), WebResult::ConnectionError},
        {"answer cut short", cutShort.url(), WebResult::ConnectionError},
        {"not HTTP", garbage.url(), WebResult::ProtocolError},
        {"unsupported scheme", "ftp://127.0.0.1/file", WebResult::ConnectionError},
        {"file scheme", "file:///etc/passwd", WebResult::ConnectionError},
        {"malformed address", "http://[::1/", WebResult::ConnectionError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = run(web_, [&](auto cb) { return web_.get(c.url, cb); });
        EXPECT_EQ(out.result, c.expected) << engine::net::toString(out.result) << " " << out.error;
        EXPECT_FALSE(out.error.empty());
        // Also holds for the answer cut short: the 9 bytes that did arrive are not handed to the
        // callback.
        EXPECT_EQ(out.body, "");
    }
}

TEST_F(WebRequestsTest, AnswersAboveSixteenMiBAreCutOff) {
    // The two paths exceed the limit in different ways: one reveals its size only as data arrives,
    // the other declares 17 MiB in advance. Both must end in the same error.
    for (const char* path : {"/big-chunked", "/big-length"}) {
        SCOPED_TRACE(path);
        Outcome out = run(web_, [&](auto cb) { return web_.get(server_.url(path), cb); });
        EXPECT_EQ(out.result, WebResult::ConnectionError);
        EXPECT_EQ(out.error, "Answer larger than 16 MiB; cut off");
        // What was received before the limit is discarded, so a callback cannot take a partial
        // body for a whole one.
        EXPECT_EQ(out.body, "");
    }
    // The limit is inclusive: exactly 16 MiB still succeeds.
    Outcome exact = run(web_, [&](auto cb) { return web_.get(server_.url("/exact-limit"), cb); });
    EXPECT_EQ(exact.result, WebResult::Success);
    EXPECT_EQ(exact.body.size(), 16 * kMiB);
}

TEST_F(WebRequestsTest, DestroyedOwnerOrAbortMidRequestCallsNothing) {
    for (const bool explicitAbort : {false, true}) {
        SCOPED_TRACE(explicitAbort ? "abort()" : "owner destroyed");
        // A server for each round, because the slow flags stay set once used and the second round
        // would otherwise see its request arrive and be answered too early.
        TestServer server;
        int calls = 0;
        auto request = web_.get(server.url("/slow"), [&](WebRequest&) { ++calls; });
        // Waits until the server holds the request, so that the abort hits a transfer in progress
        // and not one still being started.
        ASSERT_TRUE(pollUntil(web_, [&] { return server.slowArrived(); }));
        EXPECT_EQ(web_.pending(), 1u);

        if (explicitAbort) {
            request->abort();
            EXPECT_TRUE(request->isAborted());
            EXPECT_EQ(request->result(), WebResult::Aborted);
            // Aborted and done are separate states: an aborted request does not count as done.
            EXPECT_FALSE(request->isDone());
        } else {
            // This is the owning reference; the manager does not keep the request alive by itself.
            request.reset();
        }
        // Takes effect immediately, without a poll() in between.
        EXPECT_EQ(web_.pending(), 0u);
        // Lets the server answer now, so the loop below gives a late callback up to about 150 ms
        // to show up wrongly.
        server.releaseSlow();
        for (int i = 0; i < 30; ++i) {
            web_.poll();
            web_.waitForActivity(5ms);
        }
        EXPECT_EQ(calls, 0);
        if (request) request->abort();  // a second abort changes nothing
    }
}

TEST_F(WebRequestsTest, CallbackMayDropAnotherFinishedRequestAndThrowingIsContained) {
    // Requests that fail at start finish in the same poll, which makes the order certain.
    std::vector<std::string> calls;
    // Declared ahead of the first request because that callback captures it by reference and
    // clears it.
    std::shared_ptr<WebRequest> second;
    auto first = web_.get("ftp://a", [&](WebRequest&) {
        calls.push_back("first");
        // Happens inside poll(), when the second request has already failed but its callback has
        // not run. The manager must cope with an entry vanishing during its pass, and must skip
        // that callback.
        second.reset();  // the owner of the second request goes away
    });
    second = web_.get("ftp://b", [&](WebRequest&) { calls.push_back("second"); });
    auto third = web_.get("ftp://c", [&](WebRequest&) {
        calls.push_back("third");
        throw std::runtime_error("handler failed");
    });
    auto fourth = web_.get("ftp://d", [&](WebRequest&) { calls.push_back("fourth"); });
    // Requests that failed at start still count as pending until poll() has delivered their
    // result.
    EXPECT_EQ(web_.pending(), 4u);

    engine::LogCapture log;
    web_.poll();
    // The missing "second" shows that dropping the owner cancels the callback; "fourth" shows that
    // the exception from "third" does not stop the pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "fourth"}));
    EXPECT_TRUE(log.has("Web request callback failed: handler failed"));
    EXPECT_EQ(web_.pending(), 0u);
}

TEST_F(WebRequestsTest, RequestStartedByACallbackRunsOnALaterPoll) {
    Outcome inner;
    // Lives outside the callback, since a local reference would be dropped on return and abort the
    // new request.
    std::shared_ptr<WebRequest> next;
    bool outerDone = false;
    auto outer = web_.get("ftp://fails-at-start", [&](WebRequest&) {
        outerDone = true;
        next = web_.get("ftp://also-fails-at-start", inner.callback());
    });
    web_.poll();
    EXPECT_TRUE(outerDone);
    // The new request has failed already, yet waits for the next poll(). Without this rule a
    // callback that restarts a failing request could keep a single poll() from returning.
    EXPECT_EQ(inner.calls, 0);
    EXPECT_EQ(web_.pending(), 1u);
    web_.poll();
    EXPECT_EQ(inner.calls, 1);
    EXPECT_EQ(inner.result, WebResult::ConnectionError);
}

TEST_F(WebRequestsTest, DestroyingTheManagerAbortsWhatIsRunning) {
    int calls = 0;
    std::shared_ptr<WebRequest> request;
    {
        // A manager of its own, so that the end of the block destroys it while the request is
        // still waiting for the server.
        WebRequests web;
        request = web.get(server_.url("/slow"), [&](WebRequest&) { ++calls; });
        ASSERT_TRUE(pollUntil(web, [&] { return server_.slowArrived(); }));
    }
    // The handle outlives the manager and must remain usable, reporting the abort without having
    // run the callback.
    EXPECT_TRUE(request->isAborted());
    EXPECT_EQ(calls, 0);
}

// ---- HTTPS ----

struct SelfSignedCertificate {
    // Both OpenSSL objects are owned here and freed in the destructor, so this struct must not be
    // copied.
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::filesystem::path pemFile;

    SelfSignedCertificate() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // The field counts from zero, so 2 means version 3, the version that allows the extensions
        // added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Offsets are in seconds from now. Starting an hour in the past avoids a certificate that
        // is not yet valid; it expires after a day.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("lexitorn test"), -1, -1,
                                   0);
        // Issuer and subject are the same name, which together with signing by its own key makes
        // the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is given as both issuer and subject of the extensions.
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        // The alternative name lets a client that connects by address match the certificate; the
        // common name is not an address. CA:TRUE allows the same certificate to serve as the
        // trusted authority in the CA file.
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
            // Adds a copy at the end of the list, so the original still has to be freed.
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Must come after the fields and extensions are set, because the signature covers them.
        X509_sign(cert, key, EVP_sha256());

        // The process id keeps test processes running at the same time from overwriting or
        // deleting each other's file.
        pemFile = std::filesystem::temp_directory_path() /
                  ("lexi-test-ca-" + std::to_string(getpid()) + ".pem");
        FILE* f = std::fopen(pemFile.c_str(), "w");
        // Writes the certificate alone; the private key stays in memory.
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
    ~SelfSignedCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
        // The object has to live as long as requests use this path as their CA file.
        std::filesystem::remove(pemFile);
    }
};

TEST(WebRequestsHttps, CertificatesAreCheckedAndATrustedOneIsAccepted) {
    SelfSignedCertificate certificate;
    httplib::SSLServer tls(certificate.cert, certificate.key);
    ASSERT_TRUE(tls.is_valid());
    // The three objects depend on each other in order of declaration: this one stops the listener
    // before tls is destroyed, and the certificate goes last.
    TestServer server(&tls);
    WebRequests web;

    // Not signed by a trusted authority: refused, never read.
    Outcome untrusted =
        run(web, [&](auto cb) { return web.get(server.url("/status/500", "https"), cb); });
    EXPECT_EQ(untrusted.result, WebResult::ConnectionError);
    // Checks the reason too, so that a connection failing for some other cause does not pass as a
    // refused certificate.
    EXPECT_NE(untrusted.error.find("certificate"), std::string::npos) << untrusted.error;
    EXPECT_EQ(untrusted.body, "");

    // Set on a manager that has already made a request; it must apply to the following ones.
    web.setCaFile(certificate.pemFile);
    Outcome trusted =
        run(web, [&](auto cb) { return web.get(server.url("/status/500", "https"), cb); });
    EXPECT_EQ(trusted.result, WebResult::Success) << trusted.error;
    EXPECT_EQ(trusted.status, 500);

    // Trusted, but the name does not match the address: refused.
    Outcome wrongName = run(web, [&](auto cb) {
        return web.get(server.url("/status/200", "https").replace(0, 17, "https://localhost"), cb);
    });
    EXPECT_EQ(wrongName.result, WebResult::ConnectionError);
    EXPECT_NE(wrongName.error.find("certificate"), std::string::npos) << wrongName.error;
}

TEST_F(WebRequestsTest, SecureRequestDoesNotFollowARedirectToPlainHttp) {
    SelfSignedCertificate certificate;
    httplib::SSLServer tls(certificate.cert, certificate.key);
    // A working address that would give 200 and a body, so following the redirect could not go
    // unnoticed.
    const std::string plain = server_.url("/status/200");
    // Registered before TestServer starts listening and adds its own routes to the same server.
    tls.Get("/downgrade",
            [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain); });
    TestServer secure(&tls);
    web_.setCaFile(certificate.pemFile);
    Outcome out =
        run(web_, [&](auto cb) { return web_.get(secure.url("/downgrade", "https"), cb); });
    // A ProtocolError, unlike the ConnectionError for a first address with a refused scheme: here
    // the server did answer, but pointed to a scheme not allowed for the next step.
    EXPECT_EQ(out.result, WebResult::ProtocolError) << out.error;
    EXPECT_EQ(out.body, "");
}

TEST_F(WebRequestsTest, TimeoutCanBeSetForTests) {
    // The /slow route is not released before the fixture is torn down, so the timeout is what ends
    // this request, well before the roughly 30 seconds that pollUntil() allows.
    web_.setTimeout(200ms);
    Outcome out = run(web_, [&](auto cb) { return web_.get(server_.url("/slow"), cb); });
    // A timeout has no result value of its own here and is reported like a failed connection.
    EXPECT_EQ(out.result, WebResult::ConnectionError);
    EXPECT_FALSE(out.error.empty());
}

}  // namespace
