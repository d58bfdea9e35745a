// Conversion of server data into board and level structures, the rack shuffle, the
// revealed-grid test and the time helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "StateFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/state/Globals.h"
#include "game/state/WallClock.h"
#include "protocol/JoinResponse.h"

namespace game {
namespace {

// Short names for the shared state in these tests.
using GT = class Globals;
// A variable named Globals hides the class of the same name, so the alias above has to say class
// to reach the type, while the plain name here means the shared object.
auto& G = Globals;
using testing::StateTest;
using Strings = std::vector<std::string>;
using Status = GT::CL_LETTER_STATUS;

class BoardConversion : public StateTest {};

TEST_F(BoardConversion, SetWordsUpperCasesKeepsOrderAndMeasures) {
    struct Case {
        Strings in;
        Strings out;
        int maxLength;
    };
    const Case cases[] = {
        {{}, {}, 0},
        {{"ab", "xyz"}, {"AB", "XYZ"}, 3},
        {{"long", "a", "long"}, {"LONG", "A", "LONG"}, 4},  // duplicates kept
        {{"Mixed", "CASE"}, {"MIXED", "CASE"}, 5},
        {{"\xC3\xA9t\xC3\xA9", "ab"}, {"\xC3\xA9T\xC3\xA9", "AB"}, 3},  // 3 UTF-16 units, 6 bytes
    };
    // The expected capitals hold for the classic locale, where the two bytes of an accented letter
    // stay as they are and the ASCII t changes. EXPECT failures do not leave the function, so the
    // line that puts the old locale back is still reached.
    const std::locale previous = std::locale::global(std::locale::classic());
    for (const auto& c : cases) {
        // A stale length that the call has to overwrite: the empty list must bring it down to 0.
        G.maxWordLength = 99;
        EXPECT_EQ(G.setWords(c.in), c.out);
        EXPECT_EQ(G.maxWordLength, c.maxLength);
    }
    std::locale::global(previous);
}

TEST_F(BoardConversion, SetBoardLettersUpperCasesEveryEntry) {
    EXPECT_EQ(G.setBoardLetters({"a", "B", "qu", ""}), (Strings{"A", "B", "QU", ""}));
    EXPECT_TRUE(G.setBoardLetters({}).empty());
}

// A path is converted completely or not at all: one entry that is not a decimal integer gives
// nullopt and one logged error, even when the entries before it were good.
TEST_F(BoardConversion, PathsParseDecimalIntegersAndStopAtOthers) {
    EXPECT_EQ(G.setKeywordPath({"1", "2", "19"}), (std::vector<int>{1, 2, 19}));
    EXPECT_EQ(G.setKeywordPath({}), std::vector<int>{});
    {
        engine::LogCapture log;
        EXPECT_EQ(G.setKeywordPath({"1", "x", "3"}), std::nullopt);
        EXPECT_EQ(log.errorCount(), 1);
    }
    protocol::PathResponse a, b, empty, bad;
    a.path = {"4", "5"};
    b.path = {"10"};
    bad.path = {"7", "7.5"};
    // setWordPaths takes server path objects as well as plain lists of strings, so the argument
    // type is spelled out. An empty path stays in the result as an empty list, which keeps later
    // paths at their index.
    EXPECT_EQ(G.setWordPaths(std::vector{a, empty, b}),
              (std::vector<std::vector<int>>{{4, 5}, {}, {10}}));
    EXPECT_EQ(G.setWordPaths(std::vector<std::vector<std::string>>{{"1", "2"}, {}}),
              (std::vector<std::vector<int>>{{1, 2}, {}}));
    engine::LogCapture log;
    // The good path 4, 5 is dropped together with the bad one. This call and the next log one
    // error each, which makes the 2 below.
    EXPECT_EQ(G.setWordPaths(std::vector{a, bad}), std::nullopt);
    EXPECT_EQ(G.setWordPaths(std::vector<std::vector<std::string>>{{"1"}, {""}}), std::nullopt);
    EXPECT_EQ(log.errorCount(), 2);
}

TEST_F(BoardConversion, KeywordIsSpelledAlongThePath) {
    Strings letters;
    // Nineteen letters, A to S. Path ids count from 1, so id 19 is S, 10 is J and 1 is A, and the
    // path 19, 10, 1 spells SJA.
    for (char c = 'A'; c <= 'S'; ++c) letters.emplace_back(1, c);
    struct Case {
        std::vector<int> path;
        Strings board;
        std::string keyword;
        int errors;
    };
    const Case cases[] = {
        {{}, letters, "", 0},
        {{1, 2, 3}, letters, "ABC", 0},
        {{19, 10, 1}, letters, "SJA", 0},
        {{5, 5}, letters, "EE", 0},
        // Ids off the board give the empty keyword and an error, never a read past the end.
        {{1, 0}, letters, "", 1},
        {{20}, letters, "", 1},
        {{-4}, letters, "", 1},
        {{1, 2, 3}, Strings{"A", "B"}, "", 1},
        {{1}, Strings{}, "", 1},
    };
    for (const auto& c : cases) {
        // The old value must go even on failure: the path 1, 0 leaves an empty keyword, neither
        // the old one nor the A of its valid first id.
        G.keyword = "old";
        G.keywordpath = c.path;
        G.boardletters = c.board;
        engine::LogCapture log;
        G.setKeyword();
        EXPECT_EQ(G.keyword, c.keyword);
        EXPECT_EQ(log.errorCount(), c.errors);
    }
}

TEST_F(BoardConversion, JoinAnswerRoad) {
    // What a join handler does with a contest answer.
    auto read = protocol::JoinResponse::CreateFromJSON(
        R"({"boardletters":["c","a","t","s","o","n","e","r","i","d","l","u","m","p","h","g","b","y","w"],)"
        R"("words":["cat","scone","at"],"keywordpath":["1","2","3","4"],"state":"RUNNING"})");
    ASSERT_TRUE(read);
    G.words = G.setWords(read->words);
    G.boardletters = G.setBoardLetters(read->boardletters);
    auto path = G.setKeywordPath(read->keywordpath);
    ASSERT_TRUE(path);
    G.keywordpath = *path;
    // setKeyword reads the stored path and board letters, so both must be in place first. The
    // capitals come from setBoardLetters: ids 1 to 4 pick C, A, T and S from the converted board.
    G.setKeyword();
    EXPECT_EQ(G.words, (Strings{"CAT", "SCONE", "AT"}));
    EXPECT_EQ(G.maxWordLength, 5);
    EXPECT_EQ(G.keyword, "CATS");
}

class ClassicConversion : public StateTest {};

protocol::ClassicWord classicWord(std::optional<std::string> word, Strings indexes) {
    protocol::ClassicWord w;
    w.word = std::move(word);
    w.indexes = std::move(indexes);
    return w;
}

TEST_F(ClassicConversion, WordListsKeepWordsOfThreeOrMoreCharacters) {
    G.setClassicWords({"a", "ab", "abc", "abcd", "ABC", "abc", "\xC3\xA9\xC3\xA9"});
    Strings kept;
    for (const auto& w : G.classic_words) {
        kept.push_back(w.word);
        EXPECT_FALSE(w.found);
        EXPECT_TRUE(w.indexes.empty());
    }
    // No upper-casing, duplicates kept; a two-character word of multi-byte letters is short.
    EXPECT_EQ(kept, (Strings{"abc", "abcd", "ABC", "abc"}));

    G.setClassicRareWords({"xy", "rare"});
    ASSERT_EQ(G.classic_rarewords.size(), 1u);
    EXPECT_EQ(G.classic_rarewords[0].word, "rare");
    G.setClassicRareWords({});
    EXPECT_TRUE(G.classic_rarewords.empty());
}

// Entries that are too short or have no word are left out without making the call fail, so cab and
// tan remain of the four. A word without cells is kept with an empty list.
TEST_F(ClassicConversion, TargetWordsCarryTheirCells) {
    ASSERT_TRUE(G.setClassicTargetWords({
        classicWord("cab", {"3", "11", "19"}),
        classicWord("ox", {"1", "2"}),
        classicWord("tan", {}),
        classicWord(std::nullopt, {"5"}),
    }));
    ASSERT_EQ(G.classic_targetwords.size(), 2u);
    const auto& cab = G.classic_targetwords[0];
    EXPECT_EQ(cab.word, "cab");
    EXPECT_FALSE(cab.found);
    EXPECT_EQ(cab.indexes, (std::vector<GT::CLINDEXSATUS>{{3, false}, {11, false}, {19, false}}));
    EXPECT_EQ(G.classic_targetwords[1].word, "tan");
    EXPECT_TRUE(G.classic_targetwords[1].indexes.empty());
}

// Unlike the path setters, this one keeps what it had finished: "one" is stored, "two" is dropped
// at its bad cell and "six" is not added. A false result can therefore come with a partly filled
// list.
TEST_F(ClassicConversion, TargetWordsStopAtACellThatIsNotANumber) {
    engine::LogCapture log;
    EXPECT_FALSE(G.setClassicTargetWords({
        classicWord("one", {"0", "1", "2"}),
        classicWord("two", {"3", "four", "5"}),
        classicWord("six", {"6"}),
    }));
    ASSERT_EQ(G.classic_targetwords.size(), 1u);
    EXPECT_EQ(G.classic_targetwords[0].word, "one");
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(ClassicConversion, BoardTakesAtMostTheGridAndFirstLetters) {
    // Two more entries than the default grid of 6 by 8 holds, so the last two must be ignored.
    // Every seventh entry, from 0 on, is a dash for a disabled cell, and entry 1 becomes QU to
    // show that a cell keeps just the first letter.
    Strings fifty;
    for (int i = 0; i < 50; ++i)
        fifty.push_back(i % 7 == 0 ? "-" : std::string(1, static_cast<char>('A' + i % 26)));
    fifty[1] = "QU";
    G.setClassicBoard(fifty);
    ASSERT_EQ(G.CLBoardletters.size(), 48u);
    for (int i = 0; i < 48; ++i) {
        const auto& cell = G.CLBoardletters[static_cast<std::size_t>(i)];
        if (i % 7 == 0) {
            EXPECT_EQ(cell, (GT::CLLETTER{"-", Status::DISABLED})) << i;
        } else if (i == 1) {
            EXPECT_EQ(cell, (GT::CLLETTER{"Q", Status::UNREVEALED}));
        } else {
            EXPECT_EQ(cell, (GT::CLLETTER{std::string(1, static_cast<char>('A' + i % 26)),
                                          Status::UNREVEALED}))
                << i;
        }
    }
    // A smaller grid takes fewer cells; a second call replaces the grid.
    G.ROWS = 2;
    G.COLS = 3;
    // The limit follows ROWS and COLS at the time of the call: 2 times 3 takes 6 of the 50
    // entries.
    G.setClassicBoard(fifty);
    EXPECT_EQ(G.CLBoardletters.size(), 6u);
    G.setClassicBoard({});
    EXPECT_TRUE(G.CLBoardletters.empty());
}

TEST_F(ClassicConversion, EmptyBoardEntriesBecomeCellsOfNoWordKeepingCellIds) {
    engine::LogCapture log;
    // The last literal is split because a hex escape takes in every hex digit that follows, and
    // "a" is one. Its first letter is two bytes long and must be kept whole.
    G.setClassicBoard({"A", "", "-",
                       "\xC3\x87"
                       "a"});
    EXPECT_EQ(G.CLBoardletters, (std::vector<GT::CLLETTER>{{"A", Status::UNREVEALED},
                                                           {"-", Status::DISABLED},
                                                           {"-", Status::DISABLED},
                                                           {"\xC3\x87", Status::UNREVEALED}}));
    EXPECT_EQ(log.errorCount(), 1);
}

// Disabled cells do not count as hidden, so a grid of dashes, and likewise an empty grid, is
// already revealed.
TEST_F(ClassicConversion, AllRevealedLooksForHiddenCells) {
    using L = GT::CLLETTER;
    struct Case {
        std::vector<L> grid;
        bool all;
    };
    const Case cases[] = {
        {{}, true},
        {{{"-", Status::DISABLED}, {"-", Status::DISABLED}}, true},
        {{{"A", Status::REVEALED}, {"-", Status::DISABLED}}, true},
        {{{"A", Status::REVEALED}, {"B", Status::UNREVEALED}}, false},
        {{{"B", Status::UNREVEALED}}, false},
    };
    for (const auto& c : cases) {
        G.CLBoardletters = c.grid;
        EXPECT_EQ(G.AllRevealed(), c.all);
    }
}

TEST_F(ClassicConversion, MixReturnsEveryOrderAndEmptiesItsArgument) {
    Strings none;
    EXPECT_TRUE(G.CLMix(none).empty());
    Strings one{"A"};
    EXPECT_EQ(G.CLMix(one), Strings{"A"});
    EXPECT_TRUE(one.empty());

    std::map<Strings, int> orders;
    for (int i = 0; i < 600; ++i) {
        Strings letters{"A", "B", "C"};
        const Strings mixed = G.CLMix(letters);
        EXPECT_TRUE(letters.empty());
        Strings sorted = mixed;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (Strings{"A", "B", "C"}));
        ++orders[mixed];
    }
    // All six orders, the unchanged one included, in roughly equal shares.
    ASSERT_EQ(orders.size(), 6u);
    // An even shuffle gives each order about 100 of the 600 runs, with a standard deviation of
    // about 9. The limit of 60 leaves room for chance and still catches a strongly skewed shuffle.
    for (const auto& [order, n] : orders) EXPECT_GT(n, 60);
}

TEST_F(ClassicConversion, MixDrawsFromTheSharedGenerator) {
    // The same draws by hand: an index into the letters still left, each time. Racks of
    // several lengths, up to one far longer than any level has.
    for (const int n : {5, 1, 2, 7, 8, 9, 1000, 4097}) {
        Strings letters;
        for (int i = 0; i < n; ++i) letters.push_back(std::to_string(i));
        Strings left = letters, expected;
        // Seeded right before the call, so that CLMix starts from the same generator state as r
        // below.
        engine::Random::shared().seed(99);
        const Strings mixed = G.CLMix(letters);

        engine::Random r(99);
        while (!left.empty()) {
            // Both ends are included, hence the size minus 1. The order of the remaining letters
            // matters too: erase closes the gap and keeps it, whereas moving the last letter into
            // the gap would give other results from the same draws.
            const int i = r.rangeInclusive(0, static_cast<int>(left.size()) - 1);
            expected.push_back(left[static_cast<std::size_t>(i)]);
            left.erase(left.begin() + i);
        }
        EXPECT_EQ(mixed, expected) << n << " letters";
        EXPECT_TRUE(letters.empty());
    }
}

TEST_F(ClassicConversion, KeysFillTheRackInMixedOrder) {
    G.setClassicKeys(std::string("tacos"));
    Strings sorted = G.classic_letters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Strings{"a", "c", "o", "s", "t"}));  // not upper-cased
    G.setClassicKeys(std::string(""));
    EXPECT_TRUE(G.classic_letters.empty());

    G.classic_letters = {"x"};
    engine::LogCapture log;
    G.setClassicKeys(std::nullopt);
    EXPECT_TRUE(G.classic_letters.empty());
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(ClassicConversion, LevelOfAJoinAnswerLoadsInOrder) {
    auto read = protocol::JoinClassicResponse::CreateFromJSON(
        R"({"classic_games":[{"classic_keyword":"tca","classic_boardletters":["c","a","t","-"],)"
        R"("classic_words":["cat","act","at"],"classic_targetwords":[{"word":"cat","indexes":["0","1","2"]}],)"
        R"("classic_rarewords":["tac"]}],"classic_roundcount":1})");
    ASSERT_TRUE(read);
    G.setClassicGames(read->classic_games);
    ASSERT_TRUE(G.classicGames);
    const auto& level = G.classicGames->at(0);
    G.setClassicBoard(level.classic_boardletters);
    G.setClassicKeys(level.classic_keyword);
    G.setClassicWords(level.classic_words);
    G.setClassicRareWords(level.classic_rarewords);
    ASSERT_TRUE(G.setClassicTargetWords(level.classic_targetwords));
    // Four entries give four cells, although the default grid has room for 48. In the counts
    // below, "at" is the word that is missing, being too short.
    EXPECT_EQ(G.CLBoardletters.size(), 4u);
    EXPECT_EQ(G.classic_letters.size(), 3u);
    EXPECT_EQ(G.classic_words.size(), 2u);
    EXPECT_EQ(G.classic_rarewords.size(), 1u);
    ASSERT_EQ(G.classic_targetwords.size(), 1u);
    EXPECT_EQ(G.classic_targetwords[0].indexes.size(), 3u);
    EXPECT_FALSE(G.AllRevealed());
    for (auto& cell : G.CLBoardletters)
        if (cell.status == Status::UNREVEALED) cell.status = Status::REVEALED;
    EXPECT_TRUE(G.AllRevealed());
}

class TimeHelpers : public StateTest {};

TEST_F(TimeHelpers, OffsetsAreFilteredAndAveraged) {
    using T = GT::TIMEOFFSET;
    EXPECT_EQ(T::offsetCheckAtSecond, 25);
    // The state expected after each update. cnt is the slot that the next accepted value goes
    // into, and it runs 0, 1, 2 and back to 0.
    struct Step {
        int value;
        int currValue;
        int cnt;
    };
    // Sizes from 500 to 5000, both included, are accepted; other values change nothing. The sum of
    // the three slots is divided by 3 from the start and cut towards zero, so 1000 alone gives
    // 333. Once 4000 has replaced 1000 the slots hold 4000, -1000 and 2000, and 5000 / 3 gives
    // 1666. At the end they hold 4000, 500 and -5000, and -500 / 3 gives -166.
    const Step steps[] = {
        {499, 0, 0},    {5001, 0, 0},     {-5001, 0, 0},  {-499, 0, 0},
        {1000, 333, 1}, {-1000, 0, 2},    {2000, 666, 0}, {4000, 1666, 1},  // overwrites slot 0
        {500, 2166, 2}, {-5000, -166, 0}, {0, -166, 0},
    };
    for (const auto& s : steps) {
        T::Update(s.value);
        EXPECT_EQ(T::currValue, s.currValue) << s.value;
        EXPECT_EQ(T::cnt, s.cnt) << s.value;
    }
    EXPECT_EQ(T::offsetArr, (std::array<int, 3>{4000, 500, -5000}));
    T::Update(-2147483647 - 1);  // magnitude beyond any int: ignored, no overflow
    EXPECT_EQ(T::currValue, -166);
}

TEST_F(TimeHelpers, SecondsSinceTheServerEpochAsFloat) {
    using namespace std::chrono;
    const sys_days epoch = year{2016} / January / 12;
    struct Case {
        system_clock::time_point at;
        float seconds;
    };
    // A float has 24 significant bits, so just above 2 to the power 28 neighbouring values lie 32
    // apart. 268444807 is 7 above 268444800 and goes down; 268444823 is 9 below 268444832 and goes
    // up.
    const Case cases[] = {
        {epoch, 0.0f},
        {epoch + seconds(90) + milliseconds(500), 90.5f},
        {epoch - hours(1), -3600.0f},
        // From mid-July 2024 the float moves in steps of 32 seconds: 268444807 s and
        // 268444823 s round to neighbouring steps.
        {sys_days{year{2024} / July / 15} + seconds(7), 268444800.0f},
        {sys_days{year{2024} / July / 15} + seconds(23), 268444832.0f},
    };
    for (const auto& c : cases) {
        // The clock is replaced by a function that returns a fixed moment, copied into the lambda
        // so that it does not depend on the loop variable.
        WallClock::set([at = c.at] { return at; });
        EXPECT_EQ(G.getCurrTimeFromEpoch(), c.seconds);
    }
}

}  // namespace
}  // namespace game
