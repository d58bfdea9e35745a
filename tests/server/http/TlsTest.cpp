// The server over HTTPS: a private certificate authority made for the test signs the server's
// certificate; the game's own request runner plays a classic join with that authority
// trusted and is refused without it, and the listener's limits hold under TLS.
#include <httplib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/headless/Driver.h"
#include "engine/net/WebRequests.h"
#include "engine/storage/KeyValueStore.h"
#include "game/net/REST2020.h"
#include "game/net/Requests.h"
#include "game/state/Globals.h"
#include "server/http/GameServer.h"
#include "tests/support/TempDir.h"

namespace {

using game::Globals;

// Runs a shell command quietly; true when it exits with 0.
bool sh(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A certificate authority and a server certificate it signed for 127.0.0.1 and localhost,
// made with the openssl command in `dir`. `name` tells two authorities apart.
struct TestPki {
    std::filesystem::path ca, cert, key;
    bool ok = false;

    TestPki(const std::filesystem::path& dir, const std::string& name) {
        const std::string d = dir.string() + "/" + name;
        ca = d + "-ca.pem";
        cert = d + "-server.pem";
        key = d + "-server.key";
        std::ofstream(d + "-ext.cnf") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                         "basicConstraints=CA:FALSE\n"
                                         "keyUsage=digitalSignature,keyEncipherment\n"
                                         "extendedKeyUsage=serverAuth\n";
        const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        ok = sh("openssl req -x509" + ec + " -keyout " + d + "-ca.key -out " + ca.string() +
                " -days 2 -subj '/CN=Lexitorn Test CA " + name +
                "' -addext basicConstraints=critical,CA:TRUE"
                " -addext keyUsage=critical,keyCertSign,cRLSign") &&
             sh("openssl req" + ec + " -keyout " + key.string() + " -out " + d +
                "-server.csr -subj /CN=127.0.0.1") &&
             sh("openssl x509 -req -in " + d + "-server.csr -CA " + ca.string() + " -CAkey " + d +
                "-ca.key -CAcreateserial -out " + cert.string() + " -days 2 -extfile " + d +
                "-ext.cnf");
    }
};

class Tls : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!sh("openssl version")) GTEST_SKIP() << "the openssl command is not installed";
        pki_.emplace(dir_.path(), "one");
        ASSERT_TRUE(pki_->ok) << "openssl could not make the test certificates";
    }
    void TearDown() override {
        if (server_) server_->stop();
        engine::net::WebRequests::shared().setCaFile({});
    }

    // Starts the server over HTTPS with the test certificate.
    void startServer(double requestTimeout = 10) {
        server::http::ServerOptions o;
        o.host = "127.0.0.1";
        o.port = 0;
        o.dataDir = dir_.path() / "data";
        o.seed = 11;
        o.logRequests = false;
        o.threads = 2;
        o.requestTimeoutSeconds = requestTimeout;
        o.tlsCert = pki_->cert;
        o.tlsKey = pki_->key;
        std::string error;
        server_ = server::http::GameServer::create(o, &error);
        ASSERT_TRUE(server_) << error;
        ASSERT_TRUE(server_->tls());
        ASSERT_TRUE(server_->bind(&error)) << error;
        ASSERT_TRUE(server_->start());
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(server_->port()); }

    test::TempDir dir_;
    std::optional<TestPki> pki_;
    std::unique_ptr<server::http::GameServer> server_;
};

// What one exchange of the game's runner gave.
struct Outcome {
    bool done = false;
    bool failed = false;
    long status = 0;
    std::string body, error;
};

TEST_F(Tls, TheGamesRunnerJoinsAClassicGameOnlyWithThePrivateAuthorityTrusted) {
    startServer();
    auto prefs = dir_.path() / "prefs.sqlite";
    engine::KeyValueStore::setShared(engine::KeyValueStore::open(prefs));
    Globals.resetForTests();
    engine::headless::Driver driver;
    Globals.server = base();
    Globals.id = "tls-player-1";
    Globals.playername = "Over TLS";
    // The secret the game made for this player before its first exchange.
    Globals.playerSecret = "00112233445566778899aabbccddeeff";
    auto* rest = driver.engine().createObject("sender")->addComponent<game::REST2020>();

    auto join = [&] {
        Outcome out;
        game::Requests().ClassicJoinRequest(
            rest,
            [&](engine::net::WebRequest& r) {
                out = {true, false, r.status(), r.body(), {}};
            },
            [&](engine::net::WebRequest& r) {
                out = {true, true, 0, {}, r.error()};
            });
        for (int i = 0; i < 1000 && !out.done; ++i) {
            driver.step();
            engine::net::WebRequests::shared().waitForActivity(std::chrono::milliseconds(10));
        }
        return out;
    };

    // Without the authority (the system's are trusted) and with another one: refused before
    // anything is sent, and the player is not created.
    TestPki other(dir_.path(), "two");
    ASSERT_TRUE(other.ok);
    for (const auto& ca : {std::filesystem::path(), other.ca}) {
        engine::net::WebRequests::shared().setCaFile(ca);
        const Outcome refused = join();
        ASSERT_TRUE(refused.done) << "no answer with CA " << ca;
        EXPECT_TRUE(refused.failed) << "accepted with CA " << ca << ": " << refused.body;
        EXPECT_FALSE(refused.error.empty());
    }

    engine::net::WebRequests::shared().setCaFile(pki_->ca);
    const Outcome joined = join();
    ASSERT_TRUE(joined.done);
    ASSERT_FALSE(joined.failed) << joined.error;
    EXPECT_EQ(joined.status, 200) << joined.body;
    const auto j = nlohmann::json::parse(joined.body, nullptr, false);
    ASSERT_TRUE(j.is_object()) << joined.body;
    // A first join registers the player with the secret the runner sent; a second join is
    // the same player, recognised by it, and without it the player is refused.
    const Outcome again = join();
    EXPECT_EQ(again.status, 200) << again.body;
    Globals.playerSecret = "ffeeddccbbaa99887766554433221100";
    EXPECT_EQ(join().status, 403);

    Globals.resetForTests();
    engine::KeyValueStore::setShared(nullptr);
}

TEST_F(Tls, TheListenersLimitsHoldUnderTls) {
    // The normal request deadline: a busy machine may take a while over a handshake, and a
    // request cut off by the deadline would get no answer to check.
    startServer();
    // The client writes TLS records with write(): a server that closes after refusing a body
    // must fail that write, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    httplib::SSLClient client("127.0.0.1", server_->port());
    client.set_ca_cert_path(pki_->ca.string().c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);

    auto res = client.Post("/registernewplayer",
                           "_id=tls-2&playername=Tessa&_secret=00112233445566778899aabbccddeeff",
                           "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << httplib::to_string(res.error());
    EXPECT_EQ(res->status, 201) << res->body;
    res = client.Post("/classic_join", std::string(server::http::kMaxBodyBytes + 1, 'a'),
                      "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 413);
    httplib::Headers huge{{"X-Filler", std::string(20 * 1024, 'x')}};
    res = client.Post("/classic_join", huge, "a=b", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 431);

    // Plain HTTP on the HTTPS port gets no HTTP answer.
    httplib::Client plain("127.0.0.1", server_->port());
    plain.set_read_timeout(3);
    EXPECT_FALSE(plain.Post("/classic_join", "_id=x", "application/x-www-form-urlencoded"));

    // A client that connects and never starts the handshake is cut off at the request
    // deadline (1 s here), not kept for ever.
    server_->stop();
    server_.reset();
    startServer(/*requestTimeout=*/1);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(server_->port()));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    pollfd p{fd, POLLIN, 0};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(poll(&p, 1, 8000), 1) << "the silent connection was never closed";
    char c;
    EXPECT_LE(read(fd, &c, 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
    close(fd);
}

TEST_F(Tls, UnusableCertificatesAreRefusedWithTheReason) {
    TestPki other(dir_.path(), "three");
    ASSERT_TRUE(other.ok);
    struct Case {
        std::filesystem::path cert, key;
        std::string reason;
    };
    const Case cases[] = {
        {dir_.path() / "missing.pem", pki_->key, "certificate"},
        {pki_->cert, dir_.path() / "missing.key", "private key"},
        {pki_->cert, other.key, "private key"},  // of another certificate
        {pki_->cert, "", "both"},
    };
    for (const auto& c : cases) {
        server::http::ServerOptions o;
        o.dataDir = dir_.path() / "data";
        o.seed = 1;
        o.logRequests = false;
        o.tlsCert = c.cert;
        o.tlsKey = c.key;
        std::string error;
        EXPECT_FALSE(server::http::GameServer::create(o, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
