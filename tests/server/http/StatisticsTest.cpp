// "/statistics" after real games on a fresh server: two contest cycles and two classic games.
#include "protocol/Records.h"
#include "tests/server/http/TestServer.h"

namespace lexitorn::test {
namespace {

// Uses EXPECT because ASSERT can only stand in a function returning void. An answer that does not
// parse is recorded as a failure and comes back as a default response.
protocol::StatisticsResponse statisticsOf(TestServer& s, const std::string& id) {
    const Reply r = s.post("/statistics", {{"_id", id}});
    EXPECT_EQ(r.status, 200) << r.body;
    const auto read = protocol::StatisticsResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read) << r.body;
    return read ? *read : protocol::StatisticsResponse{};
}

// Joins as player 9, who is none of the players whose statistics are checked, so looking at the
// board adds nothing to their counts. An unreadable answer gives an empty list.
std::vector<std::string> boardWords(TestServer& s) {
    const auto j =
        protocol::JoinResponse::CreateFromJSON(s.post("/join", player("9", "gs_look9a")).body);
    return j ? j->words : std::vector<std::string>{};
}

// Plays one classic game as a join followed by a score. A failing ASSERT leaves this helper only;
// the calling test goes on.
void playClassic(TestServer& s, const std::string& id, int score) {
    ASSERT_EQ(s.post("/classic_join", {{"_id", id},
                                       {"fbid", "notdefined"},
                                       {"fbname", " "},
                                       {"playername", "gs_stat" + id},
                                       {"currentGame", "0"}})
                  .status,
              200);
    ASSERT_EQ(s.post("/classic_score_submit", {{"_id", id},
                                               {"score", std::to_string(score)},
                                               {"playername", "gs_stat" + id},
                                               {"fbid", "notdefined"},
                                               {"fbname", " "}})
                  .status,
              200);
}

TEST(Statistics, CountWhatThePlayerPlayedAndAreEmptyForANewPlayer) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    for (const char* id : {"81", "82", "83"})
        ASSERT_EQ(s.post("/registernewplayer", player(id, std::string("gs_stat") + id)).status,
                  201);

    // Cycle 1: 81 wins with two words; cycle 2: 82 wins, 81 finds one word.
    auto words = boardWords(s);
    // Stops the test before words[2] could be read past the end.
    ASSERT_GE(words.size(), 3u);
    // Copies, since `words` is replaced by the next cycle's board while a1 and a2 are still needed
    // for the expected values.
    const std::string a1 = words[0], a2 = words[1], b1 = words[2];
    ASSERT_EQ(s.post("/score_submit",
                     {{"_id", "81"}, {"playername", "gs_stat81"}, {"words", a1 + "," + a2}})
                  .status,
              200);
    ASSERT_EQ(
        s.post("/score_submit", {{"_id", "82"}, {"playername", "gs_stat82"}, {"words", b1}}).status,
        200);
    s.advance(200000);  // past the whole cycle: the next request closes it
    words = boardWords(s);
    ASSERT_GE(words.size(), 3u);
    const std::string c1 = words.back();
    ASSERT_EQ(
        s.post("/score_submit", {{"_id", "81"}, {"playername", "gs_stat81"}, {"words", c1}}).status,
        200);
    ASSERT_EQ(s.post("/score_submit", {{"_id", "82"},
                                       {"playername", "gs_stat82"},
                                       {"words", joinWords({words[0], words[1], words[2]})}})
                  .status,
              200);
    // Ends cycle 2 as well, so the statistics are read with both contests over.
    s.advance(200000);
    boardWords(s);
    playClassic(s, "81", 30);
    playClassic(s, "81", 50);

    const auto st = statisticsOf(s, "81");
    ASSERT_EQ(st.modes.size(), 2u);
    const int first = points({a1, a2}), second = points({c1});
    // Two games, one won, then the best and the average score. The average is an integer division:
    // scores of 7 and 4 would give 5.
    EXPECT_EQ(st.modes[0], (protocol::ModeStatistics{"contest", 2, 1, std::max(first, second),
                                                     (first + second) / 2}));
    // Classic games have no winner, so the won count is absent rather than 0. Scores 30 and 50
    // give best 50 and average 40.
    EXPECT_EQ(st.modes[1], (protocol::ModeStatistics{"classic", 2, std::nullopt, 50, 40}));
    // Scores are listed in the order played, not sorted.
    EXPECT_EQ(st.contestscores, (std::vector<int>{first, second}));
    EXPECT_EQ(st.classicscores, (std::vector<int>{30, 50}));
    // a1, a2 and c1; the classic games submit no words.
    EXPECT_EQ(st.wordsfound, 3);
    std::vector<std::string> mine{a1, a2, c1};
    // Longest first, equal lengths alphabetically, so the front is the one expected answer even on
    // a tie.
    std::sort(mine.begin(), mine.end(), [](const std::string& x, const std::string& y) {
        return x.size() != y.size() ? x.size() > y.size() : x < y;
    });
    EXPECT_EQ(st.longestword, mine.front());
    EXPECT_FALSE(st.bestword.empty());
    // Only a lower bound: the best word must score at least as much as each word 81 found.
    for (const auto& w : mine) EXPECT_GE(st.bestwordpoints, points({w}));

    // 82 won the second cycle; 83 has played nothing: zeros and empty lists, not an error.
    EXPECT_EQ(statisticsOf(s, "82").modes[0].won, 1);
    const auto none = statisticsOf(s, "83");
    ASSERT_EQ(none.modes.size(), 2u);
    EXPECT_EQ(none.modes[0], (protocol::ModeStatistics{"contest", 0, 0, 0, 0}));
    EXPECT_EQ(none.modes[1], (protocol::ModeStatistics{"classic", 0, std::nullopt, 0, 0}));
    EXPECT_TRUE(none.contestscores.empty() && none.classicscores.empty() &&
                none.longestword.empty());

    EXPECT_EQ(s.post("/statistics", {{"_id", "bad id!"}}).status, 400);
    // Without an "_id", post() adds no secret either, so the body sent is empty.
    EXPECT_EQ(s.post("/statistics", {}).status, 400);
}

}  // namespace
}  // namespace lexitorn::test
