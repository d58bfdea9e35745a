// What player secrets cost the server per exchange: issuing one (128 random bits and their
// SHA-256 digest) and checking one against a stored digest.
#include <benchmark/benchmark.h>

#include <string>

#include "server/store/Secret.h"

namespace {

void BM_IssueSecret(benchmark::State& state) {
    for (auto _ : state) {
        auto secret = server::store::newSecret();
        if (!secret) {
            state.SkipWithError("no random bytes");
            break;
        }
        benchmark::DoNotOptimize(server::store::secretDigest(*secret));
    }
}
BENCHMARK(BM_IssueSecret);

void BM_CheckSecret(benchmark::State& state) {
    const std::string secret = server::store::newSecret().value_or(std::string(32, '0'));
    const std::string digest = server::store::secretDigest(secret);
    for (auto _ : state) benchmark::DoNotOptimize(server::store::secretMatches(secret, digest));
}
BENCHMARK(BM_CheckSecret);

}  // namespace

BENCHMARK_MAIN();
