#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/update_playername": the nickname now in force.
struct updateNameResponse {
    std::optional<std::string> playername;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<updateNameResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const updateNameResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("playername", playername);
    }
};

}  // namespace protocol
