// The player's secret in the game's requests: kept from the answers that issue it, stored
// with the id, sent as "_secret" with every exchange of the player, never logged. Against a
// recording server for the exact fields and against the reference server on 127.0.0.1 for
// real exchanges.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "game/net/REST.h"
#include "game/net/Requests.h"
#include "game/state/Globals.h"
#include "tests/support/ReferenceServer.h"
#include "tests/support/TempDir.h"

namespace game::testing {
namespace {

using engine::net::WebRequest;

constexpr char kSecret[] = "00112233445566778899aabbccddeeff";

class PlayerSecretTest : public NetTest {
  protected:
    void SetUp() override {
        NetTest::SetUp();
        sender = engine().createObject("sender");
        rest = sender->addComponent<REST2020>();
        Globals.initialize();
    }

    // Sends with `send` and steps frames until the answer came; its status (0: none).
    template <class Send>
    long exchange(Send&& send) {
        long status = -1;
        auto done = [&](WebRequest& www) { status = www.status(); };
        send(rest, done, done);
        EXPECT_TRUE(pumpUntil([&] { return status != -1; }));
        return status;
    }

    // Whether any log line holds `text`.
    bool logged(const std::string& text) const { return log.contains(text); }

    engine::Object* sender = nullptr;
    REST2020* rest = nullptr;
    Requests requests;
};

TEST_F(PlayerSecretTest, EveryRequestForThePlayerCarriesTheSecretLastAndOthersDoNot) {
    // Before the server has issued one, nothing is added.
    exchange([&](REST2020* r, auto a, auto b) { requests.coinsRequest(r, a, b); });
    ASSERT_EQ(mainServer.count(), 1u);
    EXPECT_EQ(mainServer.received()[0].fields, (Fields{{"_id", Globals.id}}));

    ASSERT_TRUE(Globals.savePlayerSecret(kSecret));
    exchange([&](REST2020* r, auto a, auto b) { requests.updateCoinsRequest(r, a, b); });
    exchange([&](REST2020* r, auto a, auto b) {
        requests.FBchangeaccountRequest(r, "2024010203040000001", a, b);
    });
    // The runner with the busy indicator adds it as well.
    auto* withSpinner = sender->addComponent<REST>();
    bool done = false;
    withSpinner->POST(
        Globals.server + "/coins", {{"_id", Globals.id}}, {}, [&](REST::Download&) { done = true; },
        [&](REST::Download&) { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    // A form naming another id gets none.
    done = false;
    withSpinner->POST(
        Globals.server + "/coins", {{"_id", "someone-else"}}, {},
        [&](REST::Download&) { done = true; }, [&](REST::Download&) { done = true; });
    ASSERT_TRUE(pumpUntil([&] { return done; }));

    const auto got = mainServer.received();
    ASSERT_EQ(got.size(), 5u);
    for (std::size_t i = 1; i < 4; ++i) {
        ASSERT_FALSE(got[i].fields.empty());
        EXPECT_EQ(got[i].fields.back(), (std::pair<std::string, std::string>{"_secret", kSecret}))
            << got[i].target;
        EXPECT_EQ(got[i].fields.front().first, "_id");
    }
    EXPECT_EQ(got[4].fields, (Fields{{"_id", "someone-else"}}));
    EXPECT_FALSE(logged(kSecret));
}

class PlayerSecretAgainstReferenceServer : public PlayerSecretTest {
  protected:
    void SetUp() override {
        PlayerSecretTest::SetUp();
        std::string error;
        reference_ = test::startReferenceServer(data_.path(), 4242, error);
        ASSERT_TRUE(reference_) << error;
        Globals.server = test::baseOf(*reference_);
    }
    void TearDown() override {
        if (reference_) reference_->stop();
        PlayerSecretTest::TearDown();
    }

    test::TempDir data_{"lexitorn-secret-reference"};
    std::unique_ptr<server::http::GameServer> reference_;
};

TEST_F(PlayerSecretAgainstReferenceServer, TheIssuedSecretIsKeptStoredAndSentWithEveryExchange) {
    ASSERT_TRUE(Globals.playerSecret.empty());
    EXPECT_EQ(
        exchange([&](REST2020* r, auto a, auto b) { requests.RegisterplayerRequest(r, a, b); }),
        201);
    const std::string secret = Globals.playerSecret;
    ASSERT_EQ(secret.size(), 32u);
    EXPECT_EQ(engine::KeyValueStore::shared().getString("playersecret", ""), secret);

    // Every exchange of the player is served (none refused for its credential) and none
    // replaces the secret.
    using C = Requests::Callback;
    const std::pair<const char*, std::function<void(REST2020*, C, C)>> sends[] = {
        {"profile", [&](REST2020* r, C a, C b) { requests.profileRequest(r, a, b); }},
        {"coins", [&](REST2020* r, C a, C b) { requests.coinsRequest(r, a, b); }},
        {"update coins", [&](REST2020* r, C a, C b) { requests.updateCoinsRequest(r, a, b); }},
        {"classic join", [&](REST2020* r, C a, C b) { requests.ClassicJoinRequest(r, a, b); }},
        {"classic score",
         [&](REST2020* r, C a, C b) { requests.ClassicScoreSubmitRequest(r, 0, a, b); }},
        {"join", [&](REST2020* r, C a, C b) { requests.join(r, a, b); }},
        {"state", [&](REST2020* r, C a, C b) { requests.stateRequest(r, a, b); }},
        {"solo", [&](REST2020* r, C a, C b) { requests.joinSolo(r, a, b); }},
        {"learner", [&](REST2020* r, C a, C b) { requests.joinLearner(r, a, b); }},
        {"tutorial", [&](REST2020* r, C a, C b) { requests.TutorialRequest(r, a, b); }},
    };
    for (const auto& [what, send] : sends) EXPECT_EQ(exchange(send), 200) << what;
    EXPECT_EQ(Globals.playerSecret, secret);

    // The server holds the player to it: without it the same request is refused.
    Globals.playerSecret.clear();
    EXPECT_EQ(exchange([&](REST2020* r, auto a, auto b) { requests.coinsRequest(r, a, b); }), 403);
    EXPECT_FALSE(logged(secret));
}

TEST_F(PlayerSecretAgainstReferenceServer, ASecretFromAClassicJoinOrAProfileIsKeptToo) {
    for (const bool classic : {true, false}) {
        SCOPED_TRACE(classic ? "classic join" : "profile");
        Globals.buildId();  // a new player the server does not know; no secret
        Globals.id += classic ? "c" : "p";
        ASSERT_TRUE(Globals.playerSecret.empty());
        EXPECT_EQ(exchange([&](REST2020* r, auto a, auto b) {
                      if (classic)
                          requests.ClassicJoinRequest(r, a, b);
                      else
                          requests.profileRequest(r, a, b);
                  }),
                  200);
        EXPECT_EQ(Globals.playerSecret.size(), 32u);
        EXPECT_EQ(exchange([&](REST2020* r, auto a, auto b) { requests.coinsRequest(r, a, b); }),
                  200);
        Globals.playerSecret = std::string(32, 'a');
        EXPECT_EQ(exchange([&](REST2020* r, auto a, auto b) { requests.coinsRequest(r, a, b); }),
                  403);
    }
}

}  // namespace
}  // namespace game::testing
