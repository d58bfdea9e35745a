// The game against the reference server on 127.0.0.1: a classic game joined through the
// game's own request runner, its first level played in the real scene, and the total
// submitted back for the leaderboard.
#include <chrono>
#include <memory>
#include <string>

#include "engine/net/WebRequests.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "game/state/ServerAnswers.h"
#include "protocol/CLGlobalrankResponse.h"
#include "protocol/JoinClassicResponse.h"
#include "server/http/GameServer.h"
#include "tests/game/classic/ClassicFixture.h"
#include "tests/support/ReferenceServer.h"
#include "tests/support/TempDir.h"

namespace game::testing {
namespace {

class ServerRoundTrip : public ClassicTest {
  protected:
    void SetUp() override {
        ClassicTest::SetUp();
        std::string error;
        server_ = test::startReferenceServer(data_.path(), 2026, error);
        ASSERT_TRUE(server_) << error;
        // The one-time start-up chooses the server from the settings; point it here after.
        Globals.initialize();
        Globals.server = test::baseOf(*server_);
        Globals.id = "roundtrip-player-1";
        Globals.playername = "Round Trip";

        engine::Object* sender = eng().createObject("sender");
        sender->dontDestroyOnLoad();
        rest_ = sender->addComponent<REST2020>();
    }
    void TearDown() override {
        if (server_) server_->stop();
        ClassicTest::TearDown();
    }

    // Sends through `send` and pumps frames until an answer (or a connection error) comes;
    // returns the body, or nothing on a connection error.
    template <class Send>
    std::optional<std::string> exchange(Send send) {
        std::optional<std::string> body;
        bool done = false;
        send([&](engine::net::WebRequest& r) { body = r.body(), done = true; },
             [&](engine::net::WebRequest& r) {
                 ADD_FAILURE() << "connection error: " << r.error();
                 done = true;
             });
        for (int i = 0; i < 500 && !done; ++i) {
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(done) << "no answer from the reference server";
        return body;
    }

    test::TempDir data_{"lexitorn-roundtrip"};
    std::unique_ptr<server::http::GameServer> server_;
    REST2020* rest_ = nullptr;
    Requests requests_;
};

TEST_F(ServerRoundTrip, JoinPlayAndSubmitAClassicGame) {
    ASSERT_TRUE(
        exchange([&](auto ok, auto err) { requests_.RegisterplayerRequest(rest_, ok, err); }));
    const auto joinBody =
        exchange([&](auto ok, auto err) { requests_.ClassicJoinRequest(rest_, ok, err); });
    ASSERT_TRUE(joinBody);
    auto join = protocol::JoinClassicResponse::CreateFromJSON(*joinBody);
    ASSERT_TRUE(join) << *joinBody;
    ASSERT_TRUE(join->classic_games);
    ASSERT_EQ(static_cast<int>(join->classic_games->size()), join->classic_roundcount);
    const protocol::JoinClassicGame first = join->classic_games->front();

    const int rounds = join->classic_roundcount, targetBonus = join->classic_targetbonus;

    // What the classic join hands to the level scene, through the game's own way in.
    ASSERT_TRUE(applyClassicJoin(std::move(*join))) << *joinBody;
    EXPECT_EQ(Globals.CLMaxLevels, rounds);
    EXPECT_EQ(Globals.CLTARGETPTS, targetBonus);
    EXPECT_EQ(Globals.CLcurrentLevel, 0);

    ASSERT_TRUE(d().loadScene("ClassicGame"));
    d().step(2);
    ASSERT_NE(timed(), nullptr) << "the server's level was refused by the scene";
    // Every target word of the server's level is accepted and uncovers the grid.
    for (const auto& t : first.classic_targetwords) submit(*t.word);
    const int points = static_cast<int>(first.classic_targetwords.size()) * Globals.CLTARGETPTS;
    EXPECT_EQ(Globals.score, points);
    EXPECT_TRUE(Globals.AllRevealed());
    d().advance(2.1);
    EXPECT_EQ(eng().sceneName(), "ClassicLevelEndSuccess");

    const int total = points + Globals.CLremTime * Globals.CLTIMEPTS;
    const auto rankBody = exchange(
        [&](auto ok, auto err) { requests_.ClassicScoreSubmitRequest(rest_, total, ok, err); });
    ASSERT_TRUE(rankBody);
    auto rank = protocol::CLGlobalrankResponse::CreateFromJSON(*rankBody);
    ASSERT_TRUE(rank) << *rankBody;
    EXPECT_EQ(rank->playerpoints, total);
    EXPECT_EQ(rank->playerrank, 1);
    ASSERT_EQ(rank->score.size(), 1u);
    EXPECT_EQ(rank->score[0]._id, Globals.id);
    EXPECT_EQ(rank->score[0].playername, "Round Trip");
    EXPECT_EQ(rank->score[0].clbestcscore, total);
}

}  // namespace
}  // namespace game::testing
