#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/profile": the player's rank, points and badge counters.
struct ProfileResponse {
    int playerrank = 0;
    int points = 0;
    int huntercount = 0;
    int mastercount = 0;
    int legendcount = 0;
    int boardrecordcount = 0;
    std::optional<std::string> playername;
    // The player's new secret, sent once: by the exchange that gave the player one. Left out
    // otherwise; readers that do not know the key ignore it.
    std::optional<std::string> secret;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<ProfileResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const ProfileResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("playerrank", playerrank);
        v("points", points);
        v("huntercount", huntercount);
        v("mastercount", mastercount);
        v("legendcount", legendcount);
        v("boardrecordcount", boardrecordcount);
        v("playername", playername);
        v("secret", secret);
    }
};

}  // namespace protocol
