// REST2020 against a recording HTTP server on 127.0.0.1, driven frame by frame.
#include "game/net/REST2020.h"

#include <gtest/gtest.h>

#include <string>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/net/WebRequests.h"

namespace game::testing {
namespace {

using engine::net::WebRequest;
using engine::net::WebRequests;

// What the callbacks of one request saw.
struct Outcome {
    // Two separate counters, so a test can show both which callback ran and that it ran exactly
    // once. The fields start out empty and zero, and body or error is filled only by the matching
    // callback.
    int completes = 0, errors = 0;
    long status = 0;
    std::string body, error;
    int calls() const { return completes + errors; }
    // This callback and the one from fail() capture `this`, so the Outcome must stay alive and in
    // place until the request has ended or been dropped.
    REST2020::Callback complete() {
        return [this](WebRequest& r) {
            ++completes;
            status = r.status();
            body = r.body();
        };
    }
    REST2020::Callback fail() {
        return [this](WebRequest& r) {
            ++errors;
            error = r.error();
        };
    }
};

// Each test gets its own runner on a fresh scene object. The object matters because a pending
// request lives only as long as its runner is present and active, as the last test here shows.
class REST2020Test : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        sender = engine().createObject("sender");
        rest = sender->addComponent<REST2020>();
    }
    engine::Object* sender = nullptr;
    REST2020* rest = nullptr;
};

TEST_F(REST2020Test, PostSendsTheFormInOrderWithoutTheCallersHeaders) {
    mainServer.reply("/echo", {200, R"({"ok":1})", "application/json"});
    Outcome out;
    // The names are deliberately out of alphabetical order. If the form went through a sorted map
    // it would arrive as _id, alpha, zeta, and the comparison below would fail.
    rest->POST(mainServer.base() + "/echo", {{"zeta", "1"}, {"alpha", "2"}, {"_id", "x"}},
               {{"X-Custom", "yes"}, {"Authorization", "secret"}}, out.complete(), out.fail());
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
    // Extra frames after the first callback, so that a second call of either callback would still
    // be counted by the checks that follow.
    pumpFrames(3);

    EXPECT_EQ(out.completes, 1);
    EXPECT_EQ(out.errors, 0);
    EXPECT_EQ(out.status, 200);
    EXPECT_EQ(out.body, R"({"ok":1})");
    EXPECT_EQ(log.count("POST "), 1);

    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].target, "/echo");
    EXPECT_EQ(got[0].fields, (Fields{{"zeta", "1"}, {"alpha", "2"}, {"_id", "x"}}));
    // rfind with start position 0 tests for a prefix, so a parameter such as a charset after the
    // media type is accepted.
    EXPECT_EQ(got[0].header("content-type").rfind("application/x-www-form-urlencoded", 0), 0u)
        << got[0].header("content-type");
    EXPECT_FALSE(got[0].hasHeader("x-custom"));
    EXPECT_FALSE(got[0].hasHeader("authorization"));
}

TEST_F(REST2020Test, Post2SendsTextFieldsThenIntegersAsDecimalText) {
    Outcome out;
    // Text fields and integers come in as two lists. Within each the given order must hold, and
    // the names are again not sorted, so s2 has to stay ahead of s1.
    rest->POST2(mainServer.base() + "/p2", {{"s2", "b"}, {"s1", "a"}},
                {{"big", 1234}, {"neg", -5}, {"zero", 0}}, {{"X-Custom", "yes"}}, out.complete(),
                out.fail());
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.completes, 1);
    EXPECT_EQ(log.count("POST "), 1);
    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    // The integers follow all text fields and are written without padding or a plus sign: -5 keeps
    // its sign and 0 is sent as "0" rather than left out.
    EXPECT_EQ(got[0].fields,
              (Fields{{"s2", "b"}, {"s1", "a"}, {"big", "1234"}, {"neg", "-5"}, {"zero", "0"}}));
    EXPECT_FALSE(got[0].hasHeader("x-custom"));
}

TEST_F(REST2020Test, FieldTextArrivesDecodedToTheSameText) {
    // Each value would break under a particular encoding mistake: a raw & or = would split the
    // field, a raw + would decode to a space, and a literal %20 would become a space if decoded
    // twice. Field names need the same escaping as values, doubled and trailing spaces must
    // survive, and an empty value must still arrive as a field.
    const Fields values{
        {"spaces", "Ali  Veli "},
        {"amp", "tom&jerry"},
        {"eq", "a=b==c"},
        {"plus", "1+1 %20 %"},
        {"accents", "Şükrü Çağlar Öğün"},
        {"other", "日本語 Ελληνικά ёж"},
        {"a name & = more", "value"},
        {"empty", ""},
    };
    Outcome out;
    rest->POST(mainServer.base() + "/text", values, {}, out.complete(), out.fail());
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].fields, values);
}

TEST_F(REST2020Test, GetRequestsTheAddressExactlyAsGiven) {
    mainServer.reply("/echo", {200, "plain text", "text/plain"});
    Outcome out;
    // The query is already escaped. Encoding it once more would turn %20 into %2520 and change the
    // target the server sees.
    rest->GET(mainServer.base() + "/echo?x=1&y=a%20b", out.complete(), out.fail());
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.completes, 1);
    EXPECT_EQ(out.body, "plain text");
    EXPECT_EQ(log.count("POST "), 0);
    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].target, "/echo?x=1&y=a%20b");
    EXPECT_TRUE(got[0].body.empty());
}

TEST_F(REST2020Test, EveryHttpStatusIsAnAnswer) {
    struct Case {
        int status;
        std::string body, type;
    };
    // Server errors, client errors and an empty body all have to reach the complete callback. With
    // this runner, a caller that cares about the status must check it there.
    const Case cases[] = {
        {500, R"({"coins":7})", "application/json"},
        {404, "<html><body>Not here</body></html>", "text/html"},
        {400, "", "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A path of its own for each case, for example "/status404", keeps the prepared replies
        // apart.
        const std::string path = "/status" + std::to_string(c.status);
        mainServer.reply(path, {c.status, c.body, c.type});
        Outcome out;
        rest->POST(mainServer.base() + path, {{"_id", "1"}}, {}, out.complete(), out.fail());
        ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
        pumpFrames(2);
        EXPECT_EQ(out.completes, 1);
        EXPECT_EQ(out.errors, 0);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.body, c.body);
    }
    // The log is not cleared between the cases, so this one check covers all of them.
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(REST2020Test, ClosedPortReachesOnErrorWithTheErrorTextLogged) {
    Outcome out;
    rest->POST("http://127.0.0.1:" + std::to_string(closedPort()) + "/join", {{"_id", "1"}}, {},
               out.complete(), out.fail());
    // Never inside the sending call.
    EXPECT_EQ(out.calls(), 0);
    // The failure is delivered by a later frame, so the caller's own setup after the POST call is
    // finished before its error callback runs.
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
    pumpFrames(2);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.completes, 0);
    ASSERT_FALSE(out.error.empty());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.has(out.error)) << out.error;
}

TEST_F(REST2020Test, SeveralRequestsInFlightEachGetTheirAnswer) {
    // Holding the first path back until release() fixes the order of the answers, so the test does
    // not depend on timing.
    mainServer.hold("/slow");
    mainServer.reply("/slow", {200, "slow", "text/plain"});
    mainServer.reply("/fast", {200, "fast", "text/plain"});
    std::vector<std::string> order;
    // Passed as both callbacks, so each request adds one entry however it ends, and the waits
    // below cannot miss a failed one.
    auto record = [&](WebRequest& r) { order.push_back(r.body()); };
    rest->POST(mainServer.base() + "/slow", {}, {}, record, record);
    rest->POST(mainServer.base() + "/fast", {}, {}, record, record);
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 1; }));
    mainServer.release();
    ASSERT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

// Leaving the scene (the runner's object destroyed) or deactivating the runner while the
// answer is pending stops the transfer and calls nothing, also once the server answers.
TEST_F(REST2020Test, RunnerGoneOrDeactivatedWhilePendingCallsNothing) {
    for (const bool destroyIt : {true, false}) {
        SCOPED_TRACE(destroyIt ? "destroyed" : "deactivated");
        engine::Object* owner = engine().createObject("owner");
        auto* runner = owner->addComponent<REST2020>();
        // The server keeps counting over both passes, so the wait below compares with the count at
        // the start of this pass, not with 1.
        const std::size_t before = mainServer.count();
        mainServer.hold("/pending");
        Outcome out;
        runner->POST(mainServer.base() + "/pending", {{"_id", "1"}}, {}, out.complete(),
                     out.fail());
        // The request must have reached the server before the owner goes away. Otherwise the pass
        // would only cover a request that was not yet sent.
        ASSERT_TRUE(pumpUntil([&] { return mainServer.count() == before + 1; }));

        if (destroyIt)
            engine().destroy(owner);
        else
            owner->setActive(false);
        // The transfer is dropped before any answer exists.
        ASSERT_TRUE(pumpUntil([] { return WebRequests::shared().pending() == 0; }));
        // Only now may the server answer. The frames that follow give a late answer time to reach
        // a callback if the transfer were still alive.
        mainServer.release();
        pumpFrames(20);
        // Activating the owner again must not resume the stopped request, so the deactivated
        // runner gets another 20 frames before the counts are checked.
        if (!destroyIt) {
            owner->setActive(true);
            pumpFrames(20);
        }
        EXPECT_EQ(out.calls(), 0);
        EXPECT_EQ(log.errorCount(), 0);
        // In the other pass the owner is already destroyed; here it was only switched off and
        // still has to be removed before the next step.
        if (!destroyIt) engine().destroy(owner);
        pumpFrames(1);
    }
}

}  // namespace
}  // namespace game::testing
