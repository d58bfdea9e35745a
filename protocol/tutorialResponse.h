#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"
#include "protocol/PathResponse.h"

namespace protocol {

// The answer of "/tutorial": an easy board with the words to trace and their paths.
struct tutorialResponse {
    std::vector<std::string> boardletters;
    std::vector<std::string> words;
    std::vector<std::string> tutorialWords;
    std::vector<std::string> keywordpath;
    std::vector<PathResponse> tutorialPaths;
    // Words the board also accepts when traced (see JoinResponse::extrawords).
    std::optional<std::vector<std::string>> extrawords;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<tutorialResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above; fields holding no value are left out.
    std::string ToJSON() const;
    bool operator==(const tutorialResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("boardletters", boardletters);
        v("words", words);
        v("tutorialWords", tutorialWords);
        v("keywordpath", keywordpath);
        v("tutorialPaths", tutorialPaths);
        v("extrawords", extrawords);
    }
};

}  // namespace protocol
