// Every exchange of the game over real HTTP on 127.0.0.1: players, names, coins, the classic
// game with its score check and leaderboard, practice boards, the tutorial, and a restart.
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "protocol/Records.h"
#include "server/hex/HexBoard.h"
#include "tests/server/http/TestServer.h"

namespace {

using lexitorn::test::Fields;
using lexitorn::test::Reply;
using lexitorn::test::TestServer;

// Also serves /active_server, /solo and /learner, which take the same two fields.
Fields registerForm(const std::string& id, const std::string& name) {
    return {{"_id", id}, {"playername", name}};
}
Fields profileForm(const std::string& id, const std::string& name) {
    return {{"_id", id}, {"playername", name}, {"fbid", "notdefined"}};
}
// "notdefined" and the single space are what a player without a social account sends in these
// fields.
Fields classicJoinForm(const std::string& id, const std::string& name) {
    return {{"_id", id},
            {"fbid", "notdefined"},
            {"fbname", " "},
            {"playername", name},
            {"currentGame", "0"}};
}
// The score is passed as text so that malformed values such as "1e3" reach the server unchanged.
Fields scoreForm(const std::string& id, const std::string& name, const std::string& score) {
    return {{"_id", id},
            {"score", score},
            {"playername", name},
            {"fbid", "notdefined"},
            {"fbname", " "}};
}
// playername carries the name the device has now and newplayername the one wanted; the tests tell
// from the answer which of the two holds.
Fields renameForm(const std::string& id, const std::string& current, const std::string& wanted) {
    return {
        {"_id", id}, {"playername", current}, {"newplayername", wanted}, {"fbid", "notdefined"}};
}

// Demands a 200 even for an id the server does not know, because this exchange creates such
// players. The name sent counts only then; for a known id the stored name comes back.
protocol::ProfileResponse profile(TestServer& s, const std::string& id, const std::string& name) {
    const Reply r = s.post("/profile", profileForm(id, name));
    EXPECT_EQ(r.status, 200) << r.body;
    const auto read = protocol::ProfileResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read) << r.body;
    return read ? *read : protocol::ProfileResponse{};
}

// Takes refusals as well as accepted scores: both must carry a readable standing, so a test can
// check that a refused score changed nothing.
protocol::CLGlobalrankResponse standing(const Reply& r) {
    const auto read = protocol::CLGlobalrankResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read) << r.body;
    return read ? *read : protocol::CLGlobalrankResponse{};
}

// The most points the answered game allows: every word at its class's points plus the full
// time bonus of every level.
std::int64_t maxScore(const protocol::JoinClassicResponse& g) {
    // With the default bonuses, a level of 30 words with 5 targets and 3 rare words allows 5 * 10
    // + 3 * 20 + 22 * 10 + 120 * 1 = 450 points. The answer passed in must contain classic_games,
    // since it is dereferenced unchecked.
    std::int64_t max = 0;
    for (const auto& level : *g.classic_games) {
        const auto targets = static_cast<std::int64_t>(level.classic_targetwords.size());
        const auto rares = static_cast<std::int64_t>(level.classic_rarewords.size());
        // classic_words includes the target and rare words, so both are taken off here; otherwise
        // they would be counted twice and the limit would come out too high. The sizes are cast
        // first to keep the arithmetic signed.
        const auto others = static_cast<std::int64_t>(level.classic_words.size()) - targets - rares;
        max += targets * g.classic_targetbonus + rares * g.classic_rarebonus +
               others * g.classic_wordbonus +
               static_cast<std::int64_t>(g.classic_boardtime) * g.classic_timebonus;
    }
    return max;
}

// Every call has the server issue a game, against which the next submitted score is checked.
// Unknown players are created on the way, so a test need not register them first.
protocol::JoinClassicResponse classicJoin(TestServer& s, const std::string& id,
                                          const std::string& name) {
    const Reply r = s.post("/classic_join", classicJoinForm(id, name));
    EXPECT_EQ(r.status, 200) << r.body.substr(0, 200);
    const auto read = protocol::JoinClassicResponse::CreateFromJSON(r.body);
    EXPECT_TRUE(read && read->classic_games);
    // An answer without levels is replaced by a default one, and the failure is already recorded
    // above.
    return read && read->classic_games ? *read : protocol::JoinClassicResponse{};
}

TEST(Players, RegisterCreatesOnceAndProfileCreatesUnknownIds) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.post("/registernewplayer", registerForm("2024060101010000001", "gs_abc12d")).status,
              201);
    // A known id changes nothing, whatever name it comes with.
    EXPECT_EQ(s.post("/registernewplayer", registerForm("2024060101010000001", "gs_other")).status,
              200);
    // The second registration and this request each bring another name, yet the first one stays.
    EXPECT_EQ(profile(s, "2024060101010000001", "gs_third").playername, "gs_abc12d");

    // An id the server has never seen (the register request got lost) is created by /profile.
    const auto fresh = profile(s, "2024060101010000002", "gs_fresh1a");
    EXPECT_EQ(fresh.playername, "gs_fresh1a");
    EXPECT_EQ(fresh.huntercount + fresh.mastercount + fresh.legendcount + fresh.boardrecordcount,
              0);
    // A rank of 0 means not ranked; real ranks start at 1.
    EXPECT_EQ(fresh.playerrank, 0);
    // Asking again finds the player just created.
    EXPECT_EQ(profile(s, "2024060101010000002", "gs_fresh1a").playername, "gs_fresh1a");

    const Reply aws = s.post("/active_server", registerForm("2024060101010000002", "gs_fresh1a"));
    EXPECT_EQ(aws.status, 200);
    const auto useaws = protocol::useAWSResponse::CreateFromJSON(aws.body);
    ASSERT_TRUE(useaws);
    EXPECT_EQ(useaws->useaws, 0);
}

TEST(Players, CoinsAreZeroForUnknownPlayersAndStoredForKnownOnes) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    // An unreadable answer gives -999, which matches none of the expected balances, so the
    // comparison at the call fails too.
    auto coins = [&](const std::string& id) {
        const Reply r = s.post("/coins", {{"_id", id}});
        EXPECT_EQ(r.status, 200);
        const auto read = protocol::coinsResponse::CreateFromJSON(r.body);
        return read ? read->coins : -999;
    };
    // An unknown id is refused as a wrong secret is (403, empty body), and not created.
    for (const Fields& form : {Fields{{"_id", "42"}}, Fields{{"_id", "42"}, {"coins", "10"}}}) {
        // The form decides the exchange: with the id alone it asks for the balance, with coins
        // added it tries to set one. Both must be refused in the same way.
        const Reply unknown = s.post(form.size() == 1 ? "/coins" : "/update_coins", form);
        EXPECT_EQ(unknown.status, 403);
        EXPECT_EQ(unknown.body, "");
    }
    EXPECT_FALSE(s.storesPlayer("42"));

    s.post("/registernewplayer", registerForm("42", "gs_coin1a"));
    EXPECT_EQ(coins("42"), 0);
    EXPECT_EQ(s.post("/update_coins", {{"_id", "42"}, {"coins", "120"}}).status, 200);
    EXPECT_EQ(coins("42"), 120);
    EXPECT_EQ(s.post("/update_coins", {{"_id", "42"}, {"coins", "-5"}}).status, 400);
    // 2147483648 is one more than a signed 32-bit integer holds, so it has to be refused rather
    // than wrapped to a negative balance. The read that follows shows that neither bad value
    // replaced 120.
    EXPECT_EQ(s.post("/update_coins", {{"_id", "42"}, {"coins", "2147483648"}}).status, 400);
    EXPECT_EQ(coins("42"), 120);
}

TEST(Players, NameChangeFollowsTheNameRules) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    s.post("/registernewplayer", registerForm("7", "gs_name1a"));
    struct Case {
        std::string wanted;
        int status;
        std::string answered;  // the name in the answer, and the one stored after
    };
    // Two bytes for each character, so this shows that the length limit counts characters: 12 of
    // them pass at 24 bytes, while the 13 plain letters in the table are refused.
    const std::string twelveWide =
        "\xC3\x84\xC3\x96\xC3\x9C\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9\xC3\xA8"
        "\xC3\xAA\xC3\xAB\xC3\xAF";  // 12 characters, 24 bytes
    // The order matters, because a refused name is answered with the last accepted one. The first
    // case is stored without its outer spaces, and the refusals after it must all answer "Ann &
    // Bob".
    const Case cases[] = {
        {"  Ann & Bob ", 200, "Ann & Bob"},
        {"ab", 422, "Ann & Bob"},
        {"    ", 422, "Ann & Bob"},
        {"abcdefghijklm", 422, "Ann & Bob"},
        {std::string(10000, 'x'), 422, "Ann & Bob"},
        {"bad\tname", 422, "Ann & Bob"},
        {"Ann\xE2\x80\x8D& Bob", 422, "Ann & Bob"},  // a zero-width joiner: looks the same
        {twelveWide, 200, twelveWide},
        {"x'); DROP--", 200, "x'); DROP--"},
        {"gs_name1a", 200, "gs_name1a"},
    };
    std::string current = "gs_name1a";
    for (const auto& c : cases) {
        const Reply r = s.post("/update_playername", renameForm("7", current, c.wanted));
        EXPECT_EQ(r.status, c.status) << c.wanted.substr(0, 20) << " " << r.body.substr(0, 100);
        // A refusal must be readable as the same record and carry the name to keep, so the device
        // can put it back.
        const auto read = protocol::updateNameResponse::CreateFromJSON(r.body);
        ASSERT_TRUE(read) << r.body;
        EXPECT_EQ(read->playername, c.answered);
        if (c.status != 200) {
            EXPECT_TRUE(r.json().contains("error"));
        }
        // Reads the stored name back. The request carries the original name throughout, which must
        // not overwrite the stored one.
        EXPECT_EQ(profile(s, "7", "gs_name1a").playername, c.answered);
        current = c.answered;
    }
    // Unknown player: nothing is created; the empty answer changes no name on the device.
    const Reply unknown = s.post("/update_playername", renameForm("8", "gs_ghost1a", "Newname"));
    // Same answer as for coins of an unknown id: a 403 with an empty body.
    EXPECT_EQ(unknown.status, 403);
    EXPECT_EQ(unknown.body, "");
    EXPECT_FALSE(s.storesPlayer("8"));
}

TEST(Players, AChosenNameHoldingABlockedWordIsRefusedWithAReason) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    // Names other exchanges carry are never checked: a registration keeps its name.
    ASSERT_EQ(s.post("/registernewplayer", registerForm("9", "BigAss")).status, 201);
    struct Case {
        std::string wanted;
        bool refused;
    };
    // The refused names come first, so each of them must leave the registered name in place. Among
    // them is that very name: it was accepted at registration but cannot be chosen.
    const Case cases[] = {
        {"Ass", true},           // a blocked word
        {"Big ass", true},       // as a token
        {"BigAss", true},        // where a small letter meets a capital
        {"A55", true},           // digits that stand in for letters
        {"a.s.s", true},         // spelled out
        {"Sh1thead", true},      // an offensive pattern, 1 read as i
        {"PISS_off", true},      // any case
        {"Bass Player", false},  // no word inside an innocent one
        {"Classic", false},     {"Dickens", false},
        {"Titan", false},       {"Mishit", false},  // excepted from its pattern
        {"Rosa", false},
    };
    // Starts as the registered name and moves on only when a change is accepted, so it is both the
    // name sent as current and the one expected after a refusal.
    std::string current = "BigAss";
    for (const auto& c : cases) {
        const Reply r = s.post("/update_playername", renameForm("9", current, c.wanted));
        const auto j = r.json();
        if (c.refused) {
            EXPECT_EQ(r.status, 422) << c.wanted;
            EXPECT_EQ(j.value("playername", ""), current) << c.wanted;
            // Only the presence of a reason is checked, not its wording.
            EXPECT_FALSE(j.value("reason", "").empty()) << c.wanted;
        } else {
            EXPECT_EQ(r.status, 200) << c.wanted << ": " << r.body;
            // An accepted name comes back exactly as it was asked for.
            EXPECT_EQ(j.value("playername", ""), c.wanted);
            current = c.wanted;
        }
        EXPECT_EQ(profile(s, "9", "gs_name9a").playername, current) << c.wanted;
    }
}

TEST(Classic, JoinGivesAFullGameAndTheScoreCheckHoldsToItsMaximum) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string id = "100";
    // No game issued yet: nothing is recorded.
    s.post("/registernewplayer", registerForm(id, "gs_cl1a"));
    const Reply early = s.post("/classic_score_submit", scoreForm(id, "gs_cl1a", "10"));
    // 422 is for a well-formed score that cannot be accepted, here because no game was issued;
    // malformed text gets 400 further down. The answer still shows the player's standing.
    EXPECT_EQ(early.status, 422);
    EXPECT_EQ(standing(early).playerpoints, 0);

    const auto game = classicJoin(s, id, "gs_cl1a");
    // Fatal if it fails, as the loop and the maximum computed below rest on the levels being
    // there.
    ASSERT_EQ(game.classic_games->size(), 10u);
    EXPECT_EQ(game.classic_roundcount, 10);
    EXPECT_EQ(game.classic_boardtime, 120);
    EXPECT_EQ(game.classic_targetbonus, 10);
    EXPECT_EQ(game.classic_wordbonus, 10);
    EXPECT_EQ(game.classic_rarebonus, 20);
    EXPECT_EQ(game.classic_timebonus, 1);
    EXPECT_EQ(game.classic_gameendmincoins, 10);
    EXPECT_EQ(game.classic_gameendmaxcoins, 30);
    for (const auto& level : *game.classic_games) {
        ASSERT_TRUE(level.classic_keyword);
        EXPECT_EQ(level.classic_keyword->size(), 6u);
        EXPECT_EQ(level.classic_boardletters.size(), 48u);
        for (const auto& t : level.classic_targetwords) {
            ASSERT_TRUE(t.word);
            // One index for each letter of the word, checked before the loop uses the same
            // position in both.
            ASSERT_EQ(t.indexes.size(), t.word->size());
            for (std::size_t i = 0; i < t.indexes.size(); ++i) {
                // Indexes count from 0 here, so 0 to 47 cover the 48 cells. The range checks are
                // fatal because the value is used as a subscript right after.
                const int cell = std::stoi(t.indexes[i]);
                ASSERT_GE(cell, 0);
                ASSERT_LT(cell, 48);
                EXPECT_EQ(level.classic_boardletters[static_cast<std::size_t>(cell)],
                          std::string(1, (*t.word)[i]));
            }
        }
    }
    const std::int64_t max = maxScore(game);
    ASSERT_GT(max, 0);

    // Refused scores leave the standing as it was.
    struct Bad {
        std::string score;
        int status;
    };
    // The first score is well formed but one point too high, hence 422. The others are not plain
    // whole numbers in range: a sign, letters, an exponent, a leading space, nothing at all, a
    // value too large for 32 bits and a decimal point all give 400.
    const Bad bad[] = {{std::to_string(max + 1), 422},
                       {"-5", 400},
                       {"12a", 400},
                       {"1e3", 400},
                       {" 5", 400},
                       {"", 400},
                       {"99999999999", 400},
                       {"5.0", 400}};
    for (const auto& b : bad) {
        const Reply r = s.post("/classic_score_submit", scoreForm(id, "gs_cl1a", b.score));
        EXPECT_EQ(r.status, b.status) << b.score;
        EXPECT_TRUE(r.json().contains("error")) << b.score;
        const auto st = standing(r);
        // No points, no rank and an empty list: the refused score has left no entry on the
        // leaderboard.
        EXPECT_EQ(st.playerpoints, 0) << b.score;
        EXPECT_EQ(st.playerrank, 0) << b.score;
        EXPECT_TRUE(st.score.empty()) << b.score;
    }
    // The maximum itself is allowed. That it is accepted after eight refusals also shows that a
    // refused score does not use up the issued game.
    const Reply ok = s.post("/classic_score_submit", scoreForm(id, "gs_cl1a", std::to_string(max)));
    EXPECT_EQ(ok.status, 200) << ok.body;
    EXPECT_EQ(standing(ok).playerpoints, max);
    EXPECT_EQ(standing(ok).playerrank, 1);
    // One score per issued game.
    const Reply twice = s.post("/classic_score_submit", scoreForm(id, "gs_cl1a", "1"));
    // A score of 1 is within the limit, so it is refused only because the game has already been
    // scored. The total stays at max instead of growing by 1.
    EXPECT_EQ(twice.status, 422);
    EXPECT_EQ(standing(twice).playerpoints, max);
}

TEST(Classic, LeaderboardOrderRankAndAccumulatedTotal) {
    server::http::ServerOptions o;
    o.classicRounds = 1;  // many games below; one level each is enough
    TestServer s(o);
    ASSERT_TRUE(s.ok());
    // Joins before each score because an issued game takes only one. The score must stay within
    // what a single level allows; the highest sent below is 149.
    auto play = [&](const std::string& id, const std::string& name, int score) {
        classicJoin(s, id, name);
        return s.post("/classic_score_submit", scoreForm(id, name, std::to_string(score)));
    };
    ASSERT_EQ(play("1", "alice", 50).status, 200);
    ASSERT_EQ(play("2", "bobby", 70).status, 200);
    ASSERT_EQ(play("3", "carol", 60).status, 200);
    const Reply second = play("1", "alice", 40);  // best stays 50, total 90
    ASSERT_EQ(second.status, 200);
    const auto st = standing(second);
    // The order goes by best single score, 70, 60 and 50. Alice is third although her total of 50
    // + 40 = 90 is the highest.
    EXPECT_EQ(st.playerrank, 3);
    EXPECT_EQ(st.playerpoints, 90);
    ASSERT_EQ(st.score.size(), 3u);
    EXPECT_EQ(st.score[0].playername, "bobby");
    EXPECT_EQ(st.score[0].clbestcscore, 70);
    EXPECT_EQ(st.score[1].playername, "carol");
    EXPECT_EQ(st.score[2].playername, "alice");
    EXPECT_EQ(st.score[2].clbestcscore, 50);
    // The asking player sees its own id; other players' ids are not handed out (an id is
    // all it takes to act as that player).
    EXPECT_EQ(st.score[2]._id, "1");
    EXPECT_NE(st.score[0]._id, "2");
    EXPECT_NE(st.score[1]._id, "3");
    // What replaces another player's id is still filled in and differs from row to row, so a
    // client can tell the rows apart.
    EXPECT_TRUE(st.score[0]._id && !st.score[0]._id->empty());
    EXPECT_NE(st.score[0]._id, st.score[1]._id);
    // Searches the raw body, so the id would be found under any field name and not just in _id.
    EXPECT_EQ(second.body.find("\"2\""), std::string::npos);

    // Only the top 50 are listed; a player below still learns its rank.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(play("x" + std::to_string(i), "many" + std::to_string(i), 100 + i).status, 200);
    // Alice's 0 changes neither her best nor her total; it is sent to get a fresh answer. The 50
    // new players all score 100 or more, and with bobby and carol that puts 52 ahead of her, hence
    // rank 53.
    const Reply last = play("1", "alice", 0);
    const auto all = standing(last);
    ASSERT_EQ(all.score.size(), 50u);
    EXPECT_EQ(all.score.front().clbestcscore, 149);
    // The new scores run from 100 to 149 and fill the list exactly, which pushes bobby's 70 off
    // it.
    EXPECT_EQ(all.score.back().clbestcscore, 100);
    EXPECT_EQ(all.playerrank, 53);
    EXPECT_EQ(all.playerpoints, 90);
}

TEST(Classic, RestartKeepsPlayersScoresNamesCoinsAndTheIssuedGame) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    s.post("/registernewplayer", registerForm("5", "gs_keep1a"));
    s.post("/update_playername", renameForm("5", "gs_keep1a", "Keeper"));
    s.post("/update_coins", {{"_id", "5"}, {"coins", "77"}});
    classicJoin(s, "5", "Keeper");
    ASSERT_EQ(s.post("/classic_score_submit", scoreForm("5", "Keeper", "30")).status, 200);
    // Replaces the game that was just scored. It is left open across the restart, so the server
    // has to find its limit in the store.
    const auto game = classicJoin(s, "5", "Keeper");  // issued, not yet submitted

    s.restart();
    EXPECT_EQ(profile(s, "5", "Keeper").playername, "Keeper");
    EXPECT_EQ(s.post("/coins", {{"_id", "5"}}).json()["coins"], 77);
    const Reply over = s.post("/classic_score_submit",
                              scoreForm("5", "Keeper", std::to_string(maxScore(game) + 1)));
    // The limit of the issued game survived the restart, and the total is still the 30 from before
    // it.
    EXPECT_EQ(over.status, 422);
    EXPECT_EQ(standing(over).playerpoints, 30);
    // The game is still open after the refusal. The total becomes 30 + 20 = 50, while the best
    // stays at 30.
    const Reply ok = s.post("/classic_score_submit", scoreForm("5", "Keeper", "20"));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(standing(ok).playerpoints, 50);
    EXPECT_EQ(standing(ok).score.at(0).clbestcscore, 30);
}

TEST(Classic, PlayersPostingAtTheSameTimeAreAllRecorded) {
    // Every wait is bounded: each exchange by the client's time-outs, the whole test (the
    // server's shutdown included) by the watchdog.
    const lexitorn::test::Watchdog watchdog(std::chrono::seconds(30),
                                            "Classic.PlayersPostingAtTheSameTimeAreAllRecorded");
    server::http::ServerOptions o;
    o.classicRounds = 1;
    TestServer s(o);
    ASSERT_TRUE(s.ok());
    // 32 players in all, few enough to fit on the list of 50, so every one of them can be checked
    // at the end.
    constexpr int kThreads = 8, kPlayersEach = 4;
    std::vector<std::thread> threads;
    // Counted by all threads at once, hence atomic. The workers only count; the check is made
    // after they have been joined.
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while threads are running. The rest
        // is captured by reference, which works because every thread is joined before those
        // objects go out of scope.
        threads.emplace_back([&, t] {
            // Each thread has its own client, so the requests travel on separate connections and
            // really can overlap.
            httplib::Client c("127.0.0.1", s.port());
            c.set_tcp_nodelay(true);
            c.set_connection_timeout(std::chrono::seconds(2));
            c.set_read_timeout(std::chrono::seconds(5));
            c.set_write_timeout(std::chrono::seconds(5));
            for (int k = 0; k < kPlayersEach; ++k) {
                // Gives every player its own number: thread 2 with k = 3 has 2 * 4 + 3 = 11, so it
                // plays as "c11" and scores 12. No two players share an id or a score, which makes
                // the final order certain.
                const int n = t * kPlayersEach + k;
                const std::string id = "c" + std::to_string(n), name = "conc" + std::to_string(n);
                auto joinForm = classicJoinForm(id, name);
                // The form goes out without s.post, so the secret is added by hand. The score
                // below has to bring the same one, since the join ties the player to it.
                joinForm.emplace_back("_secret", s.secretOf(id));
                const auto join = c.Post("/classic_join", lexitorn::test::formEncode(joinForm),
                                         "application/x-www-form-urlencoded");
                // The join created the player, bound to the secret it carried.
                auto form = scoreForm(id, name, std::to_string(n + 1));
                form.emplace_back("_secret", s.secretOf(id));
                const auto score = c.Post("/classic_score_submit", lexitorn::test::formEncode(form),
                                          "application/x-www-form-urlencoded");
                // A result without a response, as after a time-out, converts to false, so the test
                // for it has to come before the status is read.
                if (!join || join->status != 200 || !score || score->status != 200) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, 0);
    // Player c0 joins once more only to be able to submit again, because the leaderboard comes
    // with the answer to a score. Its 0 points leave the results as the threads made them.
    ASSERT_EQ(s.post("/classic_join", classicJoinForm("c0", "conc0")).status, 200);
    const auto st = standing(s.post("/classic_score_submit", scoreForm("c0", "conc0", "0")));
    ASSERT_EQ(st.score.size(), static_cast<std::size_t>(kThreads * kPlayersEach));
    // The scores are 32 down to 1 without gaps: row 0 must have 32 and row 31 must have 1. A lost
    // or doubled update would break the sequence.
    for (std::size_t i = 0; i < st.score.size(); ++i)
        EXPECT_EQ(st.score[i].clbestcscore, kThreads * kPlayersEach - static_cast<int>(i));
    // c0 scored n + 1 = 1, the lowest of all, so it is last of 32 with a total of 1.
    EXPECT_EQ(st.playerrank, kThreads * kPlayersEach);
    EXPECT_EQ(st.playerpoints, 1);
}

// Every word of a board answer can be traced, and the keyword path spells a longest word.
void expectPlayableBoard(const std::vector<std::string>& boardletters,
                         const std::vector<std::string>& words,
                         const std::vector<std::string>& keywordpath) {
    // A fatal check here ends only this helper; the calling test goes on with its next line.
    const auto board = server::hex::boardString(boardletters);
    ASSERT_TRUE(board);
    ASSERT_FALSE(words.empty());
    std::size_t longest = 0;
    for (const auto& w : words) {
        EXPECT_TRUE(server::hex::tracePath(*board, w)) << w;
        // Found from the words themselves, so the keyword path is measured against the list and
        // not against a claim in the answer.
        longest = std::max(longest, w.size());
    }
    std::vector<int> path;
    for (const auto& id : keywordpath) path.push_back(std::stoi(id));
    // The path has one id for each letter, so its length must be that of the longest word.
    ASSERT_EQ(path.size(), longest);
    bool spells = false;
    // Several words can share the greatest length, and the answer does not say which is the
    // keyword, so it is enough that the path spells one of them.
    for (const auto& w : words)
        if (w.size() == longest && server::hex::pathSpells(*board, path, w)) spells = true;
    EXPECT_TRUE(spells);
}

TEST(Practice, SoloAndLearnerAnswerAFreshRunningBoard) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    std::vector<std::string> seen;
    // /solo is asked twice by the same player so that the last check can compare two boards given
    // for the same request.
    for (const char* path : {"/solo", "/solo", "/learner"}) {
        const Reply r = s.post(path, registerForm("9", "gs_solo1a"));
        ASSERT_EQ(r.status, 200) << path;
        const auto read = protocol::JoinResponse::CreateFromJSON(r.body);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->state, "RUNNING");
        EXPECT_EQ(read->elapsedtime, 0);
        // All phase lengths are 0: a practice board has no contest clock behind it, although its
        // state reads RUNNING.
        EXPECT_EQ(read->conquesttime, 0);
        EXPECT_EQ(read->scoretime, 0);
        EXPECT_EQ(read->ranktime, 0);
        expectPlayableBoard(read->boardletters, read->words, read->keywordpath);
        std::string letters;
        for (const auto& l : read->boardletters) letters += l;
        seen.push_back(letters);
        if (std::string(path) == "/learner") {
            // Boards for learners have a further rule: each word must belong to one of the
            // dictionary's basic sizes.
            const auto& dict = *lexitorn::test::sharedDictionary();
            for (const auto& w : read->words)
                EXPECT_TRUE(server::words::isBasicSize(dict.sizeOf(w))) << w;
        }
    }
    // Compares the two /solo boards; the one from /learner is not part of it.
    EXPECT_NE(seen[0], seen[1]);
}

TEST(Practice, TutorialGivesWordsWithTheirPaths) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const Reply r = s.post("/tutorial", {{"_id", "9"}});
    ASSERT_EQ(r.status, 200);
    const auto t = protocol::tutorialResponse::CreateFromJSON(r.body);
    ASSERT_TRUE(t);
    expectPlayableBoard(t->boardletters, t->words, t->keywordpath);
    // The bounds are fatal because the loop below would pass without checking anything if the list
    // were empty.
    ASSERT_GE(t->tutorialWords.size(), 2u);
    ASSERT_LE(t->tutorialWords.size(), 3u);
    // Words and paths are parallel lists, path i belonging to word i, so their sizes must agree
    // before the loop indexes both.
    ASSERT_EQ(t->tutorialPaths.size(), t->tutorialWords.size());
    const auto board = server::hex::boardString(t->boardletters);
    for (std::size_t i = 0; i < t->tutorialWords.size(); ++i) {
        std::vector<int> path;
        for (const auto& id : t->tutorialPaths[i].path) path.push_back(std::stoi(id));
        // The ids go to pathSpells just as the server sent them, so this also holds the tutorial
        // to the same cell numbering as the keyword path.
        EXPECT_TRUE(server::hex::pathSpells(*board, path, t->tutorialWords[i]))
            << t->tutorialWords[i];
    }
}

TEST(SocialAccounts, AreRefusedWithAReadableAnswer) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    // Paired with the paths below by position: the third form, with newid, belongs to
    // /fbchangeaccount. An entry added to one list needs its partner in the other and a higher
    // loop bound.
    const Fields forms[] = {
        {{"_id", "1"}, {"fbid", "123"}, {"fbname", "A"}, {"playername", "gs_fb1a"}},
        {{"_id", "1"}, {"fbid", "123"}},
        {{"_id", "1"}, {"fbid", "123"}, {"newid", "2"}},
        {{"_id", "1"}, {"fbid", "123"}},
    };
    const char* paths[] = {"/fblogin", "/fblogout", "/fbchangeaccount", "/fbgetaccounts"};
    for (int i = 0; i < 4; ++i) {
        const Reply r = s.post(paths[i], forms[i]);
        // The refusal comes with a body the client can read, which sets it apart from a bare 404
        // for a path the server does not know.
        EXPECT_EQ(r.status, 404) << paths[i];
        const auto read = protocol::FBLoginResponse::CreateFromJSON(r.body);
        ASSERT_TRUE(read) << r.body;
        EXPECT_EQ(read->result, "unsupported");
    }
}

}  // namespace
