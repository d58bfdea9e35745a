// The contest's plain rules: the clock of a cycle from the join's times, and the result of a
// cycle from the game ranking (places with ties, coins, the board record).
#include <gtest/gtest.h>

#include "game/contest/ContestClock.h"
#include "game/contest/ContestResult.h"
#include "game/state/Globals.h"

namespace game::contest {
namespace {

TEST(ContestClock, PhasesCountFromTheJoinAndPlayShowsWholeSeconds) {
    struct Case {
        int conquest, score, rank, elapsed;
        int playSeconds;
        double rankBegin, cycleEnd;
    };
    for (const Case c : {
             Case{120000, 20000, 20000, 4500, 115, 135.5, 155.5},  // fraction dropped
             Case{40000, 4000, 12000, 0, 40, 44, 56},
             Case{40000, 4000, 12000, 39999, 0, 4.001, 16.001},  // under a second left
             Case{40000, 4000, 12000, 50000, 0, 0, 6},           // joined in the rank phase
             Case{40000, 4000, 12000, -700, 40, 44, 56},         // a negative time reads 0
         }) {
        SCOPED_TRACE(c.elapsed);
        const ContestClock k(c.conquest, c.score, c.rank, c.elapsed);
        EXPECT_EQ(k.playSeconds(), c.playSeconds);
        EXPECT_DOUBLE_EQ(k.playEnd(), c.playSeconds);
        EXPECT_NEAR(k.rankBegin(), c.rankBegin, 1e-9);
        EXPECT_NEAR(k.cycleEnd(), c.cycleEnd, 1e-9);
    }
    const ContestClock k(40000, 4000, 12000, 1500);
    EXPECT_EQ(k.phaseAt(0), ContestPhase::Play);
    EXPECT_EQ(k.phaseAt(37.99), ContestPhase::Play);
    EXPECT_EQ(k.phaseAt(38), ContestPhase::Score);  // the player's play ends first
    EXPECT_EQ(k.phaseAt(42.49), ContestPhase::Score);
    EXPECT_EQ(k.phaseAt(42.5), ContestPhase::Rank);
    EXPECT_EQ(k.phaseAt(54.5), ContestPhase::Over);
    // Phase lengths near the largest int do not overflow.
    const ContestClock big(2147483647, 2147483647, 2147483647, 0);
    EXPECT_GT(big.cycleEnd(), big.rankBegin());
}

protocol::PlayerRankResponse row(const char* id, const char* name, int points) {
    protocol::PlayerRankResponse r;
    r._id = id;
    r.playername = name;
    r.points = points;
    return r;
}

TEST(ContestResult, PlacesTiesCoinsAndTheBoardRecord) {
    Globals.resetForTests();
    protocol::GameRankResponse answer;
    answer.score = {row("a", "Ana", 100), row("b", "Ben", 90), row("c", "Cem", 90),
                    row("d", "Dan", 80)};
    answer.score.push_back(protocol::PlayerRankResponse{});  // a row with nothing in it
    const auto ranking = rankingOf(answer);
    ASSERT_EQ(ranking.size(), 5u);
    const int places[] = {1, 2, 2, 4, 5};
    for (std::size_t i = 0; i < ranking.size(); ++i) EXPECT_EQ(ranking[i].rank, places[i]);
    EXPECT_EQ(ranking[4].name, "");
    EXPECT_EQ(ranking[4].id, "");

    // Rules of this test's own, so the coins come from the rules handed over.
    BoardRules rules;
    rules.BONUS_COINS_1 = 31;
    rules.BONUS_COINS_2 = 17;
    struct Case {
        const char* id;
        int local, target;
        std::optional<int> place;
        int score, coins;
        bool record;
    };
    for (const Case c : {
             Case{"a", 100, 95, 1, 100, 31, true},
             Case{"c", 90, 95, 2, 90, 17, false},           // tied second place
             Case{"d", 80, -1, 4, 80, 0, false},            // a new board: no record
             Case{"b", 70, 60, 2, 90, 17, true},            // the ranking's score
             Case{"x", 33, 20, std::nullopt, 33, 0, true},  // not ranked: local score
             Case{"", 10, 5, std::nullopt, 10, 0, true},    // no id matches no row
             Case{"d", 60, 80, 4, 80, 0, false},            // equalling the best score is no record
             Case{"d", 60, 79, 4, 80, 0, true},             // one point above it is
         }) {
        SCOPED_TRACE(c.id);
        const ContestResult r = resultOf(ranking, c.id, c.local, c.target, rules);
        EXPECT_EQ(r.place, c.place);
        EXPECT_EQ(r.score, c.score);
        EXPECT_EQ(r.coins, c.coins);
        EXPECT_EQ(r.boardRecord, c.record);
    }
    // An unreadable ranking leaves the local score.
    EXPECT_EQ(resultOf({}, "a", 12, 20, rules).score, 12);
    EXPECT_FALSE(beatsBoardRecord(0, 0));
}

TEST(ContestRules, TheWinnersMissedWordsFillOneLineThenEndInDots) {
    struct Case {
        std::vector<std::string> words;
        std::string shown;
    };
    const std::string sixteen(16, 'W'), seventeen(17, 'W');
    const Case cases[] = {
        {{}, ""},
        {{"", seventeen}, ""},  // nothing that is a word
        {{"CAT", "DOG"}, "The winner also found:\nCAT, DOG"},
        {{"ABCDEFGHIJ", "KLMNOPQRST", "UVWXYZABC"},
         "The winner also found:\nABCDEFGHIJ, KLMNOPQRST, ..."},
        {{"ABCDEFGHIJ", "KLMNOPQRS", "TUVWXYZ"},
         "The winner also found:\nABCDEFGHIJ, KLMNOPQRS, TUVWXYZ"},
        {{sixteen, seventeen, "ANT"}, "The winner also found:\n" + sixteen + ", ANT"},
    };
    for (const Case& c : cases) EXPECT_EQ(missedWordsText(c.words), c.shown) << c.shown;
}

}  // namespace
}  // namespace game::contest
