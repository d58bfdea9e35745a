/*
 * Judges guesses for one level and keeps its score, found words, slider and open cells. submit()
 * asks the level's own word judge first and then looks the word up in the target and rare lists,
 * which serve for positions and not for judging. Cells opened by a target word, a hint or the grid
 * itself pass through uncover(), which keeps the count of covered letters that won() relies on.
 */
#include "game/classic/ClassicLevel.h"

#include <algorithm>
#include <utility>

namespace game::classic {
namespace {

std::vector<std::string> targetWords(const std::vector<ClassicLevelData::Target>& targets) {
    std::vector<std::string> words;
    words.reserve(targets.size());
    for (const auto& t : targets) words.push_back(t.word);
    return words;
}

}  // namespace

int ClassicPoints::of(WordKind kind) const {
    switch (kind) {
        case WordKind::Target:
            return target;
        case WordKind::Rare:
            return rare;
        case WordKind::Bonus:
            break;
    }
    return bonus;
}

// data_ is declared first and so is built first; the other members must read it and not the
// moved-from parameter. covered_ starts as the number of true entries in coveredCells.
ClassicLevel::ClassicLevel(ClassicLevelData data)
    : data_(std::move(data)),
      judge_(data_.words),
      targets_(targetWords(data_.targets)),
      rares_(data_.rareWords),
      targetFound_(data_.targets.size(), false),
      open_(data_.coveredCells.size(), false),
      covered_(static_cast<std::size_t>(
          std::count(data_.coveredCells.begin(), data_.coveredCells.end(), true))) {}

Verdict ClassicLevel::submit(std::string_view guess) {
    Verdict v;
    switch (judge_.judge(guess)) {
        case WordJudge::Outcome::Invalid:
            v.kind = Verdict::Kind::Invalid;
            return v;
        case WordJudge::Outcome::AlreadyFound:
            v.kind = Verdict::Kind::AlreadyFound;
            return v;
        case WordJudge::Outcome::New:
            break;
    }
    // Nothing in the level's score, slider or lists has changed up to here, so a refused guess
    // leaves them as they were.
    judge_.accept(guess);
    v.word = judge_.indexOf(guess);
    WordKind kind = WordKind::Bonus;
    if ((v.target = targets_.indexOf(guess))) {
        kind = WordKind::Target;
        v.kind = Verdict::Kind::Target;
        // Just the first entry of a word listed twice is marked, so uncoverNext() still visits the
        // cells of the second.
        targetFound_[*v.target] = true;
        for (int cell : data_.targets[*v.target].cells) {
            if (cell < 0 || static_cast<std::size_t>(cell) >= open_.size()) continue;
            v.uncovered.push_back(cell);
            uncover(cell);
        }
    } else if ((v.rare = rares_.indexOf(guess))) {
        kind = WordKind::Rare;
        v.kind = Verdict::Kind::Rare;
    } else {
        v.kind = Verdict::Kind::Bonus;
    }
    v.points = data_.points.of(kind);
    score_ += v.points;
    counts_[static_cast<int>(kind)] += 1;
    found_.push_back({std::string(guess), kind, v.points});
    slider_ += 1;
    v.slider = slider_;
    v.sliderFull = slider_ >= kSliderSteps;
    // Stays false when this word's cells were the last covered ones while other targets remain;
    // won() reports that case.
    v.wins = kind == WordKind::Target && allTargetsFound();
    return v;
}

std::optional<int> ClassicLevel::uncoverNext() {
    for (std::size_t t = 0; t < data_.targets.size(); ++t) {
        if (targetFound_[t]) continue;
        for (int cell : data_.targets[t].cells) {
            if (cell < 0 || static_cast<std::size_t>(cell) >= open_.size()) continue;
            if (open_[static_cast<std::size_t>(cell)]) continue;
            uncover(cell);
            return cell;
        }
    }
    return std::nullopt;
}

void ClassicLevel::uncover(int cell) {
    const auto i = static_cast<std::size_t>(cell);
    // A cell shared by two words must lower covered_ once; without this test the unsigned count
    // could wrap below 0.
    if (open_[i]) return;
    open_[i] = true;
    if (data_.coveredCells[i]) covered_ -= 1;
}

void ClassicLevel::noteUncovered(int cell) {
    if (cell >= 0 && static_cast<std::size_t>(cell) < open_.size()) uncover(cell);
}

int ClassicLevel::count(WordKind kind) const {
    return counts_[static_cast<int>(kind)];
}

float ClassicLevel::sliderFill() const {
    // The count goes past five until emptySlider() is called, so the fill is capped: 2 words give
    // 0.4, 7 give 1.
    if (slider_ >= kSliderSteps) return 1.0f;
    return static_cast<float>(slider_) / static_cast<float>(kSliderSteps);
}

bool ClassicLevel::isUncovered(int cell) const {
    return cell >= 0 && static_cast<std::size_t>(cell) < open_.size() &&
           open_[static_cast<std::size_t>(cell)];
}

bool ClassicLevel::allTargetsFound() const {
    // Accepted target words against the length of the target list, so a word listed twice
    // as a target (found only once) leaves the level to be won by uncovering the grid.
    return static_cast<std::size_t>(count(WordKind::Target)) >= data_.targets.size() &&
           !data_.targets.empty();
}

int hintsAtLevelStart(int level, int carried) {
    if (level == 1) return 1;
    if (carried == 0 || carried == 1) return carried + 1;
    return carried;
}

}  // namespace game::classic
