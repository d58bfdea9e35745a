// A hint's coins against the reference server on 127.0.0.1: kept as the scene drivers keep
// them, the balance is saved on the device at once and reaches the server, so the next
// "/coins" answer agrees with it.
#include <chrono>
#include <memory>
#include <string>

#include "engine/net/WebRequests.h"
#include "game/board/hintwordcontroller.h"
#include "game/board/hintwordcontrollerSolo.h"
#include "game/net/CoinBalance.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "server/http/GameServer.h"
#include "tests/game/board/BoardFixture.h"

namespace game::testing {
namespace {

class HintCoinsServerTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        server::http::ServerOptions options;
        options.host = "127.0.0.1";
        // Port 0 lets the system choose a free port, so the real number exists only after bind()
        // and is read back through port() below.
        options.port = 0;
        options.dataDir = data_.path();
        options.seed = 19;
        options.logRequests = false;
        options.threads = 2;
        std::string error;
        server_ = server::http::GameServer::create(options, &error);
        ASSERT_TRUE(server_) << error;
        ASSERT_TRUE(server_->bind(&error)) << error;
        ASSERT_TRUE(server_->start());
        Globals.server = "http://127.0.0.1:" + std::to_string(server_->port());
        Globals.id = "board-coins-player";
        Globals.playername = "Coin Counter";
        rest_ = eng().createObject("sender")->addComponent<REST2020>();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an ASSERT ended SetUp early, so server_ may still be
        // null here.
        if (server_) server_->stop();
        BoardTest::TearDown();
    }

    // Pumps frames until no request routine is left (bounded).
    void settle() {
        // With 10 ms given to each wait, 500 turns come to about 5 s of waiting before the loop
        // gives up.
        for (int i = 0; i < 500 && eng().routineCount() > 0; ++i) {
            d().step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(eng().routineCount(), 0u) << "no answer from the reference server";
    }
    // The server's balance, read by the game's own "/coins" handler into a zero balance.
    int serverCoins() {
        // The handler writes into Globals.coins, so the local balance is put aside and restored.
        // Starting from 0 keeps a local 18 from passing as the server's answer: with no reply the
        // result is 0.
        const int mine = Globals.coins;
        Globals.coins = 0;
        requests_.coinsRequest(rest_, Requests::onCoinsRequestComplete,
                               [](engine::net::WebRequest& r) { ADD_FAILURE() << r.error(); });
        settle();
        const int theirs = Globals.coins;
        Globals.coins = mine;
        return theirs;
    }

    // As the contest and practice drivers wire their hint rows.
    void keepCoinsOf(HintRow* row) {
        row->onCoinsSpent = [this] { keepCoinBalance(*canvas()); };
    }

    // Declared before server_ and so destroyed after it: the directory object outlives the server
    // using it.
    test::TempDir data_{"lexitorn-board-coins"};
    std::unique_ptr<server::http::GameServer> server_;
    REST2020* rest_ = nullptr;
    Requests requests_;
};

TEST_F(HintCoinsServerTest, EachHintsBalanceIsStoredAndSent) {
    requests_.RegisterplayerRequest(
        rest_, [](engine::net::WebRequest&) {},
        [](engine::net::WebRequest& r) { ADD_FAILURE() << r.error(); });
    settle();

    Globals.coins = 23;
    auto* contest = scenes::createHintRow(canvas(), {0, 480, 0});
    auto* practice = scenes::createSoloHintRow(canvas(), {0, 300, 0});
    keepCoinsOf(contest);
    keepCoinsOf(practice);
    d().step();
    contest->onHintButtonClick();
    EXPECT_EQ(Globals.coins, 18);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), 18);
    EXPECT_FALSE(engine::KeyValueStore::shared().hasKey("coins"));  // older builds' key
    settle();
    EXPECT_EQ(serverCoins(), 18);

    practice->onHintButtonClick();
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), 13);
    settle();
    EXPECT_EQ(serverCoins(), 13);

    // A saved balance survives a restart of the store.
    engine::KeyValueStore::setShared(nullptr);
    engine::KeyValueStore::setShared(engine::KeyValueStore::open(dir() / "prefs.sqlite"));
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), 13);
}

TEST_F(HintCoinsServerTest, AnUnreachableServerLeavesTheSavedBalanceAndOneErrorLine) {
    server_->stop();
    Globals.coins = 9;
    auto* contest = scenes::createHintRow(canvas(), {0, 480, 0});
    keepCoinsOf(contest);
    d().step();
    log().clear();
    contest->onHintButtonClick();
    settle();
    EXPECT_EQ(Globals.coins, 4);
    EXPECT_EQ(engine::KeyValueStore::shared().getInt("coinbalance", -1), 4);
    EXPECT_EQ(log().errorCount(), 1);
}

}  // namespace
}  // namespace game::testing
