// Requests the game never sends: every one gets a JSON answer with a 4xx status, stores
// nothing, and the server goes on serving.
#include <string>

#include <gtest/gtest.h>

#include "protocol/Records.h"
#include "tests/server/http/TestServer.h"

namespace {

using lexitorn::test::Fields;
using lexitorn::test::Reply;
using lexitorn::test::TestServer;

// Every exchange with the fields the game sends, for a fresh player "900".
struct Exchange {
    // Has the form field names and values in sending order; tests copy this list before changing
    // it.
    const char* path;
    Fields fields;
};

// Each call builds the table anew. The values are ones the server accepts, so a test that drops or
// spoils a single field knows that this field caused the refusal. An exchange added here is picked
// up by the three tests that loop over the table.
std::vector<Exchange> exchanges() {
    const std::string id = "900", name = "gs_bad1a";
    return {
        {"/registernewplayer", {{"_id", id}, {"playername", name}}},
        {"/profile", {{"_id", id}, {"playername", name}, {"fbid", "notdefined"}}},
        {"/active_server", {{"_id", id}, {"playername", name}}},
        {"/join", {{"_id", id}, {"playername", name}}},
        {"/solo", {{"_id", id}, {"playername", name}}},
        {"/learner", {{"_id", id}, {"playername", name}}},
        {"/tutorial", {{"_id", id}}},
        {"/classic_join",
         {{"_id", id},
          {"fbid", "notdefined"},
          {"fbname", " "},
          {"playername", name},
          {"currentGame", "0"}}},
        {"/classic_score_submit",
         {{"_id", id},
          {"score", "10"},
          {"playername", name},
          {"fbid", "notdefined"},
          {"fbname", " "}}},
        {"/update_playername",
         {{"_id", id},
          {"playername", name},
          {"newplayername", "gs_new1a"},
          {"fbid", "notdefined"}}},
        {"/state", {{"_id", id}, {"playername", name}}},
        {"/coins", {{"_id", id}}},
        {"/update_coins", {{"_id", id}, {"coins", "5"}}},
        {"/score_submit", {{"_id", id}, {"playername", name}, {"words", "CAT,DOG"}}},
        {"/gamerank", {{"_id", id}}},
        {"/globalrank", {{"_id", id}}},
    };
}

// The fatal check on the object leaves only this helper, so a caller's loop goes on with its next
// case. It also keeps the search for "error" away from an answer that is no JSON object. `what`
// names the case, since many requests share these lines.
void expectJsonError(const Reply& r, int status, const std::string& what) {
    EXPECT_EQ(r.status, status) << what << ": " << r.body.substr(0, 200);
    const auto json = r.json();
    ASSERT_TRUE(json.is_object()) << what << ": " << r.body.substr(0, 200);
    EXPECT_TRUE(json.contains("error")) << what;
}

// Nothing of player "900" may exist after a refused request.
void expectNothingStored(TestServer& s, const std::string& what) {
    EXPECT_FALSE(s.storesPlayer("900")) << what;
    // The ranking is asked for as player "1", who exists in the fixture and never submits contest
    // words. One row in the list therefore means that a refused submission was counted. A test
    // that scores in the contest cannot use this helper.
    const auto rank =
        protocol::GameRankResponse::CreateFromJSON(s.post("/gamerank", {{"_id", "1"}}).body);
    ASSERT_TRUE(rank);
    EXPECT_TRUE(rank->score.empty()) << what;
}

// The test framework builds a new fixture for each test, so each one has its own server and a
// player "900" left by one test cannot be seen by another.
class BadInput : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so no test runs against a server that did not
    // start or lacks player "1".
    void SetUp() override {
        ASSERT_TRUE(s_.ok());
        // A player whose state must survive everything below.
        ASSERT_EQ(s_.post("/registernewplayer", {{"_id", "1"}, {"playername", "gs_good1a"}}).status,
                  201);
        // 33 differs from the 5 coins that the table sends for player "900", so a write that
        // reached the wrong player would show in expectServerFine().
        ASSERT_EQ(s_.post("/update_coins", {{"_id", "1"}, {"coins", "33"}}).status, 200);
    }
    // Reads player "1" back through two exchanges, which proves both that the server still answers
    // and that the name and the 33 coins are unchanged.
    void expectServerFine() {
        const Reply r = s_.post(
            "/profile", {{"_id", "1"}, {"playername", "gs_good1a"}, {"fbid", "notdefined"}});
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.json()["playername"], "gs_good1a");
        EXPECT_EQ(s_.post("/coins", {{"_id", "1"}}).json()["coins"], 33);
    }
    TestServer s_;
};

// Sends one request per field, 38 in all. For an exchange with a single field, such as /tutorial,
// the form that goes out is empty.
TEST_F(BadInput, EveryMissingFieldOfEveryExchange) {
    for (const auto& e : exchanges()) {
        for (std::size_t drop = 0; drop < e.fields.size(); ++drop) {
            Fields fields = e.fields;
            // Copied before the erase, because erasing moves the later fields down and a reference
            // would then name the wrong field.
            const std::string dropped = fields[drop].first;
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(drop));
            const Reply r = s_.post(e.path, fields);
            expectJsonError(r, 400, std::string(e.path) + " without " + dropped);
        }
    }
    expectNothingStored(s_, "missing fields");
    expectServerFine();
}

TEST_F(BadInput, HugeValuesAndControlCharactersInEveryField) {
    // The explicit length 3 keeps the zero byte and the "b" after it; built from the literal
    // alone, the string would end at "a". The third value holds a terminal escape sequence.
    const std::string values[] = {std::string(10000, 'a'), std::string("a\0b", 3), "a\x1B[2Jb"};
    for (const auto& e : exchanges()) {
        for (std::size_t i = 0; i < e.fields.size(); ++i) {
            if (e.fields[i].first == "words") continue;  // a list of words: see below
            for (const auto& value : values) {
                Fields fields = e.fields;
                fields[i].second = value;
                const Reply r = s_.post(e.path, fields);
                const std::string what = std::string(e.path) + " " + fields[i].first;
                // Any 4xx status will do here, because the fields may be refused for different
                // reasons; a 5xx would mean that the value got past the checks and broke
                // something.
                EXPECT_GE(r.status, 400) << what;
                EXPECT_LT(r.status, 500) << what;
                EXPECT_TRUE(r.json().contains("error")) << what;
            }
        }
    }
    expectNothingStored(s_, "huge values");
    expectServerFine();
}

// Unlike the tests around it, this one does not end with expectNothingStored(): a name made of
// such text may be accepted, and then player "900" rightly exists.
TEST_F(BadInput, SqlMetacharactersInEveryFieldAreOnlyEverText) {
    // The values close a single quote, a double quote, a bracketed list and a LIKE pattern, so
    // each fits another way of pasting text into a statement.
    const std::string values[] = {"1'; DROP TABLE players;--",
                                  "\" OR 1=1; DELETE FROM classic_results; --", "x');DROP--",
                                  "%' OR '%'='"};
    ASSERT_EQ(s_.post("/classic_join", {{"_id", "1"},
                                        {"fbid", "notdefined"},
                                        {"fbname", " "},
                                        {"playername", "gs_good1a"},
                                        {"currentGame", "0"}})
                  .status,
              200);
    // Gives player "1" a classic result of 5 before the loop, so that there is a row which the
    // DELETE in the second value could remove.
    ASSERT_EQ(s_.post("/classic_score_submit", {{"_id", "1"},
                                                {"score", "5"},
                                                {"playername", "gs_good1a"},
                                                {"fbid", "notdefined"},
                                                {"fbname", " "}})
                  .status,
              200);
    for (const auto& e : exchanges()) {
        for (std::size_t i = 0; i < e.fields.size(); ++i) {
            for (const auto& value : values) {
                Fields fields = e.fields;
                const std::string field = fields[i].first;
                fields[i].second = value;
                const Reply r = s_.post(e.path, fields);
                const std::string what = std::string(e.path) + " " + field + "=" + value;
                // Success is allowed as well, since free text may hold these characters; what must
                // not happen is a server error from a broken statement.
                EXPECT_LT(r.status, 500) << what;
                EXPECT_TRUE(r.json().is_object()) << what;
                // Ids have no room for such characters; names and free text may hold them
                // as plain text.
                if (field == "_id" || field == "fbid" || field == "score" || field == "coins" ||
                    field == "currentGame") {
                    EXPECT_EQ(r.status, 400) << what;
                }
            }
        }
    }
    // Every table is still there and the other player's data is untouched.
    expectServerFine();
    // Submits 1 after the earlier 5 and still expects 5 points. Had the stored result been lost in
    // the loop, the lower score could not give that answer.
    const auto st = protocol::CLGlobalrankResponse::CreateFromJSON(
        s_.post("/classic_score_submit", {{"_id", "1"},
                                          {"score", "1"},
                                          {"playername", "gs_good1a"},
                                          {"fbid", "notdefined"},
                                          {"fbname", " "}})
            .body);
    ASSERT_TRUE(st);
    EXPECT_EQ(st->playerpoints, 5);
    // A name made of metacharacters comes back exactly as sent.
    const Reply named =
        s_.post("/profile", {{"_id", "901"}, {"playername", "x');DROP--"}, {"fbid", "notdefined"}});
    EXPECT_EQ(named.json()["playername"], "x');DROP--");
}

TEST_F(BadInput, UnusableBodiesPathsAndMethods) {
    // A valid registration by itself, so in the cases that use it unchanged only the path or the
    // length is at fault.
    const std::string form = "_id=900&playername=gs_bad1a";
    struct Case {
        std::string path, body, type;
        int status;
    };
    // %FF is no UTF-8 byte, and C3 opens a two-byte character that 28 cannot complete. %G1 and %4
    // are broken escapes, and a repeated or empty field name is refused too. The literal is split
    // after \x28 because the letters of "bad" are hex digits and would be read into the escape.
    // The padded form is 32 + 65536 = 65568 bytes, over the limit.
    const Case cases[] = {
        {"/nothere", form, "application/x-www-form-urlencoded", 404},
        {"/profile/../coins", form, "application/x-www-form-urlencoded", 404},
        {"/registernewplayer", "_id=900&playername=gs_%FFbad", "application/x-www-form-urlencoded",
         400},
        {"/registernewplayer",
         "_id=900&playername=gs_\xC3\x28"
         "bad",
         "application/x-www-form-urlencoded", 400},
        {"/registernewplayer", "_id=900&playername=gs_bad%G1", "application/x-www-form-urlencoded",
         400},
        {"/registernewplayer", "_id=900&playername=gs_bad%4", "application/x-www-form-urlencoded",
         400},
        {"/registernewplayer", "_id=900&_id=901&playername=gs_bad1a",
         "application/x-www-form-urlencoded", 400},
        {"/registernewplayer", "_id=900&=x&playername=gs_bad1a",
         "application/x-www-form-urlencoded", 400},
        {"/registernewplayer", "{\"_id\":\"900\",\"playername\":\"gs_bad1a\"}", "application/json",
         415},
        {"/registernewplayer",
         "--b\r\nContent-Disposition: form-data; name=\"_id\"\r\n\r\n900\r\n--b--\r\n",
         "multipart/form-data; boundary=b", 415},
        {"/registernewplayer", form + "&pad=" + std::string(64 * 1024, 'x'),
         "application/x-www-form-urlencoded", 413},
        {"/join", "", "application/x-www-form-urlencoded", 400},
    };
    for (const auto& c : cases) {
        // The label takes 40 characters of the body, which keeps the padded case from filling the
        // log.
        expectJsonError(s_.postRaw(c.path, c.body, c.type), c.status,
                        c.path + " " + c.body.substr(0, 40));
    }
    expectJsonError(s_.get("/join"), 405, "GET /join");
    expectJsonError(s_.get("/"), 404, "GET /");
    // A body of exactly 64 KiB is still read.
    std::string full = form + "&pad=";
    // The size is read before the padding is added: "&pad=" brings the form to 32 bytes, so 65504
    // letters make 65536. The unknown field "pad" is ignored, and /state answers 200 for player
    // "900" without storing it.
    full += std::string(64 * 1024 - full.size(), 'x');
    EXPECT_EQ(s_.postRaw("/state", full, "application/x-www-form-urlencoded").status, 200);
    expectNothingStored(s_, "bodies");
    expectServerFine();
}

TEST_F(BadInput, ThousandsOfWordsInOneSubmission) {
    // Player "1" fetches the board, so that "900" is still unknown when its submission is refused.
    const auto j = protocol::JoinResponse::CreateFromJSON(
        s_.post("/join", {{"_id", "1"}, {"playername", "gs_good1a"}}).body);
    // Stops before an empty list could make the remainder below divide by zero.
    ASSERT_TRUE(j && !j->words.empty());
    std::string words;
    // Walks through the board's words and starts again at the first when they run out, so each
    // entry is a real word and only their number is unusual. The first entry gets no comma.
    for (int i = 0; i < 5000; ++i)
        words += (i ? "," : "") + j->words[static_cast<std::size_t>(i) % j->words.size()];
    // Keeps the list itself below the 65536 bytes a body may have; the refusal wanted below is 400
    // for the words, not 413 for the size.
    ASSERT_LT(words.size(), 60000u);
    const Reply r =
        s_.post("/score_submit", {{"_id", "900"}, {"playername", "gs_bad1a"}, {"words", words}});
    expectJsonError(r, 400, "5000 words");
    expectNothingStored(s_, "5000 words");
    expectServerFine();
}

}  // namespace
