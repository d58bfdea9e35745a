#pragma once
// The HTTP/1.1 transport of the reference server, plain or over TLS (OpenSSL): an event-driven
// listener on Boost.Beast over Boost.Asio. Connections wait on an event loop, not on a thread, so
// idle or slow clients cost a socket and a little memory, never a worker: thousands can be open
// while every other client is answered at once. There is one event loop per thread; the
// acceptor hands each new connection to the next loop in turn, and the connection stays on it,
// so requests of different connections never contend for a lock or a queue. The limits below
// hold for the listener as a whole, whichever loops its connections are on.
//
// Rules it enforces before a handler sees a request:
// - the whole request (line, headers, body) must arrive within `requestTimeout` of its first
//   byte being awaited; a keep-alive connection that sends nothing for `idleTimeout` is
//   closed; a client that trickles one byte a second is cut off all the same;
// - request line and headers together at most `maxHeaderBytes` (431 beyond), a body at most
//   `maxBodyBytes` (413 beyond);
// - strict framing: a malformed request line, a negative, non-numeric or conflicting
//   Content-Length, or a Content-Length next to chunked encoding answers 400 and closes;
// - at most `maxConnections` open connections, and at most `maxConnectionsPerAddress` from
//   one client address; a connection beyond either is answered 503 and closed. Those answers
//   have slots of their own (they do not count as open connections, and wait at most a
//   second), so the excess of one address never takes a slot from another;
// - a connection waits for the first byte of each request (the first included) at most
//   `idleTimeout`, or less once more than half of `maxConnections` are open: the fuller the
//   server, the sooner idle connections are closed (down to a twentieth at full);
// - per client address, when set: at most `requestsPerSecond` requests a second (a burst of
//   twice that), beyond which 429 is answered.
// A request the listener refuses (400, 413, 431, 503) is answered, then the connection stops
// reading it and drains what the client still sends for a short bounded time before closing,
// so the client reads the status instead of a reset. Buffers grown by a large request are
// given back once it is answered, and freed memory is returned to the system after bursts.
// The handler runs on the thread of the connection's loop; it returns the whole answer, or (the
// asynchronous form) hands it to `respond` later from any thread. The deadlines are checked
// by each loop a few times a second, so each may be passed by up to a twentieth of a second.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace server::http {

struct HttpRequest {
    std::string method;  // as sent, e.g. "POST"
    std::string path;    // the target up to any '?'
    bool hasContentType = false;
    std::string contentType;
    std::string body;
    std::string remoteAddress;  // the client's IP address as text
    // For the web files: what the browser accepts and the ETag it holds.
    std::string acceptEncoding;
    std::string ifNoneMatch;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";  // none when empty
    std::vector<std::pair<std::string, std::string>> headers;
};

struct HttpLimits {
    // Event loops, each run by a thread of its own (and so the handlers); no more than the
    // machine has cores.
    int threads = 4;
    double requestTimeoutSeconds = 10;
    double idleTimeoutSeconds = 5;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 64 * 1024;
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 0;  // 0 = no limit but maxConnections
    // Requests per second per client address; 0 = no limit.
    double requestsPerSecond = 0;
};

class HttpListener {
  public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Answers by calling `respond` exactly once, from any thread, at any later time.
    using Respond = std::function<void(HttpResponse)>;
    using AsyncHandler = std::function<void(HttpRequest, Respond)>;
    // Called for answers the listener gives itself (400, 413, 429, 431, 503): the status and
    // the body to send with it.
    using ErrorBody = std::function<std::string(int status)>;
    // One line per request: method, path, status.
    using Logger = std::function<void(const std::string& method, const std::string& path, int)>;

    HttpListener(HttpLimits limits, Handler handler, ErrorBody errorBody, Logger logger = {});
    HttpListener(HttpLimits limits, AsyncHandler handler, ErrorBody errorBody, Logger logger = {});
    ~HttpListener();
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    // Serves HTTPS instead of HTTP: the PEM certificate (chain) and its private key. Call
    // before bind(). False with the reason in `error` when a file cannot be read or the key
    // does not match the certificate. Every limit above holds under TLS as well; the TLS
    // handshake counts towards the request deadline.
    bool useTls(const std::string& certFile, const std::string& keyFile, std::string* error);
    bool tls() const;

    // Binds and listens; port 0 takes any free port. False with the reason in `error`.
    bool bind(const std::string& host, int port, std::string* error);
    int port() const { return port_; }

    // Serves on one thread per loop (see HttpLimits::threads), the calling one included (it runs
    // the loop that accepts), until stop().
    void run();
    // Ends run(): stops accepting, closes every connection. Safe from any thread, more than
    // once, and before run().
    void stop();
    bool running() const { return running_.load(); }

    // Connections open now (for tests and benchmarks).
    int openConnections() const;

    struct Impl;  // the event loop and its connections (HttpListener.cpp)

  private:
    void closeAll();

    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::atomic<bool> running_{false};
};

}  // namespace server::http
