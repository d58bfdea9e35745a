#pragma once
// The reference game server: the store (the SQLite file in the data folder, or a PostgreSQL
// database shared by several server processes), the word lists, the exchanges
// (GameApi) and the event-driven HTTP listener (HttpListener) that carries them.
//
// HTTP rules:
// - Every exchange is a POST of an application/x-www-form-urlencoded body in UTF-8 (a body
//   without a content type is read as one too); other content types get 415, other methods
//   on a known path 405, unknown paths 404.
// - Bodies above kMaxBodyBytes get 413, request headers above 16 KiB 431, malformed framing
//   (conflicting or negative Content-Length among others) 400; see HttpListener.h.
// - Per client address, when set: requests a second (429 beyond) and new players a minute.
// - Every answer is JSON ("application/json; charset=utf-8"), errors included:
//   {"error": "..."} unless the exchange's record is sent along (see GameApi.h), except a
//   refused credential (403) and a store that did not answer in time (503): an empty body
//   and no content type, which the game reads as no answer.
// - One log line per request: method, path and status (never a field of the body).
// Requests are read and answered on `threads` threads of the event loop; idle and slow
// connections wait on the loop, not on a thread. The exchanges that touch the store run on a
// pool of `threads` threads of their own (StorePool.h): an exchange that has not reached the
// store within `storeDeadlineSeconds` (its threads all waiting on a store that does not
// answer) is answered 503 with Retry-After and an empty body (the game then changes
// nothing), while the exchanges that need no store (the contest state, practice boards, the
// web files) go on answering at once. GameApi and the store are safe for it. The exchanges
// that mostly read (GameApi::readsFirst) are first tried on the loop's thread when the store
// can read without waiting (the SQLite store, store/NoWait.h), and go to the pool only when
// they come to a write.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/http/Contest.h"
#include "server/http/GameApi.h"
#include "server/http/HttpListener.h"
#include "server/http/Metrics.h"
#include "server/http/RateLimiter.h"
#include "server/http/StorePool.h"
#include "server/http/WebFiles.h"
#include "server/words/DefinitionShelf.h"
#include "server/words/Dictionary.h"

namespace server::http {

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;
inline constexpr int kDefaultPort = 8787;
inline constexpr const char* kDefaultHost = "127.0.0.1";

struct ServerOptions {
    std::string host = kDefaultHost;
    int port = kDefaultPort;  // 0: any free port (see GameServer::port)
    std::filesystem::path dataDir;
    // The store: empty for the SQLite file in dataDir; a PostgreSQL connection string
    // ("postgresql://..." or "key=value ...") for a database that several servers share.
    std::string storeUrl;
    // PostgreSQL connections each server process keeps open (the store's pool).
    int storeConnections = 8;
    // HTTPS with this PEM certificate (chain) and private key; plain HTTP when empty.
    std::filesystem::path tlsCert;
    std::filesystem::path tlsKey;
    std::filesystem::path wordsDir = words::kDefaultWordsFolder;
    // Seed of every board and game; without one the seed stored in the data folder is used,
    // or a random one is drawn and stored there.
    std::optional<std::uint64_t> seed;
    ContestTimes contest;
    int boardPool = 64;
    int classicRounds = 10;
    int threads = 32;
    // Seconds a client has to send a whole request (a kept-alive connection that sends
    // nothing is closed after as long).
    double requestTimeoutSeconds = 10;
    // Seconds a connection may wait for the first byte of a request (at most the request
    // timeout), and less as the server fills up (HttpListener.h).
    double idleTimeoutSeconds = 5;
    // Seconds an exchange may wait for a thread of the store before it is answered 503.
    double storeDeadlineSeconds = 3;
    int maxConnections = 4096;
    // Open connections one client address may hold; 0 = no limit but maxConnections (the
    // program's options set 64 by default).
    int maxConnectionsPerAddress = 0;
    // Per client address; 0 = no limit (the program's options set limits by default).
    double requestsPerSecond = 0;
    int newPlayersPerMinute = 0;
    bool logRequests = true;
    // The contest clock (ms); the system clock when empty.
    Clock clock;
    // A dictionary already loaded (tests share one); loaded from wordsDir when empty.
    std::shared_ptr<const words::Dictionary> dictionary;
    // The built web game to serve beside the endpoints (--web); none when empty.
    std::filesystem::path webDir;
    // Definitions for "/define": already loaded (tests share one), or loaded in the background
    // from these sources when `definitions` is empty and sources.wordnet is not; with neither,
    // "/define" answers that definitions are unavailable.
    std::shared_ptr<const words::Definitions> definitions;
    words::DefinitionSources definitionSources{{}, {}};
    // A second listener for operators: "/metrics" (the Prometheus text format) and "/health"
    // (200 once the server serves and its store is ready, its rank indexes built; else 503),
    // both GET. Off (-1) unless an address is given;
    // keep it off the public address.
    std::string metricsHost = kDefaultHost;
    int metricsPort = -1;
};

class GameServer {
  public:
    // Opens the store and loads the words. Nothing, with the reason in `error`, when the data
    // folder or the word lists cannot be used or an option is out of range.
    static std::unique_ptr<GameServer> create(ServerOptions options, std::string* error);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the listening socket. False, with the reason in `error`, when the address is in
    // use or cannot be bound.
    bool bind(std::string* error);
    // The bound port (the chosen one when the options asked for port 0); 0 before bind().
    int port() const { return port_; }
    const std::string& host() const { return options_.host; }
    bool tls() const { return http_ && http_->tls(); }
    std::uint64_t seed() const { return seed_; }

    // Serves on a thread of its own until stop(); returns when the server accepts requests.
    bool start();
    // Serves on the calling thread until stop() is called from another thread.
    bool run();
    // Stops serving and waits for the serving thread; safe to call more than once.
    void stop();

    GameApi& api() { return *api_; }
    // The bound port of the metrics listener; 0 when there is none.
    int metricsPort() const { return metricsPort_; }
    Metrics& metrics() { return *metrics_; }

  private:
    explicit GameServer(ServerOptions options);
    void route();
    HttpResponse answer(const HttpRequest& req);

    ServerOptions options_;
    std::uint64_t seed_ = 0;
    int port_ = 0;
    std::shared_ptr<const words::Dictionary> dictionary_;
    std::unique_ptr<store::GameStore> store_;
    std::unique_ptr<GameApi> api_;
    std::unique_ptr<HttpListener> http_;
    std::unique_ptr<Metrics> metrics_;
    Timing* storeWaits_ = nullptr;  // in metrics_
    std::unique_ptr<HttpListener> metricsHttp_;
    std::thread metricsThread_;
    int metricsPort_ = 0;
    std::atomic<bool> serving_{false};
    // After the listener: its jobs hold connections, which must end before the listener.
    std::unique_ptr<StorePool> pool_;
    std::unique_ptr<WebFiles> web_;
    RateLimiter newPlayers_;
    std::thread thread_;
};

}  // namespace server::http
