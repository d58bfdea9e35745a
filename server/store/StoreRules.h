#pragma once
// What both stores compute the same way outside their SQL: numbers and word lists as they
// are stored, merging a contest submission into a player's result, and the words that count
// towards finding every word of a board. One copy, so SQLite and PostgreSQL give the same answers.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "server/store/GameStore.h"

namespace server::store::rules {

inline std::optional<std::int64_t> parseInt(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

inline int clampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, 0, INT32_MAX));
}

// The words of a result, stored joined by commas.
inline std::vector<std::string> splitWords(std::string_view joined) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < joined.size()) {
        std::size_t comma = joined.find(',', start);
        if (comma == std::string_view::npos) comma = joined.size();
        if (comma > start) out.emplace_back(joined.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

// A player's result in a cycle after adding a submission's words to it.
struct MergedWords {
    std::string joined;  // every word, in the order found
    ContestEntry entry;
    bool foundKeyword = false;  // this submission added the keyword
};

// Adds the words `joined` does not hold yet (empty words and words with a comma are
// skipped), each with its points (never below 0), to a result of `score`.
inline MergedWords mergeWords(std::string joined, std::int64_t score,
                              const std::vector<ScoredWord>& words, std::string_view keyword) {
    MergedWords out;
    const auto previous = splitWords(joined);
    std::unordered_set<std::string> known(previous.begin(), previous.end());
    for (const auto& w : words) {
        if (w.word.empty() || w.word.find(',') != std::string::npos) continue;
        if (!known.insert(w.word).second) continue;
        if (!joined.empty()) joined += ',';
        joined += w.word;
        score += std::max(0, w.points);
        ++out.entry.added;
        if (!keyword.empty() && w.word == keyword) out.foundKeyword = true;
    }
    out.joined = std::move(joined);
    out.entry.score = score;
    out.entry.wordCount = known.size();
    return out;
}

// How many of a result's words count towards "every word found": with `shownWords`, only
// the words among them (extra words count as found but not towards it); else `wordCount`.
inline std::int64_t wordsTowardsAll(std::string_view words, std::int64_t wordCount,
                                    const std::unordered_set<std::string>* shownWords) {
    if (shownWords == nullptr) return wordCount;
    const auto found = splitWords(words);
    return std::count_if(found.begin(), found.end(),
                         [&](const std::string& w) { return shownWords->count(w) != 0; });
}

// A player id the rankings show: "p" and 32 hex digits from `random`.
template <class Random>
std::string publicIdFrom(Random& random) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "p";
    for (int part = 0; part < 2; ++part) {
        std::uint64_t bits = random();
        for (int i = 0; i < 16; ++i, bits >>= 4) id += kHex[bits & 0xF];
    }
    return id;
}

}  // namespace server::store::rules
