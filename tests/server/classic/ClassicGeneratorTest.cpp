/*
 * Checks the generated games of the classic mode from the outside: a seed goes into the generator,
 * and the levels that come back are measured against rules worked out here on their own.
 * levelFault judges a single level, expectedMaxScore recounts the points, and gameDigest boils a
 * game down to one number that can be pinned. The larger tests run on the scowl lists and stop at
 * once when these are absent; the smaller ones write a few word lists into a temporary folder, so
 * that the expected words can be counted by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "server/classic/ClassicGenerator.h"
#include "server/words/Inflection.h"
#include "tests/server/words/WordsTestSupport.h"

namespace server::classic {
namespace {

using words::Dictionary;

// Two words are anagrams exactly when their sorted letters match: PLANET and TENPLA both give
// AELNPT. The copy taken by value is what gets sorted, so the caller's string keeps its order.
std::string sortedLetters(std::string s) {
    std::sort(s.begin(), s.end());
    return s;
}

// Counts the rack's letters, then spends one for each letter of the word; a count below zero means
// the rack has too few. PEPPER from PLANET fails at its second P. The rack must hold A to Z alone,
// since its letters index the array unchecked; levelFault tests that before it calls here.
bool formableFrom(const std::string& word, const std::string& rack) {
    std::array<int, 26> counts{};
    for (char c : rack) ++counts[c - 'A'];
    for (char c : word) {
        if (c < 'A' || c > 'Z' || --counts[c - 'A'] < 0) return false;
    }
    return true;
}

// Shorter words come first and the alphabet decides among equal lengths, so TAN stands before LATE
// although T follows L.
bool lengthThenAlpha(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The built-in block list in upper case.
const std::set<std::string>& blockedWords() {
    // Built on the first call and kept for the whole run, as the lookup is made for each word of
    // thousands of levels. The upper case matters: the levels' words are upper case, and a
    // lower-case entry would match none of them.
    static const std::set<std::string> blocked = [] {
        std::set<std::string> out;
        for (const std::string& w : words::builtinBlockList()) out.insert(words::toUpperWord(w));
        return out;
    }();
    return blocked;
}

// Checks every property of one level; returns the first fault found, or "".
std::string levelFault(const Level& level, const Dictionary& dict) {
    // The order of the checks below counts: the rack's letters are proved before formableFrom uses
    // them as indexes, and the grid's size before cells are looked up by number. The rack goes
    // into the message so that a failing level can be recognised.
    auto fault = [&](const std::string& what) { return "rack " + level.keyword + ": " + what; };
    if (level.keyword.size() != kRackSize) return fault("rack is not six letters");
    if (!std::all_of(level.keyword.begin(), level.keyword.end(),
                     [](char c) { return c >= 'A' && c <= 'Z'; })) {
        return fault("rack is not upper case");
    }
    // The keyword is a scramble: it must not be a word as it stands, yet a target further down has
    // to be an anagram of it.
    if (dict.contains(level.keyword)) return fault("rack spells a word");
    if (level.boardletters.size() != kCells) return fault("grid is not 48 cells");
    for (const std::string& cell : level.boardletters) {
        // The length is tested first, so cell[0] is read only from a string of one character.
        if (cell.size() != 1 || !(cell == "-" || (cell[0] >= 'A' && cell[0] <= 'Z'))) {
            return fault("bad grid cell '" + cell + "'");
        }
    }

    // Words: sorted, unique, 3 to 6 letters, formable, valid, not blocked.
    if (!std::is_sorted(level.words.begin(), level.words.end(), lengthThenAlpha) ||
        std::adjacent_find(level.words.begin(), level.words.end()) != level.words.end()) {
        return fault("words are not sorted and unique");
    }
    const std::set<std::string> wordSet(level.words.begin(), level.words.end());
    int rackWords = 0, commonWords = 0;
    for (const std::string& w : level.words) {
        if (w.size() < 3 || w.size() > kRackSize) return fault("word length " + w);
        if (!formableFrom(w, level.keyword)) return fault("not formable " + w);
        if (!dict.contains(w)) return fault("not a word " + w);
        if (blockedWords().count(w)) return fault("blocked " + w);
        // The two counts overlap and serve different rules: rackWords decides whether the rack was
        // allowed at all, commonWords bounds the number of targets. A word can raise both.
        if (dict.sizeOf(w) <= kRackWordMaxSize) ++rackWords;
        if (words::isCommonSize(dict.sizeOf(w))) ++commonWords;
    }
    if (rackWords < kMinRackWords) return fault("fewer than 15 words up to size 50");

    // Rare words: exactly the words of the rare sizes.
    std::vector<std::string> rare;
    // The list is gathered in the order of level.words, so the comparison also demands that
    // rarewords keep that order, by length and then by alphabet.
    for (const std::string& w : level.words) {
        if (words::isRareSize(dict.sizeOf(w))) rare.push_back(w);
    }
    if (rare != level.rarewords) return fault("rare words are not the rare-size words");

    // Targets.
    const auto& targets = level.targetwords;
    if (targets.size() < static_cast<std::size_t>(kMinTargets) ||
        targets.size() > static_cast<std::size_t>(kMaxTargets)) {
        return fault("target count " + std::to_string(targets.size()));
    }
    bool hasRackWord = false;
    std::set<std::string> targetSet;
    // Uses are counted apart for each direction. A cell may serve one across and one down target,
    // which is a crossing, but a second use in the same direction means two words lie on top of
    // each other.
    std::array<int, kCells> acrossUse{}, downUse{};
    std::set<int> targetCells;
    for (const TargetWord& t : targets) {
        if (!targetSet.insert(t.word).second) return fault("target twice " + t.word);
        if (!wordSet.count(t.word)) return fault("target not in words " + t.word);
        if (!words::isCommonSize(dict.sizeOf(t.word))) return fault("target not common " + t.word);
        if (std::find(level.rarewords.begin(), level.rarewords.end(), t.word) !=
            level.rarewords.end()) {
            return fault("target also rare " + t.word);
        }
        if (t.word.size() == kRackSize && sortedLetters(t.word) == sortedLetters(level.keyword)) {
            hasRackWord = true;
        }
        if (t.indexes.size() != t.word.size()) return fault("index count " + t.word);
        // The first two indexes set the direction: 1 is across, kCols is down. With fewer than two
        // indexes the step stays 0 and the target is refused.
        int step = 0;
        if (t.indexes.size() >= 2) step = t.indexes[1] - t.indexes[0];
        if (step != 1 && step != kCols) return fault("not across or down " + t.word);
        for (std::size_t i = 0; i < t.indexes.size(); ++i) {
            const int cell = t.indexes[i];
            // This has to come before the grid and the use counters are read with the cell as
            // index.
            if (cell < 0 || cell >= kCells) return fault("index out of grid " + t.word);
            if (i > 0 && cell - t.indexes[i - 1] != step) return fault("gap in " + t.word);
            // A step of 1 alone does not prove an across word: the last cell of a row and the
            // first cell of the next also differ by 1. Comparing rows catches that; a down word
            // that runs off the grid is caught by the range check.
            if (step == 1 && cell / kCols != t.indexes[0] / kCols) return fault("wraps " + t.word);
            if (level.boardletters[cell] != std::string(1, t.word[i])) {
                return fault("grid does not spell " + t.word);
            }
            auto& use = step == 1 ? acrossUse : downUse;
            if (++use[cell] > 1) return fault("two targets overlap in one direction " + t.word);
            targetCells.insert(cell);
        }
    }
    if (!hasRackWord) return fault("no six-letter target of the rack's letters");
    if (commonWords < static_cast<int>(targets.size()))
        return fault("fewer common words than targets");

    // Only target cells hold letters.
    for (int cell = 0; cell < kCells; ++cell) {
        // The comparison works both ways: a letter outside the targets is a fault, and so is a
        // target cell left at "-".
        if ((level.boardletters[cell] != "-") != (targetCells.count(cell) == 1)) {
            return fault("cell " + std::to_string(cell) + " is not exactly a target cell");
        }
    }
    // No unintended adjacency: two letters side by side follow each other in one target.
    auto consecutive = [&](int a, int b) {
        // Order matters: b must directly follow a in the same target. As targets step by 1 or by
        // kCols, a pair side by side is matched by an across target and a pair one above the other
        // by a down target.
        for (const TargetWord& t : targets) {
            for (std::size_t i = 0; i + 1 < t.indexes.size(); ++i) {
                if (t.indexes[i] == a && t.indexes[i + 1] == b) return true;
            }
        }
        return false;
    };
    for (int cell = 0; cell < kCells; ++cell) {
        if (level.boardletters[cell] == "-") continue;
        const int right = cell + 1;
        // Looking right and below is enough, as each neighbouring pair is met from its left or
        // upper cell. The column test comes first so that the end of a row is not paired with the
        // start of the next.
        if (cell % kCols + 1 < kCols && level.boardletters[right] != "-" &&
            !consecutive(cell, right)) {
            return fault("unintended letters side by side at " + std::to_string(cell));
        }
        const int below = cell + kCols;
        if (below < kCells && level.boardletters[below] != "-" && !consecutive(cell, below)) {
            return fault("unintended letters one above the other at " + std::to_string(cell));
        }
    }
    // Crossword-style: the targets are connected through shared cells.
    std::vector<bool> reached(targets.size(), false);
    // The search starts from the first target, which exists because hasRackWord could not be true
    // without one.
    reached[0] = true;
    // Passes repeat until one adds nothing, since a single pass can miss links. If target 1
    // touches only 2, and 2 touches 0, the first pass skips 1, then reaches 2; the second pass
    // reaches 1.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            if (reached[i]) continue;
            for (std::size_t j = 0; j < targets.size() && !reached[i]; ++j) {
                if (!reached[j]) continue;
                for (int cell : targets[i].indexes) {
                    if (std::find(targets[j].indexes.begin(), targets[j].indexes.end(), cell) !=
                        targets[j].indexes.end()) {
                        // The break leaves the cell loop alone; the loop over j ends through its
                        // own test of reached[i].
                        reached[i] = grew = true;
                        break;
                    }
                }
            }
        }
    }
    if (std::find(reached.begin(), reached.end(), false) != reached.end()) {
        return fault("targets are not connected");
    }
    return "";
}

// The maximum score counted independently of the generator's own function.
std::int64_t expectedMaxScore(const Game& game) {
    // The settings are taken from the game, not from the caller's request, because the generator
    // may have corrected them, as it does with a negative bonus.
    const GameSettings& s = game.settings;
    std::int64_t total = 0;
    for (const Level& level : game.levels) {
        const auto targets = static_cast<std::int64_t>(level.targetwords.size());
        const auto rare = static_cast<std::int64_t>(level.rarewords.size());
        // Targets and rare words are subsets of words that do not overlap, a rule levelFault
        // checks, so subtracting both leaves the plain words with no word counted twice.
        const auto others = static_cast<std::int64_t>(level.words.size()) - targets - rare;
        total += targets * s.targetBonus + rare * s.rareBonus + others * s.wordBonus +
                 static_cast<std::int64_t>(s.boardTime) * s.timeBonus;
    }
    return total;
}

// A failed ASSERT returns from this helper only, and the calling test goes on. The size checks are
// ASSERTs because the loops index b by the sizes of a. Settings are not compared directly.
void expectSameGame(const Game& a, const Game& b) {
    ASSERT_EQ(a.levels.size(), b.levels.size());
    for (std::size_t i = 0; i < a.levels.size(); ++i) {
        const Level& x = a.levels[i];
        const Level& y = b.levels[i];
        EXPECT_EQ(x.keyword, y.keyword);
        EXPECT_EQ(x.boardletters, y.boardletters);
        EXPECT_EQ(x.words, y.words);
        EXPECT_EQ(x.rarewords, y.rarewords);
        ASSERT_EQ(x.targetwords.size(), y.targetwords.size());
        for (std::size_t k = 0; k < x.targetwords.size(); ++k) {
            EXPECT_EQ(x.targetwords[k].word, y.targetwords[k].word);
            EXPECT_EQ(x.targetwords[k].indexes, y.targetwords[k].indexes);
        }
    }
    EXPECT_EQ(a.maxScore, b.maxScore);
}

TEST(ClassicGenerator, PropertiesOver500SeededGames) {
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr) << "the scowl word lists are missing (Debian package scowl)";
    const ClassicGenerator generator(*dict);
    // Games with ten different racks need a large stock; this also shows early that the lists were
    // really read.
    ASSERT_GT(generator.rackCount(), 500u);

    // Every dictionary word that fits a rack, for the completeness check below.
    std::vector<std::string> shortWords;
    for (const std::string& w : dict->words()) {
        if (w.size() <= kRackSize) shortWords.push_back(w);
    }

    // Counted over 500 games of 10 levels, so levels ends at 5000 and the 99 percent demanded at
    // the end means at least 4950 levels at their goal.
    int levels = 0, levelsAtGoal = 0;
    std::map<int, double> targetsPerLevel;
    std::vector<int> firstLevelCells;
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        const auto game = generator.generate(seed);
        ASSERT_TRUE(game.has_value()) << "seed " << seed;
        ASSERT_EQ(game->levels.size(), 10u) << "seed " << seed;
        EXPECT_EQ(game->maxScore, expectedMaxScore(*game)) << "seed " << seed;
        std::set<std::string> racks;
        int inflected = 0;
        for (std::size_t i = 0; i < game->levels.size(); ++i) {
            const Level& level = game->levels[i];
            const std::string fault = levelFault(level, *dict);
            ASSERT_EQ(fault, "") << "seed " << seed << " level " << i + 1;
            // Racks are compared by sorted letters, so the same six letters in another scramble
            // count as a repeat.
            EXPECT_TRUE(racks.insert(sortedLetters(level.keyword)).second)
                << "seed " << seed << ": a rack came twice";
            const int goal = targetGoal(static_cast<int>(i), 10);
            // The goal, or one more where the rack allows.
            ASSERT_LE(static_cast<int>(level.targetwords.size()), goal + 1);
            ++levels;
            if (static_cast<int>(level.targetwords.size()) >= goal) ++levelsAtGoal;
            // The rack word is laid first.
            if (words::isInflected(*dict, level.targetwords[0].word)) ++inflected;
            if (i == 0) {
                firstLevelCells.push_back(static_cast<int>(
                    std::count_if(level.boardletters.begin(), level.boardletters.end(),
                                  [](const std::string& c) { return c != "-"; })));
            }
            targetsPerLevel[static_cast<int>(i)] += static_cast<double>(level.targetwords.size());
            // Five games make 50 levels; each comparison goes through the whole list of short
            // words.
            if (seed <= 5) {
                // Completeness: no valid word that the rack forms is missing.
                std::vector<std::string> expected;
                for (const std::string& w : shortWords) {
                    if (formableFrom(w, level.keyword)) expected.push_back(w);
                }
                std::sort(expected.begin(), expected.end(), lengthThenAlpha);
                // Together with levelFault, which refuses words under three letters and blocked
                // ones, this holds only if the dictionary itself offers no such word for the rack.
                ASSERT_EQ(level.words, expected) << "seed " << seed << " level " << i + 1;
            }
        }
        EXPECT_LE(inflected, 2) << "seed " << seed
                                << ": more than one in five rack words inflected";
    }
    // Grids are dense from the first level on.
    std::sort(firstLevelCells.begin(), firstLevelCells.end());
    // The middle of the 500 sorted counts, at index 250: at least half of the first levels have 18
    // letters or more on the grid.
    EXPECT_GE(firstLevelCells[firstLevelCells.size() / 2], 18);
    // Nearly every level reaches its target count, and later levels have more targets.
    EXPECT_GE(levelsAtGoal * 100, levels * 99);
    // Each sum covers the same 500 games, so comparing sums is the same as comparing averages.
    EXPECT_LT(targetsPerLevel[0], targetsPerLevel[4]);
    EXPECT_LT(targetsPerLevel[4], targetsPerLevel[9]);
}

TEST(ClassicGenerator, SameSeedSameGame) {
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr);
    const ClassicGenerator one(*dict);
    const ClassicGenerator other(*dict);
    int differentFromNext = 0;
    for (std::uint64_t seed : {0ull, 1ull, 99ull, 123456789ull, ~0ull}) {
        // The second generator shows that the game depends on seed and dictionary, not on the
        // object; the repeated call on the first shows that an earlier game leaves no trace in a
        // later one.
        const auto a = one.generate(seed);
        const auto b = other.generate(seed);
        const auto again = one.generate(seed);
        ASSERT_TRUE(a && b && again);
        expectSameGame(*a, *b);
        expectSameGame(*a, *again);
        // For the largest seed the addition wraps round to 0, which is defined for unsigned
        // numbers.
        const auto next = one.generate(seed + 1);
        ASSERT_TRUE(next);
        if (next->levels[0].keyword != a->levels[0].keyword) ++differentFromNext;
    }
    // One of the five pairs may start with the same rack by chance, so four differences suffice.
    EXPECT_GE(differentFromNext, 4);
}

// A digest of everything a game holds (FNV-1a over its fields with separators), so that a
// change to any letter, word, cell index or score of any level shows.
std::uint64_t gameDigest(const Game& game) {
    std::uint64_t h = 14695981039346656037ull;
    // The 0xff after each text marks its end; without it "AB", "C" and "A", "BC" would give the
    // same digest. The cast keeps a signed char from spreading its sign bits over the hash.
    auto add = [&](std::string_view text) {
        for (const char c : text) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h = (h ^ 0xffu) * 1099511628211ull;
    };
    for (const Level& level : game.levels) {
        add(level.keyword);
        for (const std::string& cell : level.boardletters) add(cell);
        for (const std::string& w : level.words) add(w);
        for (const TargetWord& t : level.targetwords) {
            add(t.word);
            for (const int cell : t.indexes) add(std::to_string(cell));
        }
        for (const std::string& w : level.rarewords) add(w);
        // Closes the level, so that words moving across the border of two levels change the
        // digest.
        add("|");
    }
    add(std::to_string(game.maxScore));
    return h;
}

TEST(ClassicGenerator, SeedsKeepTheGamesTheyGaveBefore) {
    // The games of these seeds as the generator has always made them: a player's game of a
    // number (and a server's games of a seed) must not change when the generator is changed
    // to make them faster. A 3-level and a 100-level game check other target goals and the
    // reuse of racks once a game has used many.
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr);
    const ClassicGenerator generator(*dict);
    struct Case {
        std::uint64_t seed;
        int rounds;
        std::uint64_t digest;
    };
    // The digests hang on the installed word lists and on the order of the add calls in gameDigest
    // as well as on the generator, so a mismatch can come from any of the three.
    const Case cases[] = {
        {1, 10, 2434486976983979917ull},      {2, 10, 9478854598762393031ull},
        {77, 10, 12050641460318017856ull},    {123456789, 10, 3039641165587338958ull},
        {~0ull, 10, 11842634713223574355ull}, {5, 3, 12892198024401397ull},
        {9, 100, 13727162279586851898ull},
    };
    for (const Case& c : cases) {
        GameSettings settings;
        // The other settings stay at their defaults. The digest includes maxScore, so a new
        // default bonus or board time shows here too.
        settings.roundCount = c.rounds;
        const auto game = generator.generate(c.seed, settings);
        ASSERT_TRUE(game) << c.seed;
        EXPECT_EQ(gameDigest(*game), c.digest)
            << "seed " << c.seed << ", " << c.rounds << " levels";
    }
}

TEST(ClassicGenerator, SettingsShapeTheGameAndItsMaximum) {
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr);
    const ClassicGenerator generator(*dict);

    GameSettings settings;
    settings.roundCount = 3;
    // The values differ from one another, so a mix-up of two bonuses changes the sum. The clock
    // alone gives 90 * 3 = 270 points a level, 810 for the three.
    settings.boardTime = 90;
    settings.targetBonus = 7;
    settings.wordBonus = 2;
    settings.rareBonus = 50;
    settings.timeBonus = 3;
    const auto game = generator.generate(5, settings);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->levels.size(), 3u);
    EXPECT_EQ(game->settings.boardTime, 90);
    EXPECT_EQ(game->maxScore, expectedMaxScore(*game));
    EXPECT_EQ(game->maxScore, gameMaxScore(*game));
    EXPECT_GE(game->levels.back().targetwords.size(), static_cast<std::size_t>(kLastGoal));

    struct Case {
        int rounds;
        std::size_t levels;
    };
    // Round counts out of range are pulled to the nearest limit instead of being refused: 0 and -5
    // become 1, and 1000 becomes kMaxRounds. The negative rare bonus becomes 0, and the game's own
    // settings report the corrected values.
    for (const Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{1000, kMaxRounds}}) {
        GameSettings s;
        s.roundCount = c.rounds;
        s.rareBonus = -20;
        const auto g = generator.generate(11, s);
        ASSERT_TRUE(g) << c.rounds;
        EXPECT_EQ(g->levels.size(), c.levels) << c.rounds;
        EXPECT_EQ(g->settings.roundCount, static_cast<int>(c.levels));
        EXPECT_EQ(g->settings.rareBonus, 0);
    }
}

TEST(ClassicGenerator, TargetGoalGrowsFromFourToEight) {
    // The table agrees with 4 + 4 * i / 9 in whole numbers: i = 2 gives 8 / 9 = 0 and so 4, i = 3
    // gives 12 / 9 = 1 and so 5, i = 9 gives 8.
    const int expected[10] = {4, 4, 4, 5, 5, 6, 6, 7, 7, 8};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(targetGoal(i, 10), expected[i]) << i;
    // With a single level there is no span between first and last to grow over; it gets the first
    // goal.
    EXPECT_EQ(targetGoal(0, 1), kFirstGoal);
    EXPECT_EQ(targetGoal(1, 2), kLastGoal);
}

TEST(ClassicGenerator, LevelMaxScoreCountsEachWordAtItsClass) {
    Level level;
    // PLANET and ANT are targets, NET is rare, and TAN and PLAN remain as plain words. Rack and
    // grid stay empty, as the score rests on the words alone.
    level.words = {"ANT", "NET", "TAN", "PLAN", "PLANET"};
    level.targetwords = {{"PLANET", {0, 1, 2, 3, 4, 5}}, {"ANT", {2, 10, 18}}};
    level.rarewords = {"NET"};
    GameSettings s;  // 10 / 10 / 20 / 1, 120 s
    // 20 for targets, 20 for the rare word, 20 for plain words and 120 for the clock make 180.
    // With clock and plain words at zero below, 40 are left.
    EXPECT_EQ(levelMaxScore(level, s), 2 * 10 + 1 * 20 + 2 * 10 + 120);
    s.boardTime = 0;
    s.wordBonus = 0;
    EXPECT_EQ(levelMaxScore(level, s), 2 * 10 + 20);
}

// A word folder with one usable rack: the rack word, its common words, one word of an
// ordinary size, rare words, and words the rack cannot form.
void writeRackFixture(const words::testing::TempFolder& dir) {
    // The number at the end of a file name is the size of its words. PLANET forms 4 words from
    // this list, 10 from size 35 and 1 from size 50, which is exactly the 15 a rack needs.
    dir.write("english-words.10", "planet\nplane\nplan\nplant\n");
    dir.write("english-words.35", "plate\nleant\npanel\nant\nnet\ntan\nlap\npal\nlate\npan\n");
    // PETAL counts towards the 15 but is of no common size, so it may appear in words and not
    // among the targets.
    dir.write("english-words.50", "petal\n");
    dir.write("english-words.70", "pelta\nplat\n");
    // PLANETS is too long, and PEPPER and ZEBRA need letters PLANET lacks. PEPPER has six letters
    // but forms too few words to become a second rack.
    dir.write("english-words.20", "planets\npepper\nzebra\n");
}

TEST(ClassicGenerator, SmallFolderGivesExactlyItsWords) {
    words::testing::TempFolder dir;
    writeRackFixture(dir);
    words::DictionaryOptions options;
    options.folder = dir.str();
    const auto dict = Dictionary::load(options);
    ASSERT_TRUE(dict);
    const ClassicGenerator generator(*dict);
    ASSERT_EQ(generator.rackCount(), 1u);

    GameSettings settings;
    settings.roundCount = 3;  // more levels than racks: the one rack is used again
    const auto game = generator.generate(3, settings);
    ASSERT_TRUE(game);
    ASSERT_EQ(game->levels.size(), 3u);
    // The 15 words up to size 50 and the two rare ones, 17 in all, in the order of
    // lengthThenAlpha.
    const std::vector<std::string> words = {"ANT",   "LAP",   "NET",   "PAL",   "PAN",   "TAN",
                                            "LATE",  "PLAN",  "PLAT",  "LEANT", "PANEL", "PELTA",
                                            "PETAL", "PLANE", "PLANT", "PLATE", "PLANET"};
    for (const Level& level : game->levels) {
        EXPECT_EQ(levelFault(level, *dict), "");
        EXPECT_EQ(level.words, words);
        EXPECT_EQ(level.rarewords, (std::vector<std::string>{"PLAT", "PELTA"}));
        for (const TargetWord& t : level.targetwords) {
            EXPECT_NE(t.word, "PETAL") << "an ordinary-size word is never a target";
        }
    }
    EXPECT_EQ(game->maxScore, expectedMaxScore(*game));
    EXPECT_EQ(gameDigest(*game), 11381991818687889767ull) << "the game of the one rack changed";
}

TEST(ClassicGenerator, ARackFormsAtLeastFifteenWordsUpToSize50) {
    // The fixture's rack forms 15 words up to size 50; one fewer, or one moved to a rare
    // size, and the rack is not used.
    struct Case {
        const char* name;
        const char* size35;
        const char* size55;
        std::size_t racks;
    };
    const Case cases[] = {
        {"fifteen", "plate\nleant\npanel\nant\nnet\ntan\nlap\npal\nlate\npan\n", "", 1},
        {"fourteen", "plate\nleant\npanel\nant\nnet\ntan\nlap\npal\nlate\n", "", 0},
        {"one rare", "plate\nleant\npanel\nant\nnet\ntan\nlap\npal\nlate\n", "pan\n", 0},
    };
    for (const Case& c : cases) {
        words::testing::TempFolder dir;
        writeRackFixture(dir);
        // This must replace the size 35 list the fixture has just written. Were it added to, "pan"
        // would remain and the case of fourteen would still find a rack.
        dir.write("english-words.35", c.size35);
        dir.write("english-words.55", c.size55);
        words::DictionaryOptions options;
        options.folder = dir.str();
        const auto dict = Dictionary::load(options);
        ASSERT_TRUE(dict) << c.name;
        EXPECT_EQ(ClassicGenerator(*dict).rackCount(), c.racks) << c.name;
    }
}

TEST(ClassicGenerator, NoRackMeansNoGame) {
    struct Case {
        const char* name;
        const char* basic;
    };
    // A six-letter word with too few common words, and a list with no six-letter word.
    const Case cases[] = {{"too few common words", "planet\nplan\n"},
                          {"no six letters", "plan\nnet\n"}};
    for (const Case& c : cases) {
        words::testing::TempFolder dir;
        dir.write("english-words.10", c.basic);
        dir.write("english-words.70", "ant\ntan\nnet\n");  // rare words do not count
        words::DictionaryOptions options;
        options.folder = dir.str();
        const auto dict = Dictionary::load(options);
        ASSERT_TRUE(dict) << c.name;
        const ClassicGenerator generator(*dict);
        EXPECT_EQ(generator.rackCount(), 0u) << c.name;
        // The capture begins after the dictionary is loaded and the generator built, so the single
        // error expected below is the one that generate reports.
        engine::LogCapture log;
        EXPECT_FALSE(generator.generate(1).has_value()) << c.name;
        EXPECT_EQ(log.errorCount(), 1) << c.name;
    }
}

}  // namespace
}  // namespace server::classic
