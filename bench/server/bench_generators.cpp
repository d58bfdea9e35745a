// Speed of the server's generators: one 10-level classic game, one contest board with its
// full word search, and reading the word lists.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

#include "engine/core/Log.h"
#include "server/classic/ClassicGenerator.h"
#include "server/hex/BoardGenerator.h"
#include "server/words/Dictionary.h"

namespace {

// Hands out one word list, loaded on the first call and kept until the program ends, so generators
// may hold on to it. A failed load is kept too: every later call returns null without trying
// again.
const server::words::Dictionary* dictionary() {
    static const std::optional<server::words::Dictionary> dict = server::words::Dictionary::load();
    return dict ? &*dict : nullptr;
}

// Calls load() itself instead of dictionary(), which would read the lists only once. Each
// dictionary is also destroyed inside the loop, so freeing it counts in the time.
void BM_DictionaryLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto dict = server::words::Dictionary::load();
        if (!dict) {
            // SkipWithError does not leave the loop by itself, hence the return.
            state.SkipWithError("the scowl word lists are missing");
            return;
        }
        benchmark::DoNotOptimize(dict->size());
    }
}
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond);

void BM_ClassicGeneratorSetup(benchmark::State& state) {
    const auto* dict = dictionary();
    if (!dict) {
        state.SkipWithError("the scowl word lists are missing");
        return;
    }
    // The dictionary is fetched before the loop, so only building and freeing the generator is
    // timed.
    for (auto _ : state) {
        server::classic::ClassicGenerator generator(*dict);
        benchmark::DoNotOptimize(generator.rackCount());
    }
}
BENCHMARK(BM_ClassicGeneratorSetup)->Unit(benchmark::kMillisecond);

void BM_ClassicGame(benchmark::State& state) {
    const auto* dict = dictionary();
    if (!dict) {
        state.SkipWithError("the scowl word lists are missing");
        return;
    }
    const server::classic::ClassicGenerator generator(*dict);
    // Seeds run 1, 2, 3 and so on, so the figure averages over different games. They restart at 1
    // whenever the library calls this function again with another iteration count.
    std::uint64_t seed = 1;
    for (auto _ : state) {
        auto game = generator.generate(seed++);
        if (!game) {
            state.SkipWithError("no game");
            return;
        }
        benchmark::DoNotOptimize(game->maxScore);
    }
}
BENCHMARK(BM_ClassicGame)->Unit(benchmark::kMicrosecond);

void BM_ContestBoard(benchmark::State& state) {
    const auto* dict = dictionary();
    if (!dict) {
        state.SkipWithError("the scowl word lists are missing");
        return;
    }
    const server::hex::BoardGenerator generator(*dict);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        // Times the whole generate() call with a new seed per board, whereas BM_BoardWordSearch
        // repeats one search on unchanging letters.
        auto board = generator.generate(server::hex::BoardKind::Contest, seed++);
        benchmark::DoNotOptimize(board.words.size());
    }
}
BENCHMARK(BM_ContestBoard)->Unit(benchmark::kMicrosecond);

// The word search alone, on one fixed board of common letters.
void BM_BoardWordSearch(benchmark::State& state) {
    const auto* dict = dictionary();
    if (!dict) {
        state.SkipWithError("the scowl word lists are missing");
        return;
    }
    const server::hex::BoardGenerator generator(*dict);
    for (auto _ : state) {
        auto words = generator.findWords("TEARSONILTEARSDNEMP", server::words::kDefaultMaxSize);
        benchmark::DoNotOptimize(words.size());
    }
}
BENCHMARK(BM_BoardWordSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The loader's line per load would drown the table.
    engine::log::setSink([](engine::LogLevel level, std::string_view line) {
        // Set before the benchmarks run, because the lists are loaded from inside them. Errors
        // still reach stderr.
        if (level == engine::LogLevel::Error)
            std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left is a mistyped option and
    // ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
