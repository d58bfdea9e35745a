// The server's form decoder on arbitrary bodies, and the game's encoder against it: fields
// taken from the input (name and value alternating, split at NUL bytes) are encoded as the
// game posts them and must decode to exactly the same fields.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Form.h"
#include "fuzz/FuzzCheck.h"
#include "server/http/FormBody.h"
#include "server/http/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)server::http::FormBody::parse(bytes);

    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == '\0') {
            parts.emplace_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    }
    engine::net::Form form;
    std::set<std::string> names;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& name = parts[i];
        const std::string& value = parts[i + 1];
        // What the server accepts at all: named, unique, UTF-8 fields, at most its maximum.
        if (name.empty() || !names.insert(name).second) continue;
        if (!server::http::isValidUtf8(name) || !server::http::isValidUtf8(value)) continue;
        if (form.fields().size() >= server::http::kMaxFormFields) break;
        form.add(name, value);
    }
    const std::string body = form.encode();
    std::string problem;
    const auto decoded = server::http::FormBody::parse(body, &problem);
    FUZZ_CHECK(decoded.has_value());
    FUZZ_CHECK(decoded->fields() == form.fields());
    return 0;
}
