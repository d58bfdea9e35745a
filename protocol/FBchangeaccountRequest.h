#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/fbchangeaccount" (the account change).
struct FBchangeaccountRequest {
    std::optional<std::string> result;
    std::optional<std::string> playername;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<FBchangeaccountRequest> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const FBchangeaccountRequest&) const = default;

    template <class V>
    void fields(V& v) {
        v("result", result);
        v("playername", playername);
    }
};

}  // namespace protocol
