#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// One mode's games: "contest" or "classic"; `won` only where the mode has winners.
struct ModeStatistics {
    std::string mode;
    int played = 0;
    std::optional<int> won;
    int best = 0;
    int average = 0;  // whole points, rounded down

    static engine::json::Read<ModeStatistics> CreateFromJSON(std::string_view jsonString);
    std::string ToJSON() const;
    bool operator==(const ModeStatistics&) const = default;

    template <class V>
    void fields(V& v) {
        v("mode", mode);
        v("played", played);
        v("won", won);
        v("best", best);
        v("average", average);
    }
};

// The answer of "/statistics": what the player has played, as the server counts it.
struct StatisticsResponse {
    std::vector<ModeStatistics> modes;
    int wordsfound = 0;       // contest words found in all
    std::string longestword;  // empty: none yet
    std::string bestword;     // the word of most points
    int bestwordpoints = 0;
    std::vector<int> contestscores;  // the last contest scores, oldest first
    std::vector<int> classicscores;  // the last classic game totals, oldest first

    static engine::json::Read<StatisticsResponse> CreateFromJSON(std::string_view jsonString);
    std::string ToJSON() const;
    bool operator==(const StatisticsResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("modes", modes);
        v("wordsfound", wordsfound);
        v("longestword", longestword);
        v("bestword", bestword);
        v("bestwordpoints", bestwordpoints);
        v("contestscores", contestscores);
        v("classicscores", classicscores);
    }
};

}  // namespace protocol
