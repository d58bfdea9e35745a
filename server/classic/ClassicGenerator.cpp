#include "server/classic/ClassicGenerator.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "server/words/Inflection.h"
#include "server/words/SeededRandom.h"

namespace server::classic {

namespace {

using words::SeededRandom;

// Layout attempts per rack, and racks tried per level before settling for the best layout.
constexpr int kLayoutTries = 12;
constexpr int kRackTries = 8;
// Racks are preferably chosen with this many common words beyond the level's goal, which
// makes the goal easy to reach.
constexpr int kSpareWords = 3;

enum Direction : std::uint8_t { kAcross = 1, kDown = 2 };

struct Placement {
    int row;
    int col;
    Direction dir;
};

// The 6 x 8 grid while words are laid into it.
class Crossword {
  public:
    Crossword() {
        letters_.fill('-');
        used_.fill(0);
    }

    // True when `word` may start at (row, col) in `dir`: inside the grid, the cells before
    // and after it empty, every letter either on an empty cell with empty cells on both
    // sides across the word's direction, or on an equal letter of a word of the other
    // direction (a crossing). Every word after the first must cross at least once.
    bool fits(std::string_view word, Placement p) const {
        const int len = static_cast<int>(word.size());
        const int dr = p.dir == kDown ? 1 : 0;
        const int dc = p.dir == kAcross ? 1 : 0;
        const int endRow = p.row + dr * (len - 1);
        const int endCol = p.col + dc * (len - 1);
        if (p.row < 0 || p.col < 0 || endRow >= kRows || endCol >= kCols) return false;
        if (filled(p.row - dr, p.col - dc) || filled(endRow + dr, endCol + dc)) return false;
        int crossings = 0;
        for (int i = 0; i < len; ++i) {
            const int r = p.row + dr * i;
            const int c = p.col + dc * i;
            const int cell = r * kCols + c;
            if (letters_[cell] != '-') {
                if (letters_[cell] != word[i] || (used_[cell] & p.dir) != 0) return false;
                ++crossings;
            } else if (filled(r - dc, c - dr) || filled(r + dc, c + dr)) {
                return false;
            }
        }
        if (crossings == len) return false;  // would add no cell of its own
        return placed_.empty() || crossings > 0;
    }

    void place(std::string_view word, Placement p) {
        const int dr = p.dir == kDown ? 1 : 0;
        const int dc = p.dir == kAcross ? 1 : 0;
        for (int i = 0; i < static_cast<int>(word.size()); ++i) {
            const int cell = (p.row + dr * i) * kCols + (p.col + dc * i);
            letters_[cell] = word[i];
            used_[cell] = static_cast<std::uint8_t>(used_[cell] | p.dir);
        }
        placed_.push_back({word, p});
    }

    // Every start that lets `word` cross a letter already in the grid.
    void crossingPlacements(std::string_view word, std::vector<Placement>& out) const {
        out.clear();
        const int len = static_cast<int>(word.size());
        for (int cell = 0; cell < kCells; ++cell) {
            const char letter = letters_[cell];
            if (letter == '-') continue;
            const int r = cell / kCols;
            const int c = cell % kCols;
            for (int i = 0; i < len; ++i) {
                if (word[i] != letter) continue;
                const Placement across{r, c - i, kAcross};
                if ((used_[cell] & kAcross) == 0 && fits(word, across)) out.push_back(across);
                const Placement down{r - i, c, kDown};
                if ((used_[cell] & kDown) == 0 && fits(word, down)) out.push_back(down);
            }
        }
    }

    std::size_t count() const { return placed_.size(); }

    // Grid cells holding a letter.
    int letterCells() const {
        return static_cast<int>(
            std::count_if(letters_.begin(), letters_.end(), [](char c) { return c != '-'; }));
    }

    // The laid words with the grid cells of their letters, in the order they were laid.
    std::vector<TargetWord> targets() const {
        std::vector<TargetWord> out;
        out.reserve(placed_.size());
        for (const Laid& laid : placed_) {
            const int step = laid.at.dir == kDown ? kCols : 1;
            TargetWord target{std::string(laid.word), {}};
            for (std::size_t i = 0; i < laid.word.size(); ++i) {
                target.indexes.push_back(laid.at.row * kCols + laid.at.col +
                                         step * static_cast<int>(i));
            }
            out.push_back(std::move(target));
        }
        return out;
    }

    std::vector<std::string> boardLetters() const {
        std::vector<std::string> out;
        out.reserve(kCells);
        for (char c : letters_) out.emplace_back(1, c);
        return out;
    }

  private:
    bool filled(int r, int c) const {
        return r >= 0 && c >= 0 && r < kRows && c < kCols && letters_[r * kCols + c] != '-';
    }

    struct Laid {
        std::string_view word;  // a word of the dictionary, which outlives the grid
        Placement at;
    };

    std::array<char, kCells> letters_;
    std::array<std::uint8_t, kCells> used_;  // directions of the words through each cell
    std::vector<Laid> placed_;
};

// Lays the rack word and then as many of `candidates` as fit, up to `goal` words.
Crossword layOut(const std::string& rackWord, std::vector<std::string_view> candidates, int goal,
                 bool longestFirst, SeededRandom& rng) {
    Crossword grid;
    if (rng.below(2) == 0) {
        grid.place(rackWord, {rng.range(0, kRows), rng.range(0, kCols - kRackSize + 1), kAcross});
    } else {
        grid.place(rackWord, {0, rng.range(0, kCols), kDown});
    }
    rng.shuffle(candidates);
    if (longestFirst) {
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    }
    std::vector<bool> done(candidates.size(), false);
    std::vector<Placement> options;
    bool progress = true;
    while (progress && static_cast<int>(grid.count()) < goal) {
        progress = false;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (done[i]) continue;
            grid.crossingPlacements(candidates[i], options);
            if (options.empty()) continue;
            grid.place(candidates[i], options[rng.index(options.size())]);
            done[i] = true;
            progress = true;
            if (static_cast<int>(grid.count()) >= goal) break;
        }
    }
    return grid;
}

int atLeastZero(int v) {
    return v < 0 ? 0 : v;
}

}  // namespace

GameSettings normalizedSettings(const GameSettings& s) {
    GameSettings out = s;
    out.roundCount = std::clamp(s.roundCount, 1, kMaxRounds);
    out.boardTime = atLeastZero(s.boardTime);
    out.targetBonus = atLeastZero(s.targetBonus);
    out.wordBonus = atLeastZero(s.wordBonus);
    out.rareBonus = atLeastZero(s.rareBonus);
    out.timeBonus = atLeastZero(s.timeBonus);
    out.gameEndMinCoins = atLeastZero(s.gameEndMinCoins);
    out.gameEndMaxCoins = std::max(out.gameEndMinCoins, atLeastZero(s.gameEndMaxCoins));
    return out;
}

int targetGoal(int index, int rounds) {
    if (rounds <= 1 || index <= 0) return kFirstGoal;
    if (index >= rounds - 1) return kLastGoal;
    return kFirstGoal + (kLastGoal - kFirstGoal) * index / (rounds - 1);
}

std::int64_t levelMaxScore(const Level& level, const GameSettings& settings) {
    std::int64_t total = static_cast<std::int64_t>(settings.boardTime) * settings.timeBonus;
    for (const std::string& w : level.words) {
        const bool target = std::any_of(level.targetwords.begin(), level.targetwords.end(),
                                        [&](const TargetWord& t) { return t.word == w; });
        const bool rare =
            std::find(level.rarewords.begin(), level.rarewords.end(), w) != level.rarewords.end();
        total += target ? settings.targetBonus : rare ? settings.rareBonus : settings.wordBonus;
    }
    return total;
}

std::int64_t gameMaxScore(const Game& game) {
    std::int64_t total = 0;
    for (const Level& level : game.levels) total += levelMaxScore(level, game.settings);
    return total;
}

ClassicGenerator::ClassicGenerator(const words::Dictionary& dictionary) : dict_(dictionary) {
    // Group the basic six-letter words by their sorted letters.
    std::vector<std::pair<std::string, std::uint32_t>> keyed;
    const auto& all = dict_.words();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].size() != kRackSize || !words::isBasicSize(dict_.sizeAt(i))) continue;
        std::string letters = all[i];
        std::sort(letters.begin(), letters.end());
        keyed.emplace_back(std::move(letters), static_cast<std::uint32_t>(i));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size();) {
        Rack rack;
        rack.letters = keyed[i].first;
        while (i < keyed.size() && keyed[i].first == rack.letters) {
            rack.rackWords.push_back(keyed[i].second);
            ++i;
        }
        for (std::uint32_t w : rack.rackWords) {
            if (!words::isInflected(dict_, all[w])) rack.plainWords.push_back(w);
        }
        rack.formed = formable(rack.letters);
        // Kept in the order of the level's word lists: by length, then A-Z.
        std::stable_sort(
            rack.formed.begin(), rack.formed.end(),
            [&](std::uint32_t a, std::uint32_t b) { return all[a].size() < all[b].size(); });
        int rackWordCount = 0;
        for (std::uint32_t w : rack.formed) {
            if (words::isCommonSize(dict_.sizeAt(w))) ++rack.commonCount;
            if (dict_.sizeAt(w) <= kRackWordMaxSize) ++rackWordCount;
        }
        if (rack.commonCount >= kMinTargets && rackWordCount >= kMinRackWords)
            racks_.push_back(std::move(rack));
    }
    std::stable_sort(racks_.begin(), racks_.end(),
                     [](const Rack& a, const Rack& b) { return a.commonCount > b.commonCount; });
}

std::vector<std::uint32_t> ClassicGenerator::formable(const std::string& letters) const {
    std::array<int, 26> counts{};
    for (char c : letters) {
        if (c >= 'A' && c <= 'Z') ++counts[c - 'A'];
    }
    std::vector<std::uint32_t> out;
    const words::WordTrie& trie = dict_.trie();
    // Depth-first over the trie, taking each rack letter at most as often as it is there.
    auto walk = [&](auto&& self, words::WordTrie::NodeId node, int depth) -> void {
        const std::uint32_t mask = trie.childMask(node);
        for (int letter = 0; letter < 26; ++letter) {
            if (counts[letter] == 0 || (mask & (1u << letter)) == 0) continue;
            const auto next = trie.child(node, letter);
            --counts[letter];
            const std::int32_t word = trie.word(next);
            if (word >= 0 && depth + 1 >= static_cast<int>(words::kMinWordLength)) {
                out.push_back(static_cast<std::uint32_t>(word));
            }
            if (depth + 1 < kRackSize) self(self, next, depth + 1);
            ++counts[letter];
        }
    };
    walk(walk, words::WordTrie::kRoot, 0);
    std::sort(out.begin(), out.end());
    return out;
}

std::size_t ClassicGenerator::pickRack(SeededRandom& rng, int goal,
                                       const std::vector<std::size_t>& used,
                                       bool inflectedAllowed) const {
    // Preferably a rack with room to spare for the goal, else one with just enough, else
    // any rack; one not used yet in this game and with a plain rack word where possible.
    // Racks are sorted by falling common-word count, so the racks with at least `need`
    // common words are a prefix of the list.
    std::vector<std::size_t> choices;
    for (const bool allowUsed : {false, true}) {
        for (const int need : {goal + kSpareWords, goal, 0}) {
            choices.clear();
            for (std::size_t r = 0; r < racks_.size() && racks_[r].commonCount >= need; ++r) {
                if (!inflectedAllowed && racks_[r].plainWords.empty()) continue;
                if (!allowUsed && std::find(used.begin(), used.end(), r) != used.end()) continue;
                choices.push_back(r);
            }
            if (!choices.empty()) return choices[rng.index(choices.size())];
        }
    }
    return rng.index(racks_.size());
}

std::optional<Game> ClassicGenerator::generate(std::uint64_t seed,
                                               const GameSettings& settings) const {
    if (racks_.empty()) {
        engine::log::error("classic: the dictionary has no six-letter word for a rack");
        return std::nullopt;
    }
    SeededRandom rng(seed);
    Game game;
    game.settings = normalizedSettings(settings);
    const int rounds = game.settings.roundCount;
    const auto& all = dict_.words();
    std::vector<std::size_t> usedRacks;

    // Rack words that are inflected forms left for this game: one in five levels at most.
    int inflectedLeft = rounds / 5;

    for (int levelIndex = 0; levelIndex < rounds; ++levelIndex) {
        const int goal = targetGoal(levelIndex, rounds);
        std::size_t bestRack = 0;
        std::string bestRackWord;
        Crossword best;
        // Layouts are compared by targets (up to one more than the goal), then letter cells.
        auto better = [&](const Crossword& a, const Crossword& b) {
            const int ta = std::min(static_cast<int>(a.count()), goal + 1);
            const int tb = std::min(static_cast<int>(b.count()), goal + 1);
            return ta != tb ? ta > tb : a.letterCells() > b.letterCells();
        };
        for (int attempt = 0; attempt < kRackTries; ++attempt) {
            const std::size_t r = pickRack(rng, goal, usedRacks, inflectedLeft > 0);
            const Rack& rack = racks_[r];
            const auto& rackWords = rack.plainWords.empty() ? rack.rackWords : rack.plainWords;
            const std::string& rackWord = all[rackWords[rng.index(rackWords.size())]];
            std::vector<std::string_view> candidates;
            for (std::uint32_t w : rack.formed) {
                if (words::isCommonSize(dict_.sizeAt(w)) && all[w] != rackWord) {
                    candidates.push_back(all[w]);
                }
            }
            // One target more than the goal where the rack has common words to spare.
            const int aim = rack.commonCount >= goal + 1 + kSpareWords ? goal + 1 : goal;
            for (int t = 0; t < kLayoutTries; ++t) {
                Crossword grid = layOut(rackWord, candidates, aim, t % 2 == 0, rng);
                if (better(grid, best)) {
                    best = std::move(grid);
                    bestRack = r;
                    bestRackWord = rackWord;
                }
            }
            if (static_cast<int>(best.count()) >= goal) break;
        }
        if (static_cast<int>(best.count()) < kMinTargets) {
            engine::log::error("classic: no layout with " + std::to_string(kMinTargets) +
                               " target words for level " + std::to_string(levelIndex + 1));
            return std::nullopt;
        }
        usedRacks.push_back(bestRack);
        if (racks_[bestRack].plainWords.empty()) --inflectedLeft;

        Level level;
        level.boardletters = best.boardLetters();
        level.targetwords = best.targets();
        for (std::uint32_t w : racks_[bestRack].formed) {
            level.words.push_back(all[w]);
            if (words::isRareSize(dict_.sizeAt(w))) level.rarewords.push_back(all[w]);
        }

        // The rack must not give its word away: shuffle until it spells no word at all.
        level.keyword = bestRackWord;
        for (int t = 0; t < 100; ++t) {
            std::vector<char> letters(bestRackWord.begin(), bestRackWord.end());
            rng.shuffle(letters);
            level.keyword.assign(letters.begin(), letters.end());
            if (!dict_.contains(level.keyword) && !dict_.isBlocked(level.keyword)) break;
        }
        game.levels.push_back(std::move(level));
    }
    game.maxScore = gameMaxScore(game);
    return game;
}

}  // namespace server::classic
