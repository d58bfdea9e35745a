#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"
#include "protocol/PlayerRankResponse.h"

namespace protocol {

// The answer of "/gamerank": the ranking of one contest cycle, best first.
struct GameRankResponse {
    std::vector<PlayerRankResponse> score;
    std::optional<std::string> state;
    int elapsedtime = 0;
    // Once play is over: the words the cycle's winner found that the asking player did not.
    // Left out while playing, for the winner, and when there are none; older readers ignore it.
    std::optional<std::vector<std::string>> missedwords;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<GameRankResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const GameRankResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("score", score);
        v("state", state);
        v("elapsedtime", elapsedtime);
        v("missedwords", missedwords);
    }
};

}  // namespace protocol
