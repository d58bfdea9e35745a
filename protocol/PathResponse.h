#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// One path to trace on the board: cell ids as decimal text.
struct PathResponse {
    std::vector<std::string> path;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<PathResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const PathResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("path", path);
    }
};

}  // namespace protocol
