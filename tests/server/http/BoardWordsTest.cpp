// The two word sets of a board as the exchanges hand them out: the shown words ("words") and
// the extra words ("extrawords") a board also accepts. The contest scores both, counts both
// as found, and asks only for the shown words when it gives the badge for every word found.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/Records.h"
#include "server/hex/HexBoard.h"
#include "server/words/Dictionary.h"
#include "tests/server/http/TestServer.h"

namespace {

using lexitorn::test::Fields;
using lexitorn::test::joinWords;
using lexitorn::test::player;
using lexitorn::test::points;
using lexitorn::test::Reply;
using lexitorn::test::TestServer;

std::string letters(const std::vector<std::string>& cells) {
    std::string out;
    for (const auto& c : cells) out += c;
    return out;
}

// The first fault of a board's two word sets, or "": shown words up to `shownMaxSize`,
// extra words of the larger sizes up to 70, every word traceable on the board and no word
// in both sets.
std::string wordSetFault(const std::vector<std::string>& cells,
                         const std::vector<std::string>& shown,
                         const std::vector<std::string>& extra, int shownMaxSize) {
    const auto dict = lexitorn::test::sharedDictionary();
    if (!dict) return "no dictionary";
    const std::string board = letters(cells);
    if (board.size() != static_cast<std::size_t>(server::hex::kCellCount)) return "no board";
    std::set<std::string> seen;
    for (const auto* list : {&shown, &extra}) {
        for (const std::string& w : *list) {
            const int size = dict->sizeOf(w);
            if (size == 0 || dict->isBlocked(w)) return "not a valid word " + w;
            if ((size <= shownMaxSize) != (list == &shown)) return "in the wrong set " + w;
            if (!server::hex::tracePath(board, w)) return "not traceable " + w;
            if (!seen.insert(w).second) return "twice " + w;
        }
    }
    return "";
}

protocol::JoinResponse joinBoard(TestServer& s, const std::string& path) {
    const Reply r = s.post(path, player("1", "gs_join1a"));
    EXPECT_EQ(r.status, 200) << path << " " << r.body;
    const auto read = protocol::JoinResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read) << r.body;
    return read ? *read : protocol::JoinResponse{};
}

TEST(BoardWords, EveryBoardAnswerCarriesItsExtraWordsApart) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    struct Case {
        const char* path;
        int shownMaxSize;
        std::size_t minShown;
    };
    const Case cases[] = {{"/join", 50, 45}, {"/solo", 50, 45}, {"/learner", 20, 20}};
    for (const Case& c : cases) {
        for (int i = 0; i < (c.path == std::string("/join") ? 1 : 5); ++i) {
            const auto j = joinBoard(s, c.path);
            ASSERT_TRUE(j.extrawords.has_value()) << c.path;
            EXPECT_FALSE(j.extrawords->empty()) << c.path;
            EXPECT_GE(j.words.size(), c.minShown) << c.path;
            EXPECT_EQ(wordSetFault(j.boardletters, j.words, *j.extrawords, c.shownMaxSize), "")
                << c.path << " " << letters(j.boardletters);
        }
    }
    const Reply t = s.post("/tutorial", {{"_id", "1"}});
    const auto tutorial = protocol::tutorialResponse::CreateFromJSON(t.body);
    ASSERT_TRUE(tutorial) << t.body;
    ASSERT_TRUE(tutorial->extrawords.has_value());
    EXPECT_EQ(wordSetFault(tutorial->boardletters, tutorial->words, *tutorial->extrawords, 20), "");
    for (const std::string& w : tutorial->tutorialWords) {
        EXPECT_NE(std::find(tutorial->words.begin(), tutorial->words.end(), w),
                  tutorial->words.end())
            << "a tutorial word is a shown word: " << w;
    }
}

TEST(BoardWords, ContestScoresExtraWordsButEveryWordFoundNeedsOnlyTheShownOnes) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const auto j = joinBoard(s, "/join");
    ASSERT_TRUE(j.extrawords.has_value());
    const std::vector<std::string>& extra = *j.extrawords;
    ASSERT_GE(extra.size(), 2u);
    std::vector<std::string> allButOne(j.words.begin() + 1, j.words.end());

    // Ann: every shown word. Bob: every shown word but one, and every extra word, which
    // makes his count of words found higher than the board's shown words. Cy: extra words
    // only.
    ASSERT_EQ(s.post("/score_submit",
                     {{"_id", "a"}, {"playername", "Ann"}, {"words", joinWords(j.words)}})
                  .status,
              200);
    ASSERT_EQ(s.post("/score_submit", {{"_id", "b"},
                                       {"playername", "Bob"},
                                       {"words", joinWords(allButOne) + "," + joinWords(extra)}})
                  .status,
              200);
    // Lower case and spaces are taken as for shown words; a repeat counts once.
    std::string lower = extra[0];
    for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
    ASSERT_EQ(s.post("/score_submit", {{"_id", "c"},
                                       {"playername", "Cyan"},
                                       {"words", " " + lower + "," + extra[0] + "," + extra[1]}})
                  .status,
              200);

    const Reply rank = s.post("/gamerank", {{"_id", "c"}});
    const auto r = protocol::GameRankResponse::CreateFromJSON(rank.body);
    ASSERT_TRUE(r) << rank.body;
    std::map<std::string, int> scores;
    for (const auto& row : r->score) scores[row.playername.value_or("")] = row.points;
    EXPECT_EQ(scores["Ann"], points(j.words));
    EXPECT_EQ(scores["Bob"], points(allButOne) + points(extra));
    EXPECT_EQ(scores["Cyan"], points({extra[0], extra[1]}));

    s.advance(s.times().conquestMs);
    auto legend = [&](const std::string& id, const std::string& name) {
        const Reply p =
            s.post("/profile", {{"_id", id}, {"playername", name}, {"fbid", "notdefined"}});
        const auto read = protocol::ProfileResponse::CreateFromJSON(p.body);
        EXPECT_TRUE(read) << p.body;
        return read ? read->legendcount : -1;
    };
    EXPECT_EQ(legend("a", "Ann"), 1);
    EXPECT_EQ(legend("b", "Bob"), 0) << "extra words do not stand in for a shown word";
    EXPECT_EQ(legend("c", "Cyan"), 0);
}

// One seed gives the same boards, extra words and classic games through the exchanges; another
// seed gives others.
TEST(BoardWords, TheServerSeedFixesEveryBoardAndGame) {
    auto answers = [](std::uint64_t seed) {
        server::http::ServerOptions o;
        o.seed = seed;
        TestServer s(o);
        std::vector<std::string> out;
        if (!s.ok()) return out;
        for (const char* path : {"/join", "/solo", "/solo", "/learner"})
            out.push_back(s.post(path, player("1", "gs_seed1a")).body);
        out.push_back(s.post("/tutorial", {{"_id", "1"}}).body);
        // The answer carries nothing random (no secret: the game makes its own).
        auto classic = s.post("/classic_join", {{"_id", "1"},
                                                {"fbid", "notdefined"},
                                                {"fbname", " "},
                                                {"playername", "gs_seed1a"},
                                                {"currentGame", "0"}})
                           .json();
        EXPECT_FALSE(classic.contains("secret"));
        out.push_back(classic.dump());
        return out;
    };
    const auto a = answers(77);
    const auto b = answers(77);
    const auto c = answers(78);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(c.size(), 6u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NE(a[i].find("words"), std::string::npos) << a[i];
        EXPECT_EQ(a[i], b[i]) << i;
        EXPECT_NE(a[i], c[i]) << i;
    }
}

}  // namespace
