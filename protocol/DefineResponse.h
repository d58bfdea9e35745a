#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/Read.h"

namespace protocol {

// One short sense of a word: its part of speech ("noun", "verb", ...), the base form it
// belongs to (lower case: "run" for RAN) and the definition.
struct WordSense {
    std::string pos;
    std::string lemma;
    std::string gloss;

    static engine::json::Read<WordSense> CreateFromJSON(std::string_view jsonString);
    std::string ToJSON() const;
    bool operator==(const WordSense&) const = default;

    template <class V>
    void fields(V& v) {
        v("pos", pos);
        v("lemma", lemma);
        v("gloss", gloss);
    }
};

// A word as asked (upper case) and up to three of its senses.
struct WordDefinition {
    std::string word;
    std::vector<WordSense> senses;

    static engine::json::Read<WordDefinition> CreateFromJSON(std::string_view jsonString);
    std::string ToJSON() const;
    bool operator==(const WordDefinition&) const = default;

    template <class V>
    void fields(V& v) {
        v("word", word);
        v("senses", senses);
    }
};

// The answer of "/define": the asked words that have a definition, in the order asked.
struct DefineResponse {
    std::vector<WordDefinition> definitions;

    // Reads a body; no record for an empty body, a failure for one that is not JSON or
    // holds a value of the wrong type (nothing is applied then).
    static engine::json::Read<DefineResponse> CreateFromJSON(std::string_view jsonString);
    // Compact JSON, fields in the order above.
    std::string ToJSON() const;
    bool operator==(const DefineResponse&) const = default;

    template <class V>
    void fields(V& v) {
        v("definitions", definitions);
    }
};

}  // namespace protocol
