// Player secrets over real HTTP on 127.0.0.1: the game makes its secret itself; the first
// exchange that carries an unknown id with a secret creates the player bound to it; without
// it nothing of a player is served or changed, an unknown id answers exactly like a known
// one, and players stored before secrets are bound by their first request that carries one.
#include <openssl/sha.h>
#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/http/TestServer.h"

namespace {

using lexitorn::test::Fields;
using lexitorn::test::Reply;
using lexitorn::test::TestServer;

constexpr char kWrongSecret[] = "0123456789abcdef0123456789abcdef";

std::string sha256Hex(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string out;
    char hex[3];
    for (unsigned char b : digest) {
        std::snprintf(hex, sizeof hex, "%02x", b);
        out += hex;
    }
    return out;
}

bool isSecretShaped(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

Fields with(Fields fields, const std::optional<std::string>& secret) {
    if (secret) fields.emplace_back("_secret", *secret);
    return fields;
}

// Every exchange that takes an id, with the fields the game sends after "_id".
struct Exchange {
    const char* path;
    Fields rest;
    bool creates = false;    // an unknown id with a secret becomes a player
    bool credential = true;  // reads or changes something of the player
    Fields form(const std::string& id) const {
        Fields out{{"_id", id}};
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }
};

// "/score_submit" carries `word`, a word of the current board, so that it records something.
std::vector<Exchange> exchanges(const std::string& word) {
    const Fields name = {{"playername", "gs_sec1a"}};
    return {
        {"/registernewplayer", name, true},
        {"/profile", {{"playername", "gs_sec1a"}, {"fbid", "notdefined"}}, true},
        {"/classic_join",
         {{"fbid", "notdefined"},
          {"fbname", " "},
          {"playername", "gs_sec1a"},
          {"currentGame", "0"}},
         true},
        {"/join", name, true},
        {"/score_submit", {{"playername", "gs_sec1a"}, {"words", word}}, true},
        {"/classic_score_submit",
         {{"score", "0"}, {"playername", "gs_sec1a"}, {"fbid", "notdefined"}, {"fbname", " "}}},
        {"/update_playername",
         {{"playername", "gs_sec1a"}, {"newplayername", "Thief"}, {"fbid", "notdefined"}}},
        {"/coins", {}},
        {"/update_coins", {{"coins", "2147483647"}}},
        {"/gamerank", {}},
        {"/globalrank", {}},
        {"/active_server", name, false, false},
        {"/state", name, false, false},
        {"/solo", name, false, false},
        {"/learner", name, false, false},
        {"/tutorial", {}, false, false},
        {"/fblogin", {{"fbid", "f1"}, {"fbname", "F"}, {"playername", "gs_sec1a"}}, false, false},
    };
}

// A word of the contest board now in play (asked for by a player of its own).
std::string boardWord(TestServer& s) {
    const auto j = s.post("/join", {{"_id", "board-reader"}, {"playername", "gs_board"}}).json();
    return j.contains("words") && !j["words"].empty() ? j["words"][0].get<std::string>() : "";
}

// What an attacker sends in place of the player's secret.
std::vector<std::pair<std::string, std::optional<std::string>>> attacks(TestServer& s,
                                                                        const std::string& id) {
    const std::string own = s.secretOf(id);
    std::string upper = own;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {
        {"none", std::nullopt},
        {"another player's", s.secretOf("someone-else")},
        {"well formed but wrong", std::string(kWrongSecret)},
        {"upper case of the right one", upper},
        {"the right one cut short", own.substr(0, 31)},
        {"the right one and more", own + "0"},
        {"its digest", sha256Hex(own)},
        {"empty", std::string()},
    };
}

TEST(Secrets, TheFirstExchangeWithASecretCreatesThePlayerBoundToItAndNoneWithoutOne) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string word = boardWord(s);
    ASSERT_FALSE(word.empty());
    int n = 0;
    for (const auto& e : exchanges(word)) {
        if (!e.creates) continue;
        const std::string id = "new" + std::to_string(++n);
        // Without a secret (or with one that is not a secret) nothing is created.
        for (const std::optional<std::string>& secret :
             {std::optional<std::string>(), std::optional<std::string>("xyz")}) {
            const Reply r = s.postExactly(e.path, with(e.form(id), secret));
            EXPECT_EQ(r.status, 403) << e.path;
            EXPECT_EQ(r.body, "") << e.path;
            EXPECT_FALSE(s.storesPlayer(id)) << e.path;
        }
        const Reply first = s.post(e.path, e.form(id));
        EXPECT_TRUE(first.status == 200 || first.status == 201) << e.path << ": " << first.body;
        EXPECT_FALSE(first.json().contains("secret")) << e.path << ": nothing is handed out";
        EXPECT_EQ(s.storedDigest(id), sha256Hex(s.secretOf(id))) << e.path;
        // Bound for good: another secret, even on the same exchange, is refused.
        const Reply other = s.postExactly(e.path, with(e.form(id), kWrongSecret));
        EXPECT_EQ(other.status, 403) << e.path;
        EXPECT_EQ(s.storedDigest(id), sha256Hex(s.secretOf(id))) << e.path;
        EXPECT_EQ(s.post("/coins", {{"_id", id}}).status, 200) << e.path;
    }
    // The exchanges that create no player do not create one with a secret either.
    for (const auto& e : exchanges(word)) {
        if (e.creates) continue;
        s.post(e.path, e.form("not-created"));
    }
    EXPECT_FALSE(s.storesPlayer("not-created"));
    // Nothing stored holds a secret in the clear.
    const std::string stored = s.everyPlayerValue();
    for (int i = 1; i <= n; ++i)
        EXPECT_EQ(stored.find(s.secretOf("new" + std::to_string(i))), std::string::npos);
}

TEST(Secrets, EveryAttackOnEveryExchangeIsRefusedAndChangesNothing) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string word = boardWord(s);
    ASSERT_FALSE(word.empty());
    // Players as each creating exchange made them, attacked at once (before any further
    // request of their own), with 55 coins and a classic result.
    std::vector<std::string> victims;
    for (const auto& e : exchanges(word)) {
        if (!e.creates) continue;
        const std::string id = "v" + std::to_string(victims.size());
        ASSERT_LT(s.post(e.path, e.form(id)).status, 300) << e.path;
        ASSERT_EQ(s.post("/update_coins", {{"_id", id}, {"coins", "55"}}).status, 200);
        victims.push_back(id);
    }
    ASSERT_EQ(s.post("/classic_join", exchanges(word)[2].form(victims[0])).status, 200);
    ASSERT_EQ(s.post("/classic_score_submit", exchanges(word)[5].form(victims[0])).status, 200);
    const auto before = [&](const std::string& id) {
        return s.post("/profile", exchanges(word)[1].form(id)).body +
               s.post("/coins", {{"_id", id}}).body + s.storedDigest(id).value_or("?");
    };
    std::vector<std::string> states;
    for (const auto& id : victims) states.push_back(before(id));

    for (const auto& id : victims) {
        for (const auto& e : exchanges(word)) {
            if (!e.credential) continue;
            for (const auto& [what, secret] : attacks(s, id)) {
                const Reply r = s.postExactly(e.path, with(e.form(id), secret));
                EXPECT_EQ(r.status, 403) << id << " " << e.path << ", " << what;
                EXPECT_EQ(r.body, "") << id << " " << e.path << ", " << what;
            }
        }
    }
    for (std::size_t i = 0; i < victims.size(); ++i)
        EXPECT_EQ(before(victims[i]), states[i]) << victims[i];
}

TEST(Secrets, AnUnknownIdAnswersExactlyLikeAKnownOneWithoutItsSecret) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string word = boardWord(s);
    ASSERT_FALSE(word.empty());
    // The known player has coins and a classic standing, so an answer that showed either
    // would differ.
    const auto all = exchanges(word);
    ASSERT_EQ(s.post("/registernewplayer", all[0].form("3001")).status, 201);
    ASSERT_EQ(s.post("/update_coins", {{"_id", "3001"}, {"coins", "9"}}).status, 200);
    ASSERT_EQ(s.post("/classic_join", all[2].form("3001")).status, 200);
    ASSERT_EQ(s.post("/classic_score_submit", all[5].form("3001")).status, 200);
    for (const auto& e : all) {
        for (const auto& [what, secret] : attacks(s, "3001")) {
            // A well-formed secret for an unknown id on a creating exchange makes a new player
            // (whose secret it then is): not an answer about the known one.
            if (e.creates && secret && isSecretShaped(*secret)) continue;
            const Reply known = s.postExactly(e.path, with(e.form("3001"), secret));
            const Reply unknown = s.postExactly(e.path, with(e.form("3999"), secret));
            EXPECT_EQ(known.status, unknown.status) << e.path << ", " << what;
            // Practice boards are new on every request; everything else is the same byte for
            // byte.
            if (e.credential || e.path == std::string("/state")) {
                EXPECT_EQ(known.body, unknown.body) << e.path << ", " << what;
            }
        }
    }
    EXPECT_FALSE(s.storesPlayer("3999"));
}

// Turns the store of a stopped server into one written before secrets: schema 1, without
// the digest column (every player's digest is lost, as for players stored back then).
void downgradeToSchemaOne(const std::filesystem::path& dataDir) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir / "lexitorn-server.sqlite").string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db,
                                "ALTER TABLE players DROP COLUMN secret_digest;"
                                "ALTER TABLE players DROP COLUMN secret_confirmed;"
                                "UPDATE meta SET value = '1' WHERE key = 'schema_version';",
                                nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(Secrets, APlayerStoredBeforeSecretsIsServedUntilItsFirstSecretBindsIt) {
    if (lexitorn::test::testingPostgres())
        GTEST_SKIP() << "the upgrade of a SQLite file written before secrets";
    TestServer s;
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.post("/registernewplayer", {{"_id", "4001"}, {"playername", "gs_old1a"}}).status,
              201);
    ASSERT_EQ(s.post("/update_coins", {{"_id", "4001"}, {"coins", "300"}}).status, 200);
    s.stopServer();
    downgradeToSchemaOne(s.dataDir());
    s.startServer();
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(s.storedDigest("4001"), "");
    // Served without a secret, as before secrets; a malformed one binds nothing.
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "4001"}}).json()["coins"], 300);
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "4001"}, {"_secret", "xyz"}}).status, 403);
    EXPECT_EQ(s.storedDigest("4001"), "");
    // The first request that carries a secret binds it, whatever the exchange.
    const std::string secret = s.secretOf("4001");
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "4001"}, {"_secret", secret}}).json()["coins"], 300);
    EXPECT_EQ(s.storedDigest("4001"), sha256Hex(secret));
    // From then on it is required and never replaced.
    const Fields profile = {{"_id", "4001"}, {"playername", "gs_old1a"}, {"fbid", "notdefined"}};
    for (const auto& other :
         {std::optional<std::string>(), std::optional<std::string>(kWrongSecret)}) {
        EXPECT_EQ(s.postExactly("/profile", with(profile, other)).status, 403);
        EXPECT_EQ(s.postExactly("/registernewplayer",
                                with({{"_id", "4001"}, {"playername", "gs_old1a"}}, other))
                      .status,
                  403);
    }
    EXPECT_EQ(s.postExactly("/profile", with(profile, secret)).status, 200);
    EXPECT_EQ(s.storedDigest("4001"), sha256Hex(secret));
}

}  // namespace
