// The one way in for the server's game answers: every level and board is checked on arrival,
// a malformed answer is refused as a whole (one error line, nothing stored), and a good one
// fills exactly the shared state its scene reads.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/state/ServerAnswers.h"
#include "tests/game/state/StateFixture.h"

namespace game::testing {
namespace {

// Short names for the shared state in these tests.
using GT = class Globals;
// The object Globals and its class share one name, so the type alias above needs the class
// keyword, while this reference binds the object itself.
auto& G = Globals;

// A level with the rack "CATDOG" and the targets CAT (cells 0-2) and DOG (cells 8-10).
protocol::JoinClassicGame goodLevel() {
    // Grid and word lists have to agree: each target's cell ids must point at its own letters.
    // Change the letters, the cells or a target alone and the level is refused, which breaks the
    // tests that start from it.
    protocol::JoinClassicGame g;
    g.classic_keyword = "CATDOG";
    // Unused cells hold "-" because an empty string in a cell makes the whole answer malformed.
    g.classic_boardletters.assign(48, "-");
    const char* letters = "CATDOG";
    // Cell i here receives letter i of the rack, so the fourth letter, D, goes to cell 8.
    const int cells[] = {0, 1, 2, 8, 9, 10};
    for (int i = 0; i < 6; ++i)
        g.classic_boardletters[static_cast<std::size_t>(cells[i])] = letters[i];
    g.classic_words = {"CAT", "DOG", "COG"};
    // Cell ids arrive as text and count from 0, unlike the contest boards, whose cells count from
    // 1.
    g.classic_targetwords = {{"CAT", {"0", "1", "2"}}, {"DOG", {"8", "9", "10"}}};
    g.classic_rarewords = {"COG"};
    return g;
}

// Base answer for the classic tests, which edit a copy of it. The two levels are equal, so a test
// can spoil one and leave the other good.
protocol::JoinClassicResponse goodGame() {
    protocol::JoinClassicResponse a;
    a.classic_games = std::vector<protocol::JoinClassicGame>{goodLevel(), goodLevel()};
    // Two is the highest count this answer can carry: with two levels, a round count of 3 is
    // refused.
    a.classic_roundcount = 2;
    a.classic_boardtime = 90;
    // The three bonuses differ from one another, so an apply function that mixed them up would
    // fail the join test.
    a.classic_targetbonus = 11;
    a.classic_wordbonus = 12;
    a.classic_rarebonus = 13;
    a.classic_timebonus = 2;
    a.classic_gameendmincoins = 5;
    a.classic_gameendmaxcoins = 25;
    return a;
}

// Board letters A..S for the cells 1..19.
std::vector<std::string> lettersAtoS() {
    std::vector<std::string> out;
    // The letters are sent in lower case on purpose; the state is expected to hold capitals.
    for (char c = 'a'; c <= 's'; ++c) out.emplace_back(1, c);
    return out;
}

// The default state is RUNNING, in which a board is required. Pass another state, such as RANK,
// for an answer between games.
protocol::JoinResponse goodBoard(const char* state = "RUNNING") {
    protocol::JoinResponse a;
    a.boardletters = lettersAtoS();
    // The words are neither sorted by length nor in capitals, so a join has to do both to match
    // the expected list.
    a.words = {"abc", "abcde", "ab", "sja"};
    // Cell n is the letter at index n - 1: 19 is s, 10 is j and 1 is a, so this path spells SJA.
    a.keywordpath = {"19", "10", "1"};
    a.state = state;
    a.conquesttime = 120000;
    a.scoretime = 15000;
    a.ranktime = 10000;
    a.elapsedtime = 4000;
    a.bestscore = 240;
    a.playername = "Ana";
    return a;
}

// Words and paths are paired by position: the first path, cells 1, 2, 3, spells abc, and the
// second, cells 19, 10, 1, spells sja. Editing one list without the other makes the answer
// malformed.
protocol::tutorialResponse goodTutorial() {
    protocol::tutorialResponse a;
    a.boardletters = lettersAtoS();
    a.words = {"abc", "sja", "efg"};
    a.tutorialWords = {"abc", "sja"};
    a.keywordpath = {"1", "2", "3"};
    a.tutorialPaths = {{{"1", "2", "3"}}, {{"19", "10", "1"}}};
    return a;
}

class ServerAnswers : public StateTest {};

// Every case takes a good game and spoils one thing, so the text in the error can be tied to that
// edit. The same answer is then offered as a resume and as a join, and neither may store anything.
TEST_F(ServerAnswers, MalformedClassicAnswersAreRefusedAsAWhole) {
    using Edit = std::function<void(protocol::JoinClassicResponse&)>;
    // The return type is spelled out so the lambda gives a reference into the answer; a deduced
    // type would be a copy and the edits would be lost. Most edits go to the second level, so a
    // check that stopped after the first would not pass.
    auto level2 = [](protocol::JoinClassicResponse& a) -> protocol::JoinClassicGame& {
        return (*a.classic_games)[1];
    };
    struct Case {
        const char* name;
        Edit edit;
        const char* fault;  // part of the error line
    };
    // The cases sit close to the limits. A grid has exactly 48 cells, so 47 and 50 are refused,
    // and target cells run from 0 to 47, so "48" and "-1" are both outside. Error texts number
    // levels from 1 but grid cells from 0: index 1 is "level 2", while index 47 is "cell 47".
    const Case cases[] = {
        {"no levels", [](auto& a) { a.classic_games.reset(); }, "no level"},
        {"empty level list", [](auto& a) { a.classic_games->clear(); }, "no level"},
        {"more rounds than levels", [](auto& a) { a.classic_roundcount = 3; }, "round count 3"},
        {"no rounds", [](auto& a) { a.classic_roundcount = 0; }, "round count 0"},
        {"negative bonus", [](auto& a) { a.classic_rarebonus = -1; }, "classic_rarebonus is -1"},
        {"five-letter rack", [&](auto& a) { level2(a).classic_keyword = "CATDO"; }, "level 2"},
        {"no rack", [&](auto& a) { level2(a).classic_keyword.reset(); }, "rack has 0"},
        {"grid of 47", [&](auto& a) { level2(a).classic_boardletters.pop_back(); }, "47 cells"},
        {"grid of 50", [&](auto& a) { level2(a).classic_boardletters.resize(50, "-"); },
         "50 cells"},
        {"empty grid cell", [&](auto& a) { level2(a).classic_boardletters[47] = ""; }, "cell 47"},
        {"cell outside the grid",
         [&](auto& a) { level2(a).classic_targetwords[1].indexes[2] = "48"; },
         "\"48\" outside the grid"},
        {"negative cell", [&](auto& a) { level2(a).classic_targetwords[0].indexes[0] = "-1"; },
         "outside the grid"},
        {"cell id not a number",
         [&](auto& a) { level2(a).classic_targetwords[0].indexes[0] = "x"; }, "outside the grid"},
        {"too few cells", [&](auto& a) { level2(a).classic_targetwords[0].indexes.pop_back(); },
         "2 cells for 3 letters"},
        {"cells not spelling the word",
         [&](auto& a) {
             // These cells exist but spell CAT. The word is DOG, so the first mismatch is its D
             // against the C in cell 0.
             level2(a).classic_targetwords[1].indexes = {"0", "1", "2"};
         },
         "for its letter \"D\""},
        {"target without text", [&](auto& a) { level2(a).classic_targetwords[0].word.reset(); },
         "no text"},
        {"only short targets",
         [&](auto& a) {
             // CA is too short to count as a target, so the level is left with none although its
             // list is not empty.
             level2(a).classic_targetwords = {{"CA", {"0", "1"}}};
         },
         "no target word"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test and share the state, so each must begin from a fresh one.
        G.resetForTests();
        // These values differ from what the good answer would bring (2 levels, 90 for the board
        // time, level 0 after a join), so even a partial write before the refusal shows up.
        G.CLMaxLevels = 9;
        G.CLBoardTime = 61;
        G.CLcurrentLevel = 4;
        protocol::JoinClassicResponse a = goodGame();
        c.edit(a);
        const auto fault = classicAnswerFault(a);
        // This has to be an ASSERT because the next line reads the text. It ends the whole test,
        // so the cases after a failing one do not run.
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        for (bool resume : {false, true}) {
            // The capture lives inside the loop so each of the two calls is counted alone; one
            // capture around both would count 2.
            engine::LogCapture log;
            EXPECT_FALSE(resume ? applyClassicResume(a) : applyClassicJoin(a));
            EXPECT_EQ(log.errorCount(), 1);
            EXPECT_FALSE(G.classicGames.has_value());
            EXPECT_EQ(G.CLMaxLevels, 9);
            EXPECT_EQ(G.CLBoardTime, 61);
            EXPECT_EQ(G.CLcurrentLevel, 4);
        }
    }
}

// The resume runs before the join on the same answer. In the other order the join would already
// have replaced the default rules, and the checks that a resume leaves them alone would prove
// nothing.
TEST_F(ServerAnswers, AClassicJoinSetsTheGameAndItsRulesAResumeOnlyTheGame) {
    // A short word among the targets is dropped when the level loads, so it is not checked.
    protocol::JoinClassicResponse a = goodGame();
    (*a.classic_games)[0].classic_targetwords.push_back({"CA", {"99"}});
    // A word in lower case is spelled by the grid's capitals.
    (*a.classic_games)[1].classic_targetwords[0].word = "cat";
    // The answer passes although cell 99 lies outside the 48-cell grid, because CA is too short to
    // be checked, and although "cat" is compared with C, A and T.
    EXPECT_FALSE(classicAnswerFault(a));

    // Progress a resume must keep and a join must set back to 0.
    G.CLcurrentLevel = 3;
    G.CLprevPoints = 70;
    ASSERT_TRUE(applyClassicResume(a));
    EXPECT_EQ(G.classicGames->size(), 2u);
    EXPECT_EQ(G.CLMaxLevels, 2);
    EXPECT_EQ(G.CLBoardTime, 120);  // the defaults stay
    EXPECT_EQ(G.CLTARGETPTS, 10);
    EXPECT_EQ(G.CLcurrentLevel, 3);
    EXPECT_EQ(G.CLprevPoints, 70);

    // Opened after the resume, so it counts the error lines of the join alone.
    engine::LogCapture log;
    ASSERT_TRUE(applyClassicJoin(a));
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(G.CLBoardTime, 90);
    EXPECT_EQ(G.CLTARGETPTS, 11);
    EXPECT_EQ(G.CLBONUSPTS, 12);
    EXPECT_EQ(G.CLRAREPTS, 13);
    EXPECT_EQ(G.CLTIMEPTS, 2);
    EXPECT_EQ(G.CLGameEndMinCoins, 5);
    EXPECT_EQ(G.CLGameEndMaxCoins, 25);
    // A join begins a new game, so the level and the earlier points set above are gone.
    EXPECT_EQ(G.CLcurrentLevel, 0);
    EXPECT_EQ(G.CLprevPoints, 0);
}

TEST_F(ServerAnswers, MalformedBoardsAreRefused) {
    using Edit = std::function<void(protocol::JoinResponse&)>;
    struct Case {
        const char* name;
        Edit edit;
        const char* fault;
    };
    // Board cells run from 1 to 19, so "0" and "20" are the nearest values outside. Error texts
    // number the cells from 1 too: index 4 is reported as "cell 5". "1a" must be refused whole,
    // not read as 1.
    const Case cases[] = {
        {"18 letters", [](auto& a) { a.boardletters.pop_back(); }, "18 letters"},
        {"20 letters", [](auto& a) { a.boardletters.push_back("t"); }, "20 letters"},
        {"empty letter", [](auto& a) { a.boardletters[4] = ""; }, "cell 5 is empty"},
        {"no words", [](auto& a) { a.words.clear(); }, "no words"},
        {"empty word", [](auto& a) { a.words.push_back(""); }, "empty word"},
        {"keyword cell 0", [](auto& a) { a.keywordpath[1] = "0"; }, "\"0\""},
        {"keyword cell 20", [](auto& a) { a.keywordpath[1] = "20"; }, "\"20\""},
        {"keyword cell not a number", [](auto& a) { a.keywordpath[0] = "1a"; }, "\"1a\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        G.resetForTests();
        // Old content makes a refused answer visible: had the words been stored or cleared, the
        // list would no longer be OLD. SOLO does the same for the mode, which a contest join sets
        // to MULTI.
        G.words = {"OLD"};
        G.gameMode = GT::GAMEMODES::SOLO;
        protocol::JoinResponse a = goodBoard();
        c.edit(a);
        const auto fault = contestAnswerFault(a);
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        engine::LogCapture log;
        EXPECT_FALSE(applyContestJoin(a));
        EXPECT_FALSE(applyPracticeJoin(a));
        // Two refused calls, one through each way in, give one error line each.
        EXPECT_EQ(log.errorCount(), 2);
        EXPECT_EQ(G.words, std::vector<std::string>{"OLD"});
        EXPECT_EQ(G.gameMode, GT::GAMEMODES::SOLO);
        // Still the value from the reset; the good board would have brought 120000.
        EXPECT_EQ(G.conquesttime, 0);
    }
}

TEST_F(ServerAnswers, ContestTimesMayNotBeNegativeAndABoardIsOnlyNeededWhileRunning) {
    struct Case {
        const char* name;
        std::function<void(protocol::JoinResponse&)> edit;
        bool accepted;
    };
    // The three phase times must also fit an int when added. Three times 0x40000000 is 3221225472,
    // too much although each part fits. With 15000 and 10000 for the other two, a conquest time of
    // 2147458647 gives exactly 2147483647 and is taken; one more is refused. The limit is
    // subtracted from, not added to, so the test's own sums stay in range.
    const Case cases[] = {
        {"running", [](auto&) {}, true},
        {"between games, no board",
         [](auto& a) {
             // With a state other than RUNNING the missing letters, words and path are no fault;
             // the next case clears the letters while RUNNING and is refused.
             a.state = "SCORE";
             a.boardletters.clear(), a.words.clear(), a.keywordpath.clear();
         },
         true},
        {"running, no board", [](auto& a) { a.boardletters.clear(); }, false},
        {"conquesttime 0", [](auto& a) { a.state = "SCORE", a.conquesttime = 0; }, true},
        {"negative conquesttime", [](auto& a) { a.conquesttime = -1; }, false},
        {"negative scoretime", [](auto& a) { a.scoretime = -1; }, false},
        {"negative ranktime", [](auto& a) { a.ranktime = -5; }, false},
        {"negative elapsedtime", [](auto& a) { a.elapsedtime = -1; }, false},
        {"cycle past an int",
         [](auto& a) { a.conquesttime = a.scoretime = a.ranktime = 0x40000000; }, false},
        {"cycle of 2^31 - 1 ms",
         [](auto& a) { a.conquesttime = 0x7fffffff - a.scoretime - a.ranktime; }, true},
        {"cycle of 2^31 ms",
         [](auto& a) { a.conquesttime = 0x7fffffff - a.scoretime - a.ranktime + 1; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        protocol::JoinResponse a = goodBoard();
        c.edit(a);
        // An empty result means no fault, so its negation is the accepted flag.
        EXPECT_EQ(!contestAnswerFault(a), c.accepted);
    }
}

TEST_F(ServerAnswers, AContestJoinFillsWhatGame2020Reads) {
    ASSERT_TRUE(applyContestJoin(goodBoard()));
    EXPECT_EQ(G.gameMode, GT::GAMEMODES::MULTI);
    EXPECT_EQ(G.conquesttime, 120000);
    EXPECT_EQ(G.scoretime, 15000);
    EXPECT_EQ(G.ranktime, 10000);
    // The full cycle: 120000 + 15000 + 10000.
    EXPECT_EQ(G.timeSum, 145000);
    EXPECT_EQ(G.elapsedtime, 4000);
    EXPECT_EQ(G.targetPoint, 240);
    EXPECT_EQ(G.targetPlayer, "Ana");
    // Longest words first, then A to Z among equals: ABC comes before SJA, both after ABCDE and
    // before AB.
    EXPECT_EQ(G.words, (std::vector<std::string>{"ABCDE", "ABC", "SJA", "AB"}));
    // Words of equal length come in A-Z order whatever order the server sent them in.
    auto shuffled = goodBoard();
    shuffled.words = {"sja", "ab", "abcde", "abc"};
    ASSERT_TRUE(applyContestJoin(shuffled));
    EXPECT_EQ(G.words, (std::vector<std::string>{"ABCDE", "ABC", "SJA", "AB"}));
    EXPECT_EQ(G.maxWordLength, 5);
    EXPECT_EQ(G.boardletters.size(), 19u);
    // Index 18 is cell 19, the last letter of the board.
    EXPECT_EQ(G.boardletters[18], "S");
    EXPECT_EQ(G.keywordpath, (std::vector<int>{19, 10, 1}));
    // The keyword is not sent; it is read off the board along the path, 19 to S, 10 to J, 1 to A.
    EXPECT_EQ(G.keyword, "SJA");

    // Between games: the times change, the board and the elapsed time stay.
    protocol::JoinResponse wait = goodBoard("RANK");
    wait.boardletters.clear(), wait.words.clear(), wait.keywordpath.clear();
    // The new conquest time must reach the sum, while the elapsed time of 50000 must be ignored
    // between games. The name is removed to show that the old one is cleared, not kept.
    wait.conquesttime = 60000, wait.elapsedtime = 50000, wait.playername.reset();
    ASSERT_TRUE(applyContestJoin(wait));
    // 60000 + 15000 + 10000, with the two unchanged times sent again.
    EXPECT_EQ(G.timeSum, 85000);
    EXPECT_EQ(G.elapsedtime, 4000);
    EXPECT_EQ(G.targetPlayer, "");
    EXPECT_EQ(G.keyword, "SJA");
}

TEST_F(ServerAnswers, APracticeJoinFillsOnlyTheBoard) {
    // The board passed below carries its own times, and a contest join would store them and set
    // MULTI. These three values show that a practice join leaves them alone.
    G.gameMode = GT::GAMEMODES::LEARNER;
    G.conquesttime = 7;
    G.elapsedtime = 8;
    ASSERT_TRUE(applyPracticeJoin(goodBoard()));
    EXPECT_EQ(G.gameMode, GT::GAMEMODES::LEARNER);
    EXPECT_EQ(G.conquesttime, 7);
    EXPECT_EQ(G.elapsedtime, 8);
    EXPECT_EQ(G.words.front(), "ABCDE");
    EXPECT_EQ(G.keyword, "SJA");
}

TEST_F(ServerAnswers, EveryBoardAnswerBringsItsExtraWordsInUpperCase) {
    protocol::JoinResponse withExtras = goodBoard();
    // The extra words are an optional list; goodBoard leaves it unset, which the second join below
    // relies on.
    withExtras.extrawords = std::vector<std::string>{"bca", "Sab"};
    ASSERT_TRUE(applyContestJoin(withExtras));
    EXPECT_EQ(G.extrawords, (std::vector<std::string>{"BCA", "SAB"}));
    // The next board without extra words leaves none of the last board's.
    ASSERT_TRUE(applyPracticeJoin(goodBoard()));
    EXPECT_TRUE(G.extrawords.empty());
    protocol::tutorialResponse t = goodTutorial();
    t.extrawords = std::vector<std::string>{"cab"};
    ASSERT_TRUE(applyTutorial(t));
    EXPECT_EQ(G.extrawords, (std::vector<std::string>{"CAB"}));
}

TEST_F(ServerAnswers, TutorialPathsMustSpellTheirWords) {
    using Edit = std::function<void(protocol::tutorialResponse&)>;
    struct Case {
        const char* name;
        Edit edit;
        const char* fault;  // null: accepted
    };
    // A path is checked by reading the board along it and comparing the result with its word,
    // ignoring case, so "aBc" matches cells 1, 2, 3. The number of paths must equal the number of
    // words.
    const Case cases[] = {
        {"good", [](auto&) {}, nullptr},
        {"a word in lower case spelled in capitals", [](auto& a) { a.tutorialWords[0] = "aBc"; },
         nullptr},
        {"missing path", [](auto& a) { a.tutorialPaths.pop_back(); }, "2 tutorial words have 1"},
        {"empty path", [](auto& a) { a.tutorialPaths[1].path.clear(); }, "has no path"},
        {"path off the board", [](auto& a) { a.tutorialPaths[0].path[2] = "20"; }, "\"20\""},
        {"path of another word",
         [](auto& a) {
             // A valid path on the board, but it belongs to the second word: it reads SJA where
             // ABC is expected.
             a.tutorialPaths[0].path = {"19", "10", "1"};
         },
         "spells \"SJA\""},
        {"bad board", [](auto& a) { a.boardletters.resize(3); }, "3 letters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        G.resetForTests();
        protocol::tutorialResponse a = goodTutorial();
        c.edit(a);
        const auto fault = tutorialAnswerFault(a);
        engine::LogCapture log;
        const bool applied = applyTutorial(a);
        if (!c.fault) {
            // The streamed text is evaluated only when the check fails, and then there is a fault
            // to read, so an empty result is not dereferenced here.
            EXPECT_FALSE(fault) << *fault;
            EXPECT_TRUE(applied);
            // The checks below read the fault text and expect a refusal, so accepted cases must
            // leave here.
            continue;
        }
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        EXPECT_FALSE(applied);
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_TRUE(G.boardletters.empty());
        EXPECT_TRUE(G.tutorialSelectedPaths.empty());
    }
}

TEST_F(ServerAnswers, ATutorialFillsWhatTutorial2020Reads) {
    protocol::tutorialResponse a = goodTutorial();
    // The longest word sits in the middle, so its length cannot come from taking the first or last
    // entry. SJA is no longer in this list but stays a tutorial word, which is accepted.
    a.words = {"ab", "abcd", "abc"};
    ASSERT_TRUE(applyTutorial(a));
    EXPECT_EQ(G.words, (std::vector<std::string>{"AB", "ABCD", "ABC"}));  // not sorted
    EXPECT_EQ(G.maxWordLength, 4);
    EXPECT_EQ(G.wordsTutorialSelected, (std::vector<std::string>{"ABC", "SJA"}));
    // Entry i is the path of word i in the list checked above, turned from text into numbers.
    EXPECT_EQ(G.tutorialSelectedPaths, (std::vector<std::vector<int>>{{1, 2, 3}, {19, 10, 1}}));
    EXPECT_EQ(G.keywordpath, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(G.keyword, "ABC");
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// Each list at its limit is taken; one more, or one word too long, refuses the answer.
TEST_F(ServerAnswers, NothingLongerThanTheGameCanShowIsUsed) {
    // Chooses which check and apply function a case goes through. Practice and contest share one
    // answer type but have separate checks.
    enum class Kind { Classic, Contest, Practice, Tutorial };
    struct Case {
        const char* name;
        Kind kind;
        // Every edit receives all three answers and changes the one its kind will use.
        std::function<void(protocol::JoinClassicResponse&, protocol::JoinResponse&,
                           protocol::tutorialResponse&)>
            edit;
        const char* fault;  // null: accepted
    };
    auto level = [](protocol::JoinClassicResponse& c) -> protocol::JoinClassicGame& {
        return (*c.classic_games)[0];
    };
    // One letter more than the rack of six allows.
    const std::string sevenLetters = "CATDOGS";
    // One letter more than the 19 cells of a board.
    const std::string twentyLetters(20, 'a');
    // The edits use the limit constants, but the expected texts hold the numbers, so raising a
    // limit means changing the texts and case names here as well. The filler entries are valid in
    // themselves, which leaves the count or length as the one thing to refuse. A path of nineteen
    // times cell 1 is accepted, so a path may repeat a cell.
    const Case cases[] = {
        {"100 levels", Kind::Classic,
         [](auto& c, auto&, auto&) { c.classic_games->resize(kMaxClassicLevels, goodLevel()); },
         nullptr},
        {"101 levels", Kind::Classic,
         [](auto& c, auto&, auto&) { c.classic_games->resize(kMaxClassicLevels + 1, goodLevel()); },
         "101 levels"},
        {"a rack of 200,000 letters", Kind::Classic,
         [&](auto& c, auto&, auto&) { level(c).classic_keyword = std::string(200000, 'A'); },
         "more than 6 letters"},
        {"a grid cell of two letters", Kind::Classic,
         [&](auto& c, auto&, auto&) { level(c).classic_boardletters[5] = "AB"; },
         "cell 5 holds more than one letter"},
        {"500 words", Kind::Classic,
         [&](auto& c, auto&, auto&) { level(c).classic_words.resize(kMaxClassicWords, "CAT"); },
         nullptr},
        {"501 words", Kind::Classic,
         [&](auto& c, auto&, auto&) { level(c).classic_words.resize(kMaxClassicWords + 1, "CAT"); },
         "501 words"},
        {"a word longer than the rack", Kind::Classic,
         [&](auto& c, auto&, auto&) { level(c).classic_words.push_back(sevenLetters); },
         "more than 6 letters"},
        {"501 rare words", Kind::Classic,
         [&](auto& c, auto&, auto&) {
             // The list already holds COG, so resizing fills it up to 501 with the same valid
             // word.
             level(c).classic_rarewords.resize(kMaxClassicWords + 1, "COG");
         },
         "rare word list has 501"},
        {"501 target words", Kind::Classic,
         [&](auto& c, auto&, auto&) {
             level(c).classic_targetwords.resize(kMaxClassicWords + 1,
                                                 level(c).classic_targetwords[0]);
         },
         "501 target words"},
        {"a target longer than the rack", Kind::Classic,
         [&](auto& c, auto&, auto&) {
             level(c).classic_targetwords[0].word = std::string(100000, 'C');
         },
         "target word has more than 6"},
        {"1000 board words of 19 letters", Kind::Contest,
         [](auto&, auto& j, auto&) { j.words.assign(kMaxBoardWords, std::string(19, 'a')); },
         nullptr},
        {"1001 board words", Kind::Contest,
         [](auto&, auto& j, auto&) { j.words.assign(kMaxBoardWords + 1, "abc"); }, "1001 words"},
        {"a board word of 20 letters", Kind::Practice,
         [&](auto&, auto& j, auto&) { j.words.push_back(twentyLetters); }, "more than 19 letters"},
        {"a board cell of two letters", Kind::Practice,
         [](auto&, auto& j, auto&) { j.boardletters[18] = "st"; },
         "board cell 19 holds more than one letter"},
        {"a keyword path of 19 cells", Kind::Practice,
         [](auto&, auto& j, auto&) { j.keywordpath.assign(19, "1"); }, nullptr},
        {"a keyword path of 20 cells", Kind::Contest,
         [](auto&, auto& j, auto&) { j.keywordpath.assign(20, "1"); }, "20 cells, more than 19"},
        {"10000 extra words", Kind::Contest,
         [](auto&, auto& j, auto&) { j.extrawords.emplace(kMaxExtraWords, "abc"); }, nullptr},
        {"10001 extra words", Kind::Practice,
         [](auto&, auto& j, auto&) { j.extrawords.emplace(kMaxExtraWords + 1, "abc"); },
         "extra word list has 10001"},
        {"an extra word of 20 letters", Kind::Contest,
         [&](auto&, auto& j, auto&) { j.extrawords.emplace(1, twentyLetters); },
         "more than 19 letters"},
        {"an empty extra word", Kind::Practice,
         [](auto&, auto& j, auto&) { j.extrawords.emplace(1, ""); }, "an empty word"},
        {"a leader's name of 64", Kind::Contest,
         [](auto&, auto& j, auto&) { j.playername = std::string(kMaxNameLength, 'n'); }, nullptr},
        {"a leader's name of 65 between games", Kind::Contest,
         [](auto&, auto& j, auto&) {
             // The board is not required in this state, but the name limit still applies.
             j.state = "SCORE";
             j.playername = std::string(kMaxNameLength + 1, 'n');
         },
         "name is longer than 64"},
        {"1001 tutorial words", Kind::Tutorial,
         [](auto&, auto&, auto& t) {
             t.tutorialWords.assign(kMaxBoardWords + 1, "abc");
             t.tutorialPaths.assign(kMaxBoardWords + 1, t.tutorialPaths[0]);
         },
         "1001 tutorial words"},
        {"a tutorial path of 20 cells", Kind::Tutorial,
         [](auto&, auto&, auto& t) { t.tutorialPaths[0].path.assign(20, "1"); },
         "20 cells, more than 19"},
        {"tutorial extra words", Kind::Tutorial,
         [&](auto&, auto&, auto& t) { t.extrawords.emplace(1, twentyLetters); },
         "more than 19 letters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        G.resetForTests();
        // All three answers are rebuilt for every case, so no edit carries over into the next.
        protocol::JoinClassicResponse classic = goodGame();
        protocol::JoinResponse board = goodBoard();
        protocol::tutorialResponse tutorial = goodTutorial();
        c.edit(classic, board, tutorial);
        // Opened before both the check and the apply function. A count of 1 below therefore also
        // shows that the check itself logs nothing and the refusal is reported once.
        engine::LogCapture log;
        std::optional<std::string> fault;
        bool applied = false;
        switch (c.kind) {
            case Kind::Classic:
                fault = classicAnswerFault(classic);
                applied = applyClassicJoin(classic);
                break;
            case Kind::Contest:
                fault = contestAnswerFault(board);
                applied = applyContestJoin(board);
                break;
            case Kind::Practice:
                // Practice has its own check, so its limits are tested through it and not through
                // the contest's.
                fault = practiceAnswerFault(board);
                applied = applyPracticeJoin(board);
                break;
            case Kind::Tutorial:
                fault = tutorialAnswerFault(tutorial);
                applied = applyTutorial(tutorial);
                break;
        }
        if (!c.fault) {
            EXPECT_FALSE(fault) << *fault;
            EXPECT_TRUE(applied);
            EXPECT_EQ(log.errorCount(), 0);
            continue;
        }
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.fault), std::string::npos) << *fault;
        EXPECT_FALSE(applied);
        EXPECT_EQ(log.errorCount(), 1);
        // The stores are checked whatever the kind was. The reset emptied them, so anything found
        // here was written by a refused answer.
        EXPECT_FALSE(G.classicGames.has_value());
        EXPECT_TRUE(G.words.empty());
        EXPECT_TRUE(G.boardletters.empty());
    }
}

}  // namespace
}  // namespace game::testing
