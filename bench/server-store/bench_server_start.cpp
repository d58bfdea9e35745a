// Start-up of lexitorn-server with a million players, every one ranked in both rankings (a
// classic best score and contest points), in its SQLite file:
//
//   BM_Start   the real program started afresh in each iteration; the time is the wall time
//              until it prints that it listens. Counters: listening_s (the same), ready_s
//              (until its "/health" answers 200: the store and the rank indexes ready).
//
// The players are written straight into the file in a few statements (the store's own calls
// take a transaction each), once, before the first start.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "bench/server-wrk/FreshPlayers.h"
#include "engine/core/Log.h"
#include "server/store/GameStore.h"
#include "tests/server/http/ServerProcess.h"

namespace {

constexpr long kPlayers = 1000000;

std::filesystem::path gDataDir;

// kPlayers players with a classic best score and contest points each, spread over a few
// thousand scores so that many tie, written into the store's schema.
bool writePlayers(const std::filesystem::path& dir) {
    if (!server::store::GameStore::open(dir)) return false;
    const std::string series =
        "WITH RECURSIVE g(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM g "
        "WHERE n + 1 < " +
        std::to_string(kPlayers) + ") ";
    return bench::runOnStoreFile(
        dir, {"BEGIN",
              series + "INSERT INTO players(id, publicid, nickname) SELECT 'p' || n, 'pub' || n, "
                       "'gs_p' || n FROM g",
              series + "INSERT INTO classic_results(player_id, best_score, total_score, games, "
                       "best_seq) SELECT 'p' || n, (n * 7919) % 5000, (n * 7919) % 5000, 1, n "
                       "FROM g",
              series + "INSERT INTO contest_points(player_id, points, reached_seq) "
                       "SELECT 'p' || n, (n * 104729) % 3000, n FROM g",
              "COMMIT"});
}

// A port of 127.0.0.1 that was free a moment ago, for the operators' listener.
int freePort() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

void BM_Start(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    double listening = 0, ready = 0;
    for (auto _ : state) {
        const int metricsPort = freePort();
        const auto begun = Clock::now();
        lexitorn::test::ServerProcess server(
            LEXITORN_SERVER_BINARY, gDataDir.string(),
            {"--quiet", "--metrics", "127.0.0.1:" + std::to_string(metricsPort)});
        const double listened = std::chrono::duration<double>(Clock::now() - begun).count();
        if (server.port() <= 0) {
            state.SkipWithError(("the server did not start: " + server.firstLine()).c_str());
            break;
        }
        httplib::Client health("127.0.0.1", metricsPort);
        bool up = false;
        while (!up && Clock::now() - begun < std::chrono::seconds(60)) {
            const auto res = health.Get("/health");
            up = res && res->status == 200;
            if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const double readied = std::chrono::duration<double>(Clock::now() - begun).count();
        if (!up) {
            state.SkipWithError("the server was not ready within 60 s");
            break;
        }
        state.SetIterationTime(listened);
        listening += listened;
        ready += readied;
        server.terminate();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["listening_s"] = listening / n;
    state.counters["ready_s"] = ready / n;
}

BENCHMARK(BM_Start)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    });
    benchmark::Initialize(&argc, argv);
    std::random_device rd;
    gDataDir =
        std::filesystem::temp_directory_path() / ("lexitorn-bench-start-" + std::to_string(rd()));
    if (!writePlayers(gDataDir)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(gDataDir, ec);
    return 0;
}
