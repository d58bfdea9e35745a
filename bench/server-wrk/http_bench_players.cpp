// Prepares the data folder of the HTTP benchmarks before the server opens it:
//   http_bench_players DIR FRESH RECORDED
// RECORDED players "rec0", "rec1", ... with a classic game issued and its score recorded (a
// submit for them is refused), and FRESH players "fresh0", "fresh1", ... with a classic game
// issued and nothing recorded (each one's first submit is accepted). The recorded ones go
// through the store; the fresh ones, many more, are written in a few statements.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/server-wrk/FreshPlayers.h"
#include "engine/core/Log.h"
#include "server/store/GameStore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: http_bench_players DIR FRESH RECORDED\n");
        return 2;
    }
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "error: %.*s\n", int(line.size()), line.data());
    });
    const std::filesystem::path dir = argv[1];
    const long fresh = std::atol(argv[2]);
    const int recorded = std::atoi(argv[3]);
    {
        auto store = server::store::GameStore::open(dir);
        if (!store) return 1;
        for (int i = 0; i < recorded; ++i) {
            const std::string id = "rec" + std::to_string(i);
            if (store->createPlayer(id, "gs_r" + std::to_string(i)) ==
                server::store::Created::Failed)
                return 1;
            const auto n = store->nextCounter("classic_games");
            if (!n || store->issueClassicGame(id, *n, 1000000) != server::store::Status::Ok ||
                store->submitClassicScore(id, (i * 7919) % 5000) !=
                    server::store::ClassicSubmit::Recorded)
                return 1;
        }
    }
    return bench::addFreshPlayers(dir, "fresh", fresh) ? 0 : 1;
}
