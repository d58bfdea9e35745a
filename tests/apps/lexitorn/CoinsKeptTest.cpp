// The coin balance across restarts: the server keeps it, and the game reads it back when it
// starts again on the same data folder. The real game in scripted play against the real
// reference server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/apps/lexitorn/ScriptedGame.h"

namespace {

using test::Json;
using test::ReferenceServer;
using test::ScriptedGame;

// A form POST to 127.0.0.1:`port`; the status of the answer (0 when there was none).
int postForm(int port, const std::string& path, const std::string& form) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int status = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
        const std::string request = "POST " + path +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                    "Content-Type: application/x-www-form-urlencoded\r\n"
                                    "Content-Length: " +
                                    std::to_string(form.size()) + "\r\n\r\n" + form;
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char head[64] = {};
            if (recv(fd, head, sizeof head - 1, MSG_WAITALL) > 12) status = std::atoi(head + 9);
        }
    }
    close(fd);
    return status;
}

// Frames until the home screen's coins read `coins` (at most ~10 s of game time).
bool showsCoins(ScriptedGame& game, int coins) {
    for (int i = 0; i < 50; ++i) {
        if (game.ok("state").value("coins", -1) == coins &&
            game.ok("text PlayerBar/CoinsText").value("text", "") == std::to_string(coins))
            return true;
        game.ok("wait 0.2");
    }
    return false;
}

TEST(CoinsKept, TheServersBalanceIsRestoredWhenTheGameStartsAgain) {
    test::TempDir data("lexitorn-coins");
    ReferenceServer server(data.path() / "server", 7);
    ASSERT_TRUE(server.running()) << server.log();
    std::string id;
    {
        ScriptedGame first(data.path() / "game", server.url());
        ASSERT_TRUE(test::homeScreenJoins(first));
        id = first.ok("state").value("id", "");
        ASSERT_FALSE(id.empty());
        first.ok("wait 1");  // the registration has arrived
        // 100 coins bought in the store (the local sandbox) count at once.
        first.ok("tap StoreButton");
        first.ok("wait-scene Buy2020 5");
        first.ok("tap Pack100/PriceTag");
        EXPECT_EQ(first.ok("state").value("coins", -1), 100);
        first.ok("wait 1");  // and reach the server
        EXPECT_EQ(first.finish(), 0);
    }
    // More coins the player earned elsewhere, as another device of the player reports them
    // to the server with the player's key; the device's own copy knows only its 100.
    const std::string secret = engine::KeyValueStore::open(data.path() / "game" / "prefs.sqlite")
                                   ->getString("playersecret", "");
    ASSERT_EQ(secret.size(), 32u);
    ASSERT_EQ(
        postForm(server.port(), "/update_coins", "_id=" + id + "&coins=120&_secret=" + secret),
        200);
    ScriptedGame again(data.path() / "game", server.url());
    ASSERT_TRUE(test::homeScreenJoins(again));
    EXPECT_EQ(again.ok("state").value("id", ""), id);
    EXPECT_TRUE(showsCoins(again, 120)) << again.log();
    EXPECT_EQ(again.finish(), 0);
}

}  // namespace
