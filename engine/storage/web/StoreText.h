#pragma once
// The text a browser store is kept in: "LXKV1\n", then each entry as its type ('i' or 's'),
// "<length>:<key>" and "<length>:<value>", and "." at the end, so that an item cut short or
// changed by hand is told from a whole one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

struct StoreText {
    using Value = std::variant<std::int32_t, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    static std::string encode(const Entries& entries);
    // The entries, or nullopt for text that is not a whole store.
    static std::optional<Entries> decode(std::string_view text);
};

}  // namespace engine
