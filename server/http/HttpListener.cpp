#include "server/http/HttpListener.h"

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

namespace {

std::chrono::steady_clock::duration seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(s));
}

}  // namespace

namespace {

// What stopping needs of a connection, whatever stream it runs on.
class SessionBase {
  public:
    virtual ~SessionBase() = default;
    virtual void close() = 0;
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

}  // namespace

struct HttpListener::Impl {
    HttpLimits limits;
    AsyncHandler handler;
    ErrorBody errorBody;
    Logger logger;
    // Declared before the event loop: sessions still queued on the loop when it is
    // destroyed count themselves out here.
    std::atomic<int> connections{0};  // open connections that hold a slot
    std::atomic<int> refusing{0};     // connections being answered 503 (no slot)
    std::mutex slotsMutex;
    std::unordered_map<std::string, int> perAddress;  // slots held by each client address
    std::atomic<std::size_t> freedBytes{0};
    std::atomic<bool> stopped{false};
    RateLimiter rates;
    // Every open connection, so that stopping closes them (a client then sees the server go
    // instead of waiting on a socket nobody reads).
    std::mutex sessionsMutex;
    std::unordered_set<SessionBase*> sessions;
    // Set by useTls: every connection then speaks TLS from its first byte.
    std::optional<asio::ssl::context> tls;
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};
    asio::steady_timer retryTimer{ioc};

    Impl(HttpLimits l, AsyncHandler h, ErrorBody e, Logger g)
        : limits(l), handler(std::move(h)), errorBody(std::move(e)), logger(std::move(g)) {}

    void accept();

    // Takes a slot for a connection from `address`; false when the server or the address
    // has none left.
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
        const double fill =
            static_cast<double>(connections.load()) / std::max(1, limits.maxConnections);
        if (fill <= 0.5) return base;
        return base * std::max(0.05, 2 * (1 - fill));
    }

    // Counts request memory just freed; past kTrimBytes the allocator gives its free pages
    // back to the system, so that a burst of large requests does not leave the process large.
    void freed(std::size_t bytes) {
        if (freedBytes.fetch_add(bytes) + bytes < kTrimBytes) return;
        freedBytes = 0;
        malloc_trim(0);
    }
};

namespace {

using TlsStream = beast::ssl_stream<beast::tcp_stream>;

// One connection on `Stream`: beast::tcp_stream for plain HTTP, TlsStream for HTTPS. The
// deadlines are set on the TCP stream under either, so a TLS handshake is held to the
// request deadline like the request after it.
template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
  public:
    // `slot`: the connection holds a slot of `remote` (taken by the caller), which it gives
    // back when it ends; a connection without one is answered 503.
    template <class... Args>
    Session(HttpListener::Impl& impl, tcp::socket&& socket, std::string remote, bool slot,
            Args&... args)
        : stream_(std::move(socket), args...),
          impl_(impl),
          remote_(std::move(remote)),
          slot_(slot) {
        if (!slot_) ++impl_.refusing;
        std::lock_guard lock(impl_.sessionsMutex);
        impl_.sessions.insert(this);
    }
    ~Session() override {
        {
            std::lock_guard lock(impl_.sessionsMutex);
            impl_.sessions.erase(this);
        }
        if (slot_)
            impl_.giveSlot(remote_);
        else
            --impl_.refusing;
        impl_.freed(buffer_.capacity());
    }

    void start() {
        const double deadline = slot_
                                    ? impl_.limits.requestTimeoutSeconds
                                    : std::min(kRefusalSeconds, impl_.limits.requestTimeoutSeconds);
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            tcp().expires_after(seconds(deadline));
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

  private:
    beast::tcp_stream& tcp() { return beast::get_lowest_layer(stream_); }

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
        tcp().expires_after(seconds(impl_.idleSeconds()));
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
        tcp().expires_after(seconds(impl_.limits.requestTimeoutSeconds));
        bhttp::async_read(stream_, buffer_, *parser_,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              self->onRead(ec);
                          });
    }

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
        const auto method = message.method_string();
        request.method = std::string(method.data(), method.size());
        const auto rawTarget = message.target();
        const std::string_view target(rawTarget.data(), rawTarget.size());
        request.path = std::string(target.substr(0, target.find('?')));
        if (auto it = message.find(bhttp::field::content_type); it != message.end()) {
            request.hasContentType = true;
            request.contentType = std::string(it->value().data(), it->value().size());
        }
        if (auto it = message.find(bhttp::field::accept_encoding); it != message.end())
            request.acceptEncoding = std::string(it->value().data(), it->value().size());
        if (auto it = message.find(bhttp::field::if_none_match); it != message.end())
            request.ifNoneMatch = std::string(it->value().data(), it->value().size());
        request.body = std::move(message.body());
        request.remoteAddress = remote_;
        const bool keepAlive = message.keep_alive();
        parser_.reset();

        if (impl_.limits.requestsPerSecond > 0 &&
            !impl_.rates.allow(remote_, impl_.limits.requestsPerSecond,
                               2 * impl_.limits.requestsPerSecond)) {
            log(request.method, request.path, 429);
            return reply(429, impl_.errorBody(429), keepAlive, {{"Retry-After", "1"}});
        }
        // The handler may answer later from another thread: the connection waits without a
        // deadline of its own (the handler answers in bounded time) and takes the answer
        // back on its own strand.
        tcp().expires_never();
        auto respond = [self = this->shared_from_this(), method = request.method,
                        path = request.path, keepAlive](HttpResponse response) {
            asio::post(self->stream_.get_executor(), [self, method, path, keepAlive,
                                                      response = std::move(response)]() mutable {
                self->log(method, path, response.status);
                self->reply(response.status, std::move(response.body), keepAlive,
                            std::move(response.headers), std::move(response.contentType),
                            /*drain=*/false, /*head=*/method == "HEAD");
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

    void log(const std::string& method, const std::string& path, int status) {
        if (impl_.logger) impl_.logger(method, path, status);
    }

    // Answers a request the listener refuses, then drains and closes.
    void refuse(int status, std::vector<std::pair<std::string, std::string>> headers = {}) {
        reply(status, impl_.errorBody(status), false, std::move(headers),
              "application/json; charset=utf-8", /*drain=*/true);
    }

    // `drain`: a refusal, after which nothing more is read as a request (see drain()).
    // `head`: the answer to a HEAD request, its headers (the body's length included) alone.
    void reply(int status, std::string body, bool keepAlive,
               std::vector<std::pair<std::string, std::string>> headers,
               std::string contentType = "application/json; charset=utf-8", bool drain = false,
               bool head = false) {
        auto fill = [&](auto& res) {
            res.version(11);
            res.result(static_cast<unsigned>(status));
            if (!contentType.empty()) res.set(bhttp::field::content_type, contentType);
            for (auto& [name, value] : headers) res.set(name, value);
            res.keep_alive(keepAlive && !drain && !impl_.stopped.load());
        };
        if (head) {
            auto res = std::make_shared<bhttp::response<bhttp::empty_body>>();
            fill(*res);
            res->content_length(body.size());
            return send(std::move(res), drain);
        }
        auto res = std::make_shared<bhttp::response<bhttp::string_body>>();
        fill(*res);
        res->body() = std::move(body);
        res->prepare_payload();
        send(std::move(res), drain);
    }

    template <class Message>
    void send(std::shared_ptr<Message> res, bool drain) {
        tcp().expires_after(
            seconds(drain ? std::min(kRefusalSeconds, impl_.limits.requestTimeoutSeconds)
                          : impl_.limits.requestTimeoutSeconds));
        bhttp::async_write(
            stream_, *res,
            [self = this->shared_from_this(), res, drain](beast::error_code ec, std::size_t) {
                if (ec) return self->close();
                if (drain) return self->drain();
                if (!res->keep_alive()) return self->close();
                self->releaseBuffer();
                self->readNext();
            });
    }

    // A large request's buffer is not kept for the requests after it.
    void releaseBuffer() {
        if (buffer_.size() == 0 && buffer_.capacity() > kKeptBufferBytes) {
            impl_.freed(buffer_.capacity());
            buffer_ = beast::flat_buffer();
        }
    }

    // After a refusal: no more is read as a request; what the client still sends is read and
    // dropped (on the TCP stream, below any TLS) until it closes, kMaxDrainBytes have come,
    // or the deadline set with the answer passes. Closing with unread bytes would reset the
    // connection, and the client could lose the answer before reading it.
    void drain() {
        beast::error_code ec;
        tcp().socket().shutdown(tcp::socket::shutdown_send, ec);
        buffer_.clear();
        drainMore();
    }
    void drainMore() {
        if (drained_ >= kMaxDrainBytes) return close();
        tcp().async_read_some(buffer_.prepare(4096), [self = this->shared_from_this()](
                                                         beast::error_code ec, std::size_t n) {
            if (ec) return self->close();
            self->drained_ += n;
            self->drainMore();
        });
    }

  public:
    // Closes the socket; only called from an event-loop thread or once the loop has stopped.
    // Under TLS no close_notify is sent: every answer carries its length, so the client
    // knows it has all of it, and a peer that stopped reading cannot hold the close up.
    void close() override {
        beast::error_code ec;
        tcp().socket().shutdown(tcp::socket::shutdown_send, ec);
        tcp().socket().close(ec);
    }

  private:
    Stream stream_;
    HttpListener::Impl& impl_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    std::string remote_;
    const bool slot_;
    std::size_t drained_ = 0;
};

}  // namespace

void HttpListener::Impl::accept() {
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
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
        const auto peer = socket.remote_endpoint(peerError);
        std::string remote = peerError ? std::string() : peer.address().to_string();
        const bool slot = takeSlot(remote);
        if (!slot && refusing.load() >= kMaxRefusing) {
            socket.close(peerError);  // too many refusals in flight: no answer at all
        } else if (tls) {
            std::make_shared<Session<TlsStream>>(*this, std::move(socket), std::move(remote), slot,
                                                 *tls)
                ->start();
        } else {
            std::make_shared<Session<beast::tcp_stream>>(*this, std::move(socket),
                                                         std::move(remote), slot)
                ->start();
        }
        accept();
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
    tcp::resolver resolver(impl_->ioc);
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
    running_ = true;
    std::vector<std::thread> threads;
    const int extra = std::max(0, impl_->limits.threads - 1);
    for (int i = 0; i < extra; ++i) threads.emplace_back([this] { impl_->ioc.run(); });
    impl_->ioc.run();
    for (auto& t : threads) t.join();
    // The loop has stopped: nothing else touches the sockets now. The port is given back and
    // every connection closed at once.
    closeAll();
    running_ = false;
}

void HttpListener::closeAll() {
    beast::error_code ec;
    impl_->acceptor.close(ec);
    std::lock_guard lock(impl_->sessionsMutex);
    for (SessionBase* s : impl_->sessions) s->close();
}

void HttpListener::stop() {
    if (impl_->stopped.exchange(true)) return;
    if (!running_.load()) {
        // Not serving (bound only, or run() already over): nobody else uses the sockets.
        closeAll();
        impl_->ioc.stop();
        return;
    }
    asio::post(impl_->ioc, [this] {
        beast::error_code ec;
        impl_->acceptor.close(ec);
        impl_->retryTimer.cancel();
    });
    impl_->ioc.stop();
}

bool HttpListener::tls() const {
    return impl_->tls.has_value();
}

int HttpListener::openConnections() const {
    return impl_->connections.load();
}

}  // namespace server::http
