#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/score_submit": the cycle phase when the result was taken.
struct ScoreSubmitResponse {
    int elapsedtime = 0;
    std::optional<std::string> state;
    // The player's score in the cycle after the submission; left out by servers that do not
    // send it.
    std::optional<int> score;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<ScoreSubmitResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const ScoreSubmitResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("elapsedtime", elapsedtime);
        v("state", state);
        v("score", score);
    }
};

}  // namespace protocol
