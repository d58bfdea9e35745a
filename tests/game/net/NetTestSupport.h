#pragma once
// Test support for the request runners: a recording HTTP server on 127.0.0.1 and a fixture
// with a headless engine, a fresh shared state on a temporary key-value store and three
// servers standing for the test, regional and main base addresses.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/headless/Driver.h"
#include "engine/net/WebRequests.h"
#include "engine/storage/KeyValueStore.h"
#include "game/state/Globals.h"
#include "game/state/Settings.h"

namespace game::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct Received {
    std::string method, target, version;
    std::multimap<std::string, std::string> headers;  // names in lower case
    std::string body;
    Fields fields;  // the urlencoded body decoded by the server library, in body order

    bool hasHeader(const std::string& lowerName) const { return headers.count(lowerName) > 0; }
    std::string header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

// What the server answers on a path.
struct Reply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
};

// Answers every GET and POST, records the request line, headers and decoded form fields,
// and can hold the requests of one path until released.
class RecordingServer {
  public:
    RecordingServer() {
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            handle(req, res);
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        // One request per connection: stop() would otherwise wait for idle keep-alive
        // connections to time out.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("test server could not bind");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~RecordingServer() {
        release();
        server_.stop();
        thread_.join();
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void reply(const std::string& path, Reply r) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(r);
    }
    // Requests to `path` wait (after being recorded) until release().
    void hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_.insert(path);
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_.clear();
        changed_.notify_all();
    }

    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

  private:
    static std::string lower(std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static Fields decodeForm(const std::string& body) {
        Fields out;
        std::size_t start = 0;
        while (start <= body.size() && !body.empty()) {
            std::size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            const std::string piece = body.substr(start, end - start);
            const std::size_t eq = piece.find('=');
            const std::string name = piece.substr(0, eq);
            const std::string value = eq == std::string::npos ? "" : piece.substr(eq + 1);
            out.emplace_back(httplib::detail::decode_url(name, true),
                             httplib::detail::decode_url(value, true));
            start = end + 1;
        }
        return out;
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        Received r{req.method, req.target, req.version, {}, req.body, {}};
        for (const auto& [name, value] : req.headers) {
            // The server library adds the socket addresses as pseudo headers.
            if (name == "LOCAL_ADDR" || name == "LOCAL_PORT" || name == "REMOTE_ADDR" ||
                name == "REMOTE_PORT")
                continue;
            r.headers.emplace(lower(name), value);
        }
        if (req.method == "POST") r.fields = decodeForm(req.body);
        std::unique_lock lock(mutex_);
        received_.push_back(std::move(r));
        changed_.wait(lock, [&] { return held_.count(req.path) == 0; });
        auto it = replies_.find(req.path);
        const Reply reply = it == replies_.end() ? Reply{} : it->second;
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType.c_str());
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Reply> replies_;
    std::set<std::string> held_;
    std::vector<Received> received_;
};

// A loopback port with nothing listening on it.
inline int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw std::runtime_error("no free port");
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class NetTest : public ::testing::Test {
  protected:
    NetTest() {
        // Proxies from the environment would take loopback traffic elsewhere.
        for (const char* v :
             {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(v);
    }

    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("lexi-net-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dir_);
        engine::KeyValueStore::setShared(engine::KeyValueStore::open(dir_ / "prefs.sqlite"));
        Settings settings = Settings::defaults();
        settings.testServerURL = testServer.base();
        settings.regionalServerURL = regionalServer.base();
        settings.mainServerURL = mainServer.base();
        Globals.resetForTests(settings);
        driver_ = std::make_unique<engine::headless::Driver>();
        log.clear();
    }

    void TearDown() override {
        testServer.release();
        regionalServer.release();
        mainServer.release();
        driver_.reset();
        engine::KeyValueStore::setShared(nullptr);
        Globals.resetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    engine::Engine& engine() { return driver_->engine(); }

    // Steps frames (letting the transfers make progress between them) until `done` holds,
    // at most `frames` frames. Returns whether it holds.
    bool pumpUntil(const std::function<bool()>& done, int frames = 1500) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            driver_->step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        return done();
    }
    // Steps `frames` frames.
    void pumpFrames(int frames) {
        pumpUntil([] { return false; }, frames);
    }

    engine::LogCapture log;
    RecordingServer testServer, regionalServer, mainServer;

  private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::headless::Driver> driver_;
};

}  // namespace game::testing
