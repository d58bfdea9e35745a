#pragma once
// HTML forms as application/x-www-form-urlencoded text in UTF-8, following the WHATWG URL
// standard: ASCII letters, digits and "*-._" stay as they are, a space becomes "+", and every
// other byte becomes "%XX" with upper-case hex. Text is encoded byte for byte: line breaks
// are not rewritten and names and values may hold any bytes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::net {

using FormField = std::pair<std::string, std::string>;

// An ordered list of text fields; fields keep their insertion order and names may repeat.
class Form {
  public:
    Form() = default;
    Form(std::initializer_list<FormField> fields) : fields_(fields) {}

    Form& add(std::string_view name, std::string_view value) {
        fields_.emplace_back(std::string(name), std::string(value));
        return *this;
    }

    const std::vector<FormField>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }

    // The request body: "name=value" pairs joined by "&".
    std::string encode() const;

  private:
    std::vector<FormField> fields_;
};

// Escapes one name or value.
std::string formEscape(std::string_view text);
std::string formEncode(const std::vector<FormField>& fields);

// Reads an urlencoded body back into its fields (the receiving side's rules: "+" is a
// space, "%XX" a byte, a "%" without two hex digits stays as it is, empty pieces between
// "&" are skipped, and bytes that are not valid UTF-8 become U+FFFD).
std::vector<FormField> formDecode(std::string_view body);

}  // namespace engine::net
