#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// A target word of a classic level and the grid cells of its letters (0-based ids as decimal text).
struct ClassicWord {
    std::optional<std::string> word;
    std::vector<std::string> indexes;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<ClassicWord> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const ClassicWord&) const = default;

    template <class V>
    void fields(V& v) {
        v("word", word);
        v("indexes", indexes);
    }
};

// One classic level: rack letters, grid letters in cell-id order ("-" for a cell of no word),
// every valid word, the target words with their cells, and the rare words.
struct JoinClassicGame {
    std::optional<std::string> classic_keyword;
    std::vector<std::string> classic_boardletters;
    std::vector<std::string> classic_words;
    std::vector<ClassicWord> classic_targetwords;
    std::vector<std::string> classic_rarewords;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<JoinClassicGame> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const JoinClassicGame&) const = default;

    template <class V>
    void fields(V& v) {
        v("classic_keyword", classic_keyword);
        v("classic_boardletters", classic_boardletters);
        v("classic_words", classic_words);
        v("classic_targetwords", classic_targetwords);
        v("classic_rarewords", classic_rarewords);
    }
};

// The answer of "/classic_join": the levels of one classic game and its rules; also the
// form in which a classic game is saved on the device.
struct JoinClassicResponse {
    std::optional<std::vector<JoinClassicGame>> classic_games;
    int classic_roundcount = 0;
    int classic_boardtime = 0;
    int classic_targetbonus = 0;
    int classic_wordbonus = 0;
    int classic_rarebonus = 0;
    int classic_timebonus = 0;
    int classic_gameendmincoins = 0;
    int classic_gameendmaxcoins = 0;
    std::optional<std::string> classic_result;
    // The player's new secret when this join created the player (see ProfileResponse).
    std::optional<std::string> secret;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<JoinClassicResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const JoinClassicResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("classic_games", classic_games);
        v("classic_roundcount", classic_roundcount);
        v("classic_boardtime", classic_boardtime);
        v("classic_targetbonus", classic_targetbonus);
        v("classic_wordbonus", classic_wordbonus);
        v("classic_rarebonus", classic_rarebonus);
        v("classic_timebonus", classic_timebonus);
        v("classic_gameendmincoins", classic_gameendmincoins);
        v("classic_gameendmaxcoins", classic_gameendmaxcoins);
        v("classic_result", classic_result);
        v("secret", secret);
    }
};

}  // namespace protocol
