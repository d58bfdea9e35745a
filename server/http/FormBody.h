#pragma once
// Reading of request bodies encoded as application/x-www-form-urlencoded in UTF-8, the way
// the game posts its forms: "name=value" pairs joined by "&", "+" for a space and "%XX" for
// any other byte. The server is strict where a browser would guess: a "%" without two hex
// digits, a field without a name, a repeated field and bytes that are not UTF-8 make the
// whole body unusable, so a request is either read exactly or refused.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server::http {

inline constexpr std::size_t kMaxFormFields = 64;

class FormBody {
  public:
    using Field = std::pair<std::string, std::string>;

    // Decodes a body; on failure returns nothing and sets `error` (when given) to the reason.
    static std::optional<FormBody> parse(std::string_view body, std::string* error = nullptr);

    // The value of a field, or nullptr when the body has none of that name.
    const std::string* get(std::string_view name) const;
    const std::vector<Field>& fields() const { return fields_; }

  private:
    std::vector<Field> fields_;
};

}  // namespace server::http
