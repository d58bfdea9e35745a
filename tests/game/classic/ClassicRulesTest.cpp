// The rules of a classic level without any scene: judging, points, uncovered cells, the
// slider, the win condition, the hint allowance and the found-words list text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/classic/CLFoundWordsList.h"
#include "game/classic/ClassicLevel.h"
#include "game/classic/WordJudge.h"

namespace game::classic {
namespace {

using Kind = Verdict::Kind;

// Rack C A T D O G; the grid rows "CAT", "DOG", "GOAT" hold the three targets, cell 3 is a
// letterless "-" cell.
ClassicLevelData fixture(ClassicPoints points = {}) {
    // TOGA is in the word list as well as among the rare words, since a guess missing from the
    // list is invalid whatever else names it. The remaining words that are neither target nor rare
    // count as bonus words.
    ClassicLevelData d;
    d.words = {"CAT", "DOG", "GOAT", "TOGA", "COG", "GOD", "TAG", "COT", "ACT", "COAT", "DOT"};
    d.targets = {{"CAT", {0, 1, 2}}, {"DOG", {8, 9, 10}}, {"GOAT", {16, 17, 18, 19}}};
    d.rareWords = {"TOGA"};
    // Ten of the 48 cells hide a letter: three for CAT, three for DOG and four for GOAT. The rest
    // start as not covered and do not stand in the way of a win.
    d.coveredCells.assign(48, false);
    for (int c : {0, 1, 2, 8, 9, 10, 16, 17, 18, 19}) d.coveredCells[static_cast<size_t>(c)] = true;
    d.points = points;
    return d;
}

// One level takes all guesses in turn, so score and slider are running totals. An empty guess, an
// unknown word and a word in the wrong case are refused without changing either.
TEST(ClassicRules, JudgingAGuessInOrder) {
    struct Case {
        const char* guess;
        Kind kind;
        int points, score, slider;
        std::vector<int> uncovered;
        bool wins;
    };
    const Case cases[] = {
        {"", Kind::Invalid, 0, 0, 0, {}, false},
        {"DAG", Kind::Invalid, 0, 0, 0, {}, false},
        {"cat", Kind::Invalid, 0, 0, 0, {}, false},  // exact comparison
        {"CAT", Kind::Target, 7, 7, 1, {0, 1, 2}, false},
        {"CAT", Kind::AlreadyFound, 0, 7, 1, {}, false},
        {"TOGA", Kind::Rare, 3, 10, 2, {}, false},
        {"TOGA", Kind::AlreadyFound, 0, 10, 2, {}, false},
        {"COG", Kind::Bonus, 2, 12, 3, {}, false},
        {"DOG", Kind::Target, 7, 19, 4, {8, 9, 10}, false},
        {"GOAT", Kind::Target, 7, 26, 5, {16, 17, 18, 19}, true},
        {"GOAT", Kind::AlreadyFound, 0, 26, 5, {}, false},
    };
    // Three different values show which kind was paid: 7 for a target, 3 for rare, 2 for bonus.
    // The score runs 7, 10, 12, 19 and ends at 26.
    ClassicLevel level(fixture({7, 3, 2}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.guess);
        const Verdict v = level.submit(c.guess);
        EXPECT_EQ(v.kind, c.kind);
        EXPECT_EQ(v.points, c.points);
        EXPECT_EQ(v.uncovered, c.uncovered);
        // Only the guess that completes the targets reports a win. Sending GOAT again afterwards
        // gives false, though the level itself stays won.
        EXPECT_EQ(v.wins, c.wins);
        EXPECT_EQ(level.score(), c.score);
        EXPECT_EQ(level.sliderCount(), c.slider);
        EXPECT_EQ(v.accepted(), c.points > 0);
        // The slider value in the verdict is checked for accepted words only; for refusals the
        // level's own count is the one compared.
        if (v.accepted()) {
            EXPECT_EQ(v.slider, c.slider);
        }
    }
    EXPECT_EQ(level.count(WordKind::Target), 3);
    EXPECT_EQ(level.count(WordKind::Rare), 1);
    EXPECT_EQ(level.count(WordKind::Bonus), 1);
    EXPECT_TRUE(level.allTargetsFound());
    EXPECT_TRUE(level.allUncovered());
    EXPECT_TRUE(level.won());
}

TEST(ClassicRules, AcceptedWordsNameTheirEntriesAndAreListedInTheOrderFound) {
    ClassicLevelData d = fixture();
    // The list now starts CAT, CAT, DOG, GOAT, TOGA, which moves TOGA to index 4. CAT must report
    // its first entry, 0, and the second entry must not let it be found again.
    d.words.insert(d.words.begin() + 1, "CAT");  // a second entry of a listed word
    ClassicLevel level(std::move(d));
    const Verdict toga = level.submit("TOGA");
    EXPECT_EQ(toga.word, std::optional<std::size_t>(4));
    EXPECT_EQ(toga.rare, std::optional<std::size_t>(0));
    // Indexes that do not apply stay empty: a rare word names its place in the word list and in
    // the rare list, but no target.
    EXPECT_EQ(toga.target, std::nullopt);
    const Verdict cat = level.submit("CAT");
    EXPECT_EQ(cat.word, std::optional<std::size_t>(0));
    EXPECT_EQ(cat.target, std::optional<std::size_t>(0));
    EXPECT_EQ(level.submit("CAT").kind, Kind::AlreadyFound);
    level.submit("DOT");
    // The refused second CAT adds no entry, so three words are listed: TOGA, CAT, DOT.
    ASSERT_EQ(level.found().size(), 3u);
    EXPECT_EQ(level.found()[0].word, "TOGA");
    EXPECT_EQ(level.found()[0].kind, WordKind::Rare);
    EXPECT_EQ(level.found()[0].points, 20);
    EXPECT_EQ(level.found()[1].word, "CAT");
    EXPECT_EQ(level.found()[2].kind, WordKind::Bonus);
}

// Removing CAT from the words leaves it among the targets. The word list decides first, so its
// cells stay covered and the count remains 10.
TEST(ClassicRules, ATargetOutsideTheWordListIsInvalid) {
    ClassicLevelData d = fixture();
    d.words.erase(d.words.begin());  // CAT
    ClassicLevel level(std::move(d));
    const Verdict v = level.submit("CAT");
    EXPECT_EQ(v.kind, Kind::Invalid);
    EXPECT_FALSE(level.isUncovered(0));
    EXPECT_EQ(level.coveredCount(), 10u);
}

TEST(ClassicRules, HintsAndTheSliderUncoverTheFirstCoveredCellOfTheFirstUnfoundTarget) {
    ClassicLevelData d = fixture();
    // GOAT also crosses the letterless cell 3 and a cell outside the grid.
    d.targets[2].cells = {99, 3, 16, 17, 18, 19};
    ClassicLevel level(std::move(d));
    level.noteUncovered(1);   // opened on the grid directly
    level.noteUncovered(-4);  // ignored
    level.noteUncovered(48);  // ignored
    // Ten covered letters less cell 1. The two indexes outside the grid must not lower the count.
    EXPECT_EQ(level.coveredCount(), 9u);
    std::vector<int> order;
    level.submit("DOG");  // found: its cells are skipped by hints
    while (auto cell = level.uncoverNext()) order.push_back(*cell);
    // Cell 1 is missing because it was already open, 8 to 10 because DOG is found, and 99 because
    // it is no cell. Cell 3 is opened although it hides no letter.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 16, 17, 18, 19}));
    EXPECT_EQ(level.uncoverNext(), std::nullopt);
    // The letterless cell opened without counting as a covered letter.
    EXPECT_TRUE(level.allUncovered());
    // All letters are open but only DOG was found as a word, so the win rests on the cells and not
    // on the targets.
    EXPECT_TRUE(level.won());
    EXPECT_FALSE(level.allTargetsFound());
    EXPECT_EQ(level.count(WordKind::Target), 1);
}

TEST(ClassicRules, TheWinCondition) {
    {
        // No covered letter at all: won from the start.
        ClassicLevelData d = fixture();
        d.coveredCells.assign(48, false);
        EXPECT_TRUE(ClassicLevel(std::move(d)).won());
    }
    {
        // No targets: finding words never wins, uncovering the last letter does.
        ClassicLevelData d = fixture();
        d.targets.clear();
        d.coveredCells.assign(48, false);
        d.coveredCells[5] = true;
        ClassicLevel level(std::move(d));
        // With no targets, CAT is an ordinary bonus word. Zero found out of zero must not be taken
        // for a completed set, or any word would win.
        EXPECT_FALSE(level.submit("CAT").wins);
        EXPECT_FALSE(level.won());
        level.noteUncovered(5);
        EXPECT_TRUE(level.won());
    }
    {
        // A target listed twice can be found once: the target count never completes.
        ClassicLevelData d = fixture();
        d.targets.push_back(d.targets[0]);
        ClassicLevel level(std::move(d));
        // The targets now number four but only three can be found, so even GOAT, which opens the
        // last letters, reports no win. The verdict follows the target count, while won() also
        // accepts a fully open grid.
        for (const char* w : {"CAT", "DOG", "GOAT"}) EXPECT_FALSE(level.submit(w).wins);
        EXPECT_FALSE(level.allTargetsFound());
        EXPECT_TRUE(level.won());  // every letter is open
    }
}

// Each accepted word adds a fifth and the shown fill stops at 1, while the count goes on. The
// fifth and the sixth word both report a full slider, so each can trigger a reveal.
TEST(ClassicRules, TheSliderFillsInFifthsAndStaysFullUntilEmptied) {
    ClassicLevel level(fixture());
    const char* words[] = {"COG", "GOD", "TAG", "COT", "ACT", "COAT"};
    const float fills[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    EXPECT_FLOAT_EQ(level.sliderFill(), 0.0f);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(words[i]);
        const Verdict v = level.submit(words[i]);
        EXPECT_FLOAT_EQ(level.sliderFill(), fills[i]);
        EXPECT_EQ(v.sliderFull, i >= 4);
    }
    // Refusals leave the slider alone.
    EXPECT_FALSE(level.submit("COG").sliderFull);
    EXPECT_EQ(level.sliderCount(), 6);
    // Emptying sets the count to 0 and does not just take off five. Of the six words none is left
    // over, so the next one gives 1/5 = 0.2.
    level.emptySlider();
    EXPECT_EQ(level.sliderCount(), 0);
    EXPECT_FALSE(level.submit("DOT").sliderFull);
    EXPECT_FLOAT_EQ(level.sliderFill(), 0.2f);
}

TEST(ClassicRules, TheHintAllowanceAtTheStartOfATimedLevel) {
    struct Case {
        int level, carried, hints;
    };
    // Level 1 ignores what was carried and gives 1. Later levels add one hint below two, so 0
    // becomes 1 and 1 becomes 2, and leave larger numbers such as 4 alone.
    for (const Case& c : {Case{1, 0, 1}, Case{1, 2, 1}, Case{1, 5, 1}, Case{2, 0, 1}, Case{5, 0, 1},
                          Case{5, 1, 2}, Case{5, 2, 2}, Case{5, 4, 4}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.carried));
        EXPECT_EQ(hintsAtLevelStart(c.level, c.carried), c.hints);
    }
}

TEST(ClassicRules, TheWordJudge) {
    WordJudge judge({"TEA", "EAT", "TEA", "ATE"});
    // TEA is listed twice and counts once, which makes three distinct words. Indexes still refer
    // to the list as given, so ATE is at 3 and TEA at its first place, 0.
    EXPECT_EQ(judge.size(), 3u);
    EXPECT_EQ(judge.indexOf("TEA"), std::optional<std::size_t>(0));
    EXPECT_EQ(judge.indexOf("ATE"), std::optional<std::size_t>(3));
    EXPECT_EQ(judge.indexOf("TAE"), std::nullopt);
    EXPECT_EQ(judge.judge("EAT"), WordJudge::Outcome::New);
    EXPECT_TRUE(judge.accept("EAT"));
    // accept() reports true only for the first time a listed word comes in; a repeat and a
    // wrong-case spelling both give false and leave the found list unchanged.
    EXPECT_FALSE(judge.accept("EAT"));
    EXPECT_FALSE(judge.accept("eat"));
    EXPECT_EQ(judge.judge("EAT"), WordJudge::Outcome::AlreadyFound);
    EXPECT_EQ(judge.judge("Eat"), WordJudge::Outcome::Invalid);
    EXPECT_TRUE(judge.accept("ATE"));
    EXPECT_EQ(judge.found(), (std::vector<std::string>{"EAT", "ATE"}));
    EXPECT_TRUE(judge.isFound("ATE"));
    EXPECT_FALSE(judge.isFound("TEA"));
}

TEST(ClassicRules, TheFoundWordsListText) {
    EXPECT_EQ(CLFoundWordsList::describe({}), CLFoundWordsList::kNoneYet);
    // Target and bonus words are mixed here on purpose of order: the text groups them by kind with
    // targets first and keeps the order found within a group.
    const std::vector<FoundWord> found = {
        {"COG", WordKind::Bonus, 10}, {"CAT", WordKind::Target, 10}, {"GOD", WordKind::Bonus, 10},
        {"TAG", WordKind::Bonus, 10}, {"DOT", WordKind::Bonus, 10},  {"DOG", WordKind::Target, 10},
    };
    // A line holds three words, so the fourth bonus word, DOT, starts a new one. No rare word was
    // found, so that heading is left out, and the text ends without a line break.
    EXPECT_EQ(CLFoundWordsList::describe(found),
              "<b>Target words</b>\n"
              "CAT +10   DOG +10\n"
              "<b>Bonus words</b>\n"
              "COG +10   GOD +10   TAG +10\n"
              "DOT +10");
}

}  // namespace
}  // namespace game::classic
