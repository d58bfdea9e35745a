/*
 * Checks the shared game state behind the variable Globals: its start values, its enumeration
 * numbers, the tables and choices made by initialize(), and its helpers for scaling, text files,
 * addresses and events. The fixtures derive from StateTest and work on that one shared object,
 * while the StateAreas and RankInfo tests build local objects of their own. GlobalsDefaults looks
 * at the state before initialize() has run, GlobalsTables runs it during set-up, and
 * GlobalsInitialize calls it inside the tests, since the order of flags, settings and that call
 * decides the result. The board tables are compared with fixed lists and also worked out again
 * from the board's geometry.
 */
#include "game/state/Globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "StateFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/services/CallRecord.h"
#include "engine/services/Platform.h"
#include "game/state/RankInfo.h"

namespace game {
namespace {

using testing::StateTest;
// Short names for the shared state in these tests.
using GT = class Globals;
// The variable Globals hides the class of the same name, so the type can only be reached with the
// class keyword, as in the alias GT. G is a reference, so a change made through it is a change to
// the shared object itself.
auto& G = Globals;

// Adds nothing to StateTest. Its tests call no initialize(), so the tables are still empty and the
// fields hold only their member defaults.
class GlobalsDefaults : public StateTest {};

// Each table pairs a field's address with its expected value, so one loop per type covers them and
// a failure names the field. A field added to the shared state is not covered until it gets a row
// here.
TEST_F(GlobalsDefaults, FieldsStartWithTheirDefaults) {
    struct IntField {
        const char* name;
        int* field;
        int value;
    };
    // The rows fix the values before any stored state is loaded. Some differ from what a player
    // starts with: targetPoint is -1 rather than 0, and levelCount is 1.
    const IntField ints[] = {
        {"ROWS", &Globals.ROWS, 6},
        {"COLS", &Globals.COLS, 8},
        {"CLMAXHINTCOUNT", &Globals.CLMAXHINTCOUNT, 1},
        {"CLMAXCONTINUE", &Globals.CLMAXCONTINUE, 3},
        {"CLEXTENDSECONDS", &Globals.CLEXTENDSECONDS, 60},
        {"CLBoardTime", &Globals.CLBoardTime, 120},
        {"CLremainingHintCount", &Globals.CLremainingHintCount, 0},
        {"CLtargetCnt", &Globals.CLtargetCnt, 0},
        {"CLbonusCnt", &Globals.CLbonusCnt, 0},
        {"CLrareCnt", &Globals.CLrareCnt, 0},
        {"CLlevel", &Globals.CLlevel, 0},
        {"CLremTime", &Globals.CLremTime, 0},
        {"CLcurrentLevel", &Globals.CLcurrentLevel, 0},
        {"CLprevPoints", &Globals.CLprevPoints, 0},
        {"clSuccessfulGameCount", &Globals.clSuccessfulGameCount, 0},
        {"CLTARGETPTS", &Globals.CLTARGETPTS, 10},
        {"CLBONUSPTS", &Globals.CLBONUSPTS, 10},
        {"CLRAREPTS", &Globals.CLRAREPTS, 20},
        {"CLTIMEPTS", &Globals.CLTIMEPTS, 1},
        {"CLHINTCOINS", &Globals.CLHINTCOINS, 5},
        {"CLMIXCOINS", &Globals.CLMIXCOINS, 1},
        {"CLEXTRATIMECOINS", &Globals.CLEXTRATIMECOINS, 10},
        {"CLMaxLevels", &Globals.CLMaxLevels, 10},
        {"CLGameEndMinCoins", &Globals.CLGameEndMinCoins, 10},
        {"CLGameEndMaxCoins", &Globals.CLGameEndMaxCoins, 30},
        {"useAWS", &Globals.useAWS, 0},
        {"framesAfterLastTouchInput", &Globals.framesAfterLastTouchInput, 0},
        {"framesAfterSPenInput", &Globals.framesAfterSPenInput, 0},
        {"hunterCount", &Globals.hunterCount, 0},
        {"masterCount", &Globals.masterCount, 0},
        {"LegendCount", &Globals.LegendCount, 0},
        {"LeaderCount", &Globals.LeaderCount, 0},
        {"leaderBoardScore", &Globals.leaderBoardScore, 0},
        {"soundState", &Globals.soundState, 1},
        {"rated", &Globals.rated, 0},
        {"tutorial", &Globals.tutorial, 0},
        {"score", &Globals.score, 0},
        {"coins", &Globals.coins, 0},
        {"gameCount", &Globals.gameCount, 0},
        {"levelCount", &Globals.levelCount, 1},
        {"SessionGameCount", &Globals.SessionGameCount, 0},
        {"huntersuccess", &Globals.huntersuccess, 0},
        {"legendsuccess", &Globals.legendsuccess, 0},
        {"newboardrecord", &Globals.newboardrecord, 0},
        {"maxWordLength", &Globals.maxWordLength, 0},
        {"targetPoint", &Globals.targetPoint, -1},
        {"conquesttime", &Globals.conquesttime, 0},
        {"scoretime", &Globals.scoretime, 0},
        {"ranktime", &Globals.ranktime, 0},
        {"elapsedtime", &Globals.elapsedtime, 0},
        {"timeSum", &Globals.timeSum, 0},
        {"boardPos", &Globals.boardPos, 0},
        {"BONUS_COINS_1", &Globals.BONUS_COINS_1, 20},
        {"BONUS_COINS_2", &Globals.BONUS_COINS_2, 10},
        {"hintCoins", &Globals.hintCoins, 5},
        {"hintCoinsSolo", &Globals.hintCoinsSolo, 5},
        {"rewardCoinCount", &Globals.rewardCoinCount, 50},
        {"hintRevealCount", &Globals.hintRevealCount, 3},
        {"hintRevealMax", &Globals.hintRevealMax, 6},
        {"hintRevealTotal", &Globals.hintRevealTotal, 0},
        {"initialCoinCount", &Globals.initialCoinCount, 250},
        {"initialCoinCountPro", &Globals.initialCoinCountPro, 5000},
        {"minSoloScore", &Globals.minSoloScore, 250},
        {"minLearnerScore", &Globals.minLearnerScore, 100},
        {"soloTime", &Globals.soloTime, 300},
        {"wodPeriod", &Globals.wodPeriod, 43200},
        {"letteroffset", &Globals.letteroffset, 5},
        {"startX", &Globals.startX, 71},
        {"startY", &Globals.startY, -78},
        {"lW", &Globals.lW, 222},
        {"lH", &Globals.lH, 261},
    };
    // The pointer is followed only here, so the loop compares the live field and not a copy taken
    // when the table was built. The name is printed because the values alone would not tell which
    // row failed.
    for (const auto& f : ints) EXPECT_EQ(*f.field, f.value) << f.name;

    struct BoolField {
        const char* name;
        bool* field;
        bool value;
    };
    // enableRewardedVideo is the one flag in this table that starts as true.
    const BoolField bools[] = {
        {"ClLevelSuccess", &Globals.ClLevelSuccess, false},
        {"Test", &Globals.Test, false},
        {"TR", &Globals.TR, false},
        {"joinCompetiton", &Globals.joinCompetiton, false},
        {"joinSolo", &Globals.joinSolo, false},
        {"inputEnded", &Globals.inputEnded, false},
        {"enableRewardedVideo", &Globals.enableRewardedVideo, true},
        {"isInitialized", &Globals.isInitialized, false},
        {"waiting", &Globals.waiting, false},
        {"gameEnded", &Globals.gameEnded, false},
        {"isDictDialogOpen", &Globals.isDictDialogOpen, false},
        {"isFBLoggedIn", &Globals.isFBLoggedIn, false},
        {"firstGame", &Globals.firstGame, false},
        {"soloSuccess", &Globals.soloSuccess, false},
    };
    for (const auto& f : bools) EXPECT_EQ(*f.field, f.value) << f.name;

    struct StringField {
        const char* name;
        std::string* field;
        const char* value;
    };
    // Three kinds of unset text occur here and are not interchangeable: an empty string,
    // "notdefined" for os and playerFBId, and "?" for myPoints. Code that tests for a missing
    // value has to use the right one.
    const StringField strings[] = {
        {"prevScene", &Globals.prevScene, ""},
        {"os", &Globals.os, "notdefined"},
        {"server", &Globals.server, "zindel"},
        {"playerFBName", &Globals.playerFBName, ""},
        {"playerFBId", &Globals.playerFBId, "notdefined"},
        {"playername", &Globals.playername, ""},
        {"playerrank", &Globals.playerrank, ""},
        {"playerpoints", &Globals.playerpoints, ""},
        {"id", &Globals.id, ""},
        {"myPoints", &Globals.myPoints, "?"},
        {"keyword", &Globals.keyword, ""},
        {"targetPlayer", &Globals.targetPlayer, ""},
        {"gameName", &Globals.gameName, "Join Lexitorn Contest"},
        {"HTTP", &Globals.HTTP, "https://"},
    };
    for (const auto& f : strings) EXPECT_EQ(*f.field, f.value) << f.name;

    // Exact comparison of the float is fine here, because 1.0 has an exact binary form and no
    // arithmetic has touched the field yet.
    EXPECT_EQ(G.newxscale, 1.0f);
    EXPECT_EQ(G.scene, GT::SCENES::START);
    EXPECT_EQ(G.platform, GT::PLATFORMS::ANDROID);
    EXPECT_EQ(G.gameMode, GT::GAMEMODES::MULTI);
    EXPECT_EQ(G.currentInput, GT::INPUTTYPE::TOUCH);
    EXPECT_FALSE(G.classicGames.has_value());
    EXPECT_FALSE(G.classic_keyword.has_value());
    // The containers must be empty at this point. initialize() fills hintLetters, possiblePaths
    // and promoURL later, and GlobalsTables checks the contents of the first two.
    EXPECT_TRUE(G.CLBoardletters.empty());
    EXPECT_TRUE(G.classic_letters.empty());
    EXPECT_TRUE(G.words.empty());
    EXPECT_TRUE(G.keywordpath.empty());
    EXPECT_TRUE(G.promoURL.empty());
    EXPECT_TRUE(G.hintLetters.empty());
    EXPECT_TRUE(G.possiblePaths.empty());
    EXPECT_TRUE(G.playerFBaccounts.empty());
    EXPECT_TRUE(G.leaderboard.empty());
}

// Pins the numbers behind the names, so inserting or reordering an enumerator fails here. CL_GAME
// at 13 and CL_GAME_END at 16 leave room for exactly two values between them.
TEST_F(GlobalsDefaults, EnumerationsHoldTheirStoredValues) {
    EXPECT_EQ(static_cast<int>(GT::SCENES::START), 0);
    EXPECT_EQ(static_cast<int>(GT::SCENES::TUTORIAL), 12);
    EXPECT_EQ(static_cast<int>(GT::SCENES::CL_GAME), 13);
    EXPECT_EQ(static_cast<int>(GT::SCENES::CL_GAME_END), 16);
    EXPECT_EQ(static_cast<int>(GT::CL_LETTER_STATUS::REVEALED), 0);
    EXPECT_EQ(static_cast<int>(GT::CL_LETTER_STATUS::UNREVEALED), 1);
    EXPECT_EQ(static_cast<int>(GT::CL_LETTER_STATUS::DISABLED), 2);
    EXPECT_EQ(static_cast<int>(GT::PLATFORMS::IOS), 0);
    EXPECT_EQ(static_cast<int>(GT::PLATFORMS::MICROSOFT), 4);
    EXPECT_EQ(static_cast<int>(GT::GAMEMODES::LEARNER), 2);
    EXPECT_EQ(static_cast<int>(GT::INPUTTYPE::TOUCHLESS), 0);

    // A const object without an initializer compiles only if the type gives its members defaults,
    // so these declarations also check that. A default cell holds "-" and counts as REVEALED,
    // which means a blank cell is not the same as an UNREVEALED one.
    const GT::CLLETTER cell;
    EXPECT_EQ(cell.letter, "-");
    EXPECT_EQ(cell.status, GT::CL_LETTER_STATUS::REVEALED);
    const GT::CLWORD word;
    EXPECT_EQ(word.word, "");
    EXPECT_TRUE(word.indexes.empty());
    EXPECT_FALSE(word.found);
    const GT::CLINDEXSATUS index;
    EXPECT_EQ(index.idx, 0);
    EXPECT_FALSE(index.isRevealed);
}

// Changes one sample of each kind of state, namely a number, a text, a list, a flag, the time
// offset and the event sink, and expects a single reset to restore them all.
TEST_F(GlobalsDefaults, ResetForTestsRestoresEveryDefault) {
    G.ROWS = 9;
    G.playername = "changed";
    G.words = {"X"};
    G.isInitialized = true;
    // TIMEOFFSET is reached through its type and not through G, so its values are static.
    // Assigning a fresh object to the shared state would not clear them, and the reset has to do
    // it separately.
    GT::TIMEOFFSET::Update(1000);
    // A callback left in place would go on receiving events from later tests, so the reset must
    // drop the sink as well.
    G.eventSink = [](std::string_view, const GT::EventParameters&) {};
    G.resetForTests();
    EXPECT_EQ(G.ROWS, 6);
    EXPECT_EQ(G.playername, "");
    EXPECT_TRUE(G.words.empty());
    EXPECT_FALSE(G.isInitialized);
    EXPECT_EQ(GT::TIMEOFFSET::currValue, 0);
    EXPECT_EQ(GT::TIMEOFFSET::offsetArr, (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(G.eventSink);
}

// Each area of the shared state stands on its own: a module can keep one for a test, and
// its reset puts back the defaults without touching the others.
TEST(StateAreas, EachAreaResetsOnItsOwn) {
    // These are local objects, so the test touches neither Globals nor the other tests' state and
    // needs no fixture.
    BoardState board;
    board.foundWords = {"TEN"};
    board.score = 40;
    board.inputEnded = true;
    ClassicState classic;
    classic.CLlevel = 4;
    // Only the board is reset. The classic level must still be 4 afterwards, which shows that the
    // two areas share no storage.
    board.reset();
    EXPECT_TRUE(board.foundWords.empty());
    EXPECT_EQ(board.score, 0);
    EXPECT_FALSE(board.inputEnded);
    EXPECT_EQ(classic.CLlevel, 4);
}

// The texts holding a number are built from the rules they are given, so a rule and its
// text cannot disagree.
TEST(StateAreas, TextsWithANumberAreBuiltFromTheirRules) {
    // Three of the board rules and one classic rule are moved away from their defaults.
    // BONUS_COINS_2 is left at 10, so winCoinTxt2 must still say +10 while winCoinTxt follows the
    // new 35; swapping the two rules would show up.
    BoardRules rules;
    rules.BONUS_COINS_1 = 35;
    rules.hintCoins = 7;
    rules.minSoloScore = 300;
    ClassicState classic;
    classic.CLEXTENDSECONDS = 45;
    // The texts are built only after the rules have been changed, because they take their numbers
    // from the objects handed to this constructor.
    const UserTexts texts(rules, classic);
    EXPECT_EQ(texts.winCoinTxt, "Great! You win. +35 coins!");
    EXPECT_EQ(texts.winCoinTxt2, "Great! You win. +10 coins!");
    EXPECT_EQ(texts.hintCoinsTxt3, "for 7 coins?");
    EXPECT_EQ(texts.notYetTxt, "Score at least 300 points to see the results!");
    EXPECT_EQ(texts.soloTxt2, "\nScore at least 300 points\n");
    EXPECT_EQ(texts.msgClPlayMore, "Time is Up.\n Continue playing 45 seconds more?");
    // A text without a number, included to show that plain texts are filled in by the same
    // constructor.
    EXPECT_EQ(texts.backTxt, "Back");
}

// The constructor takes no rank: a new entry claims place 1 until setRank() is called. Code that
// fills a ranking therefore has to number its entries itself.
TEST(RankInfoTest, ConstructorSetsPlaceOneAndAccessorsWork) {
    RankInfo r("ann", 420, "2024");
    EXPECT_EQ(r.getName(), "ann");
    EXPECT_EQ(r.getScore(), 420);
    EXPECT_EQ(r.getId(), "2024");
    EXPECT_EQ(r.getRank(), 1);
    r.setRank(3);
    r.setScore(7);
    r.setName("bob");
    EXPECT_EQ(r.getRank(), 3);
    EXPECT_EQ(r.getScore(), 7);
    EXPECT_EQ(r.getName(), "bob");
}

// ---- Tables ----

class GlobalsTables : public StateTest {
  protected:
    // The base set-up comes first because initialize() reads stored player state as well as
    // building the tables. Each test in this group then starts with the tables filled.
    void SetUp() override {
        StateTest::SetUp();
        G.initialize();
    }
};

// Neighbours worked out from the board's shape: rows of 3, 4, 5, 4 and 3 cells, each row
// shifted by half a cell against the next.
std::set<int> geometricNeighbours(int index) {
    // Cells are numbered row by row from the top: 0 to 2, 3 to 6, 7 to 11, 12 to 15 and 16 to 18,
    // which makes 19 in all.
    const int counts[] = {3, 4, 5, 4, 3};
    struct Pos {
        int x, y;
    };
    // x is counted in half cells so that the shift between rows stays a whole number. Cells in a
    // row lie 2 apart, and a row of n cells starts at 5 - n: the first row has x = 2, 4, 6 and the
    // second x = 1, 3, 5, 7.
    std::vector<Pos> pos;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < counts[r]; ++c) pos.push_back({2 * c + (5 - counts[r]), r});
    // Neighbours lie two half cells away in the same row or one half cell away in the next row up
    // or down. Cell 1 is at x = 4, y = 0, so it gets 0 and 2 beside it and 4 and 5 (x = 3 and 5)
    // below. The cell itself has dx = 0 and dy = 0 and matches neither rule.
    std::set<int> out;
    for (int j = 0; j < 19; ++j) {
        const int dx = std::abs(pos[j].x - pos[index].x);
        const int dy = std::abs(pos[j].y - pos[index].y);
        if ((dy == 0 && dx == 2) || (dy == 1 && dx == 1)) out.insert(j);
    }
    return out;
}

TEST_F(GlobalsTables, PossiblePathsListTheCellThenItsHexNeighbours) {
    // The size is asserted together with the presence of each key 0 to 18, so there can be no
    // additional key outside the board.
    ASSERT_EQ(G.possiblePaths.size(), 19u);
    for (int i = 0; i < 19; ++i) {
        ASSERT_TRUE(G.possiblePaths.contains(i)) << i;
        const auto& list = G.possiblePaths.at(i);
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(list.front(), i);
        // The first entry is the cell itself and is skipped. Taking begin() + 1 needs a list with
        // at least one element, which is why emptiness is asserted above and not merely expected.
        const std::set<int> rest(list.begin() + 1, list.end());
        // A set drops repeated values, so a smaller set than the rest of the list means that a
        // neighbour was entered twice. The comparison with the geometry alone would miss that.
        EXPECT_EQ(rest.size(), list.size() - 1) << "duplicate in list " << i;
        EXPECT_EQ(rest, geometricNeighbours(i)) << "cell " << i;
    }
    // The order inside a list is part of the table.
    EXPECT_EQ(G.possiblePaths.at(1), (std::vector<int>{1, 0, 4, 5, 2}));
    // Sets ignore order, so three lists are compared as vectors: two cells on the edge with four
    // neighbours and the centre cell 9 with all six.
    EXPECT_EQ(G.possiblePaths.at(17), (std::vector<int>{17, 16, 13, 14, 18}));
    EXPECT_EQ(G.possiblePaths.at(9), (std::vector<int>{9, 4, 5, 8, 10, 13, 14}));
}

TEST_F(GlobalsTables, HintLettersCoverLengthsThreeToTen) {
    // Each list starts with 1, rises, and ends with its own key, so the numbers count from 1 and
    // not from 0. For key 5 the list is 1, 3, 5.
    const std::map<int, std::vector<int>> expected = {
        {3, {1, 3}},
        {4, {1, 2, 4}},
        {5, {1, 3, 5}},
        {6, {1, 2, 4, 6}},
        {7, {1, 2, 4, 6, 7}},
        {8, {1, 2, 5, 7, 8}},
        {9, {1, 2, 4, 5, 8, 9}},
        {10, {1, 2, 4, 5, 8, 9, 10}},
    };
    EXPECT_EQ(G.hintLetters, expected);
    // contains() is used because reading a missing key with the index operator would insert an
    // empty list into the shared table.
    EXPECT_FALSE(G.hintLetters.contains(2));
    EXPECT_FALSE(G.hintLetters.contains(11));
}

// A row holds cell numbers from 1 to 19, whereas possiblePaths uses 0 to 18. The conversions by
// one in this test bridge the two, and code that combines the tables needs the same step.
TEST_F(GlobalsTables, LetterPositionRowsAreSuccessiveTurns) {
    const auto& rows = G.letterPosition;
    // Row 0 is the board unturned. In row 3 position 0 shows 19 and position 18 shows 1, while the
    // centre, position 9, keeps 10 as it must under any turn.
    for (int p = 0; p < 19; ++p) {
        EXPECT_EQ(rows[0][p], p + 1);
        EXPECT_EQ(rows[3][p], 19 - p);  // half a turn reverses the reading order
    }
    // Row 0 was checked above, so the loop starts at 1 and can look back at row k - 1. With
    // rows[1][0] equal to 3, rows[2][0] must equal rows[1][2], the entry at position 3 - 1.
    for (int k = 1; k < 6; ++k) {
        // A sorted copy that reads 1 to 19 proves the row is a permutation: no cell is lost or
        // shown twice by a turn. Sorting the copy leaves the shared table as it was.
        std::vector<int> sorted(rows[k].begin(), rows[k].end());
        std::sort(sorted.begin(), sorted.end());
        for (int p = 0; p < 19; ++p) EXPECT_EQ(sorted[p], p + 1) << "row " << k;
        // Turning k times is turning k - 1 times and once more.
        for (int p = 0; p < 19; ++p)
            EXPECT_EQ(rows[k][p], rows[k - 1][rows[1][p] - 1]) << "row " << k << " position " << p;
    }
    // A turn keeps neighbours neighbours.
    for (int a = 0; a < 19; ++a)
        for (int b : G.possiblePaths.at(a)) {
            // Both ends of a neighbouring pair are turned once and brought back to counting from
            // 0. The list of a also begins with a itself; that pair passes because the list of ra
            // begins with ra.
            const int ra = rows[1][a] - 1;
            const int rb = rows[1][b] - 1;
            const auto& list = G.possiblePaths.at(ra);
            EXPECT_NE(std::find(list.begin(), list.end(), rb), list.end()) << a << "-" << b;
        }
    // The checks above would also accept turns in the opposite direction, so these two values fix
    // it. One turn takes corner 0 to 2, then 11, 18, 16, 7 and back to 0. Five turns from 18
    // therefore pass 16, 7, 0 and 2 and end at 11, stored as 12.
    EXPECT_EQ(rows[1][0], 3);
    EXPECT_EQ(rows[5][18], 12);
}

// The two arrays run in parallel, so an entry must be added or moved in both. Index 0 is zero in
// each; the remaining twelve form groups of three in which the bonus doubles from step to step,
// for example 3000, 6000, 12000.
TEST_F(GlobalsTables, BadgeTables) {
    const std::array<int, 13> conditions = {0, 10, 100, 500, 5, 20, 50, 5, 20, 50, 100, 500, 1500};
    const std::array<int, 13> bonus = {0,    3000, 6000,  12000, 3000, 6000, 12000,
                                       4000, 8000, 16000, 4000,  8000, 16000};
    EXPECT_EQ(G.conditions, conditions);
    EXPECT_EQ(G.bonus, bonus);
}

// ---- initialize() ----

class GlobalsInitialize : public StateTest {};

// Covers the one-time work on an empty store with the default platform and flags, which is why the
// Android links and the main server are expected.
TEST_F(GlobalsInitialize, FirstCallBuildsTablesLoadsStateAndChoosesServer) {
    // The frame rate and both run flags are set to something else first, so that the values seen
    // afterwards can only come from initialize().
    engine::Screen::setTargetFrameRate(60);
    G.waiting = true;
    G.gameEnded = true;
    G.initialize();
    EXPECT_EQ(G.os, "android");
    EXPECT_EQ(engine::Screen::targetFrameRate(), 30);
    EXPECT_FALSE(G.waiting);
    EXPECT_FALSE(G.gameEnded);
    EXPECT_TRUE(G.isInitialized);
    EXPECT_EQ(G.hintLetters.size(), 8u);
    EXPECT_EQ(G.possiblePaths.size(), 19u);
    const Settings d = Settings::defaults();
    EXPECT_EQ(G.promoURL, (std::vector<std::string>{d.promoAndroidURL1, d.promoAndroidURL2}));
    EXPECT_EQ(G.server, d.mainServerURL);
    EXPECT_FALSE(G.playername.empty());  // fresh install: nickname and id generated
    EXPECT_FALSE(G.id.empty());
    EXPECT_TRUE(G.firstGame);
    EXPECT_EQ(G.soundState, 1);
    EXPECT_EQ(G.androidRewardedVideoid, d.androidRewardedVideoid);
}

// initialize() may be called again later in a run. Then it must refresh the platform name, frame
// rate, scale and run flags but leave tables, player and server alone.
TEST_F(GlobalsInitialize, SecondCallOnlyResetsTheRunFlags) {
    G.initialize();
    const std::string server = G.server;
    const std::string name = G.playername;

    // The tables are damaged on purpose. If the one-time part ran again, the erased entry would
    // return and the size would be 8 instead of 7.
    G.hintLetters.erase(3);
    G.possiblePaths.clear();
    // The store and the server flags are changed too, so a second load would give another name,
    // switch the sound off and select the test server.
    store().setString("playername", "someone_else");
    store().setInt("sound", 0);
    G.Test = true;
    G.TR = true;
    G.os = "other";
    G.waiting = true;
    G.gameEnded = true;
    engine::Screen::setTargetFrameRate(60);
    // This size is wide enough for the upper limit of the scale, so the 1.1 below shows that the
    // scale is worked out on each call and not just the first.
    engine::Screen::setSize(1080, 1920);

    // The capture starts after the first call, whose own messages would otherwise break the checks
    // for missing lines.
    engine::LogCapture log;
    G.initialize();
    EXPECT_EQ(G.os, "android");
    EXPECT_EQ(engine::Screen::targetFrameRate(), 30);
    EXPECT_EQ(G.newxscale, 1.1f);
    EXPECT_FALSE(G.waiting);
    EXPECT_FALSE(G.gameEnded);
    // Nothing of the one-time part runs again.
    EXPECT_EQ(G.hintLetters.size(), 7u);
    EXPECT_TRUE(G.possiblePaths.empty());
    EXPECT_EQ(G.promoURL.size(), 2u);
    EXPECT_EQ(G.playername, name);
    EXPECT_EQ(G.soundState, 1);
    EXPECT_EQ(G.server, server);
    EXPECT_FALSE(log.has("Using test server"));
    EXPECT_FALSE(log.has("BUILD ID"));
}

TEST_F(GlobalsInitialize, TestModeUsesTestServerAndTestAdUnit) {
    // The flag has to be set before initialize(), because server and ad units are chosen in the
    // one-time part. The rewarded video ids of both systems are replaced, while the banner id
    // keeps its normal value.
    G.Test = true;
    G.rated = 4;
    engine::LogCapture log;
    G.initialize();
    const Settings d = Settings::defaults();
    EXPECT_EQ(G.server, d.testServerURL);
    EXPECT_TRUE(log.has("Using test server"));
    EXPECT_EQ(G.androidRewardedVideoid, d.testRewardedVideoid);
    EXPECT_EQ(G.iosRewardedVideoid, d.testRewardedVideoid);
    EXPECT_EQ(G.androidBannerUnitId, d.androidBannerUnitId);
    EXPECT_EQ(G.rated, 0);
}

TEST_F(GlobalsInitialize, PromotionLinksFollowThePlatform) {
    const Settings d = Settings::defaults();
    struct Case {
        GT::PLATFORMS platform;
        std::vector<std::string> links;
    };
    // The list has two links on every platform. Where there is only a web address it appears
    // twice, so code may read both entries without checking the platform.
    const Case cases[] = {
        {GT::PLATFORMS::ANDROID, {d.promoAndroidURL1, d.promoAndroidURL2}},
        {GT::PLATFORMS::IOS, {d.promoIOSURL1, d.promoIOSURL2}},
        {GT::PLATFORMS::WEB, {d.promoWebURL, d.promoWebURL}},
        {GT::PLATFORMS::AMAZON, {d.promoWebURL, d.promoWebURL}},
        {GT::PLATFORMS::MICROSOFT, {d.promoWebURL, d.promoWebURL}},
    };
    for (const auto& c : cases) {
        // Without the reset, isInitialized would still be true and the links of the previous case
        // would stay. The platform is assigned afterwards because the reset puts it back to
        // ANDROID.
        G.resetForTests();
        G.platform = c.platform;
        G.initialize();
        EXPECT_EQ(G.promoURL, c.links) << static_cast<int>(c.platform);
    }
}

TEST_F(GlobalsInitialize, SetServerUrlChoosesByFlags) {
    // Three different addresses make the chosen one recognisable. They are only compared as text
    // and not contacted.
    Settings s;
    s.mainServerURL = "http://127.0.0.1:1";
    s.regionalServerURL = "http://127.0.0.1:2";
    s.testServerURL = "http://127.0.0.1:3";
    struct Case {
        bool test, tr;
        const char* server;
        bool logged;
    };
    // Test outranks TR: with both set the test server is used. Only that choice writes a log line.
    const Case cases[] = {
        {false, false, "http://127.0.0.1:1", false},
        {false, true, "http://127.0.0.1:2", false},
        {true, false, "http://127.0.0.1:3", true},
        {true, true, "http://127.0.0.1:3", true},
    };
    for (const auto& c : cases) {
        // The reset takes the settings to work with and clears the flags, so the flags must be set
        // after it. setServerURL() is then called alone, without the rest of initialize().
        G.resetForTests(s);
        G.Test = c.test;
        G.TR = c.tr;
        engine::LogCapture log;
        G.setServerURL();
        EXPECT_EQ(G.server, c.server) << c.test << c.tr;
        EXPECT_EQ(log.has("Using test server"), c.logged);
    }
}

// ---- calculatenewscale() ----

TEST_F(GlobalsInitialize, NewXScaleWidensOnlyForWideScreens) {
    // The expected scale is the width divided by height * 1265 / 2732. For 1080x2160 that is 1080
    // / 1000.146 = 1.079842; for 1080x2280 it is 1080 / 1055.71 = 1.023008. The later, smaller
    // value replaces the larger one, so the scale is not a running maximum.
    struct Step {
        int w, h;
        float expected;
        bool logged;
    };
    // One sequence of calls: each row starts from the value the previous row left.
    const Step steps[] = {
        {1080, 2340, 1.0f, false},       // narrower than the design: unchanged
        {1265, 2732, 1.0f, false},       // exactly the design: unchanged
        {1080, 2160, 1.079842f, true},   // x = 1000.146
        {1080, 2340, 1.079842f, false},  // narrower screen later: kept
        {1080, 2280, 1.023008f, true},  {1080, 1920, 1.1f, true},  // 1.2148 is cut to 1.1
        {2000, 1000, 1.1f, true},                                  // very wide: exactly 1.1
        {1080, 2400, 1.1f, false},
    };
    // No reset happens between rows, since keeping the old value on a narrow screen is part of
    // what is checked. The log capture is made anew for each row, so it sees one call only.
    for (const auto& s : steps) {
        engine::Screen::setSize(s.w, s.h);
        engine::LogCapture log;
        G.calculatenewscale();
        EXPECT_NEAR(G.newxscale, s.expected, 1e-5) << s.w << "x" << s.h;
        EXPECT_EQ(log.contains("New xsale "), s.logged) << s.w << "x" << s.h;
    }
    // The loop allows a small difference, so the limit is checked once more for exact equality
    // with 1.1f.
    engine::Screen::setSize(1080, 1920);
    G.calculatenewscale();
    EXPECT_EQ(G.newxscale, 1.1f);
}

// The log reports 1.21 while the field gets 1.1, so the logged number must not be taken for the
// scale in use.
TEST_F(GlobalsInitialize, NewXScaleLogsTheUncutValue) {
    engine::Screen::setSize(1080, 1920);
    engine::LogCapture log;
    G.calculatenewscale();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines()[0].text.starts_with("New xsale 1.21")) << log.lines()[0].text;
}

// ---- Helpers ----

class GlobalsHelpers : public StateTest {};

TEST_F(GlobalsHelpers, ReadTextFileJoinsLinesWithoutBreaks) {
    // The three kinds of line end, \n, \r\n and a lone \r, are all dropped and nothing is put in
    // their place: "first line" and "second" become "first linesecond". Callers that need separate
    // words have to keep a space in the file.
    const auto file = dir() / "words.txt";
    {
        // Binary mode writes the line ends exactly as given. The inner block closes the stream, so
        // the text is on disk before it is read back.
        std::ofstream out(file, std::ios::binary);
        out << "first line\nsecond\r\nthird\rlast\n";
    }
    EXPECT_EQ(G.readTextFile(file.string()), "first linesecondthirdlast");

    // Both failures return an empty string, which an empty file would give too; only the logged
    // errors tell them apart.
    engine::LogCapture log;
    EXPECT_EQ(G.readTextFile((dir() / "missing.txt").string()), "");
    EXPECT_EQ(G.readTextFile(dir().string()), "");  // a folder is not a text file
    EXPECT_EQ(log.errorCount(), 2);
}

TEST_F(GlobalsHelpers, LoadUrlHandsTheAddressToTheSystem) {
    // Launching is switched off before the call, otherwise running the test would open a store
    // page on the machine. The call record is shared, so it is cleared before use and again at the
    // end.
    engine::services::setAddressLaunching(false);  // record only, open nothing
    auto& record = engine::services::CallRecord::shared();
    record.clear();
    G.loadURL("market://details?id=" + G.gameURLAndroid);
    const auto calls = record.callsTo("platform");
    // The count is asserted and not just expected, because the following lines read element 0.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].operation, "openAddress");
    ASSERT_FALSE(calls[0].arguments.empty());
    EXPECT_EQ(calls[0].arguments[0], "market://details?id=org.lexitorn.game");
    record.clear();
}

TEST_F(GlobalsHelpers, LogEventDoesNothingUnlessObserved) {
    // Without a sink an event is simply dropped, with no message and no failure, so game code may
    // log events without checking for an observer.
    engine::LogCapture log;
    G.logEvent(G.classicLevelStart);
    G.logEvent("JoinError", {{"firstGame", true}});
    EXPECT_TRUE(log.lines().empty());

    std::vector<std::pair<std::string, GT::EventParameters>> seen;
    // The name arrives as a string_view, which only borrows its characters, so the sink stores a
    // copy as std::string.
    G.eventSink = [&](std::string_view name, const GT::EventParameters& params) {
        seen.emplace_back(std::string(name), params);
    };
    G.logEvent(G.classicTimeUp);
    G.logEvent("GetTutorial", {{"firstGame", false}});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, "classicTimeUp");
    EXPECT_TRUE(seen[0].second.empty());
    EXPECT_EQ(seen[1].first, "GetTutorial");
    // at() throws if the parameter is missing, and std::get<bool> throws if the value was stored
    // as another type, so this line checks both as well as the value.
    EXPECT_EQ(std::get<bool>(seen[1].second.at("firstGame")), false);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace game
