#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// The answer of "/join", "/solo" and "/learner": the board in play and the cycle times (ms).
struct JoinResponse {
    int elapsedtime = 0;
    std::vector<std::string> boardletters;
    std::vector<std::string> words;
    std::vector<std::string> keywordpath;
    std::optional<std::string> state;
    int conquesttime = 0;
    int ranktime = 0;
    int scoretime = 0;
    int serverversion = 0;
    int bestscore = 0;
    std::optional<std::string> playername;
    // Words the board also accepts when traced, scored like `words` but never shown and not
    // needed to find every word. Left out by servers that send none; readers that do not
    // know the key ignore it.
    std::optional<std::vector<std::string>> extrawords;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<JoinResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const JoinResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("elapsedtime", elapsedtime);
        v("boardletters", boardletters);
        v("words", words);
        v("keywordpath", keywordpath);
        v("state", state);
        v("conquesttime", conquesttime);
        v("ranktime", ranktime);
        v("scoretime", scoretime);
        v("serverversion", serverversion);
        v("bestscore", bestscore);
        v("playername", playername);
        v("extrawords", extrawords);
    }
};

}  // namespace protocol
