// Requests per second of the game server on loopback with 32 concurrent clients, each a
// keep-alive connection of its own (the way phones talk to the server), over a store of
// 100,000 players who each have a classic game issued:
//
//   /classic_score_submit, accepted  every request is a new player's first score: the store
//                                    writes, and the answer carries the player's rank and the
//                                    top 50 of a growing leaderboard;
//   /classic_score_submit, refused   every request is for a game whose score was already
//                                    recorded: 422 with the same standing and leaderboard;
//   constant body                    the peer: the same HTTP listener, threads and clients,
//                                    answering every request with a constant body the size of
//                                    the refused answer, so the ratio shows what the game's
//                                    own work costs;
//   /join                            the contest join in the play phase (the board answer).
//
// Runs a fixed number of requests per client, so a run is bounded in time. items_per_second
// is the figure to read: requests answered per second over all clients. The clients run in
// the server's own process and share its cores, which caps both sides alike: the ratios that
// scripts/bench prints come from wrk in a process of its own (bench/server-wrk).
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "server/http/GameServer.h"
#include "server/http/HttpListener.h"
#include "server/store/GameStore.h"

namespace {

constexpr int kClients = 32;
constexpr int kPlayers = 100000;
// Players whose score is recorded while the store is prepared: the refused submits go to them.
constexpr int kRecordedPlayers = 1000;
// 5 repetitions of the accepted run take 5 * 32 * 600 = 96,000 fresh players.
constexpr int kAcceptedRequestsPerClient = 600;
constexpr int kRefusedRequestsPerClient = 2000;
constexpr int kJoinRequestsPerClient = 2000;

std::filesystem::path gDataDir;
std::unique_ptr<server::http::GameServer> gServer;
std::unique_ptr<server::http::HttpListener> gPeer;
std::thread gPeerThread;
std::atomic<int> gNextPlayer{kRecordedPlayers};
std::string gRefusedAnswer;

std::string playerId(int i) {
    return "bench" + std::to_string(i);
}

std::string submitBody(int player, unsigned score) {
    return "_id=" + playerId(player) + "&score=" + std::to_string(score) +
           "&playername=gs_b&fbid=notdefined&fbname=+";
}

// Players with a classic game issued each, written straight into the data folder before the
// server opens it; the first kRecordedPlayers have their score recorded already.
bool preparePlayers() {
    auto store = server::store::GameStore::open(gDataDir);
    if (!store) return false;
    std::mt19937 rng(7);
    for (int i = 0; i < kPlayers; ++i) {
        const std::string id = playerId(i);
        if (store->createPlayer(id, "gs_b" + std::to_string(i)) == server::store::Created::Failed)
            return false;
        const auto n = store->nextCounter("classic_games");
        if (!n || store->issueClassicGame(id, *n, 1000000) != server::store::Status::Ok)
            return false;
        if (i < kRecordedPlayers &&
            store->submitClassicScore(id, rng() % 5000) != server::store::ClassicSubmit::Recorded)
            return false;
    }
    return true;
}

std::unique_ptr<httplib::Client> client(int port) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    return c;
}

// Posts `body(i)` for every iteration, counting the answers whose status is not `expected`.
template <class Body>
void postEach(benchmark::State& state, int port, const char* path, int expected, Body body) {
    auto c = client(port);
    std::int64_t failures = 0;
    for (auto _ : state) {
        auto res = c->Post(path, body(), "application/x-www-form-urlencoded");
        if (!res || res->status != expected) ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

void BM_ClassicScoreSubmitAccepted(benchmark::State& state) {
    std::mt19937 rng(static_cast<unsigned>(state.thread_index()));
    postEach(state, gServer->port(), "/classic_score_submit", 200,
             [&] { return submitBody(gNextPlayer.fetch_add(1), rng() % 5000); });
}

void BM_ClassicScoreSubmitRefused(benchmark::State& state) {
    int next = state.thread_index();
    postEach(state, gServer->port(), "/classic_score_submit", 422, [&] {
        next = (next + kClients) % kRecordedPlayers;
        return submitBody(next, 100);
    });
}

void BM_ConstantBodyPeer(benchmark::State& state) {
    int next = state.thread_index();
    postEach(state, gPeer->port(), "/classic_score_submit", 422, [&] {
        next = (next + kClients) % kRecordedPlayers;
        return submitBody(next, 100);
    });
    state.counters["body_bytes"] = benchmark::Counter(static_cast<double>(gRefusedAnswer.size()),
                                                      benchmark::Counter::kAvgThreads);
}

void BM_Join(benchmark::State& state) {
    postEach(state, gServer->port(), "/join", 200,
             [] { return std::string("_id=2024060112051234567&playername=gs_abc12d"); });
}

BENCHMARK(BM_ClassicScoreSubmitAccepted)
    ->Threads(kClients)
    ->Iterations(kAcceptedRequestsPerClient)
    ->UseRealTime();
BENCHMARK(BM_ClassicScoreSubmitRefused)
    ->Threads(kClients)
    ->Iterations(kRefusedRequestsPerClient)
    ->UseRealTime();
BENCHMARK(BM_ConstantBodyPeer)
    ->Threads(kClients)
    ->Iterations(kRefusedRequestsPerClient)
    ->UseRealTime();
BENCHMARK(BM_Join)->Threads(kClients)->Iterations(kJoinRequestsPerClient)->UseRealTime();

// The peer listener: the game server's transport and thread count, one constant answer.
bool startPeer(int threads, std::string* error) {
    server::http::HttpLimits limits;
    limits.threads = threads;
    gPeer = std::make_unique<server::http::HttpListener>(
        limits,
        [](const server::http::HttpRequest&) {
            server::http::HttpResponse r;
            r.status = 422;
            r.body = gRefusedAnswer;
            return r;
        },
        [](int) { return std::string("{}"); });
    if (!gPeer->bind("127.0.0.1", 0, error)) return false;
    gPeerThread = std::thread([] { gPeer->run(); });
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    });
    std::random_device rd;
    gDataDir = std::filesystem::temp_directory_path() / ("lexitorn-bench-" + std::to_string(rd()));
    if (!preparePlayers()) {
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
    // The peer answers with a body as long as a refused submit's.
    auto res = client(gServer->port())
                   ->Post("/classic_score_submit", submitBody(0, 100),
                          "application/x-www-form-urlencoded");
    if (!res || res->status != 422) {
        std::fprintf(stderr, "bench_server_http: the refused submit was not answered 422\n");
        return 1;
    }
    gRefusedAnswer = res->body;
    if (!startPeer(o.threads, &error)) {
        std::fprintf(stderr, "bench_server_http: %s\n", error.c_str());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gPeer->stop();
    gPeerThread.join();
    gServer->stop();
    gServer.reset();
    std::error_code ec;
    std::filesystem::remove_all(gDataDir, ec);
    return 0;
}
