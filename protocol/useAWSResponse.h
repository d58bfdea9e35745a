#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/active_server": which server family the game should use.
struct useAWSResponse {
    int useaws = 0;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<useAWSResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const useAWSResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("useaws", useaws);
    }
};

}  // namespace protocol
