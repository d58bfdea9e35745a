/*
 * Checks a 19-cell hexagonal letter board and the generator that fills it. Adjacency is worked out
 * a second time from cell distances, and a plain backtracking search built on it is the yardstick
 * for the word search and the traces under test. boardFault holds a finished board against the
 * quality rule of its kind and returns the first fault as text. Two numberings meet here: board
 * strings and adjacency use cells 0 to 18, while paths use ids 1 to 19.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "server/hex/BoardGenerator.h"
#include "server/hex/HexBoard.h"
#include "tests/server/words/WordsTestSupport.h"

namespace server::hex {
namespace {

using words::Dictionary;

// Cell centres of the board as the client lays it out (pitch 227 across, 196 down);
// neighbours are the cells one pitch apart.
std::array<std::pair<double, double>, kCellCount> cellCentres() {
    // The rows hold 3, 4, 5, 4 and 3 cells, each centred on x = 0, so a four-cell row starts at
    // -340.5 and lies half a pitch off its neighbours. Cells are numbered left to right and top to
    // bottom, which makes 9 the centre.
    const double b = 227.0, h = 196.0;
    const int rowSizes[5] = {3, 4, 5, 4, 3};
    std::array<std::pair<double, double>, kCellCount> out{};
    int id = 0;
    for (int row = 0; row < 5; ++row) {
        const double y = (2 - row) * h;
        const double firstX = -(rowSizes[row] - 1) * b / 2.0;
        for (int k = 0; k < rowSizes[row]; ++k) out[id++] = {firstX + k * b, y};
    }
    return out;
}

bool geometricNeighbours(int a, int b) {
    // Filled once, on the first call. The limit of 240 separates clearly: a diagonal neighbour is
    // sqrt(113.5 * 113.5 + 196 * 196), about 226.5, away, and the nearest cell that is not a
    // neighbour is 392 away.
    static const auto table = [] {
        const auto centres = cellCentres();
        std::array<std::array<bool, kCellCount>, kCellCount> near{};
        for (int i = 0; i < kCellCount; ++i) {
            for (int j = 0; j < kCellCount; ++j) {
                const double dx = centres[i].first - centres[j].first;
                const double dy = centres[i].second - centres[j].second;
                // One pitch apart: 227 across, about 227 on the diagonals.
                near[i][j] = i != j && std::sqrt(dx * dx + dy * dy) < 240.0;
            }
        }
        return near;
    }();
    return table[a][b];
}

// Reference search: can `word` be traced on `board` (geometric neighbours, no reuse)?
bool slowTraceable(const std::string& board, const std::string& word, std::size_t at, int cell,
                   std::uint32_t used) {
    if (board[cell] != word[at]) return false;
    if (at + 1 == word.size()) return true;
    // Used cells are kept as bits, and 19 of them fit in 32. The parameter is a copy, so a failed
    // branch leaves the caller's set unchanged and needs no undo step.
    used |= 1u << cell;
    for (int next = 0; next < kCellCount; ++next) {
        if ((used & (1u << next)) == 0 && geometricNeighbours(cell, next) &&
            slowTraceable(board, word, at + 1, next, used)) {
            return true;
        }
    }
    return false;
}

// Tries each cell as the start. Letters are compared exactly, so the word must have the board's
// case. A word longer than kMaxTrace is refused even if the letters would allow it, as tracePath
// does.
bool slowTraceable(const std::string& board, const std::string& word) {
    if (word.empty() || word.size() > kMaxTrace) return false;
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (slowTraceable(board, word, 0, cell, 0)) return true;
    }
    return false;
}

// True when `path` is a valid trace of `word` on `board` by the geometric neighbours.
bool validTrace(const std::string& board, const std::vector<int>& path, const std::string& word) {
    if (path.size() != word.size()) return false;
    std::set<int> seen;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Path ids start at 1, the board string at 0. The range and reuse checks come before cell
        // is used as an index, and as the previous entry has passed them too, path[i - 1] - 1 is
        // valid below.
        const int cell = path[i] - 1;
        if (cell < 0 || cell >= kCellCount || !seen.insert(cell).second) return false;
        if (board[cell] != word[i]) return false;
        if (i > 0 && !geometricNeighbours(path[i - 1] - 1, cell)) return false;
    }
    return true;
}

// Length falls while the alphabet rises: CATS comes before CAT, and CAT before TAC.
bool longestFirst(const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() > b.size() : a < b;
}

TEST(HexBoard, AdjacencyTableMatchesTheGeometryAndIsSymmetric) {
    for (int i = 0; i < kCellCount; ++i) {
        const auto list = possiblePaths(i);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list[0], i) << "each list starts with the cell itself";
        // The first entry, the cell itself, is skipped. If the set is as large as the rest of the
        // list, no neighbour is listed twice.
        std::set<int> fromList(list.begin() + 1, list.end());
        EXPECT_EQ(fromList.size(), list.size() - 1) << i;
        for (int j = 0; j < kCellCount; ++j) {
            // Comparing truth values for each pair catches a missing neighbour as well as an extra
            // one.
            EXPECT_EQ(fromList.count(j) == 1, geometricNeighbours(i, j)) << i << " " << j;
            EXPECT_EQ(adjacent(i, j), adjacent(j, i)) << i << " " << j;
            EXPECT_EQ(adjacent(i, j), fromList.count(j) == 1) << i << " " << j;
            const auto back = possiblePaths(j);
            if (fromList.count(j)) {
                EXPECT_NE(std::find(back.begin() + 1, back.end(), i), back.end()) << i << " " << j;
            }
        }
        const auto sorted = neighbours(i);
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
        EXPECT_EQ(std::set<int>(sorted.begin(), sorted.end()), fromList);
    }
    // The client's own examples.
    EXPECT_EQ(std::vector<int>(possiblePaths(0).begin(), possiblePaths(0).end()),
              (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(std::vector<int>(possiblePaths(9).begin(), possiblePaths(9).end()),
              (std::vector<int>{9, 4, 5, 8, 10, 13, 14}));
    // Numbers off the board give an empty list, and a cell is not adjacent to itself although it
    // heads its own list.
    EXPECT_TRUE(possiblePaths(-1).empty());
    EXPECT_TRUE(possiblePaths(kCellCount).empty());
    EXPECT_FALSE(adjacent(0, 0));
}

TEST(HexBoard, LetterAndWordPoints) {
    struct Case {
        const char* word;
        int points;
    };
    // Case does not matter, an empty word is worth 0, and the question mark still counts 1. In
    // hello the two l's alone bring 4 of the 7 points.
    const Case cases[] = {
        {"E", 1}, {"R", 1},     {"d", 2},     {"L", 2},        {"M", 3},     {"P", 3},
        {"B", 4}, {"K", 4},     {"Q", 5},     {"Z", 5},        {"x", 5},     {"?", 1},
        {"", 0},  {"QUIZ", 14}, {"STONE", 5}, {"JUKEBOX", 23}, {"hello", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(wordPoints(c.word), c.points) << c.word;
}

TEST(HexBoard, TracePathFindsTheFirstTrace) {
    // Ids 1..19 hold A..S.
    const std::string board = "ABCDEFGHIJKLMNOPQRS";
    // In rows the board reads ABC, DEFG, HIJKL, MNOP, QRS. AC has no trace because its cells are
    // two apart, and ABA would need cell 1 twice. The lower-case abe is found all the same.
    struct Case {
        const char* word;
        std::vector<int> path;  // empty: not traceable
    };
    const Case cases[] = {
        {"ABC", {1, 2, 3}},
        {"abe", {1, 2, 5}},
        {"AEJ", {1, 5, 10}},
        {"SRO", {19, 18, 15}},
        {"AC", {}},
        {"ABA", {}},
        {"JEFKPO", {10, 5, 6, 11, 16, 15}},
        {"", {}},
        {"HIJKL", {8, 9, 10, 11, 12}},
        {"Z", {}},
    };
    for (const Case& c : cases) {
        const auto path = tracePath(board, c.word);
        if (c.path.empty()) {
            EXPECT_FALSE(path.has_value()) << c.word;
        } else {
            ASSERT_TRUE(path.has_value()) << c.word;
            EXPECT_EQ(*path, c.path) << c.word;
            EXPECT_TRUE(pathSpells(board, *path, c.word)) << c.word;
        }
    }
    // Repeated letters: the first trace in cell order, each cell once.
    const std::string twins = "AAAAAAAAAAAAAAAAAAA";
    // From 1 the lowest neighbour is 2, and from there the lowest free one is 3. Next to 3, cell 2
    // is already used, so 6 follows.
    EXPECT_EQ(*tracePath(twins, "AAAA"), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_TRUE(tracePath(twins, std::string(10, 'A')).has_value());
    EXPECT_FALSE(tracePath(twins, std::string(11, 'A')).has_value()) << "at most 10 cells";
    EXPECT_FALSE(tracePath("ABC", "AB").has_value()) << "a board has 19 cells";

    EXPECT_FALSE(pathSpells(board, {1, 3}, "AC")) << "not neighbours";
    EXPECT_FALSE(pathSpells(board, {1, 2, 1}, "ABA")) << "a cell used twice";
    EXPECT_FALSE(pathSpells(board, {0, 1}, "?A")) << "no cell 0";
    EXPECT_FALSE(pathSpells(board, {19, 20}, "S?")) << "no cell 20";
    EXPECT_FALSE(pathSpells(board, {1, 2}, "ABC")) << "length differs";
    EXPECT_TRUE(pathSpells(board, {1, 2}, "ab"));
}

TEST(HexBoard, BoardStringFromWireLetters) {
    // Cells arrive as strings, so one may hold two letters, a digit or nothing. A single such cell
    // refuses the whole board, while lower case is turned into upper case.
    std::vector<std::string> cells(kCellCount, "e");
    EXPECT_EQ(boardString(cells), std::string(kCellCount, 'E'));
    cells[3] = "AB";
    EXPECT_FALSE(boardString(cells).has_value());
    cells[3] = "1";
    EXPECT_FALSE(boardString(cells).has_value());
    cells[3] = "";
    EXPECT_FALSE(boardString(cells).has_value());
    cells.pop_back();
    EXPECT_FALSE(boardString(cells).has_value());
}

// Checks one generated board; returns the first fault, or "".
std::string boardFault(const Board& board, const Dictionary& dict, const QualityRule& rule) {
    const std::string letters = board.letters();
    if (board.boardletters.size() != kCellCount) return "not 19 cells";
    std::array<int, 26> counts{};
    int scarce = 0;
    for (const std::string& cell : board.boardletters) {
        if (cell.size() != 1 || cell[0] < 'A' || cell[0] > 'Z') return "bad cell " + cell;
        // The count is raised before the comparison, so a letter fails at its fourth cell.
        if (++counts[cell[0] - 'A'] > 3) return "a letter more than three times";
        if (std::string_view("JQXZ").find(cell[0]) != std::string_view::npos) ++scarce;
    }
    if (scarce > 1) return "more than one of J Q X Z";
    // Both word sets: sorted longest first, unique, traceable, not blocked; shown words up to
    // the rule's size, extra words of the larger sizes up to 70 (so the two never meet).
    const std::pair<const std::vector<std::string>*, bool> sets[] = {{&board.words, true},
                                                                     {&board.extrawords, false}};
    for (const auto& [list, shown] : sets) {
        if (!std::is_sorted(list->begin(), list->end(), longestFirst) ||
            std::adjacent_find(list->begin(), list->end()) != list->end()) {
            return "words not sorted longest first and unique";
        }
        for (const std::string& w : *list) {
            if (w.size() < 3 || w.size() > kMaxTrace) return "word length " + w;
            const int size = dict.sizeOf(w);
            // Size 0 marks a word that the dictionary does not have. It needs its own test,
            // because 0 would pass the upper limits.
            if (size == 0 || size > words::kDefaultMaxSize) return "not a valid word " + w;
            // Ties a word to its set. Under a limit of 50, a word of size 50 must be shown and one
            // of size 70 must be extra; under a limit of 20, a word of size 35 is already an extra
            // one.
            if ((size <= rule.shownMaxSize) != shown) return "word in the wrong set " + w;
            if (dict.isBlocked(w)) return "blocked " + w;
            const auto path = tracePath(letters, w);
            if (!path || !validTrace(letters, *path, w)) return "not traceable " + w;
        }
    }
    if (!board.meetsQuality) return "quality not met";
    if (static_cast<int>(board.words.size()) < rule.minWords) return "too few words";
    if (static_cast<int>(board.keyword.size()) < rule.minKeyword) return "keyword too short";
    if (std::find(board.words.begin(), board.words.end(), board.keyword) == board.words.end()) {
        return "keyword not among the shown words";
    }
    const int keySize = dict.sizeOf(board.keyword);
    if (keySize > rule.keywordMaxSize) return "keyword too rare";
    // Among the shown words within keywordMaxSize, none may be longer than the keyword, and none
    // of its length may have a smaller size. Alphabetical order as the last tie-break is not
    // checked here but in the test with CAT and TAC.
    for (const std::string& w : board.words) {
        const int size = dict.sizeOf(w);
        // Shown words above the keyword limit may well be longer than the keyword, so they are
        // passed over before the lengths are compared.
        if (size > rule.keywordMaxSize) continue;
        if (w.size() > board.keyword.size()) return "a longer common word: " + w;
        if (w.size() == board.keyword.size() && size < keySize) {
            return "a more common word of the keyword's length: " + w;
        }
    }
    if (!validTrace(letters, board.keywordpath, board.keyword)) return "keyword path is wrong";
    return "";
}

TEST(BoardGenerator, PropertiesOver300SeededBoards) {
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr) << "the scowl word lists are missing (Debian package scowl)";
    const BoardGenerator generator(*dict);
    const BoardKind kinds[] = {BoardKind::Contest, BoardKind::Solo, BoardKind::Learner};
    std::vector<double> contestWords;
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // The remainder gives each kind 100 of the 300 seeds.
        const BoardKind kind = kinds[seed % 3];
        const Board board = generator.generate(kind, seed);
        ASSERT_EQ(boardFault(board, *dict, qualityRule(kind)), "")
            << "seed " << seed << " board " << board.letters();
        // Learner boards need only 20 words and show fewer sizes, so they are kept out of the
        // minimum and the median. The 200 counts left put the median at index 100.
        if (kind != BoardKind::Learner) {
            contestWords.push_back(static_cast<double>(board.words.size()));
            EXPECT_FALSE(board.extrawords.empty()) << "seed " << seed;
        }
    }
    // Contest and solo boards show plenty of words: never under 45, 70 or more in the median.
    std::sort(contestWords.begin(), contestWords.end());
    EXPECT_GE(contestWords.front(), 45);
    EXPECT_GE(contestWords[contestWords.size() / 2], 70);
}

TEST(BoardGenerator, QualityRulesOfTheKinds) {
    struct Case {
        BoardKind kind;
        QualityRule rule;
    };
    // Contest and Solo share one rule: words up to size 50 are shown, the keyword comes from sizes
    // up to 35, and a board needs 45 words and a seven-letter keyword. Learner and Tutorial differ
    // only in the word count, 20 against 15.
    const Case cases[] = {
        {BoardKind::Contest, {50, 35, 45, 7, kContestChoices}},
        {BoardKind::Solo, {50, 35, 45, 7, kContestChoices}},
        {BoardKind::Learner, {20, 20, 20, 5, 1}},
        {BoardKind::Tutorial, {20, 20, 15, 5, 1}},
    };
    for (const Case& c : cases) {
        const QualityRule r = qualityRule(c.kind);
        EXPECT_EQ(r.shownMaxSize, c.rule.shownMaxSize);
        EXPECT_EQ(r.keywordMaxSize, c.rule.keywordMaxSize);
        EXPECT_EQ(r.minWords, c.rule.minWords);
        EXPECT_EQ(r.minKeyword, c.rule.minKeyword);
        EXPECT_EQ(r.choices, c.rule.choices);
    }
}

TEST(BoardGenerator, WordSearchMissesNoWord) {
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr);
    const BoardGenerator generator(*dict);
    const Board boards[] = {generator.generate(BoardKind::Contest, 1000),
                            generator.generate(BoardKind::Learner, 1001)};
    // Index b pairs each limit with its board: the first belongs to the contest board, the second
    // to the learner board. Traceable words above the limit are expected in extrawords.
    const int sizes[] = {kShownMaxSize, words::kBasicMaxSize};
    for (int b = 0; b < 2; ++b) {
        const std::string letters = boards[b].letters();
        std::vector<std::string> shown, extra;
        // The slow search runs over the whole dictionary, so a missing word shows up as well as a
        // surplus one. Walking by index keeps words() and sizeAt() in step.
        for (std::size_t i = 0; i < dict->size(); ++i) {
            if (!slowTraceable(letters, dict->words()[i])) continue;
            (dict->sizeAt(i) <= sizes[b] ? shown : extra).push_back(dict->words()[i]);
        }
        std::sort(shown.begin(), shown.end(), longestFirst);
        std::sort(extra.begin(), extra.end(), longestFirst);
        EXPECT_EQ(boards[b].words, shown) << letters;
        EXPECT_EQ(boards[b].extrawords, extra) << letters;
    }
    // A board of common letters, and one of one letter only.
    for (const std::string letters : {"TEARSONILTEARSDNEMP", "EEEEEEEEEEEEEEEEEEE"}) {
        // findWords returns one list, not split into shown and extra words. Repeated letters can
        // give a word several traces, yet the search must report it only as often as the
        // dictionary lists it.
        std::vector<std::string> expected;
        for (const std::string& w : dict->words()) {
            if (slowTraceable(letters, w)) expected.push_back(w);
        }
        std::sort(expected.begin(), expected.end(), longestFirst);
        EXPECT_EQ(generator.findWords(letters, words::kDefaultMaxSize), expected) << letters;
    }
}

TEST(BoardGenerator, SameSeedSameBoard) {
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr);
    const BoardGenerator one(*dict);
    const BoardGenerator other(*dict);
    for (BoardKind kind : {BoardKind::Contest, BoardKind::Solo, BoardKind::Learner}) {
        for (std::uint64_t seed : {0ull, 7ull, ~0ull}) {
            const Board a = one.generate(kind, seed);
            const Board b = other.generate(kind, seed);
            EXPECT_EQ(a.boardletters, b.boardletters);
            EXPECT_EQ(a.words, b.words);
            EXPECT_EQ(a.extrawords, b.extrawords);
            EXPECT_EQ(a.keyword, b.keyword);
            EXPECT_EQ(a.keywordpath, b.keywordpath);
            // For the largest seed, seed + 1 wraps to 0, which is still a different seed.
            EXPECT_NE(a.letters(), one.generate(kind, seed + 1).letters());
        }
    }
    const TutorialBoard t1 = one.generateTutorial(3);
    const TutorialBoard t2 = other.generateTutorial(3);
    EXPECT_EQ(t1.board.boardletters, t2.board.boardletters);
    EXPECT_EQ(t1.tutorialWords, t2.tutorialWords);
    EXPECT_EQ(t1.tutorialPaths, t2.tutorialPaths);
}

TEST(BoardGenerator, TutorialBoardsAreEasyAndCarryTheirTraces) {
    const Dictionary* dict = words::testing::scowl();
    ASSERT_NE(dict, nullptr);
    const BoardGenerator generator(*dict);
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        const TutorialBoard t = generator.generateTutorial(seed);
        ASSERT_EQ(boardFault(t.board, *dict, qualityRule(BoardKind::Tutorial)), "") << seed;
        // Both counts are asserted first because the loop below indexes the two lists side by
        // side.
        ASSERT_EQ(t.tutorialWords.size(), 3u) << seed;
        ASSERT_EQ(t.tutorialPaths.size(), 3u) << seed;
        const std::string letters = t.board.letters();
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string& w = t.tutorialWords[i];
            // The words come in growing length: three, four and then five letters.
            EXPECT_EQ(w.size(), i + 3) << seed;
            EXPECT_TRUE(words::isBasicSize(dict->sizeOf(w))) << w;
            EXPECT_NE(std::find(t.board.words.begin(), t.board.words.end(), w), t.board.words.end())
                << w;
            EXPECT_TRUE(validTrace(letters, t.tutorialPaths[i], w)) << w;
        }
    }
}

TEST(BoardGenerator, KeywordTieGoesToTheMoreCommonThenTheFirstWord) {
    // C A T across the top row (ids 1 2 3), S at id 7 next to T; CAT, TAC and CATS trace.
    const std::string letters = "CATXXXSXXXXXXXXXXXX";
    struct Case {
        std::vector<std::pair<std::string, int>> words;
        std::string keyword;
    };
    const Case cases[] = {
        {{{"cat", 35}, {"tac", 10}}, "TAC"},                 // more common wins
        {{{"cat", 20}, {"tac", 20}}, "CAT"},                 // then alphabetical order
        {{{"cat", 35}, {"tac", 10}, {"cats", 35}}, "CATS"},  // longer wins
        // The keyword comes from sizes up to 35: a longer word of size 50 is shown but is
        // not the keyword, one of size 70 is an extra word.
        {{{"cat", 35}, {"tac", 10}, {"cats", 50}}, "TAC"},
        {{{"cat", 50}, {"tac", 70}, {"cats", 70}}, ""},
    };
    for (const Case& c : cases) {
        const Dictionary dict = Dictionary::fromWords(c.words, {});
        const BoardGenerator generator(dict);
        const auto board = generator.boardFromLetters(letters, BoardKind::Contest);
        ASSERT_TRUE(board.has_value());
        EXPECT_EQ(board->keyword, c.keyword);
        // When no word lies within size 35 the keyword is empty and there is no path to check. The
        // board is still returned, so meeting the quality rule is not a condition of
        // boardFromLetters.
        if (!c.keyword.empty()) {
            EXPECT_TRUE(validTrace(letters, board->keywordpath, board->keyword));
        }
        // All words of a case can be traced on these letters, so shown and extra words together
        // must account for each of them. The last case has one shown word and two extra ones.
        EXPECT_EQ(board->words.size() + board->extrawords.size(), c.words.size());
    }
    const Dictionary dict = Dictionary::fromWords({{"cat", 10}}, {});
    const BoardGenerator generator(dict);
    // A wrong length or lower-case letters give no board at all, while findWords answers a short
    // board with an empty list.
    EXPECT_FALSE(generator.boardFromLetters("CATS", BoardKind::Contest).has_value());
    EXPECT_FALSE(generator.boardFromLetters("catsxxxxxxxxxxxxxxx", BoardKind::Solo).has_value());
    EXPECT_TRUE(generator.findWords("CAT", 70).empty());
    // Nineteen equal letters are accepted, so the limit of three per letter does not apply to
    // letters passed in. The result is a board with empty lists, not a missing value.
    const auto empty = generator.boardFromLetters(std::string(kCellCount, 'Q'), BoardKind::Solo);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->words.empty());
    EXPECT_EQ(empty->keyword, "");
    EXPECT_TRUE(empty->keywordpath.empty());
}

TEST(BoardGenerator, PoorDictionaryStillGivesABoard) {
    words::testing::TempFolder dir;
    // Five three-letter words cannot reach the 45 words and the seven-letter keyword of a contest
    // board, so no draw can meet the rule.
    dir.write("english-words.10", "tea\neat\nate\nten\nnet\n");
    words::DictionaryOptions options;
    options.folder = dir.str();
    const auto dict = Dictionary::load(options);
    ASSERT_TRUE(dict);
    const BoardGenerator generator(*dict);
    engine::LogCapture log;
    const Board board = generator.generate(BoardKind::Contest, 9);
    EXPECT_FALSE(board.meetsQuality);
    // Read before generateTutorial runs, so that errors logged by that call cannot change the
    // count.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(board.boardletters.size(), static_cast<std::size_t>(kCellCount));
    const std::string letters = board.letters();
    for (const std::string& w : board.words) {
        EXPECT_TRUE(dict->contains(w));
        EXPECT_TRUE(slowTraceable(letters, w)) << w;
    }
    EXPECT_FALSE(board.words.empty()) << "the best draw is kept";
    const TutorialBoard tutorial = generator.generateTutorial(9);
    EXPECT_FALSE(tutorial.board.meetsQuality);
    // The number of tutorial words is left open for such a small dictionary; what must hold is
    // that words and paths stay paired.
    EXPECT_EQ(tutorial.tutorialWords.size(), tutorial.tutorialPaths.size());
}

}  // namespace
}  // namespace server::hex
