/*
 * Turns a form body into name/value pairs kept in body order, which lookups then scan by name. The
 * body is cut at "&" and "=" before any escape is decoded, so "%26" or "%3D" stays data inside a
 * field. The first bad field ends parsing and discards the pairs already read.
 */
#include "server/http/FormBody.h"

#include "server/http/Text.h"

namespace server::http {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool decode(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the input: "%4" has size 2, so 0 + 2 >= 2 refuses it,
            // while "%41" passes.
            if (i + 2 >= in.size()) return false;
            const int hi = hexValue(in[i + 1]);
            const int lo = hexValue(in[i + 2]);
            if (hi < 0 || lo < 0) return false;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return true;
}

bool fail(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
    return false;
}

}  // namespace

std::optional<FormBody> FormBody::parse(std::string_view body, std::string* error) {
    FormBody form;
    std::size_t start = 0;
    // An empty body passes once with an empty piece and yields a form without fields.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view piece = body.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;  // "a=1&&b=2", a trailing "&"

        const std::size_t eq = piece.find('=');
        // Without "=", the whole piece is the name and the value is empty; "a=b=c" gives "a" the
        // value "b=c".
        const std::string_view rawName = piece.substr(0, eq);
        const std::string_view rawValue =
            eq == std::string_view::npos ? std::string_view() : piece.substr(eq + 1);
        Field field;
        if (!decode(rawName, field.first) || !decode(rawValue, field.second)) {
            fail(error, "malformed percent escape");
            return std::nullopt;
        }
        if (field.first.empty()) {
            fail(error, "field without a name");
            return std::nullopt;
        }
        // Checked after decoding, since escapes can produce arbitrary bytes.
        if (!isValidUtf8(field.first) || !isValidUtf8(field.second)) {
            fail(error, "form is not valid UTF-8");
            return std::nullopt;
        }
        // Decoded names are compared, so "a=1&%61=2" counts as a repeat.
        if (form.get(field.first) != nullptr) {
            fail(error, "field is repeated");
            return std::nullopt;
        }
        if (form.fields_.size() == kMaxFormFields) {
            fail(error, "too many fields");
            return std::nullopt;
        }
        form.fields_.push_back(std::move(field));
    }
    return form;
}

// The pointer refers into this form's own storage, so it must not outlive the form.
const std::string* FormBody::get(std::string_view name) const {
    for (const auto& f : fields_)
        if (f.first == name) return &f.second;
    return nullptr;
}

}  // namespace server::http
