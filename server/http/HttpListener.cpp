#include "server/http/HttpListener.h"

#include <array>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include <malloc.h>
#include <sys/resource.h>

#include "engine/core/Log.h"
#include "server/http/RateLimiter.h"

namespace server::http {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Sockets and timers bound to one event loop's own executor: every operation of a connection
// runs on the one thread of its loop, so none needs a strand or a type-erased executor.
using Executor = asio::io_context::executor_type;
using Socket = asio::basic_stream_socket<tcp, Executor>;
using Acceptor = asio::basic_socket_acceptor<tcp, Executor>;
using Timer = asio::basic_waitable_timer<Clock, asio::wait_traits<Clock>, Executor>;
using TlsStream = beast::ssl_stream<Socket>;

// What a loop's deadline sweep and stopping need of a connection, whatever stream it runs on.
class SessionBase {
  public:
    virtual ~SessionBase() = default;
    virtual void close() = 0;
    // Closes the connection when its deadline has passed (`now` or before).
    virtual void expire(Clock::time_point now) = 0;
};

// Refusals of connections over a limit in flight at once; beyond it a connection is closed
// without an answer.
constexpr int kMaxRefusing = 256;
// How long a refused connection or request may take to be answered and drained.
constexpr double kRefusalSeconds = 1;
// What a refused request may still send while it is drained.
constexpr std::size_t kMaxDrainBytes = 1024 * 1024;
// A read buffer above this is given back once its request is answered.
constexpr std::size_t kKeptBufferBytes = 16 * 1024;
// Freed request memory after which the allocator is asked to return what it holds.
constexpr std::size_t kTrimBytes = 4 * 1024 * 1024;
// How often each loop looks for connections past their deadline: the precision of every
// deadline below.
constexpr auto kSweepPeriod = std::chrono::milliseconds(50);
// An answer body up to this size is copied behind its headers and sent in one piece.
constexpr std::size_t kInlineBodyBytes = 16 * 1024;

// One event loop, run by one thread, with the connections it serves. A connection stays on
// the loop it was handed to for its whole life.
struct Loop {
    // Declared before the context: sessions still queued on it when it is destroyed take
    // themselves out of this map. Held weakly, so that the sweep and stopping only reach
    // connections that are still alive (the last owner of one may be another thread).
    std::mutex sessionsMutex;
    std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;
    std::vector<std::shared_ptr<SessionBase>> sweeping;  // the sweep's list, kept for its memory
    asio::io_context ioc{1};
    Timer sweepTimer{ioc.get_executor()};

    bool here() { return ioc.get_executor().running_in_this_thread(); }
};

}  // namespace

struct HttpListener::Impl {
    HttpLimits limits;
    AsyncHandler handler;
    ErrorBody errorBody;
    Logger logger;
    // Declared before the loops: sessions still queued on a loop when it is destroyed count
    // themselves out here.
    std::atomic<int> connections{0};  // open connections that hold a slot, on every loop
    std::atomic<int> refusing{0};     // connections being answered 503 (no slot)
    std::mutex slotsMutex;
    std::unordered_map<std::string, int> perAddress;  // slots held by each client address
    std::atomic<std::size_t> freedBytes{0};
    std::atomic<bool> stopped{false};
    RateLimiter rates;
    // Set by useTls: every connection then speaks TLS from its first byte.
    std::optional<asio::ssl::context> tls;
    std::vector<std::unique_ptr<Loop>> loops;
    // On the first loop, which hands each accepted connection to the next loop in turn.
    Acceptor acceptor;
    Timer retryTimer;
    std::size_t nextLoop = 0;

    Impl(HttpLimits l, AsyncHandler h, ErrorBody e, Logger g)
        : limits(l),
          handler(std::move(h)),
          errorBody(std::move(e)),
          logger(std::move(g)),
          loops(makeLoops(l.threads)),
          acceptor(loops.front()->ioc.get_executor()),
          retryTimer(loops.front()->ioc.get_executor()) {}

    // At most one loop per core: a loop is never idle while it has work, so more loops than
    // cores only take turns on them, and a connection whose loop waits for its turn waits a
    // whole time slice (at 32 loops on 15 cores the slowest hundredth of answers took 3 ms
    // instead of 0.2 ms, and fewer were answered).
    static std::vector<std::unique_ptr<Loop>> makeLoops(int n) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        if (cores > 0) n = std::min(n, cores);
        std::vector<std::unique_ptr<Loop>> loops;
        for (int i = 0; i < std::max(1, n); ++i) loops.push_back(std::make_unique<Loop>());
        return loops;
    }

    void accept();
    void sweep(Loop& loop);
    // The live connections of `loop`, into `out`.
    static void live(Loop& loop, std::vector<std::shared_ptr<SessionBase>>& out) {
        out.clear();
        std::lock_guard lock(loop.sessionsMutex);
        for (auto& [raw, weak] : loop.sessions)
            if (auto s = weak.lock()) out.push_back(std::move(s));
    }

    // Takes a slot for a connection from `address`; false when the server or the address
    // has none left. The counts are those of every loop together.
    bool takeSlot(const std::string& address) {
        std::lock_guard lock(slotsMutex);
        if (connections.load() >= limits.maxConnections) return false;
        int& held = perAddress[address];
        if (limits.maxConnectionsPerAddress > 0 && held >= limits.maxConnectionsPerAddress) {
            if (held == 0) perAddress.erase(address);
            return false;
        }
        ++held;
        ++connections;
        return true;
    }
    void giveSlot(const std::string& address) {
        std::lock_guard lock(slotsMutex);
        if (auto it = perAddress.find(address); it != perAddress.end() && --it->second <= 0)
            perAddress.erase(it);
        --connections;
    }

    // How long a connection may wait for the first byte of a request: the idle timeout (never
    // more than the request timeout) while at most half of the slots are taken, then less
    // and less, down to a twentieth when all are.
    double idleSeconds() const {
        const double base = std::min(limits.idleTimeoutSeconds, limits.requestTimeoutSeconds);
        const double fill = static_cast<double>(connections.load(std::memory_order_relaxed)) /
                            std::max(1, limits.maxConnections);
        if (fill <= 0.5) return base;
        return base * std::max(0.05, 2 * (1 - fill));
    }

    // Counts request memory just freed; past kTrimBytes the allocator gives its free pages
    // back to the system, so that a burst of large requests does not leave the process large.
    // Pieces smaller than a kept buffer are not counted: the allocator reuses them for the
    // next requests, and trimming for them would only stall every thread now and then.
    void freed(std::size_t bytes) {
        if (bytes < kKeptBufferBytes) return;
        if (freedBytes.fetch_add(bytes) + bytes < kTrimBytes) return;
        freedBytes = 0;
        malloc_trim(0);
    }
};

namespace {

// One connection on `Stream`: Socket for plain HTTP, TlsStream for HTTPS. Its deadline is a
// time its loop's sweep checks, so a TLS handshake is held to the request deadline like the
// request after it, and no timer is set per request.
template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
  public:
    // `slot`: the connection holds a slot of `remote` (taken by the caller), which it gives
    // back when it ends; a connection without one is answered 503.
    template <class... Args>
    Session(HttpListener::Impl& impl, Loop& loop, Socket&& socket, std::string remote, bool slot,
            Args&... args)
        : stream_(std::move(socket), args...),
          impl_(impl),
          loop_(loop),
          remote_(std::move(remote)),
          slot_(slot) {
        if (!slot_) ++impl_.refusing;
    }
    // Registers the connection with its loop, for the sweep and for stopping.
    void adopt() {
        std::lock_guard lock(loop_.sessionsMutex);
        loop_.sessions.emplace(this, this->weak_from_this());
    }
    ~Session() override {
        {
            std::lock_guard lock(loop_.sessionsMutex);
            loop_.sessions.erase(this);
        }
        if (slot_)
            impl_.giveSlot(remote_);
        else
            --impl_.refusing;
        impl_.freed(buffer_.capacity());
    }

    // On the connection's loop.
    void start() {
        const double deadline = slot_
                                    ? impl_.limits.requestTimeoutSeconds
                                    : std::min(kRefusalSeconds, impl_.limits.requestTimeoutSeconds);
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            expiresAfter(deadline);
            stream_.async_handshake(asio::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        // Not TLS, a refused certificate, a timeout.
                                        if (ec) return self->close();
                                        self->begin();
                                    });
        } else {
            begin();
        }
    }

    // Closes the socket; only called from the connection's loop or once the loops have
    // stopped. Under TLS no close_notify is sent: every answer carries its length, so the
    // client knows it has all of it, and a peer that stopped reading cannot hold the close up.
    void close() override {
        beast::error_code ec;
        socket().shutdown(tcp::socket::shutdown_send, ec);
        socket().close(ec);
    }

    void expire(Clock::time_point now) override {
        if (deadline_ <= now) close();
    }

  private:
    Socket& socket() { return beast::get_lowest_layer(stream_); }

    void expiresAfter(double s) { deadline_ = Clock::now() + seconds(s); }
    void expiresNever() { deadline_ = Clock::time_point::max(); }

    void begin() {
        if (!slot_) return refuse(503, {{"Retry-After", "1"}});
        readNext();
    }

    // Waits for the next request: for its first byte at most the idle time, then for the
    // whole request the request deadline.
    void readNext() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(impl_.limits.maxHeaderBytes));
        parser_->body_limit(impl_.limits.maxBodyBytes);
        if (buffer_.size() > 0) return readRequest();  // sent along with the previous one
        expiresAfter(impl_.idleSeconds());
        stream_.async_read_some(buffer_.prepare(4096), [self = this->shared_from_this()](
                                                           beast::error_code ec, std::size_t n) {
            if (ec) return self->close();  // idle too long, closed, or a read error
            self->buffer_.commit(n);
            self->readRequest();
        });
    }

    void readRequest() {
        // One deadline for the whole request from its first byte: a client that trickles
        // bytes cannot keep the connection past it.
        expiresAfter(impl_.limits.requestTimeoutSeconds);
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              self->onRead(ec);
                          });
    }

    static std::string text(beast::string_view s) { return std::string(s.data(), s.size()); }

    void onRead(beast::error_code ec) {
        if (ec) {
            if (ec == bhttp::error::header_limit) return refuse(431);
            if (ec == bhttp::error::body_limit) return refuse(413);
            // A malformed request (any other parse error) is answered before closing; a
            // timeout, a closed socket or a read error just ends the connection.
            if (ec.category() == bhttp::make_error_code(bhttp::error::bad_method).category() &&
                ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message)
                return refuse(400);
            return close();
        }
        auto& message = parser_->get();
        HttpRequest request;
        request.method = text(message.method_string());
        const auto rawTarget = message.target();
        const std::string_view target(rawTarget.data(), rawTarget.size());
        request.path = std::string(target.substr(0, target.find('?')));
        if (auto it = message.find(bhttp::field::content_type); it != message.end()) {
            request.hasContentType = true;
            request.contentType = text(it->value());
        }
        if (auto it = message.find(bhttp::field::accept_encoding); it != message.end())
            request.acceptEncoding = text(it->value());
        if (auto it = message.find(bhttp::field::if_none_match); it != message.end())
            request.ifNoneMatch = text(it->value());
        request.body = std::move(message.body());
        request.remoteAddress = remote_;
        keepAlive_ = message.keep_alive();
        http10_ = message.version() < 11;
        head_ = request.method == "HEAD";
        if (impl_.logger) {
            method_ = request.method;
            path_ = request.path;
        }
        parser_.reset();

        if (impl_.limits.requestsPerSecond > 0 &&
            !impl_.rates.allow(remote_, impl_.limits.requestsPerSecond,
                               2 * impl_.limits.requestsPerSecond)) {
            log(429);
            return reply(429, impl_.errorBody(429), keepAlive_, {{"Retry-After", "1"}});
        }
        // The handler may answer later from another thread: the connection waits without a
        // deadline of its own (the handler answers in bounded time) and takes the answer
        // back on its own loop. An answer given on the loop's thread is sent at once.
        expiresNever();
        awaiting_ = true;
        auto respond = [self = this->shared_from_this()](HttpResponse response) {
            if (self->loop_.here()) return self->answer(std::move(response));
            asio::post(self->loop_.ioc, [self, response = std::move(response)]() mutable {
                self->answer(std::move(response));
            });
        };
        const std::size_t bodyBytes = request.body.capacity();
        try {
            impl_.handler(std::move(request), respond);
        } catch (const std::exception& e) {
            engine::log::error("request failed: " + std::string(e.what()));
            respond(HttpResponse{500, impl_.errorBody(500), {}, {}});
        }
        impl_.freed(bodyBytes);
    }

    // The handler's answer to the request awaiting one, on the connection's loop; a second
    // answer to the same request is dropped.
    void answer(HttpResponse response) {
        if (!awaiting_) return;
        awaiting_ = false;
        log(response.status);
        reply(response.status, std::move(response.body), keepAlive_, std::move(response.headers),
              std::move(response.contentType), /*drain=*/false, /*head=*/head_);
    }

    void log(int status) {
        if (impl_.logger) impl_.logger(method_, path_, status);
    }

    // Answers a request the listener refuses, then drains and closes.
    void refuse(int status, std::vector<std::pair<std::string, std::string>> headers = {}) {
        reply(status, impl_.errorBody(status), false, std::move(headers),
              "application/json; charset=utf-8", /*drain=*/true);
    }

    // Writes the answer: the status line and headers into the connection's own buffer (its
    // memory kept from answer to answer), a small body behind them, a large one sent from
    // where it is. `drain`: a refusal, after which nothing more is read as a request (see
    // drain()). `head`: the answer to a HEAD request, its headers (the body's length
    // included) alone.
    void reply(int status, std::string body, bool keepAlive,
               const std::vector<std::pair<std::string, std::string>>& headers,
               std::string_view contentType = "application/json; charset=utf-8", bool drain = false,
               bool head = false) {
        keepAlive = keepAlive && !drain && !impl_.stopped.load(std::memory_order_relaxed);
        const auto reason = bhttp::obsolete_reason(static_cast<bhttp::status>(status));
        out_.clear();
        out_ += "HTTP/1.1 ";
        out_ += std::to_string(status);
        out_ += ' ';
        out_.append(reason.data(), reason.size());
        out_ += "\r\n";
        auto header = [this](std::string_view name, std::string_view value) {
            out_ += name;
            out_ += ": ";
            out_ += value;
            out_ += "\r\n";
        };
        if (!contentType.empty()) header("Content-Type", contentType);
        for (const auto& [name, value] : headers) header(name, value);
        header("Content-Length", std::to_string(body.size()));
        if (!keepAlive)
            header("Connection", "close");
        else if (http10_)
            header("Connection", "keep-alive");
        out_ += "\r\n";
        if (head) body.clear();
        if (body.size() <= kInlineBodyBytes) {
            out_ += body;
            body.clear();
        }
        outBody_ = std::move(body);
        expiresAfter(drain ? std::min(kRefusalSeconds, impl_.limits.requestTimeoutSeconds)
                           : impl_.limits.requestTimeoutSeconds);
        const std::array<asio::const_buffer, 2> buffers{asio::buffer(out_), asio::buffer(outBody_)};
        asio::async_write(
            stream_, buffers,
            [self = this->shared_from_this(), drain, keepAlive](beast::error_code ec, std::size_t) {
                if (ec) return self->close();
                if (drain) return self->drain();
                if (!keepAlive) return self->close();
                self->outBody_ = std::string();
                self->releaseBuffer();
                self->readNext();
            });
    }

    // A large request's buffer, or a large answer's, is not kept for the requests after it.
    void releaseBuffer() {
        if (buffer_.size() == 0 && buffer_.capacity() > kKeptBufferBytes) {
            impl_.freed(buffer_.capacity());
            buffer_ = beast::flat_buffer();
        }
        if (out_.capacity() > kKeptBufferBytes) out_ = std::string();
    }

    // After a refusal: no more is read as a request; what the client still sends is read and
    // dropped (on the TCP socket, below any TLS) until it closes, kMaxDrainBytes have come,
    // or the deadline set with the answer passes. Closing with unread bytes would reset the
    // connection, and the client could lose the answer before reading it.
    void drain() {
        beast::error_code ec;
        socket().shutdown(tcp::socket::shutdown_send, ec);
        buffer_.clear();
        drainMore();
    }
    void drainMore() {
        if (drained_ >= kMaxDrainBytes) return close();
        socket().async_read_some(buffer_.prepare(4096), [self = this->shared_from_this()](
                                                            beast::error_code ec, std::size_t n) {
            if (ec) return self->close();
            self->drained_ += n;
            self->drainMore();
        });
    }

    Stream stream_;
    HttpListener::Impl& impl_;
    Loop& loop_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    std::string remote_;
    const bool slot_;
    std::size_t drained_ = 0;
    // Read and written on the loop's thread only.
    Clock::time_point deadline_ = Clock::time_point::max();
    // The request being answered: what its answer needs.
    bool awaiting_ = false;
    bool keepAlive_ = false;
    bool http10_ = false;
    bool head_ = false;
    std::string method_;  // for the logger only
    std::string path_;
    // The answer being written.
    std::string out_;
    std::string outBody_;
};

}  // namespace

void HttpListener::Impl::accept() {
    Loop& target = *loops[nextLoop];
    nextLoop = (nextLoop + 1) % loops.size();
    acceptor.async_accept(target.ioc, [this, &target](beast::error_code ec, Socket socket) {
        if (stopped.load() || !acceptor.is_open()) return;
        if (ec) {
            // Out of file descriptors (or another passing failure): try again shortly rather
            // than spinning on the error.
            retryTimer.expires_after(std::chrono::milliseconds(50));
            retryTimer.async_wait([this](beast::error_code) {
                if (!stopped.load()) accept();
            });
            return;
        }
        beast::error_code peerError;
        // Answers are written whole: nothing is gained by holding their last piece back.
        socket.set_option(tcp::no_delay(true), peerError);
        const auto peer = socket.remote_endpoint(peerError);
        std::string remote = peerError ? std::string() : peer.address().to_string();
        const bool slot = takeSlot(remote);
        if (!slot && refusing.load() >= kMaxRefusing) {
            socket.close(peerError);  // too many refusals in flight: no answer at all
        } else if (tls) {
            auto session = std::make_shared<Session<TlsStream>>(*this, target, std::move(socket),
                                                                std::move(remote), slot, *tls);
            session->adopt();
            asio::post(target.ioc, [session] { session->start(); });
        } else {
            auto session = std::make_shared<Session<Socket>>(*this, target, std::move(socket),
                                                             std::move(remote), slot);
            session->adopt();
            asio::post(target.ioc, [session] { session->start(); });
        }
        accept();
    });
}

void HttpListener::Impl::sweep(Loop& loop) {
    loop.sweepTimer.expires_after(kSweepPeriod);
    loop.sweepTimer.async_wait([this, &loop](beast::error_code ec) {
        if (ec || stopped.load()) return;
        const auto now = Clock::now();
        // Outside the lock: a connection let go here may end, and ending takes the lock.
        live(loop, loop.sweeping);
        for (auto& s : loop.sweeping) s->expire(now);
        loop.sweeping.clear();
        sweep(loop);
    });
}

HttpListener::HttpListener(HttpLimits limits, Handler handler, ErrorBody errorBody, Logger logger)
    : HttpListener(
          limits,
          AsyncHandler([handler = std::move(handler)](HttpRequest request, Respond respond) {
              respond(handler(request));
          }),
          std::move(errorBody), std::move(logger)) {}

HttpListener::HttpListener(HttpLimits limits, AsyncHandler handler, ErrorBody errorBody,
                           Logger logger)
    : impl_(std::make_unique<Impl>(limits, std::move(handler), std::move(errorBody),
                                   std::move(logger))) {}

HttpListener::~HttpListener() {
    stop();
}

bool HttpListener::useTls(const std::string& certFile, const std::string& keyFile,
                          std::string* error) {
    // TLS 1.2 and later only; the certificate file may hold the chain after the certificate.
    asio::ssl::context context(asio::ssl::context::tls_server);
    context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                        asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    beast::error_code ec;
    context.use_certificate_chain_file(certFile, ec);
    if (ec) {
        if (error) *error = "cannot use the certificate " + certFile + ": " + ec.message();
        return false;
    }
    context.use_private_key_file(keyFile, asio::ssl::context::pem, ec);
    if (ec) {
        if (error) *error = "cannot use the private key " + keyFile + ": " + ec.message();
        return false;
    }
    if (SSL_CTX_check_private_key(context.native_handle()) != 1) {
        if (error) *error = "the private key " + keyFile + " does not match the certificate";
        return false;
    }
    impl_->tls.emplace(std::move(context));
    return true;
}

bool HttpListener::bind(const std::string& host, int port, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + why;
        return false;
    };
    // Many open connections are the point of this listener: use the whole allowance of
    // file descriptors.
    rlimit lim{};
    if (getrlimit(RLIMIT_NOFILE, &lim) == 0 && lim.rlim_cur < lim.rlim_max) {
        lim.rlim_cur = lim.rlim_max;
        setrlimit(RLIMIT_NOFILE, &lim);
    }
    beast::error_code ec;
    tcp::resolver resolver(impl_->loops.front()->ioc);
    const auto results = resolver.resolve(host, std::to_string(port), ec);
    if (ec || results.empty()) return fail(ec ? ec.message() : "unknown host");
    const tcp::endpoint endpoint = *results.begin();
    auto& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (ec) return fail(ec.message());
    // Lets a restarted server take its port back at once (no SO_REUSEPORT: a second server
    // must not share a port that is in use).
    a.set_option(asio::socket_base::reuse_address(true), ec);
    a.bind(endpoint, ec);
    if (ec) return fail(ec.message());
    a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail(ec.message());
    port_ = a.local_endpoint().port();
    return true;
}

void HttpListener::run() {
    if (!impl_->acceptor.is_open() || impl_->stopped.load()) return;
    impl_->accept();
    for (auto& loop : impl_->loops) impl_->sweep(*loop);
    running_ = true;
    // One thread per loop, the calling one running the first (the one that accepts).
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < impl_->loops.size(); ++i)
        threads.emplace_back([loop = impl_->loops[i].get()] { loop->ioc.run(); });
    impl_->loops.front()->ioc.run();
    for (auto& t : threads) t.join();
    // The loops have stopped: nothing else touches the sockets now. The port is given back
    // and every connection closed at once.
    closeAll();
    running_ = false;
}

void HttpListener::closeAll() {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    std::vector<std::shared_ptr<SessionBase>> open;
    for (auto& loop : impl_->loops) {
        Impl::live(*loop, open);
        for (auto& s : open) s->close();
    }
}

void HttpListener::stop() {
    if (impl_->stopped.exchange(true)) return;
    if (!running_.load()) {
        // Not serving (bound only, or run() already over): nobody else uses the sockets.
        closeAll();
        for (auto& loop : impl_->loops) loop->ioc.stop();
        return;
    }
    asio::post(impl_->loops.front()->ioc, [this] {
        beast::error_code ec;
        impl_->acceptor.close(ec);
        impl_->retryTimer.cancel();
    });
    for (auto& loop : impl_->loops) loop->ioc.stop();
}

bool HttpListener::tls() const {
    return impl_->tls.has_value();
}

int HttpListener::openConnections() const {
    return impl_->connections.load();
}

}  // namespace server::http
