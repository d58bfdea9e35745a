// Web requests in the browser, on emscripten's fetch. The browser runs each transfer and
// reports its end from its own event loop; the report is only noted there, and the request's
// callback runs in WebRequests::poll(), at the frame's request phase, as on the desktop.
//
// Every HTTP status is an answer (emscripten reports 4xx and 5xx as errors; here they are
// Success with their status and body). Status 0 means no answer: a connection error. An
// answer over the 16 MiB limit is a connection error. The page and the game's server share
// one origin, so no cross-origin rules apply to the game's own requests.
#include <emscripten/fetch.h>

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/RequestParts.h"
#include "engine/net/WebRequests.h"
#include "engine/net/web/BlockingRequests.h"

// clang-format off
// Sends a request and waits for its answer. The status (0: no answer), its text and the body
// (malloc'd, with its length) are written through the pointers; an answer over `limit` bytes
// keeps no body and reports its length only.
EM_JS(void, lexi_xhr_blocking, (const char* method, const char* url, const char* const* headers, const char* body, int bodyLength, int limit, int* status, char** statusText, char** data, int* length), {
    const put = (text) => {
        const size = lengthBytesUTF8(text) + 1;
        const out = _malloc(size);
        stringToUTF8(text, out, size);
        return out;
    };
    HEAP32[status >> 2] = 0;
    HEAP32[statusText >> 2] = 0;
    HEAP32[data >> 2] = 0;
    HEAP32[length >> 2] = 0;
    try {
        const xhr = new XMLHttpRequest();
        xhr.open(UTF8ToString(method), UTF8ToString(url), false);
        // Bytes as received: each character of the text is one byte.
        xhr.overrideMimeType("text/plain; charset=x-user-defined");
        for (let i = 0; HEAP32[(headers >> 2) + i]; i += 2)
            xhr.setRequestHeader(UTF8ToString(HEAP32[(headers >> 2) + i]), UTF8ToString(HEAP32[(headers >> 2) + i + 1]));
        xhr.send(bodyLength > 0 ? HEAPU8.slice(body, body + bodyLength) : null);
        const text = xhr.responseText || "";
        HEAP32[status >> 2] = xhr.status;
        HEAP32[statusText >> 2] = put(xhr.statusText || "");
        HEAP32[length >> 2] = text.length;
        if (text.length > limit) return;
        const out = _malloc(text.length + 1);
        for (let i = 0; i < text.length; ++i) HEAPU8[out + i] = text.charCodeAt(i) & 255;
        HEAP32[data >> 2] = out;
    } catch (e) {
        HEAP32[status >> 2] = 0;
    }
});
// clang-format on

namespace engine::net {

namespace {
bool& blocking() {
    static bool on = false;
    return on;
}
}  // namespace

void setBlockingRequests(bool on) {
    blocking() = on;
}

struct WebRequest::Transfer {
    std::weak_ptr<WebRequests::Impl> owner;
    std::uint64_t id = 0;
    emscripten_fetch_t* fetch = nullptr;
    std::string startError;
    // The request's headers as fetch wants them: name, value, ..., null.
    std::vector<std::string> headerText;
    std::vector<const char*> headerList;
    // A blocking request's answer (fetch stays null).
    bool answered = false;
    long status = 0;
    std::string statusText, body;
};

struct WebRequests::Impl {
    std::uint64_t nextId = 1;
    std::map<std::uint64_t, std::weak_ptr<WebRequest>> active;
    // Transfers that ended (or never started), in the order they ended.
    std::vector<std::uint64_t> ended;
    std::chrono::milliseconds timeout{0};
    bool polling = false;
};

namespace {

// The fetch's userData is the transfer id, never a pointer: a report may arrive for a
// request that is gone.
std::uint64_t idOf(emscripten_fetch_t* fetch) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(fetch->userData));
}

WebRequests::Impl*& liveImpl() {
    static WebRequests::Impl* impl = nullptr;
    return impl;
}

void onFetchEnded(emscripten_fetch_t* fetch) {
    if (WebRequests::Impl* impl = liveImpl()) impl->ended.push_back(idOf(fetch));
}

}  // namespace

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
    if (auto owner = t->owner.lock()) owner->active.erase(t->id);
    // Closing a running fetch cancels it; its report then never comes.
    if (t->fetch) emscripten_fetch_close(t->fetch);
}

void WebRequest::finish(int) {
    Transfer& t = *transfer_;
    const emscripten_fetch_t* f = t.fetch;
    if (!t.startError.empty()) {
        result_ = WebResult::ConnectionError;
        error_ = t.startError;
    } else if (t.answered) {
        if (t.status == 0) {
            result_ = WebResult::ConnectionError;
            error_ = "No answer from the server";
        } else if (t.body.size() > kMaxBodyBytes) {
            result_ = WebResult::ConnectionError;
            status_ = t.status;
            error_ = "Answer larger than 16 MiB; cut off";
        } else {
            result_ = WebResult::Success;
            status_ = t.status;
            reason_ = std::move(t.statusText);
            body_ = std::move(t.body);
        }
    } else if (!f || f->status == 0) {
        result_ = WebResult::ConnectionError;
        error_ = "No answer from the server";
    } else if (f->numBytes > kMaxBodyBytes) {
        result_ = WebResult::ConnectionError;
        status_ = f->status;
        error_ = "Answer larger than 16 MiB; cut off";
    } else {
        result_ = WebResult::Success;
        status_ = f->status;
        reason_ = f->statusText;
        if (f->data && f->numBytes > 0)
            body_.assign(f->data, static_cast<std::size_t>(f->numBytes));
    }
    releaseTransfer();
}

WebRequests::WebRequests() : impl_(std::make_shared<Impl>()) {
    liveImpl() = impl_.get();
}

WebRequests::~WebRequests() {
    detail::abortAll(impl_->active);
    if (liveImpl() == impl_.get()) liveImpl() = nullptr;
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
        impl_->ended.push_back(t.id);
        return request;
    };
    const std::string& address = request->url();
    if (auto why = detail::startRefusal(address, headers)) return failStart(std::move(*why));
    for (const auto& [name, value] : headers) {
        t.headerText.push_back(name);
        t.headerText.push_back(value);
    }
    if (method == WebMethod::Post) {
        t.headerText.push_back("Content-Type");
        t.headerText.push_back("application/x-www-form-urlencoded");
    }
    for (const std::string& s : t.headerText) t.headerList.push_back(s.c_str());
    t.headerList.push_back(nullptr);

    if (blocking()) {
        int status = 0, length = 0;
        char* statusText = nullptr;
        char* data = nullptr;
        const std::string& form = request->postBody();
        lexi_xhr_blocking(method == WebMethod::Post ? "POST" : "GET", address.c_str(),
                          t.headerList.data(), form.data(), static_cast<int>(form.size()),
                          static_cast<int>(WebRequest::kMaxBodyBytes), &status, &statusText, &data,
                          &length);
        t.answered = true;
        t.status = status;
        if (statusText) t.statusText = statusText;
        if (data) t.body.assign(data, static_cast<std::size_t>(length));
        // Over the limit: only its length is known, which is enough to refuse it.
        else if (static_cast<std::size_t>(length) > WebRequest::kMaxBodyBytes)
            t.body.resize(static_cast<std::size_t>(length));
        std::free(statusText);
        std::free(data);
        impl_->ended.push_back(t.id);
        return request;
    }

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, method == WebMethod::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = onFetchEnded;
    attr.onerror = onFetchEnded;
    attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(t.id));
    attr.requestHeaders = t.headerList.data();
    if (impl_->timeout.count() > 0)
        attr.timeoutMSecs = static_cast<unsigned long>(impl_->timeout.count());
    if (method == WebMethod::Post) {
        attr.requestData = request->postBody().data();
        attr.requestDataSize = request->postBody().size();
    }
    t.fetch = emscripten_fetch(&attr, address.c_str());
    if (!t.fetch) return failStart("Could not start the transfer");
    return request;
}

void WebRequests::poll() {
    Impl& impl = *impl_;
    if (impl.polling) return;
    impl.polling = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{impl.polling};

    for (std::uint64_t id : std::exchange(impl.ended, {})) {
        auto it = impl.active.find(id);
        if (it == impl.active.end()) continue;  // aborted or released meanwhile
        std::shared_ptr<WebRequest> request = it->second.lock();
        if (!request || request->result_ != WebResult::InProgress) continue;
        request->finish(0);
        WebRequest::Callback callback = std::move(request->onDone_);
        request->onDone_ = nullptr;
        detail::runCallback(*request, std::move(callback));
    }
}

std::size_t WebRequests::pending() const {
    return impl_->active.size();
}

// The browser never blocks the page: transfers advance between frames.
void WebRequests::waitForActivity(std::chrono::milliseconds) {}

void WebRequests::setTimeout(std::chrono::milliseconds timeout) {
    impl_->timeout = timeout;
}

// The browser checks certificates against its own authorities.
void WebRequests::setCaFile(std::filesystem::path) {}

}  // namespace engine::net
