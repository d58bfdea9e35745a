#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/coins": the coin balance the server holds (-1: no such player).
struct coinsResponse {
    int coins = 0;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<coinsResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const coinsResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("coins", coins);
    }
};

}  // namespace protocol
