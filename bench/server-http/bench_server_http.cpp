// Requests per second of the game server on loopback with 32 concurrent clients, each a
// keep-alive connection of its own (the way phones talk to the server).
//
//   /classic_score_submit  every request records a score: each goes to a player with a game
//                          issued beforehand, so the store writes and the answer carries the
//                          player's rank and the top 50 of a growing leaderboard;
//   /join                  the contest join in the play phase (the answer with the board).
//
// Runs a fixed number of requests per client, so a run is bounded in time. items_per_second
// is the figure to read: requests answered per second over all clients.
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "server/http/GameServer.h"
#include "server/store/GameStore.h"

namespace {

constexpr int kClients = 32;
constexpr int kScoreRequestsPerClient = 1000;
constexpr int kJoinRequestsPerClient = 2000;

std::filesystem::path gDataDir;
std::unique_ptr<server::http::GameServer> gServer;
std::atomic<int> gNextPlayer{0};

std::string playerId(int i) {
    return "bench" + std::to_string(i);
}

// Players with a classic game issued each, written straight into the data folder before the
// server opens it.
bool preparePlayers(int count) {
    auto store = server::store::GameStore::open(gDataDir);
    if (!store) return false;
    for (int i = 0; i < count; ++i) {
        const std::string id = playerId(i);
        if (store->createPlayer(id, "gs_b" + std::to_string(i % 100000)) ==
            server::store::Created::Failed)
            return false;
        const auto n = store->nextCounter("classic_games");
        if (!n || store->issueClassicGame(id, *n, 1000000) != server::store::Status::Ok)
            return false;
    }
    return true;
}

std::unique_ptr<httplib::Client> client() {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", gServer->port());
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    return c;
}

void BM_ClassicScoreSubmit(benchmark::State& state) {
    auto c = client();
    std::mt19937 rng(static_cast<unsigned>(state.thread_index()));
    std::int64_t failures = 0;
    for (auto _ : state) {
        const int i = gNextPlayer.fetch_add(1);
        const std::string body = "_id=" + playerId(i) + "&score=" + std::to_string(rng() % 5000) +
                                 "&playername=gs_b&fbid=notdefined&fbname=+";
        auto res = c->Post("/classic_score_submit", body, "application/x-www-form-urlencoded");
        if (!res || res->status != 200) ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

void BM_Join(benchmark::State& state) {
    auto c = client();
    std::int64_t failures = 0;
    for (auto _ : state) {
        auto res = c->Post("/join", "_id=2024060112051234567&playername=gs_abc12d",
                           "application/x-www-form-urlencoded");
        if (!res || res->status != 200) ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

BENCHMARK(BM_ClassicScoreSubmit)
    ->Threads(kClients)
    ->Iterations(kScoreRequestsPerClient)
    ->UseRealTime();
BENCHMARK(BM_Join)->Threads(kClients)->Iterations(kJoinRequestsPerClient)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    });
    std::random_device rd;
    gDataDir = std::filesystem::temp_directory_path() / ("lexitorn-bench-" + std::to_string(rd()));
    if (!preparePlayers(kClients * kScoreRequestsPerClient + kClients)) {
        std::fprintf(stderr, "bench_server_http: could not prepare the data folder\n");
        return 1;
    }
    server::http::ServerOptions o;
    o.port = 0;
    o.dataDir = gDataDir;
    o.seed = 1;
    o.logRequests = false;
    o.threads = kClients;
    // A fixed clock in the middle of a play phase: every /join answers with the board.
    o.clock = [] { return std::int64_t{160000} * 1000000 + 60000; };
    std::string error;
    gServer = server::http::GameServer::create(o, &error);
    if (!gServer || !gServer->bind(&error) || !gServer->start()) {
        std::fprintf(stderr, "bench_server_http: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gServer->stop();
    gServer.reset();
    std::error_code ec;
    std::filesystem::remove_all(gDataDir, ec);
    return 0;
}
