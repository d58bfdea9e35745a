#pragma once
// What both web-request backends (libcurl on the desktop, fetch in the browser) share:
// aborting requests, address and header checks, and the delivery of a finished request to its
// callback. Each backend makes and ends a WebRequest itself (where its transfer's type is
// complete), and defines releaseTransfer, finish and the WebRequests that run the transfers.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/WebRequests.h"

namespace engine::net {

struct WebRequest::Key {
    explicit Key() = default;
};

namespace detail {

bool startsWithNoCase(std::string_view text, std::string_view prefix);
// A header whose name is a plain token and whose value holds no line break or NUL.
bool headerIsSafe(const std::string& name, const std::string& value);
// Why a request may not start, before any transfer is made: an address that is neither http
// nor https, or a header that is not safe. None when it may.
std::optional<std::string> startRefusal(std::string_view address,
                                        const WebRequests::Headers& headers);
// Runs the callback of a request that has its result, once: an exception from it is logged
// and goes no further.
void runCallback(WebRequest& request, WebRequest::Callback callback);
// Aborts every request still alive among `active` (which each abort leaves).
void abortAll(const std::map<std::uint64_t, std::weak_ptr<WebRequest>>& active);

}  // namespace detail
}  // namespace engine::net
