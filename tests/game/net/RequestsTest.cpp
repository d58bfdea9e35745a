// The game server API: every operation's path, form fields and their sources, the choice of
// the base address, and the coins answer handler, against recording servers on 127.0.0.1.
#include "game/net/Requests.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "game/state/Globals.h"

namespace game::testing {
namespace {

using engine::net::WebRequest;

// Fixture for single exchanges. The tests pass run() a lambda that starts one operation on `rest`,
// then look at what the recording servers received, at Globals and at the log. The runner sits on
// an object of the headless engine, so the engine must be stepped for an answer to arrive.
class RequestsTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        sender = engine().createObject("sender");
        rest = sender->addComponent<REST2020>();
    }

    // Runs `send` with callbacks that count, and steps frames until one of them ran.
    void run(const std::function<void(REST2020*, Requests::Callback, Requests::Callback)>& send) {
        // Both counters start at zero on each call, so a test can call run() in a loop and still
        // expect exactly one callback for each request.
        completes = errors = 0;
        // Each operation's own fields; the secret the runners add to them is the subject of
        // PlayerSecretTest.
        Globals.playerSecret.clear();
        send(
            rest, [this](WebRequest&) { ++completes; }, [this](WebRequest&) { ++errors; });
        // Either callback ends the wait, so tests that care which one ran check the counters
        // themselves. A failed ASSERT leaves only run(); the calling test goes on after it.
        ASSERT_TRUE(pumpUntil([&] { return completes + errors > 0; }));
    }

    engine::Object* sender = nullptr;
    REST2020* rest = nullptr;
    Requests requests;
    int completes = 0, errors = 0;
};

// One operation of the API with what it must send.
struct Operation {
    std::string name;
    std::string path;
    // Takes the Requests object and the runner as arguments, so the table captures nothing of the
    // fixture and can be built anywhere.
    std::function<void(Requests&, REST2020*, Requests::Callback, Requests::Callback)> send;
    // A function instead of a fixed list, because most values come from Globals, where the id is
    // generated and the tests set names and coins.
    std::function<Fields()> fields;  // evaluated at send time
    // Checked in both directions: operations that leave it false must not write the "Registering
    // id" line.
    bool logsRegisteringId = false;
};

// The table behind both the field test and the test mode test; a new operation added here is
// covered by both. The order of the fields is part of the expectation, since Fields is a vector of
// pairs and its comparison goes position by position.
std::vector<Operation> operations() {
    using C = Requests::Callback;
    // Shared by the operations that send just the id and the nickname.
    auto idName = [] { return Fields{{"_id", Globals.id}, {"playername", Globals.playername}}; };
    return {
        {"RegisterplayerRequest", "/registernewplayer",
         [](Requests& q, REST2020* r, C a, C b) { q.RegisterplayerRequest(r, a, b); }, idName},
        {"profileRequest", "/profile",
         [](Requests& q, REST2020* r, C a, C b) { q.profileRequest(r, a, b); },
         [] {
             return Fields{{"_id", Globals.id},
                           {"playername", Globals.playername},
                           {"fbid", Globals.playerFBId}};
         }},
        {"activeServerRequest", "/active_server",
         [](Requests& q, REST2020* r, C a, C b) { q.activeServerRequest(r, a, b); }, idName},
        {"join", "/join", [](Requests& q, REST2020* r, C a, C b) { q.join(r, a, b); }, idName},
        {"joinSolo", "/solo", [](Requests& q, REST2020* r, C a, C b) { q.joinSolo(r, a, b); },
         idName},
        {"joinLearner", "/learner",
         [](Requests& q, REST2020* r, C a, C b) { q.joinLearner(r, a, b); }, idName},
        {"TutorialRequest", "/tutorial",
         [](Requests& q, REST2020* r, C a, C b) { q.TutorialRequest(r, a, b); },
         [] {
             return Fields{{"_id", Globals.id}};
         },
         true},
        {"ClassicJoinRequest", "/classic_join",
         [](Requests& q, REST2020* r, C a, C b) { q.ClassicJoinRequest(r, a, b); },
         [] {
             // The same player values as in /fblogin but with the Facebook fields in the same
             // place and a constant currentGame at the end, which does not come from Globals.
             return Fields{{"_id", Globals.id},
                           {"fbid", Globals.playerFBId},
                           {"fbname", Globals.playerFBName},
                           {"playername", Globals.playername},
                           {"currentGame", "0"}};
         },
         true},
        {"ClassicScoreSubmitRequest", "/classic_score_submit",
         [](Requests& q, REST2020* r, C a, C b) { q.ClassicScoreSubmitRequest(r, 1234, a, b); },
         [] {
             // The score is the number given to the call, expected as decimal text, and it stands
             // directly after the id.
             return Fields{{"_id", Globals.id},
                           {"score", "1234"},
                           {"playername", Globals.playername},
                           {"fbid", Globals.playerFBId},
                           {"fbname", Globals.playerFBName}};
         }},
        {"stateRequest", "/state",
         [](Requests& q, REST2020* r, C a, C b) { q.stateRequest(r, a, b); }, idName},
        {"coinsRequest", "/coins",
         [](Requests& q, REST2020* r, C a, C b) { q.coinsRequest(r, a, b); },
         [] {
             return Fields{{"_id", Globals.id}};
         }},
        {"updateCoinsRequest", "/update_coins",
         [](Requests& q, REST2020* r, C a, C b) { q.updateCoinsRequest(r, a, b); },
         [] {
             return Fields{{"_id", Globals.id}, {"coins", std::to_string(Globals.coins)}};
         }},
        {"FBLoginRequest", "/fblogin",
         [](Requests& q, REST2020* r, C a, C b) { q.FBLoginRequest(r, a, b); },
         [] {
             return Fields{{"_id", Globals.id},
                           {"fbid", Globals.playerFBId},
                           {"fbname", Globals.playerFBName},
                           {"playername", Globals.playername}};
         }},
        {"FBLogoutRequest", "/fblogout",
         [](Requests& q, REST2020* r, C a, C b) { q.FBLogoutRequest(r, a, b); },
         [] {
             return Fields{{"_id", Globals.id}, {"fbid", Globals.playerFBId}};
         }},
        {"FBchangeaccountRequest", "/fbchangeaccount",
         [](Requests& q, REST2020* r, C a, C b) {
             q.FBchangeaccountRequest(r, "2024010203040000001", a, b);
         },
         [] {
             // The new id comes from the call's argument, while `_id` remains the current
             // player's.
             return Fields{{"_id", Globals.id},
                           {"fbid", Globals.playerFBId},
                           {"newid", "2024010203040000001"}};
         }},
        {"FBgetaccountsRequest", "/fbgetaccounts",
         [](Requests& q, REST2020* r, C a, C b) { q.FBgetaccountsRequest(r, a, b); },
         [] {
             return Fields{{"_id", Globals.id}, {"fbid", Globals.playerFBId}};
         }},
    };
}

TEST_F(RequestsTest, EveryOperationPostsItsPathAndFieldsInOrder) {
    Globals.initialize();  // a fresh install: generated id and nickname, no Facebook login
    // The values set here differ from each other and from the defaults, so a field filled from the
    // wrong source shows up. The name with Turkish letters also has to survive the form encoding.
    Globals.coins = 77;
    Globals.playerFBId = "fb-42";
    Globals.playerFBName = "Ayşe Yılmaz";
    ASSERT_EQ(Globals.server, mainServer.base());
    ASSERT_FALSE(Globals.id.empty());
    ASSERT_FALSE(Globals.playername.empty());

    std::size_t seen = 0;
    for (const auto& op : operations()) {
        SCOPED_TRACE(op.name);
        // Cleared for each operation, because the checks below expect exactly one "POST " line and
        // look for the id line of this operation alone.
        log.clear();
        run([&](REST2020* r, Requests::Callback a, Requests::Callback b) {
            op.send(requests, r, a, b);
        });
        EXPECT_EQ(completes, 1);
        const auto got = mainServer.received();
        // The server's record grows through the whole loop, so the n-th operation must bring it to
        // n entries, and its request is the last one. This is fatal because the index on the next
        // line relies on it.
        ASSERT_EQ(got.size(), seen + 1);
        const Received& req = got[seen++];
        EXPECT_EQ(req.method, "POST");
        EXPECT_EQ(req.target, op.path);
        // The expected fields are built here, after the exchange, so they match only while the
        // answer leaves Globals as it was. These callbacks do nothing but count.
        EXPECT_EQ(req.fields, op.fields());
        EXPECT_EQ(log.count("POST "), 1);
        EXPECT_EQ(log.has("Registering id " + Globals.id), op.logsRegisteringId);
    }
    EXPECT_EQ(testServer.count() + regionalServer.count(), 0u);
}

TEST_F(RequestsTest, PlayerWithoutFacebookSendsTheDefaults) {
    Globals.initialize();
    // This is the value for a player who never logged in; the name that goes with it is a single
    // space, not an empty string.
    ASSERT_EQ(Globals.playerFBId, "notdefined");
    run([&](REST2020* r, auto a, auto b) { requests.ClassicJoinRequest(r, a, b); });
    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].fields, (Fields{{"_id", Globals.id},
                                     {"fbid", "notdefined"},
                                     {"fbname", " "},
                                     {"playername", Globals.playername},
                                     {"currentGame", "0"}}));
}

TEST_F(RequestsTest, TestModeSendsAllButTheActiveServerRequestToTheTestServer) {
    for (const bool tr : {false, true}) {
        SCOPED_TRACE(tr ? "TR" : "not TR");
        Settings settings = Settings::defaults();
        settings.testServerURL = testServer.base();
        settings.regionalServerURL = regionalServer.base();
        settings.mainServerURL = mainServer.base();
        // Starts the second pass from fresh state. Test and TR have to be set between this and
        // initialize(), which chooses Globals.server from them.
        Globals.resetForTests(settings);
        Globals.Test = true;
        Globals.TR = tr;
        Globals.initialize();
        ASSERT_EQ(Globals.server, testServer.base());

        for (const auto& op : operations()) {
            SCOPED_TRACE(op.name);
            // The servers are not emptied between operations or passes, so only the growth of each
            // count is meaningful.
            const std::size_t before[] = {testServer.count(), regionalServer.count(),
                                          mainServer.count()};
            run([&](REST2020* r, Requests::Callback a, Requests::Callback b) {
                op.send(requests, r, a, b);
            });
            const bool active = op.path == "/active_server";
            // The active server request ignores test mode and follows TR: to the regional server
            // when it is set, to the main one otherwise. The three checks below compare addresses,
            // so exactly one server must gain one request and the other two none.
            RecordingServer& expected = !active ? testServer : (tr ? regionalServer : mainServer);
            EXPECT_EQ(testServer.count() - before[0], &expected == &testServer ? 1u : 0u);
            EXPECT_EQ(regionalServer.count() - before[1], &expected == &regionalServer ? 1u : 0u);
            EXPECT_EQ(mainServer.count() - before[2], &expected == &mainServer ? 1u : 0u);
            EXPECT_EQ(expected.received().back().target, op.path);
        }
    }
}

TEST_F(RequestsTest, TRSetAfterInitializeMovesOnlyTheActiveServerRequestAtOnce) {
    Globals.initialize();
    ASSERT_EQ(Globals.server, mainServer.base());
    Globals.TR = true;

    // This operation looks at TR when it is sent, while join uses the stored Globals.server. The
    // counts trace it: regional 1 after this call, main 1 after the first join, regional 2 after
    // setServerURL() and the second join.
    run([&](REST2020* r, auto a, auto b) { requests.activeServerRequest(r, a, b); });
    EXPECT_EQ(regionalServer.count(), 1u);
    run([&](REST2020* r, auto a, auto b) { requests.join(r, a, b); });
    EXPECT_EQ(mainServer.count(), 1u);  // Globals.server is unchanged until setServerURL()

    Globals.setServerURL();
    run([&](REST2020* r, auto a, auto b) { requests.join(r, a, b); });
    EXPECT_EQ(regionalServer.count(), 2u);
    EXPECT_EQ(mainServer.count(), 1u);
    EXPECT_EQ(regionalServer.received().back().target, "/join");
}

TEST_F(RequestsTest, NicknameWithSpecialCharactersArrivesAsTyped) {
    Globals.initialize();
    // Unescaped, the '&' would end the field after "Ali " and start another one, so the comparison
    // with exactly two fields would fail. The '=' and the non-ASCII letters must come back
    // unchanged too.
    Globals.playername = "Ali & Veli = Şükrü ğç 日本";
    run([&](REST2020* r, auto a, auto b) { requests.join(r, a, b); });
    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].fields, (Fields{{"_id", Globals.id}, {"playername", Globals.playername}}));
}

TEST_F(RequestsTest, ConnectionFailureReachesOnError) {
    // Without initialize() there is no address or id yet, so both are set by hand. The port was
    // bound and closed again, so the connection is refused.
    Globals.server = "http://127.0.0.1:" + std::to_string(closedPort());
    Globals.id = "1";
    run([&](REST2020* r, auto a, auto b) { requests.profileRequest(r, a, b); });
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(completes, 0);
}

TEST_F(RequestsTest, MissingRunnerSendsNothing) {
    Globals.server = mainServer.base();
    int calls = 0;
    // Called directly, since run() waits for a callback and none may come here. The error line is
    // expected at once, before a frame is stepped.
    requests.join(
        nullptr, [&](WebRequest&) { ++calls; }, [&](WebRequest&) { ++calls; });
    EXPECT_EQ(log.errorCount(), 1);
    // A few frames give a request or callback that was wrongly queued the chance to appear before
    // the counts are checked.
    pumpFrames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(mainServer.count(), 0u);
}

// The coins answer raises the local balance to the server's and never lowers it; answers
// that hold no usable record change nothing and leave one error line.
TEST_F(RequestsTest, CoinsAnswerRaisesTheBalanceOnly) {
    struct Case {
        std::string name;
        Reply reply;
        int expected;
        int errorLines;
        bool notInDb;
    };
    // Every case starts from a balance of 30, so 29 and 30 sit on either side of the rule: 29
    // keeps 30, while 31 raises it. The status plays no part, as a 500 with readable JSON still
    // raises the balance to 40. 99999999999 does not fit a 32-bit int and is rejected rather than
    // cut down.
    const Case cases[] = {
        {"zero keeps", {200, R"({"coins":0})", "application/json"}, 30, 0, false},
        {"more raises", {200, R"({"coins":120})", "application/json"}, 120, 0, false},
        {"less keeps", {200, R"({"coins":29})", "application/json"}, 30, 0, false},
        {"unknown player", {200, R"({"coins":-1})", "application/json"}, 30, 0, true},
        {"extra keys",
         {200, R"({"coins":31,"serverversion":3})", "application/json"},
         31,
         0,
         false},
        {"status 500 with JSON", {500, R"({"coins":40})", "application/json"}, 40, 0, false},
        {"empty body: nothing to read, nothing logged",
         {200, "", "application/json"},
         30,
         0,
         false},
        {"HTML error page",
         {502, "<html><body>Bad Gateway</body></html>", "text/html"},
         30,
         1,
         false},
        {"not JSON", {200, "coins=120", "text/plain"}, 30, 1, false},
        {"wrong type", {200, R"({"coins":"120"})", "application/json"}, 30, 1, false},
        {"not an object", {200, "[120]", "application/json"}, 30, 1, false},
        {"out of range", {200, R"({"coins":99999999999})", "application/json"}, 30, 1, false},
    };
    Globals.server = mainServer.base();
    Globals.id = "1";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case, or the 120 of an earlier one would hide the later results.
        Globals.coins = 30;
        mainServer.reply("/coins", c.reply);
        log.clear();
        run([&](REST2020* r, Requests::Callback done, Requests::Callback b) {
            requests.coinsRequest(
                r,
                [done](WebRequest& www) {
                    // The handler runs before the counting callback, so the balance and the log
                    // are final when run() sees the count. `done` is captured by value because the
                    // answer arrives frames later, after the enclosing lambda has returned.
                    Requests::onCoinsRequestComplete(www);
                    done(www);
                },
                b);
        });
        // Holds for the 500 and 502 cases too: an answer with an error status still reaches the
        // completion callback, unlike a failed connection.
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(Globals.coins, c.expected);
        EXPECT_EQ(log.errorCount(), c.errorLines);
        EXPECT_EQ(log.has("coins not exists in db"), c.notInDb);
    }
}

}  // namespace
}  // namespace game::testing
