#pragma once
// The rules of one classic level as plain data, with no scene behind it: judging a guess
// into its verdict and points, which grid cells a target word, a hint or a full slider
// uncovers, the letter slider's count and the win condition. The level scripts apply the
// verdicts as sounds, banners, tweens and reveals; the board modes follow the same shape
// around their own WordJudge.
//
//   classic::ClassicLevel level(data);
//   classic::Verdict v = level.submit("CAT");
//   if (v.kind == classic::Verdict::Kind::Target) open(v.uncovered);   // the target's cells
//   if (v.sliderFull) later(0.7, [&] { open(level.uncoverNext()); });
//   if (level.won()) ...
//
// Judging order: a word outside the word list is Invalid; a word found before is
// AlreadyFound; otherwise it is a Target when the target list has it, else Rare when the rare
// list has it, else Bonus. Only accepted words (Target, Rare, Bonus) score and fill the
// slider; the slider counts every accepted word since it was last emptied, and from the
// fifth on each word asks for one more cell. The level is won when every target word is
// found or no hidden letter cell is left covered.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/classic/WordJudge.h"

namespace game::classic {

enum class WordKind { Target, Rare, Bonus };

struct ClassicPoints {
    int target = 10;
    int rare = 20;
    int bonus = 10;
    int of(WordKind kind) const;
};

struct ClassicLevelData {
    struct Target {
        std::string word;
        std::vector<int> cells;  // grid cell ids, in the word's letter order
    };
    // Every word that counts, targets and rare words included.
    std::vector<std::string> words;
    std::vector<Target> targets;
    std::vector<std::string> rareWords;
    // One entry per grid cell: true where a letter lies covered when the level starts.
    std::vector<bool> coveredCells;
    ClassicPoints points;
};

struct Verdict {
    enum class Kind { Invalid, AlreadyFound, Target, Rare, Bonus };
    Kind kind = Kind::Invalid;
    int points = 0;
    // Positions of the word in the level's lists (first entries), when it is accepted.
    std::optional<std::size_t> word, target, rare;
    // The grid cells a target word uncovers (all its cells inside the grid).
    std::vector<int> uncovered;
    // The slider's count after this word, and whether the word filled it.
    int slider = 0;
    bool sliderFull = false;
    // This word found the last target word.
    bool wins = false;

    bool accepted() const { return kind != Kind::Invalid && kind != Kind::AlreadyFound; }
};

struct FoundWord {
    std::string word;
    WordKind kind;
    int points;
};

class ClassicLevel {
  public:
    // Accepted words that fill the slider.
    static constexpr int kSliderSteps = 5;

    ClassicLevel() = default;
    explicit ClassicLevel(ClassicLevelData data);

    // Judges the guess and applies it: an accepted word is found from now on, scores, counts,
    // uncovers a target's cells and moves the slider.
    Verdict submit(std::string_view guess);

    // Uncovers the first covered cell of the first unfound target word that has one (the
    // cell a hint or a full slider opens) and returns it; nothing when every such cell is
    // open.
    std::optional<int> uncoverNext();

    // Points of the words found in this level.
    int score() const { return score_; }
    // Accepted words of a kind.
    int count(WordKind kind) const;
    // The words found, in the order found.
    const std::vector<FoundWord>& found() const { return found_; }

    // Accepted words since the slider was last emptied, and the fill it shows (a fifth per
    // word, full from the fifth word on).
    int sliderCount() const { return slider_; }
    float sliderFill() const;
    void emptySlider() { slider_ = 0; }

    // Records a cell that was opened outside these rules (the grid revealed it directly);
    // cells outside the grid are ignored.
    void noteUncovered(int cell);
    bool isUncovered(int cell) const;
    // Letter cells still covered.
    std::size_t coveredCount() const { return covered_; }
    bool allUncovered() const { return covered_ == 0; }
    bool allTargetsFound() const;
    bool won() const { return allUncovered() || allTargetsFound(); }

  private:
    void uncover(int cell);

    ClassicLevelData data_;
    WordJudge judge_;
    WordJudge targets_, rares_;
    std::vector<bool> targetFound_;
    std::vector<bool> open_;
    std::size_t covered_ = 0;
    std::vector<FoundWord> found_;
    int score_ = 0;
    int counts_[3] = {0, 0, 0};
    int slider_ = 0;
};

// The hints of the timed level when level `level` (1 for the first) starts with `carried`
// hints left from the level before: 1 on the first level; later a count of 0 or 1 grows by
// one and a larger count stays.
int hintsAtLevelStart(int level, int carried);

}  // namespace game::classic
