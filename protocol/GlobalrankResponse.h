#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"
#include "protocol/PlayerRankResponse.h"

namespace protocol {

// The answer of "/globalrank": points over all contests and the player's place.
struct GlobalrankResponse {
    int playerrank = 0;
    int playerpoints = 0;
    std::vector<PlayerRankResponse> score;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<GlobalrankResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const GlobalrankResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("playerrank", playerrank);
        v("playerpoints", playerpoints);
        v("score", score);
    }
};

}  // namespace protocol
