#pragma once
// A list of word patterns, for checking word lists against words that must not appear:
// one POSIX extended regular expression a line, matched against the whole word with case
// ignored; a line "!word" names a word that matches a pattern yet is fine (MISHIT under a
// pattern for SHIT); blank lines and lines starting with '#' are skipped.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server::words {

class WordPatterns {
  public:
    // Nothing, with the reason in `error` (when given), when a pattern is not a valid
    // expression.
    static std::optional<WordPatterns> parse(std::string_view text, std::string* error = nullptr);

    WordPatterns(WordPatterns&&) noexcept;
    WordPatterns& operator=(WordPatterns&&) noexcept;
    ~WordPatterns();

    // The first pattern the word (any case) matches, or nothing (also for an excepted word).
    std::optional<std::string> match(std::string_view word) const;

    std::size_t size() const { return patterns_.size(); }

  private:
    struct Compiled;
    WordPatterns();

    std::vector<std::string> patterns_;
    std::vector<std::string> exceptions_;  // lower case, sorted
    std::unique_ptr<Compiled> all_;        // every pattern in one expression
};

}  // namespace server::words
