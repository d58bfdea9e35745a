// The plain board model: judging traced words, scoring by the letters' points, masking.
#include <gtest/gtest.h>

#include "game/board/BoardModel.h"

namespace game::board {
namespace {

BoardModel fixture() {
    return BoardModel({"Q", "Z", "R", "T", "R", "A", "V", "H", "O", "U", "S", "E", "L", "E", "V",
                       "A", "S", "T", "N"},
                      {"HOUSE", "TRAVELS", "SOUTH", "HOURS", "USE", "QUA"}, "HOUSE");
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
    EXPECT_EQ(m.foundWords(), (std::vector<std::string>{"HOUSE", "QUA", "USE"}));
    EXPECT_EQ(m.remainingWords(), (std::vector<std::string>{"TRAVELS", "SOUTH", "HOURS"}));
    EXPECT_FALSE(m.allFound());
    for (const char* w : {"TRAVELS", "SOUTH", "HOURS"}) m.submit(w);
    EXPECT_TRUE(m.allFound());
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
