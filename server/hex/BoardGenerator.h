#pragma once
// The board generator of the contest, practice and tutorial games.
//
// A board is 19 letters drawn with the letter frequencies of English text (at most three
// of one letter, at most one of J, Q, X and Z together). Every dictionary word of 3 to 10
// letters that can be traced on it (found by walking the dictionary's trie along the board,
// so only prefixes that exist are followed) is one of two sets, kept apart:
//   words       the words a player is shown as hidden rows and expected to find: scowl
//               sizes up to the kind's shownMaxSize; "every word found" counts only these;
//   extrawords  the other valid words (up to size 70): accepted and scored like the shown
//               words when traced, counted as found, but never shown.
// The keyword is the longest shown word of sizes up to keywordMaxSize; among words of equal
// length the most common (smallest scowl size), then the first in alphabetical order. The
// keyword path is the trace of the keyword that comes first in the order of cell ids (see
// tracePath).
//
// Boards are drawn again with new letters until they meet the quality rule of their kind:
//   contest, solo  shown words up to size 50, at least 45 of them, keyword 7+ letters from
//                  sizes up to 35; of the first kContestChoices boards that qualify, the one
//                  with the most shown words is taken, which puts the median near 80
//   learner        basic words only (sizes up to 20), at least 20 words, keyword 5+ letters
//   tutorial       basic words only, at least 15 words, keyword 5+ letters, and tutorial
//                  words of 3, 4 and 5 letters
// A board that meets no rule after kMaxAttempts draws is replaced by the best one drawn
// (longest keyword, then most words), with meetsQuality false and one error line logged;
// with the scowl lists this does not happen, but the generator never fails. One seed always
// gives the same board.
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

inline constexpr int kMaxAttempts = 2000;
// The largest scowl size of the words a contest or solo board shows.
inline constexpr int kShownMaxSize = 50;
inline constexpr int kContestChoices = 3;

struct QualityRule {
    int shownMaxSize;    // largest scowl size of the shown words
    int keywordMaxSize;  // largest scowl size of the keyword
    int minWords;        // shown words on the board at least
    int minKeyword;      // letters of the keyword at least
    int choices;         // qualifying boards drawn, of which the one with most words is kept
};

QualityRule qualityRule(BoardKind kind);

struct Board {
    std::vector<std::string> boardletters;  // 19 one-letter strings, index = cell id - 1
    std::vector<std::string> words;         // shown words: longest first, then A-Z
    std::vector<std::string> extrawords;    // accepted, never shown: longest first, then A-Z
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

    // The board of a kind for given letters (19 upper-case letters): its shown and extra
    // words, keyword and keyword path (meetsQuality tells whether it meets the kind's rule).
    // Nothing when `letters` is not 19 letters A-Z.
    std::optional<Board> boardFromLetters(std::string_view letters, BoardKind kind) const;

    // Every dictionary word up to scowl size `maxSize`, 3 to 10 letters, traceable on the
    // 19 letters (upper case); longest first, then A-Z. Empty for a malformed board.
    std::vector<std::string> findWords(std::string_view letters, int maxSize) const;

  private:
    // Dictionary indexes of the traceable words, ascending.
    std::vector<std::uint32_t> findEntries(std::string_view letters, int maxSize) const;
    Board makeBoard(std::string_view letters, const std::vector<std::uint32_t>& entries,
                    const QualityRule& rule) const;
    // The board of drawn letters under a rule: every valid word traced, split by the rule.
    Board boardOfDraw(std::string_view letters, const QualityRule& rule) const;
    std::string drawLetters(words::SeededRandom& rng) const;

    const words::Dictionary& dict_;
};

}  // namespace server::hex
