#pragma once
// Web requests on libcurl's multi interface, advanced by the frame loop: no threads of our
// own, and every completion callback runs inside WebRequests::poll() on the calling thread.
//
//   auto request = WebRequests::shared().post(url, Form{{"_id", id}}, [](WebRequest& r) {
//       if (r.result() == WebResult::Success) use(r.status(), r.body());
//   });
//
// The caller owns the request through the returned pointer. When the last pointer goes (the
// owner is destroyed) or abort() is called, the transfer stops and the callback is never
// called. Nothing is retried and no time-out is set unless setTimeout() asks for one.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/Form.h"

namespace engine::net {

enum class WebResult {
    InProgress,
    // A complete HTTP answer, with any status (4xx and 5xx included).
    Success,
    // No usable HTTP answer: unreachable host, refused or broken connection, TLS failure
    // (certificate checks included), a bad or unsupported address, or an answer larger than
    // the limit.
    ConnectionError,
    // The server answered, but not with valid HTTP (malformed reply, bad content encoding,
    // endless redirects, a redirect to a scheme other than http/https).
    ProtocolError,
    // abort() was called or the owner let go before the request finished.
    Aborted,
};

const char* toString(WebResult result);

enum class WebMethod { Get, Post };

class WebRequests;

class WebRequest {
    struct Key;

  public:
    using Callback = std::function<void(WebRequest&)>;

    // Answers above this size are cut off and reported as a connection error.
    static constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;

    WebRequest(const Key&, std::string url, WebMethod method, std::string postBody,
               Callback onDone);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return url_; }
    WebMethod method() const { return method_; }
    // The encoded form of a POST (empty for GET).
    const std::string& postBody() const { return postBody_; }

    // True once a result other than InProgress and Aborted is known.
    bool isDone() const {
        return result_ != WebResult::InProgress && result_ != WebResult::Aborted;
    }
    bool isAborted() const { return result_ == WebResult::Aborted; }
    WebResult result() const { return result_; }
    // HTTP status of the answer; 0 without one.
    long status() const { return status_; }
    // The reason phrase of the status line ("Internal Server Error"); empty for HTTP/2.
    const std::string& reason() const { return reason_; }
    // The answer body as received (UTF-8 text for the game's server); empty unless Success.
    const std::string& body() const { return body_; }
    // Why the request failed; empty on success.
    const std::string& error() const { return error_; }

    // Stops the transfer; the callback will not be called, ever. No effect once finished.
    void abort();

    struct Transfer;  // the libcurl side; internal

  private:
    friend class WebRequests;
    void finish(int curlCode);
    void releaseTransfer();
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* transfer);

    std::string url_;
    WebMethod method_;
    std::string postBody_;
    Callback onDone_;
    WebResult result_ = WebResult::InProgress;
    long status_ = 0;
    std::string reason_;
    std::string body_;
    std::string error_;
    std::unique_ptr<Transfer> transfer_;
};

class WebRequests {
  public:
    WebRequests();
    ~WebRequests();  // aborts every request still running
    WebRequests(const WebRequests&) = delete;
    WebRequests& operator=(const WebRequests&) = delete;

    // The manager the game and the frame loop use.
    static WebRequests& shared();

    // Starts an HTTP GET of `url` exactly as given.
    [[nodiscard]] std::shared_ptr<WebRequest> get(std::string url, WebRequest::Callback onDone);
    // The same with extra request headers, sent in the given order. A header whose name is
    // not a plain token or whose name or value holds a line break or NUL is refused: the
    // request then fails with a ConnectionError and nothing is sent.
    using Headers = std::vector<std::pair<std::string, std::string>>;
    [[nodiscard]] std::shared_ptr<WebRequest> get(std::string url, const Headers& headers,
                                                  WebRequest::Callback onDone);
    // Starts an HTTP POST of `form` as application/x-www-form-urlencoded.
    [[nodiscard]] std::shared_ptr<WebRequest> post(std::string url, const Form& form,
                                                   WebRequest::Callback onDone);

    // Advances every transfer without waiting and runs the callbacks of those that finished,
    // in the order they finished. Requests started by a callback are advanced next time.
    void poll();
    // Requests started and neither finished (callback delivered) nor aborted.
    std::size_t pending() const;

    // Blocks until some transfer has news or `atMost` has passed. For tests and tools only;
    // the frame loop never waits.
    void waitForActivity(std::chrono::milliseconds atMost);

    // Whole-transfer time-out for requests started afterwards; zero (the default) is none.
    void setTimeout(std::chrono::milliseconds timeout);
    // Extra certificate authorities to trust (a PEM file) for requests started afterwards,
    // in place of the system's; empty restores the system's. Certificates are always checked.
    void setCaFile(std::filesystem::path file);

    struct Impl;  // internal

  private:
    std::shared_ptr<WebRequest> start(std::string url, WebMethod method, std::string body,
                                      WebRequest::Callback onDone, const Headers& headers = {});
    std::shared_ptr<Impl> impl_;
};

}  // namespace engine::net
