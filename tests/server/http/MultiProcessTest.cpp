// Two lexitorn-server processes on one PostgreSQL database, under a load of classic games,
// name changes and contest posts sent to both in turn: every acknowledged write is seen by
// both, both give the same rankings and boards, every contest cycle is closed once; and when
// one process is killed with SIGKILL in the middle of the load, the other keeps serving and
// nothing that was acknowledged is lost.
#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/server/http/PgCluster.h"
#include "tests/server/http/ServerProcess.h"
#include "tests/server/http/TestServer.h"

namespace {

using lexitorn::test::Fields;
using lexitorn::test::formEncode;
using lexitorn::test::PgCluster;
using lexitorn::test::ServerProcess;
using nlohmann::json;

constexpr int kThreads = 8;
constexpr int kPlayersEach = 3;
// The contest cycle of the servers: 1000 ms of play, 500 of scores, 500 of ranks.
constexpr int kCycleMs = 2000;

// The secret a player's device made for `id` (ids here are short digit strings): the id's
// own digits, padded to a secret's 32 hex digits.
std::string secretOf(const std::string& id) {
    return std::string(32 - std::min<std::size_t>(id.size(), 32), 'a') + id.substr(0, 32);
}

// A client of one server: posts forms, answers as JSON; status 0 when no answer came.
struct Answer {
    int status = 0;
    json body;
};

class Client {
  public:
    explicit Client(int port) : http_("127.0.0.1", port) {
        http_.set_tcp_nodelay(true);
        http_.set_connection_timeout(std::chrono::seconds(2));
        http_.set_read_timeout(std::chrono::seconds(10));
        http_.set_write_timeout(std::chrono::seconds(5));
    }
    // Like the game, sends the secret of the form's "_id" with every exchange (unless the
    // form has one).
    Answer post(const std::string& path, Fields fields) {
        bool hasSecret = false;
        std::string id;
        for (const auto& [name, value] : fields) {
            hasSecret = hasSecret || name == "_secret";
            if (name == "_id") id = value;
        }
        if (!hasSecret && !id.empty()) fields.emplace_back("_secret", secretOf(id));
        const auto res = http_.Post(path, formEncode(fields), "application/x-www-form-urlencoded");
        if (!res) return {};
        return {res->status, json::parse(res->body, nullptr, false)};
    }

  private:
    httplib::Client http_;
};

// What the load knows about one player: the writes the servers acknowledged, and those sent
// without an answer (a server killed mid-request may or may not have made them).
struct Known {
    std::string id, secret;
    std::int64_t ackTotal = 0;     // classic points acknowledged
    std::int64_t unsureTotal = 0;  // classic points sent without an answer
    int ackGames = 0;
    std::string ackName;                // the last name acknowledged
    std::set<std::string> unsureNames;  // renames after it that got no answer
};

// The most points a classic game allows (as the server checks it).
std::int64_t maxScore(const json& g) {
    std::int64_t max = 0;
    for (const auto& level : g["classic_games"]) {
        const auto targets = static_cast<std::int64_t>(level["classic_targetwords"].size());
        const auto rares = static_cast<std::int64_t>(level["classic_rarewords"].size());
        const auto others =
            static_cast<std::int64_t>(level["classic_words"].size()) - targets - rares;
        max +=
            targets * g["classic_targetbonus"].get<std::int64_t>() +
            rares * g["classic_rarebonus"].get<std::int64_t>() +
            others * g["classic_wordbonus"].get<std::int64_t>() +
            g["classic_boardtime"].get<std::int64_t>() * g["classic_timebonus"].get<std::int64_t>();
    }
    return max;
}

class MultiProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!PgCluster::shared().ok())
            GTEST_SKIP() << "PostgreSQL store not tested: " << PgCluster::shared().why();
        store_ = PgCluster::shared().newSchema();
        ASSERT_FALSE(store_.empty());
        a_ = start();
        b_ = start();
        ASSERT_GT(a_->port(), 0) << a_->firstLine();
        ASSERT_GT(b_->port(), 0) << b_->firstLine();
    }

    std::unique_ptr<ServerProcess> start() {
        // Short contest cycles (2 s), so that several close during the load.
        return std::make_unique<ServerProcess>(
            LEXITORN_SERVER_BINARY, "",
            std::vector<std::string>{"--store", store_, "--store-connections", "4", "--threads",
                                     "4", "--quiet", "--rate-limit", "0", "--new-players", "0",
                                     "--conquest-time", "1000", "--score-time", "500",
                                     "--rank-time", "500"});
    }

    // One round of the load for player `k` by a thread that sends to `first` and `second`
    // in turn (the same server when only one is left).
    void round(Known& k, Client& first, Client& second, int n, std::mt19937& random) {
        auto with = [&](Fields f) {
            if (!k.secret.empty()) f.emplace_back("_secret", k.secret);
            return f;
        };
        if (k.secret.empty()) {
            const auto r =
                first.post("/registernewplayer", {{"_id", k.id}, {"playername", k.ackName}});
            if (r.status == 200 || r.status == 201) k.secret = secretOf(k.id);
            return;
        }
        // A classic game from one server, its score to the other.
        const auto game = first.post("/classic_join", with({{"_id", k.id},
                                                            {"fbid", "notdefined"},
                                                            {"fbname", " "},
                                                            {"playername", k.ackName},
                                                            {"currentGame", "0"}}));
        if (game.status == 200) {
            const auto score = std::uniform_int_distribution<std::int64_t>(
                0, std::min<std::int64_t>(maxScore(game.body), 5000))(random);
            const auto r =
                second.post("/classic_score_submit", with({{"_id", k.id},
                                                           {"score", std::to_string(score)},
                                                           {"playername", k.ackName},
                                                           {"fbid", "notdefined"},
                                                           {"fbname", " "}}));
            if (r.status == 200) {
                k.ackTotal += score;
                ++k.ackGames;
            } else if (r.status == 0) {
                k.unsureTotal += score;
            } else {
                ADD_FAILURE() << "classic submit answered " << r.status << " " << r.body;
            }
        }
        // A new name on one server.
        const std::string name = "mp" + k.id + "n" + std::to_string(n);
        const auto renamed = second.post("/update_playername", with({{"_id", k.id},
                                                                     {"playername", k.ackName},
                                                                     {"newplayername", name},
                                                                     {"fbid", "notdefined"}}));
        if (renamed.status == 200) {
            k.ackName = name;
            k.unsureNames.clear();
        } else if (renamed.status == 0) {
            k.unsureNames.insert(name);
        }
        // Contest words of the board one server gives, posted to the other.
        const auto board = first.post("/join", with({{"_id", k.id}, {"playername", k.ackName}}));
        if (board.status == 200 && board.body.contains("words")) {
            std::string words;
            const auto& all = board.body["words"];
            const std::size_t take = 1 + static_cast<std::size_t>(random() % 4);
            for (std::size_t i = 0; i < all.size() && i < take; ++i)
                words += (words.empty() ? "" : ",") +
                         all[(i + static_cast<std::size_t>(n)) % all.size()].get<std::string>();
            second.post("/score_submit",
                        with({{"_id", k.id}, {"playername", k.ackName}, {"words", words}}));
        }
    }

    // Runs the load for `seconds` on kThreads threads, and on until the players have
    // `untilGames` classic games acknowledged in all (a slow machine answers fewer in the
    // time; 60 s more at most); `whenHalfway` runs once, halfway through the seconds.
    void load(std::vector<Known>& players, double seconds,
              const std::function<void()>& whenHalfway = {}, int untilGames = 0) {
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        const auto halfway =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds / 2);
        const auto atMost = until + std::chrono::seconds(60);
        std::atomic<int> games{0};
        for (const Known& k : players) games += k.ackGames;
        const auto goOn = [&] {
            const auto now = std::chrono::steady_clock::now();
            return now < until || (games < untilGames && now < atMost);
        };
        std::atomic<bool> killed{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                std::mt19937 random(static_cast<unsigned>(t) + 1);
                Client ca(a_ ? a_->port() : 0), cb(b_->port());
                for (int n = 0; goOn(); ++n) {
                    if (t == 0 && whenHalfway && !killed &&
                        std::chrono::steady_clock::now() > halfway) {
                        killed = true;
                        whenHalfway();
                    }
                    for (int p = 0; p < kPlayersEach; ++p) {
                        Known& k = players[static_cast<std::size_t>(t * kPlayersEach + p)];
                        const bool aFirst = (n + p) % 2 == 0;
                        const int before = k.ackGames;
                        if (killed || !a_)
                            round(k, cb, cb, n, random);
                        else
                            round(k, aFirst ? ca : cb, aFirst ? cb : ca, n, random);
                        games += k.ackGames - before;
                    }
                }
            });
        }
        for (auto& th : threads) th.join();
    }

    // Checks every player's acknowledged writes as `server` answers them, and returns the
    // classic leaderboard it gives.
    json expectEveryWrite(Client& server, std::vector<Known>& players, const std::string& which) {
        json top;
        for (Known& k : players) {
            SCOPED_TRACE(which + " player " + k.id);
            if (k.secret.empty()) continue;
            const auto profile = server.post("/profile", {{"_id", k.id},
                                                          {"playername", "mpx"},
                                                          {"fbid", "notdefined"},
                                                          {"_secret", k.secret}});
            EXPECT_EQ(profile.status, 200) << profile.body;
            if (profile.status != 200) continue;
            const std::string name = profile.body.value("playername", "");
            EXPECT_TRUE(name == k.ackName || k.unsureNames.count(name))
                << name << " vs " << k.ackName;
            // A game of 0 points reads the player's classic total and the leaderboard.
            const auto game = server.post("/classic_join", {{"_id", k.id},
                                                            {"fbid", "notdefined"},
                                                            {"fbname", " "},
                                                            {"playername", name},
                                                            {"currentGame", "0"},
                                                            {"_secret", k.secret}});
            EXPECT_EQ(game.status, 200);
            if (game.status != 200) continue;
            const auto st = server.post("/classic_score_submit", {{"_id", k.id},
                                                                  {"score", "0"},
                                                                  {"playername", name},
                                                                  {"fbid", "notdefined"},
                                                                  {"fbname", " "},
                                                                  {"_secret", k.secret}});
            EXPECT_EQ(st.status, 200) << st.body;
            if (st.status != 200) continue;
            const auto total = st.body.value("playerpoints", -1);
            EXPECT_GE(total, k.ackTotal);
            EXPECT_LE(total, k.ackTotal + k.unsureTotal);
            top = st.body["score"];
        }
        return top;
    }

    std::string store_;
    std::unique_ptr<ServerProcess> a_, b_;
};

// Numbers from the test database, all read in one statement: one snapshot, so a write that
// commits meanwhile (a close, or a request the client stopped waiting for) is in all of them
// or in none.
std::vector<std::int64_t> counts(const std::string& conninfo,
                                 const std::vector<std::string>& queries) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < queries.size(); ++i) sql += (i ? ", (" : "(") + queries[i] + ")";
    std::vector<std::int64_t> values(queries.size(), -1);
    PGconn* c = PQconnectdb(conninfo.c_str());
    PGresult* r = PQexec(c, sql.c_str());
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 &&
        PQnfields(r) == static_cast<int>(queries.size()))
        for (std::size_t i = 0; i < queries.size(); ++i)
            values[i] = std::stoll(PQgetvalue(r, 0, static_cast<int>(i)));
    else
        ADD_FAILURE() << sql << ": " << PQresultErrorMessage(r);
    PQclear(r);
    PQfinish(c);
    return values;
}

TEST_F(MultiProcess, TwoServersShareEveryWriteAndCloseEachCycleOnceEvenWhenOneIsKilled) {
    std::vector<Known> players(kThreads * kPlayersEach);
    for (std::size_t i = 0; i < players.size(); ++i) {
        players[i].id = "9" + std::to_string(100 + i);
        players[i].ackName = "mp" + players[i].id;
    }

    // Two answers of one cycle: the later is further into it, and less than a cycle of
    // real time passed between the first question and the last answer (on a slow machine
    // the two may be a whole cycle apart, and then they are not compared).
    const auto oneCycle = [](const json& earlier, const json& later,
                             std::chrono::steady_clock::time_point asked) {
        return later["elapsedtime"].get<int>() >= earlier["elapsedtime"].get<int>() &&
               std::chrono::steady_clock::now() - asked < std::chrono::milliseconds(kCycleMs);
    };
    // The checks below wait for their event: the time bound only ends a run where the
    // servers answer nothing usable at all.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    // Both servers agree on the cycle and its board: compared when both answered in the same
    // play phase (the second may come after it, without a board).
    {
        Client ca(a_->port()), cb(b_->port());
        bool compared = false;
        while (!compared && std::chrono::steady_clock::now() < giveUp) {
            const auto asked = std::chrono::steady_clock::now();
            const auto ja = ca.post("/join", {{"_id", "9000"}, {"playername", "mp9000"}});
            const auto jb = cb.post("/join", {{"_id", "9000"}, {"playername", "mp9000"}});
            ASSERT_EQ(ja.status, 200);
            ASSERT_EQ(jb.status, 200);
            if (ja.body["state"] == "RUNNING" && jb.body["state"] == "RUNNING" &&
                oneCycle(ja.body, jb.body, asked)) {
                EXPECT_FALSE(ja.body["boardletters"].empty());
                EXPECT_EQ(ja.body["boardletters"], jb.body["boardletters"]);
                EXPECT_EQ(ja.body["words"], jb.body["words"]);
                compared = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        EXPECT_TRUE(compared);

        // A score posted to one server is the cycle's best that the other shows. A post
        // that arrives after the play phase is answered 409; the check then takes the next
        // cycle.
        bool checked = false;
        while (!checked && std::chrono::steady_clock::now() < giveUp) {
            const auto asked = std::chrono::steady_clock::now();
            const auto jb = cb.post("/join", {{"_id", "9001"}, {"playername", "mp9001"}});
            ASSERT_EQ(jb.status, 200);
            if (jb.body["state"] != "RUNNING") {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            // The other server knows the cycle already (before the score is posted).
            ASSERT_EQ(ca.post("/join", {{"_id", "9002"}, {"playername", "mp9002"}}).status, 200);
            std::vector<std::string> words;
            for (const auto& w : jb.body["words"]) words.push_back(w.get<std::string>());
            words.resize(std::min<std::size_t>(words.size(), 5));
            const int posted =
                cb.post("/score_submit", {{"_id", "9001"},
                                          {"playername", "mp9001"},
                                          {"words", lexitorn::test::joinWords(words)}})
                    .status;
            if (posted == 409) continue;  // the play phase ended before the post arrived
            ASSERT_EQ(posted, 200);
            const auto ja = ca.post("/join", {{"_id", "9002"}, {"playername", "mp9002"}});
            ASSERT_EQ(ja.status, 200);
            if (!oneCycle(jb.body, ja.body, asked)) continue;  // the next cycle
            EXPECT_GE(ja.body["bestscore"].get<int>(), lexitorn::test::points(words));
            EXPECT_EQ(ja.body["playername"], "mp9001");
            checked = true;
        }
        EXPECT_TRUE(checked);
    }

    load(players, 4.0);
    {
        Client ca(a_->port()), cb(b_->port());
        const json topA = expectEveryWrite(ca, players, "A");
        const json topB = expectEveryWrite(cb, players, "B");
        EXPECT_EQ(topA, topB);
        EXPECT_FALSE(topA.empty());
        // The same rank and contest points from both. The cycles go on closing meanwhile
        // (every 2 s), and a close between the two questions moves the points: the answers
        // are compared when A answers the same before and after B's.
        for (const Known& k : players) {
            Fields f{{"_id", k.id}, {"_secret", k.secret}};
            auto ra = ca.post("/globalrank", f);
            auto rb = cb.post("/globalrank", f);
            for (int attempt = 0; attempt < 5; ++attempt) {
                const auto again = ca.post("/globalrank", f);
                if (again.body == ra.body) break;
                ra = again;
                rb = cb.post("/globalrank", f);
            }
            EXPECT_EQ(ra.status, 200);
            EXPECT_EQ(ra.body, rb.body) << k.id;
        }
    }

    // One process killed in the middle of the load: the other goes on alone.
    load(
        players, 3.0, [&] { a_->killHard(); }, 51);
    int acknowledged = 0;
    for (const Known& k : players) acknowledged += k.ackGames;
    EXPECT_GT(acknowledged, 50);
    Client cb(b_->port());
    expectEveryWrite(cb, players, "B after the kill");

    // Every cycle that is over is closed once: one master per cycle with a score, the points
    // of each closed cycle added once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    ASSERT_EQ(cb.post("/globalrank", {{"_id", "9000"}}).status, 200);  // closes what is due
    const auto n =
        counts(store_, {"SELECT count(*) FROM contest_cycles WHERE finalized = 1",
                        "SELECT coalesce(sum(mastercount), 0) FROM players",
                        "SELECT count(*) FROM contest_cycles c WHERE finalized = 1 AND EXISTS "
                        "(SELECT 1 FROM contest_results r WHERE r.cycle_id = c.id AND r.score > 0)",
                        "SELECT coalesce(sum(huntercount), 0) FROM players",
                        "SELECT count(*) FROM contest_cycles c WHERE finalized = 1 AND EXISTS "
                        "(SELECT 1 FROM contest_results r WHERE r.cycle_id = c.id AND "
                        "r.keyword_seq IS NOT NULL)",
                        "SELECT coalesce(sum(points), 0) FROM contest_points",
                        "SELECT coalesce(sum(r.score), 0) FROM contest_results r JOIN "
                        "contest_cycles c ON c.id = r.cycle_id WHERE c.finalized = 1",
                        "SELECT coalesce(sum(players), 0) FROM rank_buckets WHERE ranking = 0",
                        "SELECT count(*) FROM classic_results",
                        "SELECT coalesce(sum(players), 0) FROM rank_buckets WHERE ranking = 1",
                        "SELECT count(*) FROM contest_points"});
    ASSERT_EQ(n.size(), 11u);
    EXPECT_GE(n[0], 3) << "cycles closed";
    EXPECT_EQ(n[1], n[2]) << "masters";
    EXPECT_EQ(n[3], n[4]) << "hunters";
    EXPECT_EQ(n[5], n[6]) << "contest points";
    // The rank buckets count every ranked player once.
    EXPECT_EQ(n[7], n[8]) << "classic rank buckets";
    EXPECT_EQ(n[9], n[10]) << "contest rank buckets";
    EXPECT_GT(n[10], 0);
}

}  // namespace
