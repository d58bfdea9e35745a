// The player's secret in the game's requests: made on the device with the id, sent as
// "_secret" with every exchange of the player from the registration on, never taken from an
// answer, never logged; a refusal (403) of the player's exchange is noticed. Against a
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

constexpr char kIssued[] = "00112233445566778899aabbccddeeff";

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
    const std::string kSecret = Globals.playerSecret;
    ASSERT_EQ(kSecret.size(), 32u);
    // From the registration on; a secret the answer carries is not taken over.
    mainServer.reply("/registernewplayer",
                     Reply{201, std::string("{\"secret\":\"") + kIssued + "\"}"});
    exchange([&](REST2020* r, auto a, auto b) { requests.RegisterplayerRequest(r, a, b); });
    ASSERT_EQ(mainServer.count(), 1u);
    EXPECT_EQ(
        mainServer.received()[0].fields,
        (Fields{{"_id", Globals.id}, {"playername", Globals.playername}, {"_secret", kSecret}}));
    EXPECT_EQ(Globals.playerSecret, kSecret);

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
    EXPECT_EQ(Globals.playerSecret, kSecret);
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

TEST_F(PlayerSecretTest, ARefusalOfThePlayersExchangeIsNoticedAndStillAnswered) {
    int told = 0;
    Requests::playerRefused = [&](engine::Engine&) { ++told; };
    struct Case {
        int status;
        bool anotherId;  // the answer arrives after the current player changed
        int told;
    };
    for (const Case c : {Case{403, false, 1}, Case{200, false, 0}, Case{404, false, 0},
                         Case{500, false, 0}, Case{403, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.status) + (c.anotherId ? " for an old id" : ""));
        told = 0;
        mainServer.reply("/coins", Reply{c.status, ""});
        long status = -1;
        auto done = [&](WebRequest& www) { status = www.status(); };
        requests.coinsRequest(rest, done, done);
        const std::string id = Globals.id;
        if (c.anotherId) Globals.id = "2024010203040000009";
        EXPECT_TRUE(pumpUntil([&] { return status != -1; }));
        EXPECT_EQ(status, c.status);  // the caller gets the answer either way
        EXPECT_EQ(told, c.told);
        Globals.id = id;
    }
    Requests::playerRefused = nullptr;
}

TEST_F(PlayerSecretAgainstReferenceServer, TheGamesOwnSecretIsBoundAtTheFirstExchangeAndHeldTo) {
    using C = Requests::Callback;
    const std::pair<const char*, std::function<void(REST2020*, C, C)>> firsts[] = {
        {"registration", [&](REST2020* r, C a, C b) { requests.RegisterplayerRequest(r, a, b); }},
        {"profile", [&](REST2020* r, C a, C b) { requests.profileRequest(r, a, b); }},
        {"classic join", [&](REST2020* r, C a, C b) { requests.ClassicJoinRequest(r, a, b); }},
    };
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
    int refused = 0;
    Requests::playerRefused = [&](engine::Engine&) { ++refused; };
    for (std::size_t i = 0; i < std::size(firsts); ++i) {
        SCOPED_TRACE(firsts[i].first);
        Globals.buildId();  // a new player with a new secret, unknown to the server
        Globals.id.back() = static_cast<char>('1' + i);
        const std::string secret = Globals.playerSecret;
        const long created = exchange(firsts[i].second);
        EXPECT_TRUE(created == 200 || created == 201) << created;
        // Every exchange of the player is served, and none changes the secret.
        for (const auto& [what, next] : sends) EXPECT_EQ(exchange(next), 200) << what;
        EXPECT_EQ(Globals.playerSecret, secret);
        EXPECT_EQ(refused, 0);
        // The server holds the player to it: with another secret the request is refused,
        // and the refusal is noticed.
        Globals.playerSecret = std::string(32, 'a');
        EXPECT_EQ(exchange([&](REST2020* r, auto a, auto b) { requests.coinsRequest(r, a, b); }),
                  403);
        EXPECT_EQ(refused, 1);
        refused = 0;
        EXPECT_FALSE(logged(secret));
    }
    Requests::playerRefused = nullptr;
}

}  // namespace
}  // namespace game::testing
