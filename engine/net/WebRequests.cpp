#include "engine/net/WebRequests.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/Curl.h"
#include "engine/net/RequestParts.h"

namespace engine::net {

// The libcurl side of one request; exists from start until the request finishes or stops.
struct WebRequest::Transfer {
    std::weak_ptr<WebRequests::Impl> owner;
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool added = false;      // the easy handle is part of the multi handle
    std::string startError;  // set when the transfer could not be started at all
    bool tooLarge = false;
    std::string received;
    std::string reason;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct WebRequests::Impl {
    CURLM* multi = nullptr;
    std::uint64_t nextId = 1;
    // Live requests by id. Weak: the owner alone keeps a request alive, so dropping it aborts.
    std::map<std::uint64_t, std::weak_ptr<WebRequest>> active;
    // Requests that failed before reaching libcurl; their callbacks run in the next poll().
    std::vector<std::uint64_t> startFailures;
    std::chrono::milliseconds timeout{0};
    std::string caFile;
    bool polling = false;
    bool triedMulti = false;

    // The multi handle, made (and libcurl loaded) when the first request starts; false,
    // after one error line, when it cannot be had.
    bool ready() {
        if (multi != nullptr || triedMulti) return multi != nullptr;
        triedMulti = true;
        if (const CurlApi* api = curl()) multi = api->multi_init();
        if (multi == nullptr) log::error("Web requests: libcurl could not be started");
        return multi != nullptr;
    }
};

namespace {

// libcurl's functions. Only called once a multi or easy handle exists, which it made: the
// library is loaded by then.
const CurlApi& lib() {
    return *curl();
}

// The server was reached and answered, but the answer is not usable HTTP.
bool isProtocolFailure(CURLcode code) {
    switch (code) {
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_UNSUPPORTED_PROTOCOL:  // a redirect to a scheme we do not allow
        case CURLE_RANGE_ERROR:
        case CURLE_HTTP_RETURNED_ERROR:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::size_t WebRequest::onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<WebRequest::Transfer*>(user);
    const std::size_t bytes = size * count;
    // An endless or huge answer must not exhaust memory: stop reading past the limit.
    if (bytes > WebRequest::kMaxBodyBytes - t->received.size()) {
        t->tooLarge = true;
        return bytes == 0 ? 1 : 0;  // any count other than `bytes` stops the transfer
    }
    t->received.append(data, bytes);
    return bytes;
}

std::size_t WebRequest::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<WebRequest::Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line(data, bytes);
    // A status line ("HTTP/1.1 500 Internal Server Error"); the last one (after redirects
    // and interim answers) is the one that counts.
    if (line.substr(0, 5) == "HTTP/") {
        t->reason.clear();
        const std::size_t codeStart = line.find(' ');
        if (codeStart != std::string_view::npos) {
            const std::size_t reasonStart = line.find(' ', codeStart + 1);
            if (reasonStart != std::string_view::npos) {
                std::string_view reason = line.substr(reasonStart + 1);
                while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n'))
                    reason.remove_suffix(1);
                t->reason = std::string(reason);
            }
        }
    }
    return bytes;
}

// ---- WebRequest ----

// Made and ended here, where the type of the transfer it owns is complete.
WebRequest::WebRequest(const Key&, std::string url, WebMethod method, std::string postBody,
                       Callback onDone)
    : url_(std::move(url)),
      method_(method),
      postBody_(std::move(postBody)),
      onDone_(std::move(onDone)) {}

WebRequest::~WebRequest() {
    abort();
    releaseTransfer();
}

void WebRequest::releaseTransfer() {
    if (!transfer_) return;
    std::unique_ptr<Transfer> t = std::move(transfer_);
    if (auto owner = t->owner.lock()) {
        if (t->added) lib().multi_remove_handle(owner->multi, t->easy);
        owner->active.erase(t->id);
    }
    if (t->easy) lib().easy_cleanup(t->easy);
    if (t->headers) lib().slist_free_all(t->headers);
}

void WebRequest::finish(int curlCode) {
    Transfer& t = *transfer_;
    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    if (t.easy) lib().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    auto curlError = [&] {
        return t.errorBuffer[0] ? std::string(t.errorBuffer) : lib().easy_strerror(code);
    };

    if (!t.startError.empty()) {
        result_ = WebResult::ConnectionError;
        error_ = t.startError;
    } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result_ = WebResult::ConnectionError;
        status_ = status;
        error_ = "Answer larger than 16 MiB; cut off";
    } else if (code == CURLE_OK && status >= 100) {
        result_ = WebResult::Success;
        status_ = status;
        reason_ = std::move(t.reason);
        body_ = std::move(t.received);
    } else if (code == CURLE_OK) {
        result_ = WebResult::ProtocolError;
        error_ = "Answer without an HTTP status";
    } else {
        result_ = isProtocolFailure(code) ? WebResult::ProtocolError : WebResult::ConnectionError;
        status_ = status;
        reason_ = std::move(t.reason);
        error_ = curlError();
    }
    releaseTransfer();
}

// ---- WebRequests ----

WebRequests::WebRequests() : impl_(std::make_shared<Impl>()) {}

WebRequests::~WebRequests() {
    detail::abortAll(impl_->active);
    if (impl_->multi) lib().multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
}

std::shared_ptr<WebRequest> WebRequests::start(std::string url, WebMethod method, std::string body,
                                               WebRequest::Callback onDone,
                                               const Headers& headers) {
    auto request = std::make_shared<WebRequest>(WebRequest::Key{}, std::move(url), method,
                                                std::move(body), std::move(onDone));
    auto transfer = std::make_unique<WebRequest::Transfer>();
    transfer->owner = impl_;
    transfer->id = impl_->nextId++;
    impl_->active.emplace(transfer->id, request);
    WebRequest::Transfer& t = *transfer;
    request->transfer_ = std::move(transfer);

    auto failStart = [&](std::string why) {
        t.startError = std::move(why);
        impl_->startFailures.push_back(t.id);
        return request;
    };

    const std::string& address = request->url();
    if (auto why = detail::startRefusal(address, headers)) return failStart(std::move(*why));
    const bool https = detail::startsWithNoCase(address, "https://");
    if (!impl_->ready()) return failStart("Web requests are not available");
    t.easy = lib().easy_init();
    if (!t.easy) return failStart("Could not create a transfer");

    CURL* e = t.easy;
    t.headers = lib().slist_append(nullptr, "Expect:");  // no 100-continue round trip
    for (const auto& [name, value] : headers)
        t.headers = lib().slist_append(t.headers, (name + ": " + value).c_str());
    const auto privateId = reinterpret_cast<char*>(static_cast<std::uintptr_t>(t.id));
    bool ok = lib().easy_setopt(e, CURLOPT_URL, address.c_str()) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_PRIVATE, privateId) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
              // A secure request never follows a redirect to plain http.
              lib().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https") ==
                  CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_MAXREDIRS, 10L) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::onBody) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_WRITEDATA, &t) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequest::onHeader) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_HEADERDATA, &t) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(WebRequest::kMaxBodyBytes)) == CURLE_OK &&
              lib().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers) == CURLE_OK;
    if (ok && impl_->timeout.count() > 0)
        ok = lib().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(impl_->timeout.count())) ==
             CURLE_OK;
    if (ok && !impl_->caFile.empty())
        ok = lib().easy_setopt(e, CURLOPT_CAINFO, impl_->caFile.c_str()) == CURLE_OK;
    if (ok && method == WebMethod::Post) {
        // The body lives in the request, which outlives the transfer.
        const std::string& form = request->postBody();
        ok = lib().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(form.size())) == CURLE_OK &&
             lib().easy_setopt(e, CURLOPT_POSTFIELDS, form.c_str()) == CURLE_OK;
    }
    if (!ok) return failStart("Could not set up the transfer");
    if (lib().multi_add_handle(impl_->multi, e) != CURLM_OK)
        return failStart("Could not start the transfer");
    t.added = true;
    return request;
}

void WebRequests::poll() {
    Impl& impl = *impl_;
    if (impl.polling) return;  // a callback polled again: the outer poll goes on
    impl.polling = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{impl.polling};

    // Without a multi handle (nothing reached libcurl yet, or it is missing) only the
    // requests that failed to start have anything to report.
    int running = 0;
    if (impl.multi) lib().multi_perform(impl.multi, &running);

    // Collected before any callback runs, by id: a callback may destroy or start requests,
    // and a handle address may be reused, an id never is.
    std::vector<std::pair<std::uint64_t, int>> finished;
    for (std::uint64_t id : std::exchange(impl.startFailures, {}))
        finished.emplace_back(id, CURLE_OK);
    int left = 0;
    while (CURLMsg* msg = impl.multi ? lib().multi_info_read(impl.multi, &left) : nullptr) {
        if (msg->msg != CURLMSG_DONE) continue;
        char* privateId = nullptr;
        lib().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &privateId);
        finished.emplace_back(
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(privateId)),
            msg->data.result);
    }

    for (const auto& [id, code] : finished) {
        auto it = impl.active.find(id);
        if (it == impl.active.end()) continue;  // aborted or released meanwhile
        std::shared_ptr<WebRequest> request = it->second.lock();
        if (!request || request->result_ != WebResult::InProgress) continue;
        request->finish(code);
        WebRequest::Callback callback = std::move(request->onDone_);
        request->onDone_ = nullptr;
        detail::runCallback(*request, std::move(callback));
    }
}

std::size_t WebRequests::pending() const {
    return impl_->active.size();
}

void WebRequests::waitForActivity(std::chrono::milliseconds atMost) {
    if (!impl_->multi || !impl_->startFailures.empty()) return;
    lib().multi_poll(impl_->multi, nullptr, 0, static_cast<int>(atMost.count()), nullptr);
}

void WebRequests::setTimeout(std::chrono::milliseconds timeout) {
    impl_->timeout = timeout;
}

void WebRequests::setCaFile(std::filesystem::path file) {
    impl_->caFile = file.string();
}

}  // namespace engine::net
