#include "server/classic/ClassicGenerator.h"

#include <algorithm>
#include <array>
#include <bit>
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

// Uniform draws below a small n, taking exactly the numbers SeededRandom::below(n) takes from
// the generator and giving the same result (rejection above the largest multiple of n, then
// the remainder), with its two divisions replaced by a table: a layout shuffles its
// candidates, and those draws were a good part of a game's time. The remainder is computed
// by multiplication with the 128-bit reciprocal of n, exact for every 64-bit number.
class SmallDraws {
  public:
    static std::uint64_t below(SeededRandom& rng, std::uint64_t n) {
        if (n >= kSmall) return rng.below(n);
        if (n == 0) return 0;
        const Divisor& d = divisors()[n];
        std::uint64_t x = rng.next64();
        while (x >= d.limit) x = rng.next64();
        return remainder(x, d.reciprocal, n);
    }

    // Fisher-Yates, as SeededRandom::shuffle.
    template <class T>
    static void shuffle(SeededRandom& rng, std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(rng, i))]);
        }
    }

  private:
    using u128 = unsigned __int128;
    static constexpr std::uint64_t kSmall = 256;

    struct Divisor {
        std::uint64_t limit;  // draws from here up are rejected
        u128 reciprocal;      // 2^128 / n, rounded up
    };

    static const std::array<Divisor, kSmall>& divisors() {
        static const std::array<Divisor, kSmall> table = [] {
            std::array<Divisor, kSmall> out{};
            for (std::uint64_t n = 1; n < kSmall; ++n) {
                out[n] = {UINT64_MAX - UINT64_MAX % n, ~u128{0} / n + 1};
            }
            return out;
        }();
        return table;
    }

    static std::uint64_t remainder(std::uint64_t x, u128 reciprocal, std::uint64_t n) {
        const u128 fraction = reciprocal * x;  // the fractional part of x / n, in 128 bits
        const u128 low = (static_cast<u128>(static_cast<std::uint64_t>(fraction)) * n) >> 64;
        return static_cast<std::uint64_t>((low + (fraction >> 64) * n) >> 64);
    }
};

enum Direction : std::uint8_t { kAcross = 1, kDown = 2 };

struct Placement {
    int row;
    int col;
    Direction dir;
};

// A set of grid cells: bit row * kCols + column.
using Cells = std::uint64_t;

constexpr Cells kGrid = (Cells{1} << kCells) - 1;

constexpr Cells columnCells(int col) {
    Cells out = 0;
    for (int r = 0; r < kRows; ++r) out |= Cells{1} << (r * kCols + col);
    return out;
}

constexpr Cells kFirstColumn = columnCells(0);
constexpr Cells kLastColumn = columnCells(kCols - 1);

// Per word length up to kCols: the cells a word may start at and stay inside the grid, and
// the cells of the column where an across word of that length ends at the grid's edge.
struct LengthCells {
    Cells acrossStarts = 0;
    Cells downStarts = 0;
    Cells edgeStarts = 0;
};

constexpr std::array<LengthCells, kCols + 1> kByLength = [] {
    std::array<LengthCells, kCols + 1> out{};
    for (int len = 1; len <= kCols; ++len) {
        for (int c = 0; c + len <= kCols; ++c) out[len].acrossStarts |= columnCells(c);
        if (len <= kRows) out[len].downStarts = (Cells{1} << ((kRows - len + 1) * kCols)) - 1;
        out[len].edgeStarts = columnCells(kCols - len);
    }
    return out;
}();

// The 6 x 8 grid while words are laid into it. The grid is kept as sets of cells (filled,
// crossed by an across word, crossed by a down word, holding each letter), so the starts
// where a word fits are found for all cells at once with a few shifts per letter.
class Crossword {
  public:
    // Lays `word` from p. The caller makes sure it fits and that no more than kMaxTargets
    // words are laid.
    void place(std::string_view word, Placement p) {
        if (count_ == placed_.size()) return;
        const int step = p.dir == kDown ? kCols : 1;
        const int first = p.row * kCols + p.col;
        for (int i = 0; i < static_cast<int>(word.size()); ++i) {
            const int cell = first + step * i;
            if (cell < 0 || cell >= kCells) break;
            const Cells bit = Cells{1} << cell;
            filled_ |= bit;
            (p.dir == kAcross ? across_ : down_) |= bit;
            if (const int l = letterIndex(word[i]); l >= 0) letter_[l] |= bit;
        }
        placed_[count_++] = {word, p};
    }

    // Every start that lets `word` cross a letter already in the grid, in the order of the
    // crossed cell, then of the crossing letter in the word, across before down (a start
    // crossing k letters is listed k times). A start fits when the word stays inside the
    // grid, the cells before and after it are empty, and every letter is either on an empty
    // cell with empty cells on both sides across the word's direction, or on an equal letter
    // of a word of the other direction (a crossing); at least one letter, and not all, cross.
    void crossingPlacements(std::string_view word, std::vector<Placement>& out) const {
        out.clear();
        const int len = static_cast<int>(word.size());
        if (len < 1 || len > kCols) return;
        const Cells empty = ~filled_ & kGrid;
        const Cells leftFilled = (filled_ << 1) & ~kFirstColumn;  // the cell on the left is
        const Cells rightFilled = (filled_ >> 1) & ~kLastColumn;  // ... on the right
        const Cells aboveFilled = filled_ << kCols;
        const Cells belowFilled = filled_ >> kCols;
        const Cells freeAcross = empty & ~aboveFilled & ~belowFilled;
        const Cells freeDown = empty & ~leftFilled & ~rightFilled;

        const LengthCells& starts = kByLength[len];
        // The cell before the word empty, and the one after it where the row has one.
        Cells across = starts.acrossStarts & ~leftFilled & ~((filled_ >> len) & ~starts.edgeStarts);
        Cells down = starts.downStarts;
        if (down != 0) down &= ~aboveFilled & ~(filled_ >> (kCols * len));
        // Every letter on a free cell or on its own letter; most words fit nowhere, and the
        // look ends as soon as no start is left.
        for (int i = 0; i < len && (across | down) != 0; ++i) {
            const int l = letterIndex(word[i]);
            const Cells same = l >= 0 ? letter_[l] : 0;
            across &= ((same & ~across_) | freeAcross) >> i;
            down &= ((same & ~down_) | freeDown) >> (kCols * i);
        }
        if ((across | down) == 0) return;
        // At least one letter crossing, and one of its own.
        Cells crossA = 0, ownA = 0, crossD = 0, ownD = 0;
        for (int i = 0; i < len; ++i) {
            crossA |= filled_ >> i;
            ownA |= empty >> i;
            crossD |= filled_ >> (kCols * i);
            ownD |= empty >> (kCols * i);
        }
        across &= crossA & ownA;
        down &= crossD & ownD;
        if ((across | down) == 0) return;

        // One entry per crossing: keyed by crossed cell, letter and direction, which sorts
        // them into the order above.
        std::array<std::uint16_t, 2 * kCells * kCols> keys;
        std::size_t n = 0;
        auto crossings = [&](Cells startsOf, int step, unsigned dir) {
            for (; startsOf != 0; startsOf &= startsOf - 1) {
                const int start = std::countr_zero(startsOf);
                for (int i = 0; i < len; ++i) {
                    const int cell = start + step * i;
                    if (((filled_ >> cell) & 1) != 0)
                        keys[n++] = static_cast<std::uint16_t>(cell * 16 + i * 2 + dir);
                }
            }
        };
        crossings(across, 1, 0);
        crossings(down, kCols, 1);
        std::sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
        for (std::size_t k = 0; k < n; ++k) {
            const int cell = keys[k] >> 4;
            const int i = (keys[k] >> 1) & 7;
            const int r = cell / kCols;
            const int c = cell % kCols;
            if ((keys[k] & 1) == 0) {
                out.push_back({r, c - i, kAcross});
            } else {
                out.push_back({r - i, c, kDown});
            }
        }
    }

    std::size_t count() const { return count_; }

    // Grid cells holding a letter.
    int letterCells() const { return std::popcount(filled_); }

    // The laid words with the grid cells of their letters, in the order they were laid.
    std::vector<TargetWord> targets() const {
        std::vector<TargetWord> out;
        out.reserve(count_);
        for (std::size_t k = 0; k < count_; ++k) {
            const Laid& laid = placed_[k];
            const int step = laid.at.dir == kDown ? kCols : 1;
            TargetWord target{std::string(laid.word), {}};
            target.indexes.reserve(laid.word.size());
            for (std::size_t i = 0; i < laid.word.size(); ++i) {
                target.indexes.push_back(laid.at.row * kCols + laid.at.col +
                                         step * static_cast<int>(i));
            }
            out.push_back(std::move(target));
        }
        return out;
    }

    std::vector<std::string> boardLetters() const {
        std::array<char, kCells> letters;
        letters.fill('-');
        for (std::size_t k = 0; k < count_; ++k) {
            const Laid& laid = placed_[k];
            const int step = laid.at.dir == kDown ? kCols : 1;
            const int first = laid.at.row * kCols + laid.at.col;
            for (std::size_t i = 0; i < laid.word.size(); ++i) {
                const int cell = first + step * static_cast<int>(i);
                if (cell >= 0 && cell < kCells) letters[cell] = laid.word[i];
            }
        }
        std::vector<std::string> out;
        out.reserve(kCells);
        for (char c : letters) out.emplace_back(1, c);
        return out;
    }

  private:
    static int letterIndex(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' : -1; }

    struct Laid {
        std::string_view word;  // a word of the dictionary, which outlives the grid
        Placement at;
    };

    Cells filled_ = 0;
    Cells across_ = 0;  // cells an across word goes through
    Cells down_ = 0;    // cells a down word goes through
    std::array<Cells, 26> letter_{};
    std::array<Laid, kMaxTargets> placed_{};
    std::size_t count_ = 0;
};

// Buffers of layOut, kept from one layout to the next.
struct LayoutScratch {
    std::vector<std::string_view> order;
    std::vector<std::string_view> byLength;
    std::vector<int> doneAt;  // per candidate: laid (-2), or the word count when none fitted
    std::vector<Placement> options;
};

// Lays the rack word and then as many of `candidates` as fit, up to `goal` words (at most
// kMaxTargets).
Crossword layOut(const std::string& rackWord, const std::vector<std::string_view>& candidates,
                 int goal, bool longestFirst, SeededRandom& rng, LayoutScratch& scratch) {
    goal = std::min(goal, kMaxTargets);
    Crossword grid;
    if (rng.below(2) == 0) {
        grid.place(rackWord, {rng.range(0, kRows), rng.range(0, kCols - kRackSize + 1), kAcross});
    } else {
        grid.place(rackWord, {0, rng.range(0, kCols), kDown});
    }
    std::vector<std::string_view>& order = scratch.order;
    order.assign(candidates.begin(), candidates.end());
    SmallDraws::shuffle(rng, order);
    if (longestFirst) {
        // A stable sort by falling length (a counting sort: candidates have at most
        // kRackSize letters): the shuffled order is kept within a length.
        std::array<std::size_t, kRackSize + 2> at{};
        for (std::string_view w : order)
            ++at[kRackSize - std::min<std::size_t>(w.size(), kRackSize) + 1];
        for (std::size_t k = 1; k < at.size(); ++k) at[k] += at[k - 1];
        scratch.byLength.resize(order.size());
        for (std::string_view w : order)
            scratch.byLength[at[kRackSize - std::min<std::size_t>(w.size(), kRackSize)]++] = w;
        order.swap(scratch.byLength);
    }
    // A candidate that found no start needs no new look until another word is laid.
    constexpr int kLaid = -2;
    std::vector<int>& doneAt = scratch.doneAt;
    doneAt.assign(order.size(), -1);
    std::vector<Placement>& options = scratch.options;
    bool progress = true;
    while (progress && static_cast<int>(grid.count()) < goal) {
        progress = false;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (doneAt[i] == kLaid || doneAt[i] == static_cast<int>(grid.count())) continue;
            grid.crossingPlacements(order[i], options);
            if (options.empty()) {
                doneAt[i] = static_cast<int>(grid.count());
                continue;
            }
            grid.place(order[i], options[SmallDraws::below(rng, options.size())]);
            doneAt[i] = kLaid;
            progress = true;
            if (static_cast<int>(grid.count()) >= goal) break;
        }
    }
    return grid;
}

// The most points of a level with these counts of words of each class.
std::int64_t classPoints(std::int64_t targets, std::int64_t rare, std::int64_t others,
                         const GameSettings& s) {
    return targets * s.targetBonus + rare * s.rareBonus + others * s.wordBonus +
           static_cast<std::int64_t>(s.boardTime) * s.timeBonus;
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
    // The target and rare words sorted, so each word's class is two binary searches.
    std::vector<std::string_view> targets;
    targets.reserve(level.targetwords.size());
    for (const TargetWord& t : level.targetwords) targets.push_back(t.word);
    std::sort(targets.begin(), targets.end());
    std::vector<std::string_view> rare(level.rarewords.begin(), level.rarewords.end());
    std::sort(rare.begin(), rare.end());
    std::int64_t targetCount = 0, rareCount = 0, others = 0;
    for (const std::string& w : level.words) {
        if (std::binary_search(targets.begin(), targets.end(), w)) {
            ++targetCount;
        } else if (std::binary_search(rare.begin(), rare.end(), w)) {
            ++rareCount;
        } else {
            ++others;
        }
    }
    return classPoints(targetCount, rareCount, others, settings);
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
    for (std::size_t r = 0; r < racks_.size(); ++r) {
        allRacks_.push_back(static_cast<std::uint32_t>(r));
        if (!racks_[r].plainWords.empty()) plainRacks_.push_back(static_cast<std::uint32_t>(r));
    }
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
    // The racks to choose from are a list ascending by rack (all racks, or those with a
    // plain rack word); racks are sorted by falling common-word count, so the racks with at
    // least `need` common words are a prefix of the list, and the choice is the k-th of
    // that prefix leaving out the used racks.
    const std::vector<std::uint32_t>& list = inflectedAllowed ? allRacks_ : plainRacks_;
    // Positions in the list of the racks used so far, ascending, each once.
    std::vector<std::size_t> usedAt;
    for (const std::size_t r : used) {
        const auto at = std::lower_bound(list.begin(), list.end(), r);
        if (at != list.end() && *at == r)
            usedAt.push_back(static_cast<std::size_t>(at - list.begin()));
    }
    std::sort(usedAt.begin(), usedAt.end());
    usedAt.erase(std::unique(usedAt.begin(), usedAt.end()), usedAt.end());
    for (const bool allowUsed : {false, true}) {
        for (const int need : {goal + kSpareWords, goal, 0}) {
            const auto end = static_cast<std::size_t>(
                std::partition_point(
                    list.begin(), list.end(),
                    [&](std::uint32_t r) { return racks_[r].commonCount >= need; }) -
                list.begin());
            const std::size_t usedBefore =
                allowUsed
                    ? 0
                    : static_cast<std::size_t>(std::lower_bound(usedAt.begin(), usedAt.end(), end) -
                                               usedAt.begin());
            if (end == usedBefore) continue;
            std::size_t k = rng.index(end - usedBefore);
            if (!allowUsed) {
                for (const std::size_t u : usedAt) {
                    if (u > k) break;
                    ++k;
                }
            }
            return list[k];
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
    LayoutScratch scratch;
    std::vector<std::string_view> candidates;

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
            const std::uint32_t rackWordIndex = rackWords[rng.index(rackWords.size())];
            const std::string& rackWord = all[rackWordIndex];
            candidates.clear();
            for (std::uint32_t w : rack.formed) {
                if (words::isCommonSize(dict_.sizeAt(w)) && w != rackWordIndex) {
                    candidates.push_back(all[w]);
                }
            }
            // One target more than the goal where the rack has common words to spare.
            const int aim = rack.commonCount >= goal + 1 + kSpareWords ? goal + 1 : goal;
            for (int t = 0; t < kLayoutTries; ++t) {
                Crossword grid = layOut(rackWord, candidates, aim, t % 2 == 0, rng, scratch);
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
        std::vector<char> letters;
        for (int t = 0; t < 100; ++t) {
            letters.assign(bestRackWord.begin(), bestRackWord.end());
            SmallDraws::shuffle(rng, letters);
            level.keyword.assign(letters.begin(), letters.end());
            if (!dict_.contains(level.keyword) && !dict_.isBlocked(level.keyword)) break;
        }
        // Every laid word is a distinct common word of the rack's, so never rare.
        const auto targets = static_cast<std::int64_t>(level.targetwords.size());
        const auto rare = static_cast<std::int64_t>(level.rarewords.size());
        game.maxScore += classPoints(targets, rare,
                                     static_cast<std::int64_t>(level.words.size()) - targets - rare,
                                     game.settings);
        game.levels.push_back(std::move(level));
    }
    return game;
}

}  // namespace server::classic
