/*
 * Assembles and runs the game server: a store, a dictionary, the game exchanges and the HTTP
 * listeners around them. create() refuses bad options, builds those parts in the order they depend
 * on each other, and ends with route(), which wires the listener, the store pool and the metrics.
 * The caller then needs bind() before start() or run(), and stop() ends either. A request arrives
 * on a network thread, where it is answered at once or handed to the store pool; both ways lead
 * through answer(), which must therefore bear being called from several threads at a time.
 */
#include "server/http/GameServer.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "protocol/Paths.h"
#include "server/store/NoWait.h"

namespace server::http {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
// Store exchanges that may wait for a thread of the store pool, per thread.
constexpr int kQueuedPerThread = 64;

// The JSON library quotes and escapes the text, so a quotation mark in the message cannot break
// the object. The message must be valid UTF-8, because dump() throws on anything else.
std::string errorJson(std::string_view message) {
    return "{\"error\":" + nlohmann::json(std::string(message)).dump() + "}";
}

// The texts are string literals, so the returned pointer stays valid for good. Codes without a
// case fall into two groups: 500 gives "server error", 403 gives "request refused".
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
        case 429:
            return "too many requests";
        case 431:
            return "request headers are too large";
        case 503:
            return "the server is busy";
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

bool isFormType(const HttpRequest& req) {
    if (!req.hasContentType) return true;
    std::string type = req.contentType;
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for bytes above 0x7F.
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    constexpr std::string_view kForm = "application/x-www-form-urlencoded";
    if (type.compare(0, kForm.size(), kForm) != 0) return false;
    // The name must end where the match ends: "application/x-www-form-urlencoded; charset=utf-8"
    // passes, while the same name with a further letter does not. The index is in range, because
    // the prefix matched and the sizes differ.
    return type.size() == kForm.size() || type[kForm.size()] == ';' || type[kForm.size()] == ' ';
}

HttpResponse jsonError(int status, std::string_view message) {
    return HttpResponse{status, errorJson(message), kJson, {}};
}

}  // namespace

GameServer::GameServer(ServerOptions options) : options_(std::move(options)) {}

// Threads must be joined before the members go: destroying a std::thread that is still joinable
// ends the process.
GameServer::~GameServer() {
    stop();
}

// Every failure returns null. A half-built server is then destroyed on the way out, which is why
// stop() tests its pointers.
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
    // Written as a negated range so that NaN is refused too: both comparisons are false for it.
    if (!(options.storeDeadlineSeconds > 0 && options.storeDeadlineSeconds <= 3600))
        return setError("store deadline out of range");
    if (options.dataDir.empty() && options.storeUrl.empty())
        return setError("no data folder given");
    // The two tests differ exactly when one of the pair is given without the other.
    if (options.tlsCert.empty() != options.tlsKey.empty())
        return setError("HTTPS needs both a certificate and its private key");
    if (options.storeConnections < 1 || options.storeConnections > 256)
        return setError("store connection count out of range");

    std::unique_ptr<GameServer> server(new GameServer(std::move(options)));
    // The options were moved into the server, so everything below reads them through this
    // reference and not through the parameter.
    ServerOptions& o = server->options_;
    if (o.storeUrl.empty()) {
        server->store_ = store::GameStore::open(o.dataDir);
        if (!server->store_) return setError("cannot use the data folder " + o.dataDir.string());
    } else {
        server->store_ = store::GameStore::openPostgres(o.storeUrl, o.storeConnections);
        if (!server->store_) return setError("cannot use the PostgreSQL store");
    }

    if (o.dictionary) {
        server->dictionary_ = o.dictionary;
    } else {
        words::DictionaryOptions wordOptions;
        wordOptions.folder = o.wordsDir.string();
        auto loaded = words::Dictionary::load(wordOptions);
        if (!loaded || loaded->empty()) return setError("no word lists in " + o.wordsDir.string());
        server->dictionary_ = std::make_shared<const words::Dictionary>(std::move(*loaded));
    }

    // A seed given in the options is used as it is and is not written to the store.
    if (o.seed) {
        server->seed_ = *o.seed;
    } else {
        // A new random seed, unless the store holds one (which it then keeps: servers
        // started together on one database all take the first one's).
        const std::uint64_t drawn =
            (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
        const auto stored = server->store_->keepMeta("seed", std::to_string(drawn));
        if (!stored) return setError("cannot read the data folder");
        std::uint64_t seed = 0;
        const char* end = stored.value.data() + stored.value.size();
        const auto [at, ec] = std::from_chars(stored.value.data(), end, seed);
        // The whole stored text has to be a number that fits 64 bits. For "12x" the parse succeeds
        // with 12 but stops at the 'x', so `at` differs from `end` and the value is rejected.
        if (ec != std::errc() || at != end || stored.value.empty()) {
            engine::log::error("the stored seed is not a number; a new one is drawn");
            seed = drawn;
            // Overwrites the unreadable value; otherwise the next start would meet it again and
            // draw yet another seed.
            if (server->store_->setMeta("seed", std::to_string(seed)) != store::Status::Ok)
                return setError("cannot write the data folder");
        }
        server->seed_ = seed;
    }

    if (!o.webDir.empty()) {
        std::string why;
        server->web_ = WebFiles::load(o.webDir, &why);
        if (!server->web_) return setError(why);
    }

    ApiSettings settings;
    settings.definitions = std::make_shared<words::DefinitionShelf>();
    if (o.definitions) {
        settings.definitions->set(o.definitions);
    } else if (!o.definitionSources.wordnet.empty()) {
        // Only the game's own words are looked up in the second dictionary.
        settings.definitions->load(
            o.definitionSources, server->dictionary_->words(),
            [dict = server->dictionary_](std::string_view w) { return dict->isBlocked(w); });
    }
    settings.seed = server->seed_;
    settings.contest = o.contest;
    settings.boardPool = o.boardPool;
    settings.classic.roundCount = o.classicRounds;
    server->api_ =
        std::make_unique<GameApi>(*server->store_, *server->dictionary_, settings, o.clock);
    // Needs api_, whose contest it observes, and creates http_, which useTls() on the next line
    // needs.
    server->route();
    if (!o.tlsCert.empty() && !server->http_->useTls(o.tlsCert.string(), o.tlsKey.string(), error))
        return nullptr;
    return server;
}

void GameServer::route() {
    HttpLimits limits;
    limits.threads = options_.threads;
    limits.maxBodyBytes = kMaxBodyBytes;
    limits.requestTimeoutSeconds = options_.requestTimeoutSeconds;
    limits.idleTimeoutSeconds = options_.idleTimeoutSeconds;
    limits.maxConnections = options_.maxConnections;
    limits.maxConnectionsPerAddress = options_.maxConnectionsPerAddress;
    limits.requestsPerSecond = options_.requestsPerSecond;
    HttpListener::Logger logger;
    // With logging off the logger stays empty, and the listener then skips keeping the method and
    // path of each request.
    if (options_.logRequests) {
        logger = [](const std::string& method, const std::string& path, int status) {
            engine::log::info(loggable(method) + " " + loggable(path) + " " +
                              std::to_string(status));
        };
    }
    // Comes before the pool and the listener, whose callbacks record into it. storeWaits_ and the
    // cycle-close observer point inside this object, so it must not be replaced later.
    metrics_ = std::make_unique<Metrics>(GameApi::paths());
    storeWaits_ = &metrics_->timing("store_wait_seconds",
                                    "Time an exchange waited for a store thread before it ran.");
    // The queue bound grows with the threads: 32 threads allow 64 * 32 = 2048 waiting exchanges.
    // The deadline is converted to whole milliseconds, 3 seconds becoming 3000.
    pool_ = std::make_unique<StorePool>(
        options_.threads, static_cast<std::size_t>(kQueuedPerThread * options_.threads),
        std::chrono::milliseconds(static_cast<long long>(options_.storeDeadlineSeconds * 1000)),
        [] {
            return HttpResponse{503, {}, {}, {{"Retry-After", "1"}}};
        });
    http_ = std::make_unique<HttpListener>(
        limits, HttpListener::AsyncHandler([this](HttpRequest req, HttpListener::Respond respond) {
            // Each answer is counted with the time since its request arrived, any wait for a
            // store thread included.
            HttpListener::Respond counted = [this, path = req.path,
                                             begun = std::chrono::steady_clock::now(),
                                             respond = std::move(respond)](HttpResponse res) {
                // The path is a copy because the request itself may have been moved into a pool
                // job by now.
                metrics_->request(
                    path, res.status,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - begun)
                        .count());
                respond(std::move(res));
            };
            // Web files, unknown paths, wrong methods and exchanges without store work never queue
            // behind a slow store.
            if (req.method != "POST" || !GameApi::touchesStore(req.path))
                return counted(answer(req));
            // Answered here, on the network thread, when the store can serve it without
            // waiting: that saves the two thread wake-ups of the hand-off. Anything that would
            // wait (a write, the writer) goes to the store pool and runs there from the start.
            if (store_->readsWithoutWaiting() && GameApi::readsFirst(req.path)) {
                std::optional<HttpResponse> here;
                try {
                    store::NoWaitScope scope;
                    // The request is only read here, so it is still whole if the attempt is given
                    // up. The pool then runs answer() from the start, and whatever it did before
                    // WouldWait was thrown happens a second time.
                    here = answer(req);
                } catch (const store::WouldWait&) {
                }
                if (here) return counted(std::move(*here));
            }
            pool_->submit(
                [this, req = std::move(req), queued = std::chrono::steady_clock::now()] {
                    // Observed before the exchange runs, so the figure holds the queueing time
                    // alone.
                    storeWaits_->observe(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - queued)
                            .count());
                    return answer(req);
                },
                std::move(counted));
        }),
        [](int status) { return errorJson(reasonOf(status)); }, std::move(logger));
    metrics_->gauge("open_connections", "Connections open on the game listener now.",
                    [this] { return static_cast<double>(http_->openConnections()); });
    metrics_->gauge("classic_games_ready", "Classic games made ahead and not handed out yet.",
                    [this] { return static_cast<double>(api_->classicGamesReady()); });
    Timing& closes =
        metrics_->timing("cycle_close_seconds", "Time the store took to close a contest cycle.");
    api_->contest().observeCloses([&closes](double seconds) { closes.observe(seconds); });
    // A negative port means no operator listener. Port 0 still creates one, on a free port that
    // metricsPort() reports after bind().
    if (options_.metricsPort < 0) return;
    HttpLimits operatorLimits;
    operatorLimits.threads = 1;
    metricsHttp_ = std::make_unique<HttpListener>(
        operatorLimits,
        [this](const HttpRequest& req) {
            HttpResponse res;
            res.contentType = "text/plain; charset=utf-8";
            if (req.method != "GET" && req.method != "HEAD") {
                res.status = 405;
                res.headers.emplace_back("Allow", "GET, HEAD");
            } else if (req.path == "/metrics") {
                res.body = metrics_->render();
                res.contentType = Metrics::kContentType;
            } else if (req.path == "/health") {
                // Ready for a load balancer's traffic: listening, and the store at full speed
                // (its rank indexes built).
                const bool ready = serving_.load() && store_->ready();
                res.status = ready ? 200 : 503;
                res.body = ready ? "ready\n" : "starting\n";
            } else {
                res.status = 404;
            }
            if (req.method == "HEAD") res.body.clear();
            return res;
        },
        [](int status) { return reasonOf(status); });
}

// Checks run from cheap to costly: path, method, content type, new-player limit, then the form
// itself. The first that fails decides the status, so a GET on a known path gets 405 whatever its
// body.
HttpResponse GameServer::answer(const HttpRequest& req) {
    // Web files are asked only for paths the game does not know, so a file cannot hide an exchange
    // of the same name.
    if (web_ && !GameApi::knows(req.path))
        if (auto file = web_->answer(req)) return std::move(*file);
    if (!GameApi::knows(req.path)) return jsonError(404, reasonOf(404));
    if (req.method != "POST") {
        HttpResponse res = jsonError(405, reasonOf(405));
        res.headers.emplace_back("Allow", "POST");
        return res;
    }
    if (!isFormType(req)) return jsonError(415, reasonOf(415));
    // The limit is passed as a rate per second and a cap: 30 a minute becomes 0.5 and 30. Dividing
    // by 60.0 keeps the fraction, which integer division would turn into 0. A registration counts
    // here even if its form then fails to parse.
    if (req.path == protocol::paths::kRegisterNewPlayer && options_.newPlayersPerMinute > 0 &&
        !newPlayers_.allow(req.remoteAddress, options_.newPlayersPerMinute / 60.0,
                           options_.newPlayersPerMinute)) {
        HttpResponse res = jsonError(429, reasonOf(429));
        res.headers.emplace_back("Retry-After", "60");
        return res;
    }
    std::string problem;
    const auto fields = FormBody::parse(req.body, &problem);
    if (!fields) return jsonError(400, problem);
    Answer answer = api_->handle(req.path, *fields);
    // Decided before the body is moved out on the next line. An empty type makes the listener
    // leave the Content-Type header out.
    const char* type = answer.body.empty() ? "" : kJson;
    return HttpResponse{answer.status, std::move(answer.body), type, {}};
}

bool GameServer::bind(std::string* error) {
    if (!http_->bind(options_.host, options_.port, error)) return false;
    if (metricsHttp_) {
        if (!metricsHttp_->bind(options_.metricsHost, options_.metricsPort, error)) return false;
        metricsPort_ = metricsHttp_->port();
        // The operator listener starts serving already here, so "/health" can answer 503 before
        // the game listener runs.
        metricsThread_ = std::thread([this] { metricsHttp_->run(); });
    }
    // Set last: start() and run() take a port of 0 to mean that binding has not succeeded.
    port_ = http_->port();
    return true;
}

bool GameServer::start() {
    // Assigning to a std::thread that is still joinable would end the process, so a second start()
    // is refused.
    if (port_ == 0 || thread_.joinable()) return false;
    thread_ = std::thread([this] { http_->run(); });
    // stop() only reaches a server that is running, so wait until it runs.
    for (int i = 0; i < 5000 && !http_->running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The wait above gives up after 5000 sleeps of 1 ms, at least five seconds. The result is then
    // false, but thread_ remains for stop() to join.
    serving_ = http_->running();
    return serving_;
}

bool GameServer::run() {
    if (port_ == 0) return false;
    serving_ = true;  // the listener takes connections from here on (they wait in its backlog)
    http_->run();
    serving_ = false;
    return true;
}

// The order matters: new work is cut off at the listener first, then the pool ends, and the
// operator listener goes last so that it can report the shutdown. A repeated call finds no
// joinable thread and does no harm.
void GameServer::stop() {
    serving_ = false;
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    // Pool jobs hold callbacks that keep connections alive, and those refer to the listener's
    // loops, so the pool has to finish while http_ still exists.
    if (pool_) pool_->stop();
    if (metricsHttp_) metricsHttp_->stop();
    if (metricsThread_.joinable()) metricsThread_.join();
}

}  // namespace server::http
