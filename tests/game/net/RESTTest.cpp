// REST, the runner with a busy indicator, against a recording HTTP server on 127.0.0.1.
#include "game/net/REST.h"
#include "game/net/REST2020.h"
#include "game/net/SendAndWait.h"

#include <gtest/gtest.h>

#include <string>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/net/WebRequests.h"

namespace game::testing {
namespace {

using engine::net::WebRequests;

// Records which callback ran and what the download held at that moment. The indicator's state has
// to be sampled inside the callback, because afterwards a test could no longer tell whether it was
// hidden before or after the call.
struct Outcome {
    int completes = 0, errors = 0;
    long status = 0;
    std::string body, error;
    bool spinnerActiveAtCallback = false;
    engine::Object* spinner = nullptr;
    int calls() const { return completes + errors; }
    // Shared by both callbacks, so status, body and error are all readable on success and on
    // failure. This lets a test check that an error answer keeps its body and that a good one has
    // no error text.
    void note(REST::Download& d) {
        status = d.status();
        body = d.body();
        error = d.error();
        // The null test comes first because several tests leave `spinner` unset; the flag then
        // stays false and says nothing about the indicator.
        spinnerActiveAtCallback = spinner && spinner->activeSelf();
    }
    // Captures `this`, as fail() does, so the Outcome must outlive the pending request.
    REST::Callback complete() {
        return [this](REST::Download& d) {
            ++completes;
            note(d);
        };
    }
    REST::Callback fail() {
        return [this](REST::Download& d) {
            ++errors;
            note(d);
        };
    }
};

// The indicator is a scene object of its own. No test hands it to the runner, which has to find it
// in the scene by itself; the tag set here is there for that.
class RESTTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        engine::Object* sender = engine().createObject("sender");
        rest = sender->addComponent<REST>();
        spinner = engine().createObject("spinner");
        spinner->setTag("tg_spinner");
    }
    REST* rest = nullptr;
    engine::Object* spinner = nullptr;
};

TEST_F(RESTTest, PostShowsTheIndicatorUntilTheAnswerAndSendsTheForm) {
    // The held answer gives the test a stretch of waiting in which it can look at the indicator.
    mainServer.hold("/p");
    mainServer.reply("/p", {200, R"({"ok":true})", "application/json"});
    Outcome out;
    out.spinner = spinner;
    rest->POST2(mainServer.base() + "/p", {{"_id", "7"}, {"playername", "a b&c"}}, {{"n", 42}},
                {{"X-Custom", "1"}}, out.complete(), out.fail());
    // Checked before any frame is stepped, so the runner must have taken hold of the indicator
    // inside the POST2 call and not on a later frame.
    EXPECT_TRUE(spinner->activeSelf());
    EXPECT_EQ(rest->spinner.get(), spinner);
    EXPECT_EQ(log.count("POST "), 1);
    // Once the request has arrived, three more frames show that the indicator waits for the answer
    // and not merely for the sending.
    ASSERT_TRUE(pumpUntil([&] { return mainServer.count() == 1; }));
    pumpFrames(3);
    EXPECT_TRUE(spinner->activeSelf());  // still waiting
    mainServer.release();
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));

    EXPECT_EQ(out.completes, 1);
    EXPECT_EQ(out.errors, 0);
    EXPECT_EQ(out.body, R"({"ok":true})");
    EXPECT_TRUE(out.error.empty());
    EXPECT_FALSE(out.spinnerActiveAtCallback);  // hidden before the callback
    EXPECT_FALSE(spinner->activeSelf());
    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].fields, (Fields{{"_id", "7"}, {"playername", "a b&c"}, {"n", "42"}}));
    EXPECT_FALSE(got[0].hasHeader("x-custom"));
}

TEST_F(RESTTest, StatusOf400OrMoreIsAnErrorWithStatusAndReason) {
    struct Case {
        int status;
        std::string body;
        bool error;
        std::string errorText;
    };
    // 399 and 400 sit on either side of the limit: the first goes to the complete callback with an
    // empty error, the second to the error callback. REST2020 differs here and treats all of these
    // as answers.
    const Case cases[] = {
        {200, R"({"a":1})", false, ""},
        {302, "moved", false, ""},  // not followed without a Location; below 400
        {399, "odd", false, ""},
        {400, "bad", true, "400 Bad Request"},
        {404, "<html>missing</html>", true, "404 Not Found"},
        {500, R"({"coins":3})", true, "500 Internal Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The previous pass ended with the indicator hidden, and a hidden one is left alone, so it
        // must be shown again for the check at the end of the pass to mean anything.
        spinner->setActive(true);
        log.clear();
        const std::string path = "/s" + std::to_string(c.status);
        mainServer.reply(path, {c.status, c.body, "application/json"});
        Outcome out;
        out.spinner = spinner;
        rest->POST(mainServer.base() + path, {{"_id", "1"}}, {}, out.complete(), out.fail());
        ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
        pumpFrames(2);
        EXPECT_EQ(out.errors, c.error ? 1 : 0);
        EXPECT_EQ(out.completes, c.error ? 0 : 1);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.body, c.body);  // the body stays readable on an error
        // The error text is the status code followed by its reason phrase, so 404 gives "404 Not
        // Found". It is also the text expected in the log.
        EXPECT_EQ(out.error, c.errorText);
        EXPECT_EQ(log.errorCount(), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.has(c.errorText));
        }
        EXPECT_FALSE(spinner->activeSelf());
    }
}

TEST_F(RESTTest, AnAnswerLargerThanTheGameReadsIsAnErrorWhateverItsStatus) {
    // Both runners: the limit is checked where they share the transfer.
    engine::Object* other = engine().createObject("other");
    auto* plain = other->addComponent<REST2020>();
    // The limit itself is still accepted and one byte more is refused, which pins the comparison
    // to "greater than".
    for (const std::size_t size : {net::kMaxAnswerBytes, net::kMaxAnswerBytes + 1}) {
        SCOPED_TRACE(size);
        const bool tooLarge = size > net::kMaxAnswerBytes;
        mainServer.reply("/big", {200, std::string(size, 'x'), "application/json"});
        // Cleared once per size, before both requests, so the error lines of the two runners add
        // up: 0 at the limit and 2 above it.
        log.clear();
        Outcome out;
        rest->POST(mainServer.base() + "/big", {{"_id", "1"}}, {}, out.complete(), out.fail());
        ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
        EXPECT_EQ(out.errors, tooLarge ? 1 : 0);
        // Checks both directions: the error must name the actual size when the answer is too
        // large, and must not when it fits.
        EXPECT_EQ(out.error.find(std::to_string(size) + " bytes") != std::string::npos, tooLarge)
            << out.error;
        int completes = 0, errors = 0;
        // REST2020 normally passes any status to its complete callback, so an error here with
        // status 200 can only come from the size limit.
        plain->POST(
            mainServer.base() + "/big", {{"_id", "1"}}, {},
            [&](engine::net::WebRequest&) { ++completes; },
            [&](engine::net::WebRequest&) { ++errors; });
        ASSERT_TRUE(pumpUntil([&] { return completes + errors > 0; }));
        EXPECT_EQ(errors, tooLarge ? 1 : 0);
        EXPECT_EQ(log.errorCount(), tooLarge ? 2 : 0);
    }
}

TEST_F(RESTTest, ClosedPortLogsTheErrorHidesTheIndicatorAndCallsOnError) {
    Outcome out;
    // Without a connection there is no HTTP status, so a status of 0 lets the error callback tell
    // this failure from an answer of 400 or more.
    rest->POST("http://127.0.0.1:" + std::to_string(closedPort()) + "/x", {}, {}, out.complete(),
               out.fail());
    EXPECT_EQ(out.calls(), 0);
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
    pumpFrames(2);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.completes, 0);
    EXPECT_EQ(out.status, 0);
    ASSERT_FALSE(out.error.empty());
    EXPECT_TRUE(log.has(out.error));
    EXPECT_FALSE(spinner->activeSelf());
}

TEST_F(RESTTest, GetLeavesAHiddenIndicatorAloneAndSendsTheCallersHeaders) {
    // Hidden before the request, so the runner must not pick it up. A null `rest->spinner` after
    // the call means there is nothing to show or hide when the answer comes.
    spinner->setActive(false);
    mainServer.reply("/g", {200, "got", "text/plain"});
    Outcome out;
    out.spinner = spinner;
    // GET passes the caller's headers on, while POST2 in the test above drops them.
    rest->GET(mainServer.base() + "/g?q=1", {{"X-Api-Key", "k"}}, out.complete(), out.fail());
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(rest->spinner.get(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return out.calls() > 0; }));
    EXPECT_EQ(out.completes, 1);
    EXPECT_EQ(out.body, "got");
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_EQ(log.count("POST "), 0);
    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "GET");
    EXPECT_EQ(got[0].target, "/g?q=1");
    EXPECT_TRUE(got[0].hasHeader("x-api-key"));
}

TEST_F(RESTTest, InactiveRunnerSendsNothingAndLeavesNoIndicatorShown) {
    engine::Object* owner = engine().createObject("owner");
    auto* runner = owner->addComponent<REST>();
    owner->setActive(false);
    Outcome out;
    runner->POST(mainServer.base() + "/never", {}, {}, out.complete(), out.fail());
    // No frame has run yet. The routine that would normally hide the indicator at the end does not
    // start on an inactive runner, so the call itself has to hide it, or it would stay on screen
    // for good.
    EXPECT_FALSE(spinner->activeSelf());
    EXPECT_EQ(log.errorCount(), 1);  // the routine that could not start
    pumpFrames(20);
    EXPECT_EQ(out.calls(), 0);
    EXPECT_FALSE(spinner->activeSelf());
}

TEST_F(RESTTest, RunnerDestroyedWhilePendingCallsNothing) {
    engine::Object* owner = engine().createObject("owner");
    auto* runner = owner->addComponent<REST>();
    mainServer.hold("/pending");
    Outcome out;
    runner->POST(mainServer.base() + "/pending", {}, {}, out.complete(), out.fail());
    // Waits for the request to arrive, so that destroying the owner interrupts a transfer that is
    // really under way.
    ASSERT_TRUE(pumpUntil([&] { return mainServer.count() == 1; }));
    engine().destroy(owner);
    ASSERT_TRUE(pumpUntil([] { return WebRequests::shared().pending() == 0; }));
    // Released only after the transfer is gone, so an answer that comes late has every chance to
    // show up as an unwanted call.
    mainServer.release();
    pumpFrames(20);
    EXPECT_EQ(out.calls(), 0);
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
}  // namespace game::testing
