#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// One row of the classic leaderboard.
struct CLPlayerRankResponse {
    std::optional<std::string> _id;
    std::optional<std::string> playername;
    int clbestcscore = 0;
    std::optional<std::string> fbid;
    std::optional<std::string> mainaccount;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<CLPlayerRankResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const CLPlayerRankResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("_id", _id);
        v("playername", playername);
        v("clbestcscore", clbestcscore);
        v("fbid", fbid);
        v("mainaccount", mainaccount);
    }
};

}  // namespace protocol
