// Classic game numbers across restarts and from a store that counted them one by one.
#include <sqlite3.h>

#include <set>

#include "tests/server/http/TestServer.h"

namespace lexitorn::test {
namespace {

// Runs `sql` on the stopped server's SQLite file; the first column of each row as a number.
std::vector<std::int64_t> query(const std::filesystem::path& dataDir, const char* sql) {
    sqlite3* db = nullptr;
    std::vector<std::int64_t> out;
    if (sqlite3_open((dataDir / "lexitorn-server.sqlite").string().c_str(), &db) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open the store";
        return out;
    }
    sqlite3_exec(
        db, sql,
        [](void* rows, int, char** values, char**) {
            static_cast<std::vector<std::int64_t>*>(rows)->push_back(
                values[0] ? std::atoll(values[0]) : -1);
            return 0;
        },
        &out, nullptr);
    sqlite3_close(db);
    return out;
}

std::string firstRack(TestServer& s, const std::string& id) {
    const Reply r = s.post("/classic_join", {{"_id", id},
                                             {"playername", "gs_cn" + id},
                                             {"fbid", "notdefined"},
                                             {"fbname", ""},
                                             {"currentGame", "0"}});
    EXPECT_EQ(r.status, 200) << r.body.substr(0, 200);
    const auto j = r.json();
    return j.contains("classic_games") ? j["classic_games"][0].dump() : std::string();
}

TEST(ClassicNumbers, NoNumberOrGameIsHandedOutTwiceAcrossRestartsOrAfterOneByOneCounting) {
    if (testingPostgres()) GTEST_SKIP() << "reads the SQLite file";
    TestServer s;
    ASSERT_TRUE(s.ok());
    // A store of an older server that counted 100 games one by one.
    s.stopServer();
    query(s.dataDir(), "INSERT INTO meta(key, value) VALUES ('classic_games', '100')");
    s.startServer();

    std::set<std::string> games;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 3; ++i)
            games.insert(firstRack(s, std::to_string(700 + round * 10 + i)));
        s.restart();
    }
    s.stopServer();
    EXPECT_EQ(games.size(), 9u);  // nine joins, nine different games
    const auto numbers =
        query(s.dataDir(), "SELECT game_number FROM classic_issued ORDER BY game_number");
    ASSERT_EQ(numbers.size(), 9u);
    EXPECT_EQ(std::set<std::int64_t>(numbers.begin(), numbers.end()).size(), 9u);
    // The first block starts after the numbers counted before: 100 rounded up to a block.
    EXPECT_EQ(numbers.front(), 129);
}

}  // namespace
}  // namespace lexitorn::test
