#pragma once
// The classic game generator of the game server.
//
// A game is a run of levels. Each level has a rack of six letters (the letters of a basic
// six-letter word, the rack word, shuffled so that the rack itself spells no word), the list
// of every valid word of 3 to 6 letters that the rack's letters can form (each letter used
// at most as often as it is on the rack), and common target words (the rack word among
// them) laid into the 6 x 8 grid crossword-style: across or down, every word after the
// first crossing one already placed and sharing the crossed letter, and no two letters side
// by side unless they follow each other in one word. The rare words are the valid words of
// the rare sizes (never targets, since targets are common). Everything is upper case. One
// seed always gives the same game.
//
// Content rules:
// - a rack forms at least kMinRackWords words of sizes up to 50 and at least as many
//   common words as its level has targets;
// - the target count follows targetGoal (rising from kFirstGoal to kLastGoal over the
//   game), one more where the rack has common words to spare; of the layouts tried the one
//   with the most letter cells is kept, so grids fill up;
// - at most one rack word in five is an inflected form (-S, -ED, -ING) of a shorter word
//   (see words/Inflection.h): a game of n levels uses at most n / 5 of them.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/words/Dictionary.h"
#include "server/words/SeededRandom.h"

namespace server::classic {

inline constexpr int kRows = 6;
inline constexpr int kCols = 8;
inline constexpr int kCells = kRows * kCols;
inline constexpr int kRackSize = 6;
inline constexpr int kMinTargets = 3;  // fewer than this and the level cannot be made
inline constexpr int kFirstGoal = 4;
inline constexpr int kLastGoal = 8;
inline constexpr int kMaxTargets = kLastGoal + 1;
inline constexpr int kMinRackWords = 15;
inline constexpr int kRackWordMaxSize = 50;
inline constexpr int kMaxRounds = 100;

// The rules sent with a game. Negative values are taken as 0; the round count is kept
// within 1..kMaxRounds.
struct GameSettings {
    int roundCount = 10;
    int boardTime = 120;  // seconds per level
    int targetBonus = 10;
    int wordBonus = 10;
    int rareBonus = 20;
    int timeBonus = 1;  // points per second left at a win
    int gameEndMinCoins = 10;
    int gameEndMaxCoins = 30;
};

struct TargetWord {
    std::string word;
    std::vector<int> indexes;  // grid cell of each letter in order: row * kCols + column
};

struct Level {
    std::string keyword;                    // the six rack letters, shuffled
    std::vector<std::string> boardletters;  // kCells one-character strings, "-" for empty
    std::vector<std::string> words;         // every valid word, by length then A-Z
    std::vector<TargetWord> targetwords;    // in the order they were laid
    std::vector<std::string> rarewords;     // by length then A-Z
};

struct Game {
    std::vector<Level> levels;
    GameSettings settings;  // as used (after the limits above); roundCount = levels.size()
    std::int64_t maxScore = 0;
};

// The most points a level allows: every valid word at its class's points (target words at
// the target bonus, rare words at the rare bonus, the others at the word bonus) plus the
// full time bonus (boardTime * timeBonus).
std::int64_t levelMaxScore(const Level& level, const GameSettings& settings);
// The sum of levelMaxScore over the game's levels.
std::int64_t gameMaxScore(const Game& game);

// The settings with the limits applied.
GameSettings normalizedSettings(const GameSettings& settings);

// Number of targets aimed for in level `index` (0-based) of a game of `rounds` levels:
// from kFirstGoal in the first level up to kLastGoal in the last. A level has this many
// targets, or one more where its rack allows.
int targetGoal(int index, int rounds);

class ClassicGenerator {
  public:
    // Keeps a reference to the dictionary, which must outlive the generator. Prepares the
    // racks: the letters of every basic six-letter word that form at least kMinRackWords
    // words of sizes up to kRackWordMaxSize and at least kMinTargets common words.
    explicit ClassicGenerator(const words::Dictionary& dictionary);

    // A new game, the same for the same seed and settings. Logs one error line and returns
    // nothing when the dictionary offers no rack that can make a level.
    std::optional<Game> generate(std::uint64_t seed, const GameSettings& settings = {}) const;

    // Racks the generator can choose from (distinct letter sets).
    std::size_t rackCount() const { return racks_.size(); }

  private:
    struct Rack {
        std::string letters;                    // sorted
        std::vector<std::uint32_t> rackWords;   // the basic six-letter words of these letters
        std::vector<std::uint32_t> plainWords;  // those of them that are not inflected
        std::vector<std::uint32_t> formed;      // every word the letters form, by length, A-Z
        int commonCount = 0;                    // common words among them
    };

    // A rack for a level with `goal` targets, avoiding the racks in `used`; one with a rack
    // word that is not inflected unless `inflectedAllowed`.
    std::size_t pickRack(words::SeededRandom& rng, int goal, const std::vector<std::size_t>& used,
                         bool inflectedAllowed) const;

    // Dictionary indexes of the words of 3 to 6 letters formable from the rack, ascending.
    std::vector<std::uint32_t> formable(const std::string& letters) const;

    const words::Dictionary& dict_;
    std::vector<Rack> racks_;                // by falling commonCount, then letters
    std::vector<std::uint32_t> allRacks_;    // 0, 1, ... racks_.size() - 1
    std::vector<std::uint32_t> plainRacks_;  // the racks with a plain rack word, ascending
};

}  // namespace server::classic
