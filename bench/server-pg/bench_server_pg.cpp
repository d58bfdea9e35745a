// The game server beyond one process.
//
//   BM_Submits/0             classic score submits per second, 32 keep-alive clients, one
//                            lexitorn-server process on the SQLite store;
//   BM_Submits/1, /2, /3     the same against 1, 2 and 4 lexitorn-server processes on one
//                            PostgreSQL database, each client talking to one of them;
//   BM_RankLookup/N          one player's classic rank from the PostgreSQL store (its score
//                            buckets) with N players ranked (10,000 and 1,000,000).
//
// Every submit goes to a player with a game issued beforehand who has not submitted yet, in
// every repetition, so the store writes, and the answer carries the player's rank and the top
// 50. items_per_second is the figure to read; both benchmarks count it from wall time.
// PostgreSQL runs as the tests run it (PgCluster.h: a temporary cluster on a Unix socket,
// fsync off), so the figures compare the stores and the process counts, not disks.
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/server-wrk/FreshPlayers.h"
#include "engine/core/Log.h"
#include "server/store/BucketRanking.h"
#include "server/store/GameStore.h"
#include "tests/server/http/PgCluster.h"
#include "tests/server/http/ServerProcess.h"

namespace {

using lexitorn::test::PgCluster;
using lexitorn::test::ServerProcess;

constexpr int kClients = 32;
constexpr int kSubmitsPerClient = 400;
// Every repetition of BM_Submits takes players of its own, none of whom has submitted: a
// repetition past these would time refused submits, and is reported as an error instead.
constexpr int kRepetitions = 5;
constexpr int kPlayers = kClients * kSubmitsPerClient * kRepetitions;

// Runs SQL text on `conninfo`; false after printing the error.
bool sql(const std::string& conninfo, const std::string& text) {
    return PgCluster::shared().execute(text, conninfo);
}

// One set-up to submit to: the ports its clients talk to (client k to port k mod n), the
// prefix of its players' ids and the next of them. Every set-up runs from the start, each
// on its own players, so the benchmarks are registered and run once.
struct Target {
    std::vector<int> ports;
    std::string prefix;
    std::atomic<int> next{0};
};
Target gTargets[4];  // SQLite, then PostgreSQL behind 1, 2 and 4 processes

// "prefix" and the number: appended rather than added, which GCC 12 misreads at -O2 as an
// overlapping copy (-Wrestrict).
std::string idOf(const char* prefix, unsigned long n) {
    std::string id = prefix;
    id += std::to_string(n);
    return id;
}

void BM_Submits(benchmark::State& state) {
    Target& target = gTargets[state.range(0)];
    httplib::Client c(
        "127.0.0.1",
        target.ports[static_cast<std::size_t>(state.thread_index()) % target.ports.size()]);
    c.set_keep_alive(true);
    c.set_tcp_nodelay(true);
    c.set_read_timeout(std::chrono::seconds(30));
    std::mt19937 rng(static_cast<unsigned>(state.thread_index()));
    std::int64_t failures = 0;
    for (auto _ : state) {
        const int i = target.next.fetch_add(1);
        if (i >= kPlayers) {
            state.SkipWithError("no fresh players left: at most 5 repetitions");
            break;
        }
        const std::string body = "_id=" + target.prefix + std::to_string(i) +
                                 "&score=" + std::to_string(rng() % 5000) +
                                 "&playername=gs_b&fbid=notdefined&fbname=+";
        auto res = c.Post("/classic_score_submit", body, "application/x-www-form-urlencoded");
        if (!res || res->status != 200) ++failures;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

// kPlayers players with a classic game issued each, written straight into a PostgreSQL
// schema of the server's layout (the store creates the tables).
bool preparePg(const std::string& conninfo, const std::string& prefix, int count) {
    if (!server::store::GameStore::openPostgres(conninfo, 1)) return false;
    const std::string n = std::to_string(count);
    return sql(conninfo, "INSERT INTO players(id, publicid, nickname) SELECT '" + prefix +
                             "' || g, 'pub" + prefix +
                             "' || g, 'gs_b' || g FROM "
                             "generate_series(0, " +
                             n + " - 1) g") &&
           sql(conninfo, "INSERT INTO classic_issued(player_id, game_number, max_score) SELECT '" +
                             prefix + "' || g, g + 1, 1000000 FROM generate_series(0, " + n +
                             " - 1) g") &&
           sql(conninfo, "INSERT INTO meta(key, value) VALUES('classic_games', '" + n + "')");
}

bool prepareSqlite(const std::filesystem::path& dir, int count) {
    return server::store::GameStore::open(dir) && bench::addFreshPlayers(dir, "s", count);
}

// The stores of the rank lookups, by the number of players they rank.
std::map<int, std::unique_ptr<server::store::GameStore>> gRanks;

void BM_RankLookup(benchmark::State& state) {
    const int ranked = static_cast<int>(state.range(0));
    auto& store = *gRanks.at(ranked);
    std::mt19937 rng(1);
    std::int64_t failures = 0;
    for (auto _ : state) {
        const auto st = store.classicStanding(idOf("r", rng() % static_cast<unsigned>(ranked)));
        if (!st) ++failures;
        benchmark::DoNotOptimize(st.value.rank);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["failures"] = benchmark::Counter(static_cast<double>(failures));
}

// `count` ranked players with best scores spread over 0..4999, and their buckets (fine and
// coarse).
bool prepareRanks(const std::string& conninfo, int count) {
    auto& store = gRanks[count];
    store = server::store::GameStore::openPostgres(conninfo, 1);
    if (!store) return false;
    const std::string n = std::to_string(count);
    return sql(conninfo,
               "INSERT INTO players(id, publicid, nickname) SELECT 'r' || g, "
               "'pubr' || g, 'gs_r' || g FROM generate_series(0, " +
                   n + " - 1) g") &&
           sql(conninfo,
               "INSERT INTO classic_results(player_id, best_score, total_score, games, "
               "best_seq) SELECT 'r' || g, (g::bigint * 7919) % 5000, (g::bigint * 7919) % 5000, "
               "1, g "
               "FROM generate_series(0, " +
                   n + " - 1) g") &&
           sql(conninfo,
               "INSERT INTO rank_buckets(ranking, score, players) SELECT 0, best_score, "
               "count(*) FROM classic_results GROUP BY best_score") &&
           sql(conninfo, server::store::BucketRanking::fillCoarseBuckets()) &&
           // These tables only: ANALYZE without names would also read the submit set-ups'
           // empty tables, whose plans the servers' prepared statements then keep (a scan
           // of the whole table for every lookup by key, slower with every submit).
           sql(conninfo, "ANALYZE classic_results, rank_buckets, players");
}

}  // namespace

int main(int argc, char** argv) {
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    });
    benchmark::Initialize(&argc, argv);
    if (!PgCluster::shared().ok()) {
        std::fprintf(stderr, "bench_server_pg: %s\n", PgCluster::shared().why().c_str());
        return 1;
    }
    std::random_device rd;
    const auto dir =
        std::filesystem::temp_directory_path() / ("lexitorn-bench-pg-" + std::to_string(rd()));
    if (!prepareSqlite(dir, kPlayers)) return 1;
    // The SQLite server is a process of its own too, so the clients of this process do not
    // share the server's cores.
    ServerProcess sqliteServer(LEXITORN_SERVER_BINARY, dir.string(),
                               {"--threads", std::to_string(kClients), "--quiet", "--rate-limit",
                                "0", "--new-players", "0"});
    if (sqliteServer.port() <= 0) {
        std::fprintf(stderr, "bench_server_pg: %s\n", sqliteServer.firstLine().c_str());
        return 1;
    }
    gTargets[0].ports = {sqliteServer.port()};
    gTargets[0].prefix = "s";

    std::vector<std::unique_ptr<ServerProcess>> servers;
    const int processCounts[] = {1, 2, 4};
    for (int t = 1; t <= 3; ++t) {
        const int processes = processCounts[t - 1];
        const std::string conninfo = PgCluster::shared().newSchema();
        if (!preparePg(conninfo, "b", kPlayers)) return 1;
        for (int i = 0; i < processes; ++i) {
            servers.push_back(std::make_unique<ServerProcess>(
                LEXITORN_SERVER_BINARY, "",
                std::vector<std::string>{"--store", conninfo, "--store-connections", "8",
                                         "--threads", std::to_string(kClients / processes),
                                         "--quiet", "--rate-limit", "0", "--new-players", "0"}));
            if (servers.back()->port() <= 0) return 1;
            gTargets[t].ports.push_back(servers.back()->port());
        }
        gTargets[t].prefix = "b";
    }
    for (int players : {10000, 1000000})
        if (!prepareRanks(PgCluster::shared().newSchema(), players)) return 1;

    // Arguments: the set-up (0: SQLite; 1, 2, 3: PostgreSQL behind 1, 2, 4 processes).
    benchmark::RegisterBenchmark("BM_Submits", BM_Submits)
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Arg(3)
        ->Threads(kClients)
        ->Iterations(kSubmitsPerClient)
        ->UseRealTime();
    // Wall time: the lookup waits on the database, which the client's CPU time leaves out.
    benchmark::RegisterBenchmark("BM_RankLookup", BM_RankLookup)
        ->Arg(10000)
        ->Arg(1000000)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gRanks.clear();
    servers.clear();
    sqliteServer.terminate();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
