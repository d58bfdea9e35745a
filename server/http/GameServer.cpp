#include "server/http/GameServer.h"

#include <httplib.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <random>

#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace server::http {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

std::string errorJson(std::string_view message) {
    return "{\"error\":" + nlohmann::json(std::string(message)).dump() + "}";
}

const char* reasonOf(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "unknown path";
        case 405:
            return "method not allowed";
        case 408:
            return "request timeout";
        case 413:
            return "request body is larger than 64 KiB";
        case 414:
            return "request line is too long";
        case 415:
            return "the body must be an application/x-www-form-urlencoded form";
        case 431:
            return "request headers are too large";
        default:
            return status >= 500 ? "server error" : "request refused";
    }
}

// What goes into a log line: printable ASCII only, at most 80 characters.
std::string loggable(std::string_view path) {
    std::string out;
    for (char c : path.substr(0, 80)) out += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (path.size() > 80) out += "...";
    return out;
}

bool isFormType(const httplib::Request& req) {
    if (!req.has_header("Content-Type")) return true;
    std::string type = req.get_header_value("Content-Type");
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    if (type.compare(0, kForm.size(), kForm) != 0) return false;
    return type.size() == kForm.size() || type[kForm.size()] == ';' || type[kForm.size()] == ' ';
}

}  // namespace

// The library's server with a longer queue of connections waiting to be accepted: it
// listens with a backlog of 5, and a burst of clients connecting at once (32 phones after a
// contest cycle begins) would see handshakes dropped and retried seconds later.
class HttpServer : public httplib::Server {
  public:
    void widenBacklog() {
        const socket_t sock = svr_sock_;
        if (sock != INVALID_SOCKET) ::listen(sock, SOMAXCONN);  // updates the backlog in place
    }
};

GameServer::GameServer(ServerOptions options) : options_(std::move(options)) {}

GameServer::~GameServer() {
    stop();
}

std::unique_ptr<GameServer> GameServer::create(ServerOptions options, std::string* error) {
    auto setError = [&](std::string message) {
        if (error != nullptr) *error = std::move(message);
        return nullptr;
    };
    if (!validTimes(options.contest))
        return setError(
            "contest times out of range (play phase 1000 ms to 24 h, others 0 to 24 h)");
    if (options.boardPool < 1 || options.boardPool > 100000)
        return setError("board pool out of range");
    if (options.classicRounds < 1 || options.classicRounds > classic::kMaxRounds)
        return setError("classic round count out of range");
    if (options.threads < 1 || options.threads > 1024) return setError("thread count out of range");
    if (options.dataDir.empty()) return setError("no data folder given");

    std::unique_ptr<GameServer> server(new GameServer(std::move(options)));
    ServerOptions& o = server->options_;
    server->store_ = store::GameStore::open(o.dataDir);
    if (!server->store_) return setError("cannot use the data folder " + o.dataDir.string());

    if (o.dictionary) {
        server->dictionary_ = o.dictionary;
    } else {
        words::DictionaryOptions wordOptions;
        wordOptions.folder = o.wordsDir.string();
        auto loaded = words::Dictionary::load(wordOptions);
        if (!loaded || loaded->empty()) return setError("no word lists in " + o.wordsDir.string());
        server->dictionary_ = std::make_shared<const words::Dictionary>(std::move(*loaded));
    }

    if (o.seed) {
        server->seed_ = *o.seed;
    } else {
        const auto stored = server->store_->meta("seed");
        if (stored.status == store::Status::Failed) return setError("cannot read the data folder");
        std::uint64_t seed = 0;
        bool have = false;
        if (stored) {
            const char* end = stored.value.data() + stored.value.size();
            const auto [at, ec] = std::from_chars(stored.value.data(), end, seed);
            have = ec == std::errc() && at == end && !stored.value.empty();
            if (!have) engine::log::error("the stored seed is not a number; a new one is drawn");
        }
        if (!have) {
            seed =
                (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
            if (server->store_->setMeta("seed", std::to_string(seed)) != store::Status::Ok)
                return setError("cannot write the data folder");
        }
        server->seed_ = seed;
    }

    ApiSettings settings;
    settings.seed = server->seed_;
    settings.contest = o.contest;
    settings.boardPool = o.boardPool;
    settings.classic.roundCount = o.classicRounds;
    server->api_ =
        std::make_unique<GameApi>(*server->store_, *server->dictionary_, settings, o.clock);
    server->http_ = std::make_unique<HttpServer>();
    server->route();
    return server;
}

void GameServer::route() {
    httplib::Server& s = *http_;
    const int threads = options_.threads;
    s.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    s.set_payload_max_length(kMaxBodyBytes);
    s.set_keep_alive_max_count(1000);
    s.set_keep_alive_timeout(5);
    s.set_read_timeout(5);
    s.set_write_timeout(5);
    s.set_tcp_nodelay(true);
    // SO_REUSEADDR lets a restarted server take its port back at once. The library's default
    // also sets SO_REUSEPORT, with which a second server could share a port that is in use.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });

    s.Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) {
        const bool known = GameApi::knows(req.path);
        const bool form = isFormType(req);
        std::string body;
        bool tooLarge = false;
        bool read = false;
        if (req.is_multipart_form_data()) {
            // Read and dropped, so the connection stays in step for its next request.
            read = reader([](const httplib::MultipartFormData&) { return true; },
                          [](const char*, std::size_t) { return true; });
        } else {
            read = reader([&](const char* data, std::size_t n) {
                if (body.size() + n > kMaxBodyBytes) {
                    tooLarge = true;
                    return false;
                }
                if (known && form) body.append(data, n);
                return true;
            });
        }
        if (!read) {
            const int status = tooLarge || res.status == 413 ? 413 : 400;
            res.status = status;
            res.set_content(
                errorJson(status == 413 ? reasonOf(413) : "could not read the request body"),
                kJson);
            return;
        }
        if (!known) {
            res.status = 404;
            res.set_content(errorJson(reasonOf(404)), kJson);
            return;
        }
        if (!form || req.is_multipart_form_data()) {
            res.status = 415;
            res.set_content(errorJson(reasonOf(415)), kJson);
            return;
        }
        std::string problem;
        const auto fields = FormBody::parse(body, &problem);
        if (!fields) {
            res.status = 400;
            res.set_content(errorJson(problem), kJson);
            return;
        }
        Answer answer = api_->handle(req.path, *fields);
        res.status = answer.status;
        res.set_content(std::move(answer.body), kJson);
    });
    s.Get(".*", [](const httplib::Request& req, httplib::Response& res) {
        const bool known = GameApi::knows(req.path);
        res.status = known ? 405 : 404;
        if (known) res.set_header("Allow", "POST");
        res.set_content(errorJson(reasonOf(res.status)), kJson);
    });
    s.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty()) res.set_content(errorJson(reasonOf(res.status)), kJson);
            return httplib::Server::HandlerResponse::Handled;
        }));
    s.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            std::string what = "unknown exception";
            try {
                if (ep) std::rethrow_exception(ep);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            engine::log::error("request " + loggable(req.path) + " failed: " + what);
            res.status = 500;
            res.set_content(errorJson(reasonOf(500)), kJson);
        });
    if (options_.logRequests) {
        s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            engine::log::info(loggable(req.method) + " " + loggable(req.path) + " " +
                              std::to_string(res.status));
        });
    }
}

bool GameServer::bind(std::string* error) {
    errno = 0;
    if (options_.port == 0) {
        const int port = http_->bind_to_any_port(options_.host);
        if (port > 0) {
            port_ = port;
            http_->widenBacklog();
            return true;
        }
    } else if (http_->bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
        http_->widenBacklog();
        return true;
    }
    const int code = errno;
    if (error != nullptr) {
        *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port) +
                 (code != 0 ? std::string(": ") + std::strerror(code) : std::string());
    }
    return false;
}

bool GameServer::start() {
    if (port_ == 0 || thread_.joinable()) return false;
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    // stop() only reaches a server that is running, so wait until it runs.
    for (int i = 0; i < 5000 && !http_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return http_->is_running();
}

bool GameServer::run() {
    if (port_ == 0) return false;
    return http_->listen_after_bind();
}

void GameServer::stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace server::http
