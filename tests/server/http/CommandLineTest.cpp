// The command line of lexitorn-server, and the executable itself on 127.0.0.1.
#include "server/http/CommandLine.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/server/http/ServerProcess.h"
#include "tests/server/http/TestServer.h"

extern char** environ;

namespace {

using server::http::parseCommandLine;

// Mixes the two spellings, "--name value" and "--name=value", and then checks the defaults with
// little more than a store given.
TEST(CommandLine, ReadsEveryOption) {
    const auto cl = parseCommandLine({"--listen",
                                      "0.0.0.0:9000",
                                      "--data",
                                      "/tmp/d",
                                      "--words=/w",
                                      "--seed",
                                      "18446744073709551615",
                                      "--conquest-time",
                                      "60000",
                                      "--score-time=0",
                                      "--rank-time",
                                      "5000",
                                      "--board-pool",
                                      "3",
                                      "--classic-rounds",
                                      "2",
                                      "--threads",
                                      "4",
                                      "--quiet",
                                      "--max-connections-per-address",
                                      "5"});
    // The parser reports a failure as text in `error`, and an empty text means success. The check
    // is fatal because the options mean nothing after a failure.
    ASSERT_EQ(cl.error, "");
    const auto& o = cl.options;
    EXPECT_EQ(o.host, "0.0.0.0");
    EXPECT_EQ(o.port, 9000);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.wordsDir, "/w");
    // The largest 64-bit unsigned value, 2^64 - 1, which a signed number could not hold.
    EXPECT_EQ(o.seed, 18446744073709551615ULL);
    EXPECT_EQ(o.contest.conquestMs, 60000);
    // Zero is a valid score time, while the conquest time has a lower bound: 999 is refused
    // further down.
    EXPECT_EQ(o.contest.scoreMs, 0);
    EXPECT_EQ(o.contest.rankMs, 5000);
    EXPECT_EQ(o.boardPool, 3);
    EXPECT_EQ(o.classicRounds, 2);
    EXPECT_EQ(o.threads, 4);
    // --quiet takes no value, so the option after it must still be read as an option.
    EXPECT_FALSE(o.logRequests);
    EXPECT_EQ(o.maxConnectionsPerAddress, 5);

    const auto defaults = parseCommandLine({"--data", "d"});
    ASSERT_EQ(defaults.error, "");
    EXPECT_EQ(defaults.options.host, "127.0.0.1");  // loopback unless told otherwise
    EXPECT_EQ(defaults.options.port, 8787);
    EXPECT_FALSE(defaults.options.seed);
    EXPECT_EQ(defaults.options.contest.conquestMs, 120000);
    EXPECT_EQ(defaults.options.contest.scoreMs, 20000);
    EXPECT_EQ(defaults.options.contest.rankMs, 20000);
    EXPECT_EQ(defaults.options.metricsPort, -1);  // no operators' listener unless asked
    EXPECT_EQ(defaults.options.definitionSources.wordnet, "/usr/share/wordnet");
    EXPECT_EQ(defaults.options.definitionSources.gcide, "/usr/share/dictd/gcide");

    // An empty argument counts as a value: --gcide "" replaces the default path with nothing
    // instead of being taken as missing.
    const auto ops = parseCommandLine(
        {"--data", "d", "--metrics", "127.0.0.1:9100", "--wordnet=/wn", "--gcide", ""});
    ASSERT_EQ(ops.error, "");
    EXPECT_EQ(ops.options.metricsHost, "127.0.0.1");
    EXPECT_EQ(ops.options.metricsPort, 9100);
    EXPECT_EQ(ops.options.definitionSources.wordnet, "/wn");
    EXPECT_TRUE(ops.options.definitionSources.gcide.empty());
    EXPECT_NE(parseCommandLine({"--data", "d", "--metrics", "nowhere"}).error, "");
    EXPECT_EQ(defaults.options.maxConnectionsPerAddress, 64);

    // The brackets separate the colons of an IPv6 address from the one before the port, and they
    // are removed from the host. Without them "::1:80" is refused as ambiguous. Port 0 is accepted
    // and leaves the choice to the system.
    const auto v6 = parseCommandLine({"--listen", "[::1]:0", "--data", "d"});
    ASSERT_EQ(v6.error, "");
    EXPECT_EQ(v6.options.host, "::1");
    EXPECT_EQ(v6.options.port, 0);
    // Help is recognised even though no store is named, which would be an error otherwise.
    EXPECT_TRUE(parseCommandLine({"--help"}).help);

    // A PostgreSQL store in place of the folder, and HTTPS.
    const auto pg =
        parseCommandLine({"--store", "postgresql://game@db/lexitorn", "--store-connections=3",
                          "--tls-cert", "c.pem", "--tls-key=k.pem"});
    ASSERT_EQ(pg.error, "");
    EXPECT_EQ(pg.options.storeUrl, "postgresql://game@db/lexitorn");
    // --store stands in for --data, so the folder stays empty; naming both is refused.
    EXPECT_TRUE(pg.options.dataDir.empty());
    EXPECT_EQ(pg.options.storeConnections, 3);
    EXPECT_EQ(pg.options.tlsCert, "c.pem");
    EXPECT_EQ(pg.options.tlsKey, "k.pem");
    EXPECT_EQ(defaults.options.storeConnections, 8);
    EXPECT_TRUE(defaults.options.tlsCert.empty());
}

TEST(CommandLine, RefusesBadOptions) {
    // Several entries sit just past a limit: the second seed is 2^64, which must be refused and
    // not wrap to 0, and 86400001 is one millisecond more than a day. Port 99999 exceeds 65535,
    // and "1e5" is not plain digits. A certificate without its key, or a key without its
    // certificate, is refused as well.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--data"},
        {"--data", "d", "--bogus"},
        {"--data", "d", "extra"},
        {"--data", "d", "--listen", "8787"},
        {"--data", "d", "--listen", "host:99999"},
        {"--data", "d", "--listen", "::1:80"},
        {"--data", "d", "--listen", ":80"},
        {"--data", "d", "--seed", "-1"},
        {"--data", "d", "--seed", "18446744073709551616"},
        {"--data", "d", "--conquest-time", "999"},
        {"--data", "d", "--conquest-time", "1e5"},
        {"--data", "d", "--rank-time", "86400001"},
        {"--data", "d", "--board-pool", "0"},
        {"--data", "d", "--classic-rounds", "101"},
        {"--data", "d", "--threads", "0"},
        {"--store", ""},
        {"--data", "d", "--store", "postgresql:///x"},
        {"--store", "postgresql:///x", "--store-connections", "0"},
        {"--data", "d", "--tls-cert", "c.pem"},
        {"--data", "d", "--tls-key", "k.pem"},
    };
    // Only the presence of an error is checked, not its wording, and the joined arguments tell
    // which entry was accepted.
    for (const auto& args : bad) {
        std::string joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_NE(parseCommandLine(args).error, "") << joined;
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = server::http::helpText();
    for (const char* option :
         {"--listen", "--data", "--words", "--seed", "--conquest-time", "--score-time",
          "--rank-time", "--board-pool", "--classic-rounds", "--threads", "--quiet", "--help",
          "--store", "--store-connections", "--tls-cert", "--tls-key"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

#ifdef LEXITORN_SERVER_BINARY

// exitCode stays -1 when the program could not be started through the shell or was ended by a
// signal, so it matches no expected status.
struct BinaryRun {
    int exitCode = -1;
    std::string output;
};

// The arguments go through the shell unquoted, so a path in them must not hold spaces. Reading
// lasts until the program closes its output, which suits only runs that end by themselves; a
// server that keeps serving would block the test here.
BinaryRun runBinary(const std::string& args) {
    BinaryRun run;
    // A pipe from popen carries standard output alone; the redirection adds the error messages to
    // it.
    const std::string command = std::string(LEXITORN_SERVER_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // Waits for the program to end, so it comes after its output is drained; a program blocked on
    // a full pipe would never finish.
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

TEST(Executable, HelpAndBadOptions) {
    const BinaryRun help = runBinary("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--conquest-time"), std::string::npos);
    // The option error must win: /tmp is a usable folder, so a server that ignored the unknown
    // option would start and not return.
    const BinaryRun bad = runBinary("--data /tmp --frobnicate");
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("unknown option"), std::string::npos);
}

TEST(Executable, PortInUseIsAClearErrorWithStatusTwo) {
    // Hold a port on 127.0.0.1 the way another server would.
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so the test does not depend on a fixed number being
    // unused.
    addr.sin_port = 0;
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(listen(sock, 4), 0);
    socklen_t len = sizeof addr;
    // Reads back the port the system picked. `len` must hold the size of the buffer beforehand,
    // and the port arrives in network byte order, hence ntohs below.
    ASSERT_EQ(getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const int port = ntohs(addr.sin_port);

    lexitorn::test::TempFolder data;
    const BinaryRun run = runBinary("--quiet --data " + data.path().string() +
                                    " --listen 127.0.0.1:" + std::to_string(port));
    // The socket is kept open until the program has ended; closed earlier, the port would be free
    // and the server would start.
    close(sock);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << run.output;
}

TEST(Executable, ServesUntilSigtermAndExitsCleanly) {
    lexitorn::test::TempFolder data;
    // Starts the program as a separate process that keeps running, which runBinary() cannot do.
    lexitorn::test::ServerProcess server(LEXITORN_SERVER_BINARY, data.path().string());
    ASSERT_GT(server.pid(), 0);
    // The port is needed for the client below; on failure the first line of output is shown, as it
    // may say why.
    ASSERT_GT(server.port(), 0) << server.firstLine();
    EXPECT_NE(server.firstLine().find("http://127.0.0.1:"), std::string::npos)
        << server.firstLine();

    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Post("/registernewplayer",
                           "_id=77&playername=gs_exe1a&_secret=00112233445566778899aabbccddeeff",
                           "application/x-www-form-urlencoded");
    // The result is empty when no answer came at all, and reading a status from it would then be
    // invalid.
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 201);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // By default SIGTERM kills a process without an exit status of its own, so 0 shows that the
    // server caught the signal and returned normally.
    EXPECT_EQ(server.terminate(), 0);
}

#endif

}  // namespace
