#include "engine/json/Parse.h"

#include <exception>
#include <utility>
#include <vector>

namespace engine::json {
namespace {

using Json = nlohmann::json;

// Keeps an error text printable and short: it may quote bytes of an untrusted body and ends up
// in a log line.
std::string printable(std::string_view text) {
    constexpr std::size_t kMaxLength = 200;
    std::string out;
    out.reserve(text.size() < kMaxLength ? text.size() : kMaxLength);
    for (const char c : text) {
        if (out.size() >= kMaxLength) break;
        const auto byte = static_cast<unsigned char>(c);
        out += (byte >= 0x20 && byte < 0x7f) ? c : '?';
    }
    return out;
}

// Builds the document from parser events without recursion. It refuses to open a container
// deeper than kMaxDepth, which stops the parse at once.
class DocumentBuilder {
  public:
    explicit DocumentBuilder(Json& root) : root_(root) {}

    const std::string& error() const { return error_; }

    bool null() { return put(nullptr) != nullptr; }
    bool boolean(bool value) { return put(value) != nullptr; }
    bool number_integer(Json::number_integer_t value) { return put(value) != nullptr; }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value) != nullptr; }
    bool number_float(Json::number_float_t value, const Json::string_t&) {
        return put(value) != nullptr;
    }
    bool string(Json::string_t& value) { return put(std::move(value)) != nullptr; }
    bool binary(Json::binary_t&) {
        error_ = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(Json::string_t& name) {
        // operator[] replaces the value of a repeated key: the last one wins.
        slot_ = &(*stack_.back())[std::move(name)];
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = printable(e.what());
        return false;
    }

  private:
    // Places a value where the document expects the next one and returns where it went.
    // Pointers stay valid: a container's parent is not touched while it is open.
    template <class V>
    Json* put(V&& value) {
        if (stack_.empty()) {
            root_ = Json(std::forward<V>(value));
            return &root_;
        }
        Json& top = *stack_.back();
        if (top.is_array()) {
            top.emplace_back(std::forward<V>(value));
            return &top.back();
        }
        *slot_ = Json(std::forward<V>(value));
        return slot_;
    }

    bool open(Json&& container) {
        if (stack_.size() >= kMaxDepth) {
            error_ = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        stack_.push_back(put(std::move(container)));
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Json*> stack_;
    Json* slot_ = nullptr;
    std::string error_;
};

}  // namespace

bool isBlank(std::string_view text) {
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

bool parseDocument(std::string_view text, nlohmann::json& out, std::string& error) {
    // The parser takes a NUL byte for the end of the text. A raw NUL is never valid JSON (not
    // even inside a string), so refuse it here rather than accept "123\0garbage".
    if (const auto at = text.find('\0'); at != std::string_view::npos) {
        error = "NUL byte at offset " + std::to_string(at);
        out = nullptr;
        return false;
    }
    Json document;
    DocumentBuilder builder(document);
    bool ok = false;
    try {
        // strict: anything after the value, other than whitespace, is an error.
        ok = Json::sax_parse(text.data(), text.data() + text.size(), &builder,
                             nlohmann::json::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/false);
    } catch (const std::exception& e) {
        ok = false;
        error = printable(e.what());
    }
    if (!ok) {
        if (!builder.error().empty()) error = builder.error();
        if (error.empty()) error = "parse failed";
        out = nullptr;
        return false;
    }
    out = std::move(document);
    return true;
}

}  // namespace engine::json
