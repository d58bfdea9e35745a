// The plain board model: judging traced words (shown and extra alike), scoring by the
// letters' points, adopting a score, masking.
#include <gtest/gtest.h>

#include "game/board/BoardModel.h"
#include "game/state/Globals.h"

namespace game::board {
namespace {

// Extra words "sea" and "Vase" (any case), "use" (a shown word: not extra) and "" (dropped).
BoardModel fixture() {
    return BoardModel({"Q", "Z", "R", "T", "R", "A", "V", "H", "O", "U", "S", "E", "L", "E", "V",
                       "A", "S", "T", "N"},
                      {"HOUSE", "TRAVELS", "SOUTH", "HOURS", "USE", "QUA"}, "HOUSE",
                      {"sea", "Vase", "use", "", "SEA"});
}

TEST(BoardModel, JudgesAndScoresTracedWords) {
    BoardModel m = fixture();
    struct Case {
        const char* word;
        Verdict verdict;
        int points;
    };
    const Case cases[] = {
        {"HOUSE", Verdict::New, 7},      {"HOUSE", Verdict::AlreadyFound, 0},
        {"HOSUE", Verdict::NotAWord, 0}, {"HO", Verdict::TooShort, 0},
        {"", Verdict::TooShort, 0},      {"QUA", Verdict::New, 9},
        {"house", Verdict::NotAWord, 0}, {"USE", Verdict::New, 5},
        {"SEA", Verdict::New, 3},        {"SEA", Verdict::AlreadyFound, 0},
        {"VASE", Verdict::New, 7},       {"sea", Verdict::NotAWord, 0},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        int points = -1;
        EXPECT_EQ(m.judge(c.word), c.verdict);
        EXPECT_EQ(m.submit(c.word, &points), c.verdict);
        EXPECT_EQ(points, c.points);
        total += c.points;
        EXPECT_EQ(m.score(), total);
    }
    EXPECT_EQ(m.extraWords(), (std::vector<std::string>{"SEA", "VASE"}));
    EXPECT_EQ(m.foundWords(), (std::vector<std::string>{"HOUSE", "QUA", "USE", "SEA", "VASE"}));
    EXPECT_TRUE(m.isExtra("SEA"));
    EXPECT_FALSE(m.isExtra("USE"));
    // Extra words are never needed to find every word, nor counted among the shown ones.
    EXPECT_EQ(m.shownFound(), 3u);
    EXPECT_EQ(m.remainingWords(), (std::vector<std::string>{"TRAVELS", "SOUTH", "HOURS"}));
    EXPECT_FALSE(m.allFound());
    for (const char* w : {"TRAVELS", "SOUTH", "HOURS"}) m.submit(w);
    EXPECT_TRUE(m.allFound());
    EXPECT_EQ(m.shownFound(), 6u);
}

TEST(BoardModel, AnAdoptedScoreIsKeptAndLaterWordsAddToIt) {
    BoardModel m = fixture();
    m.submit("HOUSE");
    m.adoptScore(40);
    EXPECT_EQ(m.score(), 40);
    int points = 0;
    EXPECT_EQ(m.submit("USE", &points), Verdict::New);
    EXPECT_EQ(m.score(), 40 + points);
    EXPECT_EQ(m.submit("USE"), Verdict::AlreadyFound);
    EXPECT_EQ(m.score(), 45);
}

TEST(BoardModel, SpellsTracesAndIgnoresCellsItDoesNotHave) {
    const BoardModel m = fixture();
    EXPECT_EQ(m.wordOf({8, 9, 10, 11, 12}), "HOUSE");
    EXPECT_EQ(m.wordOf({0, 8, 20, 9, -1}), "HO");
    EXPECT_EQ(m.letterAt(19), "N");
    EXPECT_EQ(m.letterAt(0), "");
    EXPECT_EQ(m.keyword(), "HOUSE");
    EXPECT_EQ(BoardModel().wordOf({1, 2}), "");
    EXPECT_EQ(BoardModel::wordPoints("JAZZ"), 16);
}

TEST(BoardModel, MasksEveryThirdLetter) {
    struct Case {
        const char* word;
        const char* masked;
    };
    for (const Case c : {Case{"HOUSE", "HO_SE"}, Case{"TRAVELS", "TR_VE_S"}, Case{"AB", "AB"},
                         Case{"A", "A"}, Case{"", ""}, Case{"ABC", "AB_"},
                         Case{"ABCDEFG", "AB_DE_G"}, Case{"\xC3\x89T\xC3\x89", "\xC3\x89T_"}}) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(maskWord(c.word), c.masked);
    }
}

TEST(BoardModel, LetterIndexCoversOnlyCapitals) {
    EXPECT_EQ(letterIndex("A"), 0);
    EXPECT_EQ(letterIndex("Z"), 25);
    for (const char* s : {"a", "", "AB", "@", "[", "\xC3\x89"}) EXPECT_EQ(letterIndex(s), -1) << s;
}

}  // namespace
}  // namespace game::board

// The board of the fixture (ids 1..19 in reading order: Q Z R / T R A V / H O U S E /
// L E V A / S T N) with the game's neighbour table.
TEST(BoardModel, TracesSpellingATypedWordAndWhereTheyAllBegin) {
    game::Globals.resetForTests();
    game::Globals.initialize();
    const std::vector<std::string> letters = {"Q", "Z", "R", "T", "R", "A", "V", "H", "O", "U",
                                              "S", "E", "L", "E", "V", "A", "S", "T", "N"};
    const auto& near = game::Globals.possiblePaths;
    struct Case {
        const char* typed;
        std::vector<std::vector<int>> traces;
        std::vector<int> common;
    };
    const Case cases[] = {
        {"house", {{8, 9, 10, 11, 12}}, {8, 9, 10, 11, 12}},
        {"HO", {{8, 9}}, {8, 9}},
        {"R", {{3}, {5}}, {}},  // two cells show R: nothing is certain yet
        {"ES", {{12, 11}, {14, 17}}, {}},
        {"QZR", {{1, 2, 3}, {1, 2, 5}}, {1, 2}},  // Z's neighbours hold two Rs
        {"QZRAV", {{1, 2, 3, 6, 7}, {1, 2, 5, 6, 7}}, {1, 2}},
        {"QZRT", {{1, 2, 5, 4}}, {1, 2, 5, 4}},  // only one of them leads on to T
        {"QQ", {}, {}},                          // a cell is never used twice
        {"QT", {{1, 4}}, {1, 4}},
        {"QS", {}, {}},  // no S next to Q
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto traces = game::board::tracesSpelling(letters, near, c.typed);
        EXPECT_EQ(traces, c.traces);
        EXPECT_EQ(game::board::commonStart(traces), c.common);
    }
    // Longer than a trace may be, or more traces than are worth listing.
    EXPECT_TRUE(game::board::tracesSpelling(letters, near, "HOUSEHOUSEH").empty());
    const std::vector<std::string> same(19, "A");
    EXPECT_EQ(game::board::tracesSpelling(same, near, "AAAA", 10, 50).size(), 51u);
    game::Globals.resetForTests();
}
