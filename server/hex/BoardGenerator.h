#pragma once
// The board generator of the contest, practice and tutorial games.
//
// A board is 19 letters drawn with the letter frequencies of English text (at most three
// of one letter, at most one of J, Q, X and Z together). Its words are every dictionary
// word of 3 to 10 letters that can be traced on it (found by walking the dictionary's trie
// along the board, so only prefixes that exist are followed). Its keyword is the longest
// of them; among words of equal length the most common (smallest scowl size), then the
// first in alphabetical order. The keyword path is the trace of the keyword that comes
// first in the order of cell ids (see tracePath).
//
// Boards are drawn again with new letters until they meet the quality rule of their kind:
//   contest, solo  valid words (scowl sizes up to 70), at least 40 words, keyword 7+ letters
//   learner        basic words only (sizes up to 20), at least 20 words, keyword 5+ letters
//   tutorial       basic words only, at least 15 words, keyword 5+ letters, and tutorial
//                  words of 3, 4 and 5 letters
// A board that meets no rule after kMaxAttempts draws is replaced by the best one drawn
// (longest keyword, then most words), with meetsQuality false; the generator never fails.
// One seed always gives the same board.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/hex/HexBoard.h"
#include "server/words/Dictionary.h"
#include "server/words/SeededRandom.h"

namespace server::hex {

enum class BoardKind { Contest, Solo, Learner, Tutorial };

inline constexpr int kMaxAttempts = 400;

struct QualityRule {
    int maxSize;     // largest scowl size of the words and the keyword
    int minWords;    // words on the board at least
    int minKeyword;  // letters of the keyword at least
};

QualityRule qualityRule(BoardKind kind);

struct Board {
    std::vector<std::string> boardletters;  // 19 one-letter strings, index = cell id - 1
    std::vector<std::string> words;         // longest first, then A-Z
    std::string keyword;                    // empty when the board has no word
    std::vector<int> keywordpath;           // 1-based cell ids spelling the keyword
    bool meetsQuality = false;

    // The letters as one string of 19 characters.
    std::string letters() const;
};

struct TutorialBoard {
    Board board;
    std::vector<std::string> tutorialWords;       // two or three short words of the board
    std::vector<std::vector<int>> tutorialPaths;  // the trace of each, 1-based cell ids
};

class BoardGenerator {
  public:
    // Keeps a reference to the dictionary, which must outlive the generator. Generating
    // changes nothing in the generator, so several threads may generate at once.
    explicit BoardGenerator(const words::Dictionary& dictionary);

    Board generate(BoardKind kind, std::uint64_t seed) const;
    TutorialBoard generateTutorial(std::uint64_t seed) const;

    // The board for given letters (19 upper-case letters): its words up to scowl size
    // `maxSize`, keyword and keyword path. Nothing when `letters` is not 19 letters A-Z.
    std::optional<Board> boardFromLetters(std::string_view letters, int maxSize) const;

    // Every dictionary word up to scowl size `maxSize`, 3 to 10 letters, traceable on the
    // 19 letters (upper case); longest first, then A-Z. Empty for a malformed board.
    std::vector<std::string> findWords(std::string_view letters, int maxSize) const;

  private:
    // Dictionary indexes of the traceable words, ascending.
    std::vector<std::uint32_t> findEntries(std::string_view letters, int maxSize) const;
    Board makeBoard(std::string_view letters, const std::vector<std::uint32_t>& entries) const;
    std::string drawLetters(words::SeededRandom& rng) const;

    const words::Dictionary& dict_;
};

}  // namespace server::hex
