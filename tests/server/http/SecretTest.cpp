// Player secrets over real HTTP on 127.0.0.1: issued once, stored as a digest only, required
// from every player who has one, refused alike for known and unknown ids, given to players
// stored before secrets at their next profile exchange.
#include <openssl/sha.h>
#include <sqlite3.h>

#include <cstdio>
#include <set>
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

bool isSecret(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

Fields with(Fields fields, const std::string& secret) {
    fields.emplace_back("_secret", secret);
    return fields;
}

// Every exchange that names a player, with the fields the game sends after "_id".
struct Exchange {
    const char* path;
    Fields rest;
    bool issuesSecrets = false;  // takes an id it does not know (or one without a secret) as new
    Fields form(const std::string& id) const {
        Fields out{{"_id", id}};
        out.insert(out.end(), rest.begin(), rest.end());
        return out;
    }
};

const std::vector<Exchange>& exchanges() {
    const Fields name = {{"playername", "gs_sec1a"}};
    static const std::vector<Exchange> all = {
        {"/registernewplayer", name, true},
        {"/profile", {{"playername", "gs_sec1a"}, {"fbid", "notdefined"}}, true},
        {"/classic_join",
         {{"fbid", "notdefined"},
          {"fbname", " "},
          {"playername", "gs_sec1a"},
          {"currentGame", "0"}},
         true},
        {"/active_server", name},
        {"/classic_score_submit",
         {{"score", "0"}, {"playername", "gs_sec1a"}, {"fbid", "notdefined"}, {"fbname", " "}}},
        {"/update_playername",
         {{"playername", "gs_sec1a"}, {"newplayername", "Thief"}, {"fbid", "notdefined"}}},
        {"/coins", {}},
        {"/update_coins", {{"coins", "0"}}},
        {"/join", name},
        {"/state", name},
        {"/solo", name},
        {"/learner", name},
        {"/tutorial", {}},
        {"/score_submit", {{"playername", "gs_sec1a"}, {"words", "ZZZQ"}}},
        {"/gamerank", {}},
        {"/globalrank", {}},
        {"/fblogin", {{"fbid", "f1"}, {"fbname", "F"}, {"playername", "gs_sec1a"}}},
    };
    return all;
}

// Registers `id` and returns the secret its answer carries.
std::string registerPlayer(TestServer& s, const std::string& id, const std::string& name) {
    const Reply r = s.postExactly("/registernewplayer", {{"_id", id}, {"playername", name}});
    EXPECT_EQ(r.status, 201) << r.body;
    const auto j = r.json();
    return j.contains("secret") && j["secret"].is_string() ? j["secret"].get<std::string>() : "";
}

// Registers `id` with `coins` coins and returns its secret.
std::string registerWithCoins(TestServer& s, const std::string& id, const std::string& name,
                              int coins) {
    const std::string secret = registerPlayer(s, id, name);
    EXPECT_EQ(s.postExactly("/update_coins",
                            {{"_id", id}, {"coins", std::to_string(coins)}, {"_secret", secret}})
                  .status,
              200);
    return secret;
}

TEST(Secrets, IssuedOnceRandomAndStoredOnlyAsTheirDigest) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string a = registerPlayer(s, "1001", "gs_sec1a");
    const std::string b = registerPlayer(s, "1002", "gs_sec2a");
    ASSERT_TRUE(isSecret(a)) << a;
    ASSERT_TRUE(isSecret(b)) << b;
    EXPECT_NE(a, b);
    EXPECT_EQ(s.storedDigest("1001"), sha256Hex(a));
    EXPECT_EQ(s.storedDigest("1002"), sha256Hex(b));

    // The exchanges that create an unknown player give it a secret too.
    const Reply profile = s.postExactly(
        "/profile", {{"_id", "1003"}, {"playername", "gs_sec3a"}, {"fbid", "notdefined"}});
    ASSERT_EQ(profile.status, 200);
    const Reply classic = s.postExactly("/classic_join", {{"_id", "1004"},
                                                          {"fbid", "notdefined"},
                                                          {"fbname", " "},
                                                          {"playername", "gs_sec4a"},
                                                          {"currentGame", "0"}});
    ASSERT_EQ(classic.status, 200);
    std::set<std::string> secrets{a, b};
    for (const auto& [id, reply] : {std::pair{"1003", profile}, std::pair{"1004", classic}}) {
        const std::string secret = reply.json().value("secret", "");
        EXPECT_TRUE(isSecret(secret)) << id << ": " << reply.body.substr(0, 200);
        EXPECT_EQ(s.storedDigest(id), sha256Hex(secret)) << id;
        secrets.insert(secret);
    }
    EXPECT_EQ(secrets.size(), 4u);

    // Given once: later answers to the same player carry none, and it stays the same.
    for (const auto& e : exchanges()) {
        const Reply r = s.postExactly(e.path, with(e.form("1001"), a));
        EXPECT_NE(r.status, 403) << e.path << ": " << r.body.substr(0, 200);
        EXPECT_FALSE(r.json().contains("secret")) << e.path;
    }
    EXPECT_EQ(s.storedDigest("1001"), sha256Hex(a));

    // Nothing stored holds a secret in the clear.
    const std::string stored = s.everyPlayerValue();
    for (const auto& secret : secrets) EXPECT_EQ(stored.find(secret), std::string::npos);
}

TEST(Secrets, AMissingOrWrongSecretIsRefusedWith403AndChangesNothing) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string secret = registerWithCoins(s, "2001", "gs_own1a", 55);
    const std::string digest = s.storedDigest("2001").value_or("");
    const std::vector<std::pair<const char*, std::optional<std::string>>> wrongs = {
        {"missing", std::nullopt},
        {"another player's", registerPlayer(s, "2002", "gs_other1a")},
        {"well formed but wrong", std::string(kWrongSecret)},
        {"upper case of the right one",
         [&] {
             std::string up = secret;
             for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return up;
         }()},
        {"the right one cut short", secret.substr(0, 31)},
        {"the right one and more", secret + "0"},
        {"its digest", digest},
        {"empty", std::string()},
    };
    for (const auto& e : exchanges()) {
        for (const auto& [what, wrong] : wrongs) {
            const Fields form = wrong ? with(e.form("2001"), *wrong) : e.form("2001");
            const Reply r = s.postExactly(e.path, form);
            EXPECT_EQ(r.status, 403) << e.path << ", " << what << ": " << r.body.substr(0, 200);
            const auto j = r.json();
            EXPECT_TRUE(j.is_object() && j.contains("error")) << e.path << ", " << what;
            EXPECT_FALSE(j.contains("secret")) << e.path << ", " << what;
        }
    }
    // Nothing the refused requests asked for happened.
    const Reply coins = s.postExactly("/coins", {{"_id", "2001"}, {"_secret", secret}});
    EXPECT_EQ(coins.json()["coins"], 55);
    const Reply profile = s.postExactly(
        "/profile",
        {{"_id", "2001"}, {"playername", "gs_own1a"}, {"fbid", "notdefined"}, {"_secret", secret}});
    EXPECT_EQ(profile.status, 200);
    EXPECT_EQ(profile.json()["playername"], "gs_own1a");
    EXPECT_EQ(s.storedDigest("2001"), digest);
}

TEST(Secrets, AWrongSecretGetsTheSameAnswerForKnownAndUnknownIds) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    registerWithCoins(s, "3001", "gs_known1a", 9);
    // The known player is in the classic ranking, so a refusal that showed standings would
    // differ.
    ASSERT_EQ(s.post("/classic_join", exchanges()[2].form("3001")).status, 200);
    ASSERT_EQ(s.post("/classic_score_submit", exchanges()[4].form("3001")).status, 200);
    for (const auto& e : exchanges()) {
        if (e.issuesSecrets) continue;  // an unknown id is a new player there
        const Reply known = s.postExactly(e.path, with(e.form("3001"), kWrongSecret));
        const Reply unknown = s.postExactly(e.path, with(e.form("3999"), kWrongSecret));
        EXPECT_EQ(known.status, 403) << e.path;
        EXPECT_EQ(known.status, unknown.status) << e.path;
        EXPECT_EQ(known.body, unknown.body) << e.path;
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

TEST(Secrets, APlayerStoredBeforeSecretsGetsOneAtTheNextProfileExchange) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const std::string old = registerWithCoins(s, "4001", "gs_old1a", 300);
    registerPlayer(s, "4002", "gs_old2a");
    s.stopServer();
    downgradeToSchemaOne(s.dataDir());
    s.startServer();
    ASSERT_TRUE(s.ok());
    // The file was upgraded in place and kept the player.
    EXPECT_EQ(s.storedDigest("4001"), "");
    // Until then the player is served without a secret, as before.
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "4001"}}).json()["coins"], 300);
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "4001"}, {"_secret", kWrongSecret}}).status, 403);
    // Without a secret, "/coins" does not tell an unknown id from such a player with no coins.
    const Reply none = s.postExactly("/coins", {{"_id", "4002"}});
    EXPECT_EQ(none.status, 200);
    EXPECT_EQ(none.body, s.postExactly("/coins", {{"_id", "4998"}}).body);

    const Fields profile = {{"_id", "4001"}, {"playername", "gs_old1a"}, {"fbid", "notdefined"}};
    const Reply first = s.postExactly("/profile", profile);
    ASSERT_EQ(first.status, 200);
    const std::string secret = first.json().value("secret", "");
    ASSERT_TRUE(isSecret(secret)) << first.body;
    EXPECT_NE(secret, old);
    EXPECT_EQ(s.storedDigest("4001"), sha256Hex(secret));
    // Once it has been used, asking without it is refused, and with it gives no new one.
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "4001"}, {"_secret", secret}}).json()["coins"], 300);
    EXPECT_EQ(s.postExactly("/profile", profile).status, 403);
    const Reply again = s.postExactly("/profile", with(profile, secret));
    EXPECT_EQ(again.status, 200);
    EXPECT_FALSE(again.json().contains("secret"));
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "4001"}}).status, 403);
}

TEST(Secrets, ASecretWhoseAnswerWasLostIsReplacedUntilARequestCarriesIt) {
    TestServer s;
    ASSERT_TRUE(s.ok());
    const Fields profile = {{"_id", "5001"}, {"playername", "gs_lost1a"}, {"fbid", "notdefined"}};
    // The device never read this answer.
    const std::string lost = s.postExactly("/profile", profile).json().value("secret", "");
    ASSERT_TRUE(isSecret(lost));
    // Meanwhile it is served without one, as before it had any.
    EXPECT_EQ(s.postExactly("/solo", {{"_id", "5001"}, {"playername", "gs_lost1a"}}).status, 200);
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "5001"}, {"_secret", kWrongSecret}}).status, 403);
    // Its next profile exchange gets a new secret; the lost one is worth nothing from then on.
    const std::string secret = s.postExactly("/profile", profile).json().value("secret", "");
    ASSERT_TRUE(isSecret(secret));
    EXPECT_NE(secret, lost);
    EXPECT_EQ(s.storedDigest("5001"), sha256Hex(secret));
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "5001"}, {"_secret", lost}}).status, 403);
    // The first request that carries it ties the player to it for good.
    EXPECT_EQ(s.postExactly("/coins", {{"_id", "5001"}, {"_secret", secret}}).status, 200);
    EXPECT_EQ(s.postExactly("/profile", profile).status, 403);
    EXPECT_EQ(
        s.postExactly("/registernewplayer", {{"_id", "5001"}, {"playername", "gs_lost1a"}}).status,
        403);
    EXPECT_EQ(s.postExactly("/solo", {{"_id", "5001"}, {"playername", "gs_lost1a"}}).status, 403);
    EXPECT_EQ(s.storedDigest("5001"), sha256Hex(secret));
}

}  // namespace
