// The server's request parsing on arbitrary bytes: the HTTP/1.1 parser with the listener's
// limits, then the form body of whatever request it accepts. Nothing may crash, hang or read
// past the input; an accepted request never has a body over the limit.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "server/http/FormBody.h"
#include "server/http/GameServer.h"
#include "server/http/HttpListener.h"

namespace bhttp = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const server::http::HttpLimits limits;
    bhttp::request_parser<bhttp::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    parser.body_limit(server::http::kMaxBodyBytes);
    parser.eager(true);
    boost::beast::error_code ec;
    std::size_t used = 0;
    while (used < size && !ec && !parser.is_done()) {
        const std::size_t n = parser.put(boost::asio::buffer(data + used, size - used), ec);
        if (n == 0) break;
        used += n;
    }
    // The end of the connection after what was sent (the parser needs some bytes first).
    if (!ec && used > 0 && used == size && !parser.is_done() && parser.got_some())
        parser.put_eof(ec);
    if (ec || !parser.is_done()) return 0;
    const auto& body = parser.get().body();
    FUZZ_CHECK(body.size() <= server::http::kMaxBodyBytes);
    (void)server::http::FormBody::parse(body);
    return 0;
}
