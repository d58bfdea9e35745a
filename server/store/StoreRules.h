#pragma once
// What both stores compute the same way outside their SQL: numbers and word lists as they
// are stored, merging a contest submission into a player's result, and the badges of a
// closed cycle. One copy, so SQLite and PostgreSQL give the same answers.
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

// A player's result as closing a cycle reads it.
struct CycleResult {
    std::string id;
    std::int64_t score = 0;
    std::int64_t wordCount = 0;
    std::optional<std::int64_t> keywordSeq;
};

// The result of a stored row: with `shownWords`, only the words among them count towards
// "every word found" (extra words count as found but not towards it).
inline CycleResult cycleResult(std::string id, std::int64_t score, std::int64_t wordCount,
                               std::optional<std::int64_t> keywordSeq, std::string_view words,
                               const std::unordered_set<std::string>* shownWords) {
    CycleResult r{std::move(id), score, wordCount, keywordSeq};
    if (shownWords != nullptr) {
        const auto found = splitWords(words);
        r.wordCount = std::count_if(found.begin(), found.end(), [&](const std::string& w) {
            return shownWords->count(w) != 0;
        });
    }
    return r;
}

// The badges of a cycle from its results in ranking order; boardRecord is left to the
// caller, who knows the board's record.
inline CycleSummary summarize(const std::vector<CycleResult>& results, std::size_t boardWordCount) {
    CycleSummary summary;
    summary.players = results.size();
    std::optional<std::int64_t> firstKeyword;
    for (const auto& r : results) {
        if (r.keywordSeq && (!firstKeyword || *r.keywordSeq < *firstKeyword)) {
            firstKeyword = r.keywordSeq;
            summary.hunter = r.id;
        }
        if (boardWordCount > 0 && r.wordCount >= static_cast<std::int64_t>(boardWordCount))
            summary.legends.push_back(r.id);
    }
    if (!results.empty() && results.front().score > 0) {
        summary.master = results.front().id;
        summary.winnerScore = results.front().score;
    }
    return summary;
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
