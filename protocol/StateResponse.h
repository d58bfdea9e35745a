#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/state": the phase of the running contest cycle and its times (ms).
struct StateResponse {
    int conquesttime = 0;
    int ranktime = 0;
    int scoretime = 0;
    int elapsedtime = 0;
    std::optional<std::string> state;
    int serverversion = 0;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<StateResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const StateResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("conquesttime", conquesttime);
        v("ranktime", ranktime);
        v("scoretime", scoretime);
        v("elapsedtime", elapsedtime);
        v("state", state);
        v("serverversion", serverversion);
    }
};

}  // namespace protocol
