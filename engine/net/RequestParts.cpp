/*
 * Settles what can be decided about a web request without touching its transfer: whether it may
 * start, how it is aborted and how its callback is run. The get and post calls all funnel into
 * start, which asks startRefusal before making a transfer. A finished request has its result set
 * first and then passes through runCallback, while an aborted one drops its callback unrun.
 */
#include "engine/net/RequestParts.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::net {

void WebRequest::abort() {
    if (result_ != WebResult::InProgress) return;
    // Set before the release, so a poll that already collected this request sees it is no longer
    // in progress and skips it.
    result_ = WebResult::Aborted;
    releaseTransfer();
    // The callback (and whatever it captured) goes now, not when the request object goes.
    Callback dropped = std::move(onDone_);
    onDone_ = nullptr;
}

namespace detail {

void abortAll(const std::map<std::uint64_t, std::weak_ptr<WebRequest>>& active) {
    // Copied first: each abort removes its entry from `active`.
    std::vector<std::shared_ptr<WebRequest>> live;
    // The strong references also keep each request alive through the loop, since dropping one
    // callback may release the last owner of another request.
    for (const auto& [id, weak] : active)
        if (auto r = weak.lock()) live.push_back(std::move(r));
    for (auto& r : live) r->abort();
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool headerIsSafe(const std::string& name, const std::string& value) {
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c <= 32 || c >= 127 ||
            std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) !=
                std::string_view::npos)
            return false;
    // A line break would end the header line early, and a NUL would cut it short where start
    // passes it on as a C string. An empty value is accepted.
    for (char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

std::optional<std::string> startRefusal(std::string_view address,
                                        const WebRequests::Headers& headers) {
    if (!startsWithNoCase(address, "https://") && !startsWithNoCase(address, "http://"))
        return "Unsupported address: only http and https are used";
    for (const auto& [name, value] : headers)
        if (!headerIsSafe(name, value)) return "Refused an unsafe request header";
    return std::nullopt;
}

void runCallback(WebRequest& request, WebRequest::Callback callback) {
    if (!callback) return;
    // An exception let through here would leave poll's loop and lose the callbacks of the requests
    // finished after this one.
    try {
        callback(request);
    } catch (const std::exception& ex) {
        log::error(std::string("Web request callback failed: ") + ex.what());
    } catch (...) {
        log::error("Web request callback failed");
    }
}

}  // namespace detail

const char* toString(WebResult result) {
    switch (result) {
        case WebResult::InProgress:
            return "InProgress";
        case WebResult::Success:
            return "Success";
        case WebResult::ConnectionError:
            return "ConnectionError";
        case WebResult::ProtocolError:
            return "ProtocolError";
        case WebResult::Aborted:
            return "Aborted";
    }
    return "?";
}

WebRequests& WebRequests::shared() {
    static WebRequests instance;
    return instance;
}

std::shared_ptr<WebRequest> WebRequests::get(std::string url, WebRequest::Callback onDone) {
    return start(std::move(url), WebMethod::Get, {}, std::move(onDone));
}

std::shared_ptr<WebRequest> WebRequests::get(std::string url, const Headers& headers,
                                             WebRequest::Callback onDone) {
    return start(std::move(url), WebMethod::Get, {}, std::move(onDone), headers);
}

std::shared_ptr<WebRequest> WebRequests::post(std::string url, const Form& form,
                                              WebRequest::Callback onDone) {
    return start(std::move(url), WebMethod::Post, form.encode(), std::move(onDone));
}

}  // namespace engine::net
